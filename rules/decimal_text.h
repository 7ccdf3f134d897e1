// Numbers as text in files, the same on every machine and in every locale:
// the shortest text that reads back as the same double, and its reading.
// (Written out here because some standard libraries lack the floating-point
// std::to_chars and std::from_chars.)
#pragma once

#include <string>
#include <string_view>

namespace rules {

// What std::to_chars writes for a double: the fewest digits that read back
// as the same value, in fixed notation unless the exponent form is shorter
// ("500", "0.25", "-12.75", "1e+20", "1.5e-07").
std::string decimalText(double value);

// Reads the whole of text as std::from_chars does in its general form: an
// optional '-', digits with an optional point, an optional exponent, no
// blanks, no '+' in front, no "inf", "nan" or hexadecimal; gives the nearest
// double. False, and out unchanged, for anything else and for a number out
// of the range of a double.
bool readDecimal(std::string_view text, double& out);

}  // namespace rules
