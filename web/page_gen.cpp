// Writes the page from the window's description: `quilora_page_gen DIR
// TABLE.json` writes DIR/index.html, DIR/style.css and DIR/manifest.webmanifest,
// and the control table as JSON for the page's tests. Every
// control of the table becomes one element at its rectangle (15 twips to a
// CSS pixel), in reading order, which is also the Tab order of the controls
// that take the focus.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "form/boxes.h"
#include "form/colour_rules.h"
#include "form/controls.h"
#include "form/groups.h"
#include "form/json_text.h"
#include "form/tab_order.h"
#include "form/twips.h"

namespace {

using form::ControlDescription;
using form::Kind;

// Families that stand in for the named fonts where they are missing, with
// the same widths, so that texts wrap and fit as they do in the window.
struct FontFallback {
  std::string_view family, metricCompatible;
};
constexpr FontFallback kFontFallbacks[] = {{"Verdana", "DejaVu Sans"},
                                           {"Arial", "Liberation Sans"}};

constexpr int kTwipsPerCssPixel = form::kTwipsPerInch / form::kLogicalDpi;

// The page's policy: its own files only, no inline script or style, and no
// evaluation of code beyond compiling the WebAssembly module.
constexpr std::string_view kContentSecurityPolicy =
    "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self'; "
    "connect-src 'self'; manifest-src 'self'; worker-src 'self'; base-uri 'none'; "
    "form-action 'none'";

std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Pixels(int twips) {
  char text[32];
  std::snprintf(text, sizeof text, "%gpx", static_cast<double>(twips) / kTwipsPerCssPixel);
  return text;
}

// Where the controls flow into rows instead of standing at their places:
// screens narrower than the window, touch screens, paper.
std::string FlowLayout() {
  return "(max-width:" + Pixels(form::kClientWidthTwips - 1) + "),(pointer:coarse),print";
}

// The page's background: Canvas on a light page, which is white in every
// browser; on a dark one each browser has a Canvas of its own, so the page
// sets one (Chromium's), and the fixed colours of the first paint are right
// in every browser.
constexpr std::uint32_t kLightCanvas = 0xFFFFFF;
constexpr std::uint32_t kDarkCanvas = 0x121212;

std::string CssColour(std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFFu);
  return text;
}

// CSS system colours for the desktop's colour roles; they follow the
// browser's light or dark scheme and forced colours.
std::string_view CssRole(form::Role role) {
  switch (role) {
    case form::Role::Window:
      return "var(--window)";
    case form::Role::WindowText:
      return "CanvasText";
    case form::Role::ActiveTitleText:
      return "CaptionText";
  }
  return "CanvasText";
}

// The family, the description's alternatives to it, and the page's own
// stand-ins, in the order that the browser tries them.
std::string FontFamily(const form::Font& font) {
  std::string css = '"' + std::string(font.family) + '"';
  for (const std::string_view alternative : font.alternatives) {
    if (!alternative.empty()) css += ", \"" + std::string(alternative) + '"';
  }
  for (const FontFallback& f : kFontFallbacks) {
    if (f.family == font.family) css += ", \"" + std::string(f.metricCompatible) + '"';
  }
  return css + ", sans-serif";
}

const form::BoxDescription* BoxOf(std::size_t row) {
  for (const form::BoxDescription& box : form::kBoxes) {
    if (box.box.row == row) return &box;
  }
  return nullptr;
}
const form::BoxDescription* CaptionOf(std::size_t row) {
  for (const form::BoxDescription& box : form::kBoxes) {
    if (box.caption.row == row) return &box;
  }
  return nullptr;
}
bool IsUnit(std::size_t row) {
  return std::any_of(form::kBoxes.begin(), form::kBoxes.end(),
                     [row](const form::BoxDescription& box) { return box.unit.row == row; });
}

// A label in front of a frame whose top line it crosses is that section's
// heading.
bool IsHeading(std::size_t row) {
  const ControlDescription& label = form::kControls[row];
  if (label.kind != Kind::Label) return false;
  for (std::size_t f = row + 1; f < form::kControlCount; ++f) {
    const form::Rect& frame = form::kControls[f].twips;
    if (form::kControls[f].kind == Kind::Frame && label.twips.top < frame.top &&
        label.twips.top + label.twips.height > frame.top && label.twips.left > frame.left &&
        label.twips.left + label.twips.width < frame.left + frame.width) {
      return true;
    }
  }
  return false;
}

// The largest text is the page's one top heading.
std::size_t TitleRow() {
  std::size_t title = 0;
  for (std::size_t row = 0; row < form::kControlCount; ++row) {
    if (form::kControls[row].font.points > form::kControls[title].font.points) title = row;
  }
  return title;
}

bool TakesFocus(std::size_t row) {
  return std::any_of(form::kTabOrder.begin(), form::kTabOrder.end(),
                     [row](form::ControlId id) { return id.row == row; });
}

// Reading order: top to bottom, left to right, the banner last, as the Tab
// order has it; checked against the Tab order below.
std::vector<std::size_t> DocumentOrder() {
  std::vector<std::size_t> rows;
  for (std::size_t row = 0; row < form::kControlCount; ++row) {
    if (row != form::kBanner.row) rows.push_back(row);
  }
  std::stable_sort(rows.begin(), rows.end(), [](std::size_t a, std::size_t b) {
    const form::Rect &ra = form::kControls[a].twips, &rb = form::kControls[b].twips;
    return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
  });
  rows.push_back(form::kBanner.row);
  return rows;
}

bool FollowsTabOrder(const std::vector<std::size_t>& order) {
  std::vector<std::size_t> focusable;
  for (std::size_t row : order) {
    if (TakesFocus(row)) focusable.push_back(row);
  }
  if (focusable.size() != form::kTabOrder.size()) return false;
  for (std::size_t i = 0; i < focusable.size(); ++i) {
    if (focusable[i] != form::kTabOrder[i].row) return false;
  }
  return true;
}

// A frame: the group that its heading names, holding for screen readers
// every control that lies inside it, in reading order, so that they hear
// the section's name as the focus comes into it. The controls stay where
// they are among the page's elements, which keeps the Tab order.
std::string Group(std::size_t row) {
  const std::string id(form::kControls[row].name);
  const auto group =
      std::find_if(form::kGroups.begin(), form::kGroups.end(),
                   [&](const form::GroupDescription& g) { return g.frame.row == row; });
  if (group == form::kGroups.end())
    return "<div id=\"" + id + "\" class=\"frame\" aria-hidden=\"true\"></div>";
  const form::Rect frame = form::kControls[row].twips;
  std::string owned;
  for (const std::size_t member : DocumentOrder()) {
    const form::Rect r = form::kControls[member].twips;
    if (member == row || r.left < frame.left || r.top < frame.top ||
        r.left + r.width > frame.left + frame.width ||
        r.top + r.height > frame.top + frame.height) {
      continue;
    }
    owned += (owned.empty() ? "" : " ") + std::string(form::kControls[member].name);
  }
  return "<div id=\"" + id + "\" class=\"frame\" role=\"group\" aria-labelledby=\"" +
         std::string(group->heading.control().name) + "\" aria-owns=\"" + owned + "\"></div>";
}

std::string Element(std::size_t row) {
  const ControlDescription& c = form::kControls[row];
  const std::string id(c.name);
  const std::string text = Escaped(c.text);
  std::string rowAttribute = " data-row=\"" + std::to_string(row) + '"';
  switch (c.kind) {
    case Kind::TextBox: {
      const form::BoxDescription* box = BoxOf(row);
      // The full keyboard on phones: a decimal keypad shows the phone's own
      // decimal sign, a comma in many languages, which the boxes do not read
      // as one, and has no "E" for exponents.
      std::string html =
          "<input id=\"" + id +
          "\" type=\"text\" inputmode=\"text\" autocomplete=\"off\" spellcheck=\"false\"";
      if (box) {
        html += " data-box=\"" + std::to_string(box - form::kBoxes.data()) +
                "\" aria-describedby=\"" + std::string(box->unit.control().name) + '"';
      }
      if (row == form::kTabOrder.front().row) html += " autofocus";
      return html + ">";
    }
    case Kind::Button: {
      // Usable once the calculation has loaded.
      const std::string_view command = row == form::kOkButton.row      ? "ok"
                                       : row == form::kClearButton.row ? "clear"
                                                                       : "";
      return "<button id=\"" + id + "\" type=\"button\" data-command=\"" + std::string(command) +
             "\" disabled>" + text + "</button>";
    }
    case Kind::Picture:
      // In the Tab order as in the window; the picture is drawn at its natural
      // size, the sharper one on dense screens.
      return "<div id=\"" + id + "\" role=\"img\" tabindex=\"0\" aria-label=\"" +
             Escaped(form::kBannerName) +
             "\"><img src=\"banner.jpg\" srcset=\"banner.jpg 1x, banner@2x.jpg 2x\" "
             "width=\"826\" height=\"65\" alt=\"\"></div>";
    case Kind::Frame:
      return Group(row);
    case Kind::Label:
      break;
  }
  std::string classes = "label";
  if (c.autoSize) classes += " fits";
  if (c.foreground.source == form::Colour::Source::Rgb) classes += " fixed";
  const std::string attributes =
      " id=\"" + id + "\" class=\"" + classes + "\"" +
      (c.foreground.source == form::Colour::Source::Rgb ? rowAttribute : "") +
      (c.draggable ? " draggable=\"true\"" : "");
  if (const form::BoxDescription* box = CaptionOf(row)) {
    return "<label for=\"" + std::string(box->box.control().name) + '"' + attributes + '>' + text +
           "</label>";
  }
  if (row == TitleRow()) return "<h1" + attributes + '>' + text + "</h1>";
  if (IsHeading(row)) return "<h2" + attributes + '>' + text + "</h2>";
  if (IsUnit(row)) return "<span" + attributes + '>' + text + "</span>";
  return "<p" + attributes + '>' + text + "</p>";
}

std::string Html() {
  const std::vector<std::size_t> order = DocumentOrder();
  if (!FollowsTabOrder(order)) {
    std::cerr << "the reading order of the controls differs from their Tab order\n";
    std::exit(1);
  }
  std::ostringstream html;
  html << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
       << "<meta http-equiv=\"Content-Security-Policy\" content=\"" << kContentSecurityPolicy
       << "\">\n"
       << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
       << "<meta name=\"color-scheme\" content=\"light dark\">\n"
       << "<meta name=\"description\" content=\"" << Escaped(QUILORA_DESCRIPTION) << "\">\n"
       << "<meta name=\"theme-color\" content=\"#FFFFFF\" "
          "media=\"(prefers-color-scheme: light)\">\n"
       << "<meta name=\"theme-color\" content=\"#121212\" "
          "media=\"(prefers-color-scheme: dark)\">\n"
       << "<title>" << Escaped(form::kTitle) << "</title>\n"
       << "<link rel=\"manifest\" href=\"manifest.webmanifest\">\n"
       << "<link rel=\"icon\" href=\"icon-32.png\" sizes=\"32x32\">\n"
       << "<link rel=\"icon\" href=\"quilora.svg\" type=\"image/svg+xml\">\n"
       << "<link rel=\"apple-touch-icon\" href=\"icon-256.png\">\n"
       << "<link rel=\"stylesheet\" href=\"style.css\">\n"
       << "<script src=\"app.js\" defer></script>\n"
       << "</head>\n<body>\n<main id=\"Form1\">\n";
  for (std::size_t row : order) html << Element(row) << '\n';
  // The report's results, for screen readers only: read as the report opens,
  // they come before its words.
  html << "</main>\n"
       << "<span class=\"spacing-probe\" aria-hidden=\"true\">Mm Mm\nMm</span>\n"
       << "<div id=\"announcement\" class=\"unseen\" role=\"status\" aria-live=\"polite\"></div>\n"
       << "<dialog id=\"report\" role=\"alertdialog\" aria-modal=\"true\" "
          "aria-labelledby=\"report-title\" aria-describedby=\"report-results report-text\">\n"
       << "<h2 id=\"report-title\">" << Escaped(form::kFaultTitle) << "</h2>\n"
       << "<p id=\"report-results\" class=\"unseen\"></p>\n"
       << "<p id=\"report-text\"></p>\n"
       << "<button id=\"report-close\" type=\"button\">OK</button>\n"
       << "</dialog>\n"
       // The module, which the site's build writes in as hexadecimal digits
       // (site.cmake): it comes with the page itself, in the time the page's
       // other files still take to start arriving, not a round trip after it.
       // Inert: nothing shows or runs it but app.js.
       << "<template id=\"module\">quilora.wasm</template>\n"
       << "</body>\n</html>\n";
  return html.str();
}

void Rectangle(std::ostringstream& css, const form::Rect& r, bool sized) {
  css << "left:" << Pixels(r.left) << ";top:" << Pixels(r.top);
  if (sized) css << ";width:" << Pixels(r.width) << ";height:" << Pixels(r.height);
}

// The rows the controls flow into, each selector after `prefix`: each caption
// above its box and unit, the banner first and scaled to the width, so that
// nothing lies beyond the screen's width, a result shows whole in its wide
// box and every text has the room it takes.
std::string FlowRules(std::string_view prefix) {
  constexpr std::pair<std::string_view, std::string_view> kRules[] = {
      {"#Form1",
       "width:auto;height:auto;display:grid;grid-template-columns:minmax(0,1fr) auto;"
       "gap:6px 8px;padding:8px;align-items:center"},
      {"#Form1>*", "position:static;width:auto!important;height:auto!important;min-height:24px"},
      {"#Form1>.frame", "display:none"},
      {"#Form1>.fits", "white-space:normal"},
      {"#Form1>input,#Form1>button", "min-height:36px;font-size:16px"},
      {"#Form1>h1,#Form1>h2,#Form1>p,#Form1>label,#Form1>button,#Picture1", "grid-column:1/-1"},
      {"#Form1>label", "min-height:0;margin-top:4px"},
      {"#Picture1", "order:-1"},
      {"#Picture1>img", "width:100%;height:auto"},
  };
  std::string css;
  for (const auto& [selectors, declarations] : kRules) {
    std::string_view rest = selectors;
    for (std::size_t comma; !rest.empty();
         rest.remove_prefix(comma == rest.npos ? rest.size() : comma + 1)) {
      comma = rest.find(',');
      if (css.size() && css.back() != '\n') css += ',';
      css += std::string(prefix) + std::string(rest.substr(0, comma));
    }
    css += '{' + std::string(declarations) + "}\n";
  }
  return css;
}

std::string Css() {
  std::ostringstream css;
  css << ":root{color-scheme:light dark;--window:Canvas;--button-face:#EFEFEF;"
         "--button-edge:#767676}\n"
      << "@media (prefers-color-scheme:dark){:root{--window:" << CssColour(kDarkCanvas)
      << ";--button-face:#3B3B3B;--button-edge:#858585}}\n"
      << "body{margin:0;background:" << CssRole(form::kWindowBackground) << ";color:CanvasText}\n"
      << "#Form1{position:relative;margin:0 auto;overflow:hidden;width:"
      << Pixels(form::kClientWidthTwips) << ";height:" << Pixels(form::kClientHeightTwips) << "}\n"
      << "#Form1>*{position:absolute;box-sizing:border-box;margin:0;padding:0}\n"
      << ".label{overflow:hidden;font-weight:normal;line-height:normal;white-space:pre-wrap}\n"
      << ".fits{white-space:nowrap;width:auto!important;height:auto!important}\n"
      // A frame lies in front of some controls inside it, as in the window;
      // only its line takes clicks, so that they reach those controls (a
      // caption focuses its box).
      << ".frame{background:transparent;clip-path:polygon(evenodd,0 0,100% 0,100% 100%,0 100%,0 0,"
         "1px 1px,1px calc(100% - 1px),calc(100% - 1px) calc(100% - 1px),calc(100% - 1px) 1px,"
         "1px 1px)}\n"
      << "#Form1>input{padding:1px 3px}\n"
      // Buttons in the page's own colours: the engines' own faces differ,
      // and one (WebKitGTK's dark) gives its text too little contrast.
      << "#Form1>button,#report-close{color:CanvasText;background:var(--button-face);"
         "border:1px solid var(--button-edge);border-radius:3px}\n"
      << "#Form1>button:disabled{cursor:progress;color:GrayText}\n"
      << "#Picture1{overflow:hidden;border:2px inset}\n"
      << "#Picture1>img{display:block}\n"
      << ".unseen{position:absolute;width:1px;height:1px;overflow:hidden;clip-path:inset(50%);"
         "white-space:nowrap}\n"
      << "#report{max-width:28em;font:9pt " << FontFamily(form::rows::Verdana(9)) << "}\n"
      << "#report-text{white-space:pre-line}\n"
      << "#report h2{font-size:1.2em;margin:0 0 .5em}\n"
      << "#report-close{min-width:6em;min-height:24px}\n"
      // A focus mark of 2 px in the text colour on every stop; the banner's
      // is drawn inside it, where its frame cannot clip it, with a ring of
      // the window colour inside so that it shows on the white picture in
      // any scheme.
      << "#Form1>:focus-visible,#report-close:focus-visible{outline:2px solid CanvasText;"
         "outline-offset:1px}\n"
      << "#Picture1:focus-visible{outline:none}\n"
      << "#Picture1:focus-visible::after{content:\"\";position:absolute;top:0;bottom:0;"
         "border:2px solid CanvasText;box-shadow:inset 0 0 0 2px Canvas}\n";
  // Where the banner reaches past the form's sides, its mark keeps to the part
  // that shows (its 2 px frame aside).
  const form::Rect& banner = form::kBanner.control().twips;
  const int shownLeft = std::max(0, -banner.left) / kTwipsPerCssPixel - 2;
  const int shownRight =
      std::max(0, banner.left + banner.width - form::kClientWidthTwips) / kTwipsPerCssPixel - 2;
  css << "#Picture1:focus-visible::after{left:" << std::max(0, shownLeft)
      << "px;right:" << std::max(0, shownRight) << "px}\n"
      << "@media " << FlowLayout() << "{#Picture1:focus-visible::after{left:0;right:0}}\n"
      << "html.flows #Picture1:focus-visible::after{left:0;right:0}\n"
      // What the script watches for a change of spacing.
      << ".spacing-probe{position:absolute;top:0;left:0;visibility:hidden;white-space:pre;"
         "font:9pt "
      << FontFamily(form::rows::Verdana(9)) << "}\n";
  for (std::size_t row = 0; row < form::kControlCount; ++row) {
    const ControlDescription& c = form::kControls[row];
    css << '#' << c.name << '{';
    Rectangle(css, c.twips, true);
    // Front first in the table.
    css << ";z-index:" << form::kControlCount - row;
    if (!c.font.family.empty()) {
      css << ";font:" << (c.font.bold ? "bold " : "") << c.font.points << "pt "
          << FontFamily(c.font);
    }
    if (c.fill) css << ";background:" << CssRole(*c.fill);
    if (c.kind == Kind::Frame) css << ";border:1px solid " << CssRole(c.foreground.role);
    if (c.kind == Kind::Label) {
      // A fixed colour as it shows on a light page, so that the first paint
      // is already right there; the script then settles it on the label's
      // real background.
      const form::Colour light = form::ShownForeground(c, kLightCanvas);
      if (light.source == form::Colour::Source::Rgb) {
        css << ";color:" << CssColour(light.rgb);
      } else {
        css << ";color:" << CssRole(c.foreground.role);
      }
      if (c.align == form::Align::Centre) css << ";text-align:center";
    }
    css << "}\n";
  }
  // The same on a dark page, on Chromium's dark background; the script
  // settles them where the browser's differs.
  css << "@media (prefers-color-scheme:dark){";
  for (std::size_t row = 0; row < form::kControlCount; ++row) {
    const ControlDescription& c = form::kControls[row];
    if (c.kind != Kind::Label || c.foreground.source != form::Colour::Source::Rgb) continue;
    const form::Colour dark = form::ShownForeground(c, kDarkCanvas);
    css << '#' << c.name << "{color:"
        << (dark.source == form::Colour::Source::Rgb ? CssColour(dark.rgb)
                                                     : std::string(CssRole(c.foreground.role)))
        << '}';
  }
  css << "}\n";
  // On a narrow screen, a touch screen (a phone held either way) and on paper
  // the controls flow into rows, and so they do wherever the script finds a
  // text that no longer fits its place (larger spacing of letters, words or
  // lines: the class "flows").
  css << "@media " << FlowLayout() << "{\n"
      << FlowRules("") << "}\n"
      << FlowRules("html.flows ")
      << "@media (forced-colors:active){.frame{border-color:CanvasText}}\n";
  return css.str();
}

std::string Manifest() {
  std::ostringstream json;
  json << "{\n  \"name\": " << form::JsonQuoted(QUILORA_APP_NAME)
       << ",\n  \"short_name\": " << form::JsonQuoted(QUILORA_APP_NAME)
       << ",\n  \"description\": " << form::JsonQuoted(QUILORA_DESCRIPTION)
       << ",\n  \"id\": \"./\",\n"
       << "  \"start_url\": \"./\",\n  \"scope\": \"./\",\n  \"display\": \"standalone\",\n"
       << "  \"background_color\": \"#FFFFFF\",\n  \"theme_color\": \"#FFFFFF\",\n"
       << "  \"icons\": [\n"
       << "    {\"src\": \"icon-64.png\", \"sizes\": \"64x64\", \"type\": \"image/png\"},\n"
       << "    {\"src\": \"icon-192.png\", \"sizes\": \"192x192\", \"type\": \"image/png\"},\n"
       << "    {\"src\": \"icon-256.png\", \"sizes\": \"256x256\", \"type\": \"image/png\"},\n"
       << "    {\"src\": \"icon-512.png\", \"sizes\": \"512x512\", \"type\": \"image/png\"},\n"
       << "    {\"src\": \"icon-maskable-512.png\", \"sizes\": \"512x512\", \"type\": "
          "\"image/png\", "
          "\"purpose\": \"maskable\"},\n"
       << "    {\"src\": \"quilora.svg\", \"sizes\": \"any\", \"type\": \"image/svg+xml\"}\n"
       << "  ]\n}\n";
  return json.str();
}

std::string_view KindName(Kind kind) {
  switch (kind) {
    case Kind::Picture:
      return "picture";
    case Kind::Button:
      return "button";
    case Kind::TextBox:
      return "textbox";
    case Kind::Label:
      return "label";
    case Kind::Frame:
      return "frame";
  }
  return "";
}

// The description itself, for the page's tests to hold the page against.
std::string Table() {
  std::ostringstream json;
  json << "{\n  \"title\": " << form::JsonQuoted(form::kTitle)
       << ",\n  \"faultTitle\": " << form::JsonQuoted(form::kFaultTitle)
       << ",\n  \"bannerName\": " << form::JsonQuoted(form::kBannerName)
       << ",\n  \"twipsPerPixel\": " << kTwipsPerCssPixel
       << ",\n  \"client\": {\"width\": " << form::kClientWidthTwips
       << ", \"height\": " << form::kClientHeightTwips << "},\n  \"controls\": [";
  for (std::size_t row = 0; row < form::kControlCount; ++row) {
    const ControlDescription& c = form::kControls[row];
    json << (row ? "," : "") << "\n    {\"name\": " << form::JsonQuoted(c.name)
         << ", \"kind\": " << form::JsonQuoted(KindName(c.kind)) << ", \"left\": " << c.twips.left
         << ", \"top\": " << c.twips.top << ", \"width\": " << c.twips.width
         << ", \"height\": " << c.twips.height << ", \"text\": " << form::JsonQuoted(c.text)
         << ", \"family\": " << form::JsonQuoted(c.font.family) << ", \"points\": " << c.font.points
         << ", \"bold\": " << (c.font.bold ? "true" : "false") << ", \"alternatives\": [";
    const char* separator = "";
    for (const std::string_view alternative : c.font.alternatives) {
      if (alternative.empty()) continue;
      json << separator << form::JsonQuoted(alternative);
      separator = ", ";
    }
    json << "]"
         << ", \"contrast\": " << c.contrast
         << ", \"autoSize\": " << (c.autoSize ? "true" : "false")
         << ", \"centred\": " << (c.align == form::Align::Centre ? "true" : "false")
         << ", \"fixed\": ";
    if (c.foreground.source == form::Colour::Source::Rgb) {
      json << c.foreground.rgb;
    } else {
      json << "null";
    }
    json << '}';
  }
  json << "\n  ],\n  \"tabOrder\": [";
  for (std::size_t i = 0; i < form::kTabOrder.size(); ++i) {
    json << (i ? ", " : "") << form::JsonQuoted(form::kTabOrder[i].control().name);
  }
  json << "],\n  \"boxes\": [";
  for (std::size_t i = 0; i < form::kBoxes.size(); ++i) {
    const form::BoxDescription& b = form::kBoxes[i];
    json << (i ? ", " : "") << "\n    {\"box\": " << form::JsonQuoted(b.box.control().name)
         << ", \"caption\": " << form::JsonQuoted(b.Caption())
         << ", \"unit\": " << form::JsonQuoted(b.Unit())
         << ", \"group\": " << form::JsonQuoted(form::GroupOf(i).Name()) << '}';
  }
  json << "\n  ],\n  \"ok\": " << form::JsonQuoted(form::kOkButton.control().name)
       << ", \"clear\": " << form::JsonQuoted(form::kClearButton.control().name)
       << ", \"banner\": " << form::JsonQuoted(form::kBanner.control().name) << "\n}\n";
  return json.str();
}

bool Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: quilora_page_gen DIR TABLE.json\n";
    return 2;
  }
  const std::string dir = argv[1];
  const bool written = Write(dir + "/index.html", Html()) && Write(dir + "/style.css", Css()) &&
                       Write(dir + "/manifest.webmanifest", Manifest()) && Write(argv[2], Table());
  if (!written) std::cerr << "cannot write into " << dir << '\n';
  return written ? 0 : 1;
}
