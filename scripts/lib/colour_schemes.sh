# Puts the window under a desktop colour scheme through a real platform theme.
# shellcheck shell=bash disable=SC2034 # its variables are for the scripts that source it

QUILORA_SCHEMES_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/schemes

# Packages the schemes need.
QUILORA_SCHEME_PACKAGES=(qt6-gtk-platformtheme qt6ct)

# Exports what Qt needs for scheme $1: default (Qt's own), dark (GNOME's
# Adwaita dark through Qt's gtk3 theme) or high-contrast (white on black
# through qt6ct, configured in a private folder that $2 names).
use_colour_scheme() {
  unset QT_QPA_PLATFORMTHEME GTK_THEME
  case $1 in
    default) ;;
    dark)
      export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
      ;;
    high-contrast)
      mkdir -p "$2/qt6ct"
      printf '[Appearance]\ncolor_scheme_path=%s\ncustom_palette=true\nstyle=Fusion\n' \
        "$QUILORA_SCHEMES_DIR/high-contrast.conf" >"$2/qt6ct/qt6ct.conf"
      export QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME=$2
      ;;
    *)
      echo "unknown colour scheme: $1 (default, dark or high-contrast)" >&2
      return 1
      ;;
  esac
}
