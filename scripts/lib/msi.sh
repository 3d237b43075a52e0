# Builds the Windows installer with wixl (msitools), then sets in its
# database what wixl 0.101 does not write from the description.
# shellcheck shell=bash

# build_msi WXS OUT: run in the folder that holds the files WXS names.
build_msi() {
  wixl -a x64 -o "$2" "$1"
  # Each of the two places' components only where its kind of install asks
  # for it; on removal (REMOVE=ALL) both, as Windows does whatever the
  # conditions say, since Wine's msiexec does not set ALLUSERS when it
  # removes a product installed for every user.
  msibuild "$2" \
    -q "UPDATE \`Component\` SET \`Condition\` = 'NOT ALLUSERS OR REMOVE=\"ALL\"' WHERE \`Component\` = 'ForTheUser'" \
    -q "UPDATE \`Component\` SET \`Condition\` = 'ALLUSERS OR REMOVE=\"ALL\"' WHERE \`Component\` = 'Program'"
  local conditions
  conditions=$(msiinfo export "$2" Component | awk -F '\t' '$1 == "ForTheUser" || $1 == "Program" {print $1 "=" $5}' | sort | tr '\n' ' ')
  [ "$conditions" = 'ForTheUser=NOT ALLUSERS OR REMOVE="ALL" Program=ALLUSERS OR REMOVE="ALL" ' ] || {
    echo "$2: the components' conditions did not take: $conditions" >&2
    return 1
  }
}
