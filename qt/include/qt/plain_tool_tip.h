// Tooltips shown as the plain text they hold.
#pragma once

class QWidget;

namespace qtui {

// Has `widget` show its tooltip as plain text, as it stands: QToolTip takes
// a text that looks like markup ("<h1>PAID</h1>", "<img src=...>") for rich
// text, draws it so and loads the pictures it names, and a box's tooltip
// repeats whatever was typed into it.
void showToolTipPlain(QWidget* widget);

}  // namespace qtui
