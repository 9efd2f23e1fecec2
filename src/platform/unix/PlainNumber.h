#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// A number as a person or a desktop writes a setting: digits, and a fraction after one point
// ("2", "1.5", "144.5"). Nothing else is taken: no sign, no exponent, no spaces, no "nan" or
// "inf", no locale's comma, so that a value that says something else is not misread.
namespace PlainNumber {
// Longer text is no setting that anyone writes, and its value could not be a scale.
constexpr std::size_t LongestText = 32;

// The value, or nothing where the text is not a plain number.
[[nodiscard]] std::optional<double> parse(std::string_view text);

// The value where the text is a whole number: digits only.
[[nodiscard]] std::optional<double> whole(std::string_view text);
} // namespace PlainNumber
