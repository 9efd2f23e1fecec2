// A settings manager's blob, fed to the reader of its integers twice over: as any program may
// have written it, and as a manager writes one, whose every setting the fuzzer picks. The fuzz
// stage runs it (docs/TESTING.md).
//
// The reader's promises, held against what was written: a whole blob gives each name's integer
// where it is named once and as an integer, and nothing otherwise; cut short anywhere, or
// claiming a setting more than it holds, it gives nothing at all.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "XSettings.h"
#include "XSettingsBlob.h"

namespace {
// The two settings that the game asks for, one that no blob is likely to hold, and names of
// every length modulo four, so that the padding after each is tried.
constexpr std::array<std::string_view, 6> Names = {
    "Gdk/WindowScalingFactor", "Xft/DPI", "Net/ThemeName", "a", "ab", "abc"};

class Recipe {
public:
    Recipe(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

    [[nodiscard]] bool empty() const { return at >= size; }
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    std::int32_t number() {
        std::uint32_t value = 0;
        for (int index = 0; index < 4; ++index) {
            value = value << 8U | byte();
        }
        return static_cast<std::int32_t>(value);
    }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};

// What the reader must answer for each name of a whole blob.
struct Expected {
    std::optional<std::int32_t> value;
    int named = 0;
};

void require(bool promise) {
    if (!promise) {
        std::abort();
    }
}

void readRaw(std::string_view blob) {
    for (const std::string_view name : Names) {
        static_cast<void>(XSettings::integer(blob, name));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readRaw(std::string_view(reinterpret_cast<const char*>(data), size));

    Recipe recipe(data, size);
    XSettingsBlob written((recipe.byte() & 1U) != 0);
    std::map<std::string_view, Expected> expected;
    constexpr int MostSettings = 64;
    for (int setting = 0; setting < MostSettings && !recipe.empty(); ++setting) {
        const std::uint8_t choice = recipe.byte();
        const std::string_view name = Names[(choice >> 2U) % Names.size()];
        Expected& said = expected[name];
        ++said.named;
        switch (choice & 3U) {
        case 0:
            said.value = recipe.number();
            written.integer(std::string(name), *said.value);
            break;
        case 1:
            written.text(std::string(name), std::string(recipe.byte() % 9U, 'x'));
            break;
        default:
            written.colour(std::string(name));
            break;
        }
    }
    const std::string blob = written.bytes();
    for (const std::string_view name : Names) {
        const Expected& said = expected[name];
        const std::optional<std::int32_t> answer =
            said.named == 1 ? said.value : std::optional<std::int32_t>();
        require(XSettings::integer(blob, name) == answer);
    }
    // Believed only whole: any shorter piece, or one more setting claimed than written.
    const std::size_t cut = blob.size() * recipe.byte() / 256U;
    const std::string claimingMore = written.bytes(written.count + 1U);
    for (const std::string_view name : Names) {
        require(!XSettings::integer(std::string_view(blob).substr(0, cut), name));
        require(!XSettings::integer(claimingMore, name));
    }
    return 0;
}
