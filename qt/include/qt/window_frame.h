// What the desktop is asked to draw around a fixed-size window.
#pragma once

class QWidget;

namespace qtui {

// Title bar and close box only: no minimise, no maximise, no resizing; and
// the window stays in its normal state whatever the desktop asks. Call it on
// a top-level widget before it is first shown.
void keepFixedFrame(QWidget* window);

}  // namespace qtui
