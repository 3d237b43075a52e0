// What the window's two buttons do, without a toolkit. A builder reads the
// texts of its eight boxes, asks Ok() or Clear() for the changes, applies
// them in the order given and then shows the report, if there is one; it
// computes nothing itself. Plain values only (UTF-8 strings, no exceptions),
// so that any builder, WebAssembly included, can call it.
//
//   const form::Command done = form::Ok(texts);  // texts: the eight boxes' texts
//   for (const form::BoxChange& c : done.changes) apply(controls.boxes()[c.box], c);
//   if (done.report) showModal(form::kFaultTitle, *done.report);
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "form/boxes.h"
#include "form/controls.h"

namespace form {

// The texts of the eight boxes in the order of kBoxes (the inputs, then the
// two results), as UTF-8.
using BoxTexts = std::span<const std::string_view, kBoxes.size()>;

enum class Change {
  // The box's whole text becomes `text`; nothing typed before it can be
  // brought back by undo.
  SetText,
  // The box shows its text from the first character, with the cursor there:
  // a box too narrow for its text would otherwise show where the cursor was.
  ShowBeginning,
  // The box's tooltip becomes `text` (UTF-8; empty: no tooltip), to show as
  // plain text, never as markup (ToolTipText has kept it short). A tooltip
  // tells what OK found: a builder drops it once the user edits the box.
  SetToolTip,
};

struct BoxChange {
  std::size_t box;  // the box's place in kBoxes
  Change change;
  std::string text;  // for SetText and SetToolTip
  friend bool operator==(const BoxChange&, const BoxChange&) = default;
};

// What one click does: the changes in the order to apply them, then the
// report to show in a modal message titled kFaultTitle. The report comes
// after the changes, so that the user sees what was computed before a fault.
struct Command {
  std::vector<BoxChange> changes;
  std::optional<std::string> report;  // UTF-8, lines separated by '\n'
  // What screen readers are told once the changes are applied, while the
  // focus stays where it is (UTF-8). With a fault there is none: the report
  // is read as it opens. Beside a report that only names misread boxes it
  // gives the results, which a builder has heard first, then the report: the
  // user must know what was computed before hearing why it may be wrong.
  std::optional<std::string> announcement;
};

// OK: the panel box shows the placeholder, then each result that the
// calculation found; every box then shows its beginning, and each result box
// has its whole text as its tooltip (ToolTipText: the beginning of a long
// one, which only a text kept after a failed OK can be). A fault's report
// names the kind of fault, the boxes that caused it and what the result
// boxes now show. A box whose text goes on as part of its number ("1,5",
// form/misreading.h) is named in the report too, after a blank line when
// there is also a fault, alone otherwise.
// Without a fault, the announcement gives both results with their captions
// and units: "Vovov Panel 188.5 W, Battery Capacity 333.333333333333 AH",
// whether or not a misread box is reported.
Command Ok(BoxTexts texts);

// Clear: every box empty, Text1 to Text8 in order, with no tooltip left.
// Nothing is computed.
Command Clear();

}  // namespace form
