// The words of the report that a failed calculation shows.
#pragma once

#include <QString>

#include "calc/sizing.h"

namespace ui {

// The kind of fault on the first line ("Division by zero."), on the next
// which boxes caused it, by their captions, and on the last what the result
// boxes now show. Empty when there is no fault.
QString FaultMessage(const calc::CalculationOutcome& outcome);

}  // namespace ui
