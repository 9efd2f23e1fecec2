#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The settings that a desktop's settings manager publishes to every X client (XSETTINGS): a
// blob in the _XSETTINGS_SETTINGS property of the window that owns the screen's _XSETTINGS_S<n>
// selection, which holds named integers, strings and colours in the manager's byte order.
namespace XSettings {
// Reading is bounded: a desktop's settings take a few kilobytes.
constexpr std::size_t MostBytes = std::size_t{256} * 1024;

// The integer setting of that name. Nothing where the blob holds no such integer, names it more
// than once, or is damaged anywhere: cut short, of an unknown byte order or kind of setting, or
// with counts or lengths that run past its end.
[[nodiscard]] std::optional<std::int32_t> integer(std::string_view blob, std::string_view name);
} // namespace XSettings
