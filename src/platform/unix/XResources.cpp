/*
 * Walks the resource text line by line, remembers the value of the latest matching line and parses
 * only that one at the end. An unreadable last line therefore gives nothing, even after a good
 * earlier one.
 */
#include "XResources.h"

#include "PlainNumber.h"

namespace {
constexpr std::string_view Blanks = " \t\r";

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // For "  96 " first is 2 and the last is 3, so the length is 2.
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// The value of a "name: value" line where it names the resource.
std::optional<std::string_view> valueOf(std::string_view line, std::string_view name) {
    // Only the first colon divides; later ones stay in the value.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || trimmed(line.substr(0, colon)) != name) {
        return std::nullopt;
    }
    return trimmed(line.substr(colon + 1));
}
} // namespace

std::optional<double> XResources::xftDpi(std::string_view resources) {
    std::optional<std::string_view> said;
    while (!resources.empty()) {
        const std::size_t end = resources.find('\n');
        const std::string_view line = resources.substr(0, end);
        // Without a final newline the rest is emptied here; npos + 1 would wrap to 0 and repeat
        // the same line for ever.
        resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
        if (const auto value = valueOf(line, "Xft.dpi")) {
            said = *value;
        }
    }
    if (!said) {
        return std::nullopt;
    }
    const std::optional<double> dpi = PlainNumber::parse(*said);
    if (!dpi || *dpi <= 0.) {
        return std::nullopt;
    }
    return dpi;
}
