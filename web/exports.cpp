// The functions that the page's script calls in the WebAssembly module. The
// script writes each box's UTF-8 text into the buffer that quilora_box_buffer
// returns, calls quilora_ok or quilora_clear, and reads the answer (see
// web/include/web/page_api.h) from the returned address, quilora_answer_size bytes long.
#include <emscripten/emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/sizing.h"
#include "form/boxes.h"
#include "form/colour_rules.h"
#include "form/controls.h"
#include "web/page_api.h"

namespace {

std::array<std::string, form::kBoxes.size()> boxTexts;
std::string answer;

const char* Publish(std::string text) {
  answer = std::move(text);
  return answer.data();
}

}  // namespace

extern "C" {

// Room for box's text of the given size; nothing for a box that is not there.
EMSCRIPTEN_KEEPALIVE char* quilora_box_buffer(std::uint32_t box, std::uint32_t bytes) {
  if (box >= boxTexts.size()) return nullptr;
  boxTexts[box].resize(bytes);
  return boxTexts[box].data();
}

EMSCRIPTEN_KEEPALIVE const char* quilora_ok() {
  std::array<std::string_view, form::kBoxes.size()> views;
  for (std::size_t i = 0; i < views.size(); ++i) views[i] = boxTexts[i];
  return Publish(web::OkAnswer(views));
}

EMSCRIPTEN_KEEPALIVE const char* quilora_clear() { return Publish(web::ClearAnswer()); }

EMSCRIPTEN_KEEPALIVE std::uint32_t quilora_answer_size() {
  return static_cast<std::uint32_t>(answer.size());
}

// The number that box's text reads as, for the tests that compare the
// module's reading with the native build's bit for bit.
EMSCRIPTEN_KEEPALIVE double quilora_read_number(std::uint32_t box) {
  return box < boxTexts.size() ? calc::ReadNumber(boxTexts[box]) : 0.0;
}

// The colour that the label of the table's row shows on a background of
// 0xRRGGBB (form::ShownForeground): its fixed colour, the nearest of its hue
// that stands out enough, or -1 where the role's colour takes its place.
EMSCRIPTEN_KEEPALIVE std::int32_t quilora_shown_colour(std::uint32_t row,
                                                       std::uint32_t background) {
  if (row >= form::kControlCount) return -1;
  const form::Colour shown = form::ShownForeground(form::kControls[row], background);
  return shown.source == form::Colour::Source::Rgb ? static_cast<std::int32_t>(shown.rgb) : -1;
}

}  // extern "C"
