#include "XResources.h"

#include "PlainNumber.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <string>

namespace {
constexpr std::string_view Blanks = " \t";

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view Around = " \t\r";
    const std::size_t first = text.find_first_not_of(Around);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(Around) - first + 1);
}

// The whole lines of what was read: where the read was cut, up to the last line end before the
// cut.
std::string_view wholeLines(std::string_view resources, std::size_t mostBytes) {
    if (resources.size() <= mostBytes) {
        return resources;
    }
    const std::size_t lastEnd = resources.substr(0, mostBytes).rfind('\n');
    return lastEnd == std::string_view::npos ? std::string_view{}
                                             : resources.substr(0, lastEnd + 1);
}

// The resources without the lines that Xlib would take for directives: a '#' after nothing but
// blanks.
std::string withoutDirectives(std::string_view resources) {
    std::string kept;
    kept.reserve(resources.size());
    while (!resources.empty()) {
        const std::size_t end = resources.find('\n');
        const std::string_view line =
            end == std::string_view::npos ? resources : resources.substr(0, end + 1);
        resources.remove_prefix(line.size());
        const std::size_t first = line.find_first_not_of(Blanks);
        if (first == std::string_view::npos || line[first] != '#') {
            kept += line;
        }
    }
    return kept;
}
} // namespace

std::optional<double> XResources::xftDpi(std::string_view resources, std::size_t mostBytes) {
    std::string_view read = wholeLines(resources, mostBytes);
    read = read.substr(0, read.find('\0'));
    const std::string text = withoutDirectives(read);
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(text.c_str());
    char* type = nullptr;
    XrmValue value{0, nullptr};
    std::optional<double> dpi;
    // Xft asks for its settings as XGetDefault does, by the program's name and the option's.
    if (database != nullptr &&
        XrmGetResource(database, "Xft.dpi", "Program.Name", &type, &value) != 0 &&
        value.addr != nullptr) {
        dpi = PlainNumber::parse(trimmed(value.addr));
    }
    if (database != nullptr) {
        XrmDestroyDatabase(database);
    }
    if (!dpi || *dpi <= 0.) {
        return std::nullopt;
    }
    return dpi;
}
