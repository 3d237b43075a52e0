// The words that tell the user which boxes were read otherwise than a person
// would read them (form/misreading.h), shown after OK as the fault report is.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "calc/sizing.h"

namespace form {

// One line for each input box whose text goes on as part of its number: the
// box's caption, its text (its beginning, if long), the number it was read as,
// why, and what to type instead: "Working Time/day holds 1,5 and was read as
// 1: a comma ends a number; type 1.5." UTF-8, lines separated by '\n'; empty
// when every box was read as it reads. `inputs` are the texts that gave
// `outcome`, in calc::SizingField order.
std::string MisreadingMessage(std::span<const std::string_view, calc::kSizingFieldCount> inputs,
                              const calc::CalculationOutcome& outcome);

}  // namespace form
