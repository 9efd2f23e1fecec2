#include "ScaleSettings.h"

#include "PlainNumber.h"
#include "WindowProperty.h"
#include "XResources.h"
#include "XSettings.h"

#include <X11/Xatom.h>

#include <cstdlib>

namespace {
// The resolution that a desktop at its own size gives its fonts: scales are measured from it.
constexpr double UnscaledDpi = 96.;
// XSETTINGS gives the font resolution in 1024ths of a dot per inch.
constexpr double XftDpiUnit = 1024.;

std::optional<double> positive(std::optional<double> value) {
    return value && *value > 0. ? value : std::nullopt;
}

std::optional<double> positive(std::optional<std::int32_t> value) {
    return value && *value > 0 ? std::optional<double>(*value) : std::nullopt;
}

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

bool isSet(const std::optional<std::string>& value) {
    return value && !value->empty();
}
} // namespace

float ScaleSettings::scale() const {
    std::optional<double> said;
    if (isSet(gameScale)) {
        said = positive(PlainNumber::parse(*gameScale));
    }
    if (!said) {
        const auto dpi = XResources::xftDpi(resources);
        said = dpi ? std::optional<double>(*dpi / UnscaledDpi) : std::nullopt;
    }
    if (!said) {
        said = positive(XSettings::integer(xsettings, "Gdk/WindowScalingFactor"));
    }
    if (!said) {
        const auto dpi = positive(XSettings::integer(xsettings, "Xft/DPI"));
        said = dpi ? std::optional<double>(*dpi / XftDpiUnit / UnscaledDpi) : std::nullopt;
    }
    if (!said && gdkScale) {
        said = positive(PlainNumber::whole(*gdkScale));
    }
    return static_cast<float>(said.value_or(1.));
}

bool ScaleSettings::gameScaleIgnored() const {
    return isSet(gameScale) && !positive(PlainNumber::parse(*gameScale));
}

ScaleSettings ScaleSettings::read(Display* display, const Atoms::Table& atoms) {
    ScaleSettings settings;
    settings.gameScale = environment("QUORVANE_SCALE");
    settings.gdkScale = environment("GDK_SCALE");
    // xrdb keeps the resources on the first screen's root window, for every screen. One byte
    // more than the bound tells a cut read from one that ends at it.
    settings.resources = WindowProperty::readBytes(
        display, RootWindow(display, 0), XA_RESOURCE_MANAGER, XA_STRING, XResources::MostBytes + 1);
    const Atom selection = atoms[Atoms::XSettingsSelection];
    const Window manager = selection != None ? XGetSelectionOwner(display, selection) : None;
    if (manager != None) {
        settings.xsettings =
            WindowProperty::readBytes(display, manager, atoms[Atoms::XSettingsSettings],
                                      atoms[Atoms::XSettingsSettings], XSettings::MostBytes);
    }
    return settings;
}
