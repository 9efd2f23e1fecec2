#include "PlainNumber.h"

namespace {
bool isDigit(char letter) {
    return letter >= '0' && letter <= '9';
}

// The digits' value, read by hand: the C library's readers follow the locale, and take signs,
// exponents and spaces that a setting must not have.
double digitsValue(std::string_view digits) {
    double value = 0.;
    for (const char digit : digits) {
        value = value * 10. + (digit - '0');
    }
    return value;
}

bool allDigits(std::string_view text) {
    for (const char letter : text) {
        if (!isDigit(letter)) {
            return false;
        }
    }
    return !text.empty();
}
} // namespace

std::optional<double> PlainNumber::parse(std::string_view text) {
    if (text.size() > LongestText) {
        return std::nullopt;
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    if (!allDigits(whole)) {
        return std::nullopt;
    }
    if (point == std::string_view::npos) {
        return digitsValue(whole);
    }
    const std::string_view fraction = text.substr(point + 1);
    if (!allDigits(fraction)) {
        return std::nullopt;
    }
    double divisor = 1.;
    for (std::size_t index = 0; index < fraction.size(); ++index) {
        divisor *= 10.;
    }
    return digitsValue(whole) + digitsValue(fraction) / divisor;
}

std::optional<double> PlainNumber::whole(std::string_view text) {
    if (text.size() > LongestText || !allDigits(text)) {
        return std::nullopt;
    }
    return digitsValue(text);
}
