// The words of the report that a failed calculation shows.
#pragma once

#include <string>

#include "calc/sizing.h"

namespace form {

// The kind of fault on the first line ("Division by zero."), on the next
// which boxes caused it, by their captions, and on the last what the result
// boxes now show; UTF-8. Empty when there is no fault.
std::string FaultMessage(const calc::CalculationOutcome& outcome);

}  // namespace form
