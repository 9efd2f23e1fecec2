/*
 * Builds one JSON document from the layout constants, asset paths, icon sizes and messages that
 * the program itself is compiled with. Values are turned into JSON text from the inside out:
 * quoted and number encode single values, and array and object join text that is already encoded.
 * A raw string passed to either of those two would therefore end up in the output without quotes.
 * The depth given to object affects only the indentation, not the meaning.
 */
#include "art/FactsFile.h"

#include "art/GameAssets.h"
#include "layout/AssetPaths.h"
#include "layout/BubbleColours.h"
#include "layout/Layout.h"
#include "layout/Messages.h"
#include "layout/NpcFace.h"
#include "layout/Pace.h"

#include <cstddef>
#include <cstdio>
#include <utility>
#include <vector>

namespace {
using Members = std::vector<std::pair<std::string, std::string>>;

std::string quoted(const std::string& text) {
    std::string json = "\"";
    for (const char letter : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters in the test below.
        const auto code = static_cast<unsigned char>(letter);
        if (letter == '"' || letter == '\\') {
            json += '\\';
            json += letter;
        } else if (code < 0x20) {
            // Room for the backslash, the u, four digits and the closing null, seven characters in
            // all.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
            json += escaped;
        } else {
            json += letter;
        }
    }
    return json + "\"";
}

// The eight-bit channels of a colour promote to int and so choose this overload over the float
// one.
std::string number(int value) {
    return std::to_string(value);
}

// Nine digits give a float back exactly, and no more digits than that: 0.5 stays "0.5".
std::string number(float value) {
    char text[32];
    // A value with no exact binary form shows its rounding: 0.1f is written as 0.100000001. The
    // value must be finite, because JSON has no number for the inf or nan that would be printed
    // otherwise.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// The values must already be JSON text. An empty list gives "[]".
std::string array(const std::vector<std::string>& values) {
    std::string json = "[";
    for (std::size_t index = 0; index < values.size(); ++index) {
        json += (index == 0 ? "" : ", ") + values[index];
    }
    return json + "]";
}

std::string quotedAll(const std::vector<std::string>& texts) {
    std::vector<std::string> values;
    values.reserve(texts.size());
    for (const std::string& text : texts) {
        values.push_back(quoted(text));
    }
    return array(values);
}

// Members one a line, indented by their depth, so that a person can read the file too.
std::string object(const Members& members, int depth) {
    // Two spaces a level. At depth 1 the members are indented by four spaces and the closing brace
    // by two, to line up with the line that holds the object's key.
    const auto indent = [](int level) {
        return std::string(static_cast<std::size_t>(2 * level), ' ');
    };
    std::string json = "{";
    // The first member follows a bare line break and later ones a comma, so no comma is left after
    // the last member, which JSON would reject.
    const char* separator = "\n";
    for (const auto& [key, value] : members) {
        // Only the key is quoted here; the value goes in as it stands, with the line breaks and
        // indentation it got from its own depth.
        json += separator + indent(depth + 1) + quoted(key) + ": " + value;
        separator = ",\n";
    }
    return json + "\n" + indent(depth) + "}";
}

// Depth 2 because points and boxes are members of "places", which is itself written at depth 1
// inside the outermost object.
std::string point(Layout::Point place) {
    return object({{"x", number(place.x)}, {"y", number(place.y)}}, 2);
}

std::string box(const Layout::Box& place) {
    return object({{"left", number(place.left)},
                   {"top", number(place.top)},
                   {"width", number(place.width)},
                   {"height", number(place.height)}},
                  2);
}

std::string aboutFile(const Messages::AboutFile& message) {
    return object({{"before", quoted(message.before)}, {"after", quoted(message.after)}}, 2);
}

// An array counts as a level of depth although it adds no line of its own, so the looks in this
// top-level list are at depth 2. The tint is written as red, green and blue, without its alpha.
std::string colours() {
    std::vector<std::string> looks;
    for (const BubbleColour::Look& look : BubbleColour::looks) {
        const std::string tint =
            array({number(look.tint.r), number(look.tint.g), number(look.tint.b)});
        looks.push_back(object({{"name", quoted(look.name)}, {"tint", tint}}, 2));
    }
    return array(looks);
}

// Already written for depth 1, so text() adds the result as it is. The icons are at depth 3, one
// level for this object's members and one for their array.
std::string files() {
    std::vector<std::string> faces;
    faces.reserve(NpcFace::Count);
    // Counting up from 0 puts each face's path at the index equal to its number, so the numbers
    // under "faces" can be used to look up "face_images".
    for (int face = 0; face < NpcFace::Count; ++face) {
        faces.push_back(AssetPaths::faceImage(face));
    }
    std::vector<std::string> icons;
    for (const int size : GameAssets::iconSizes()) {
        icons.push_back(
            object({{"size", number(size)}, {"path", quoted(AssetPaths::icon(size))}}, 3));
    }
    // The window icon is taken to be the first of iconSizes(), so that list must not be empty and
    // its order matters.
    return object({{"bubble_image", quoted(AssetPaths::BubbleImage)},
                   {"player_image", quoted(AssetPaths::PlayerImage)},
                   {"background", quoted(AssetPaths::Background)},
                   {"game_over_banner", quoted(AssetPaths::GameOverBanner)},
                   {"face_images", quotedAll(faces)},
                   {"row_sound", quoted(AssetPaths::RowSound)},
                   {"burst_sound", quoted(AssetPaths::BurstSound)},
                   {"images", quotedAll(AssetPaths::images())},
                   {"sounds", quotedAll(AssetPaths::sounds())},
                   {"font", quoted(AssetPaths::Font)},
                   {"icons", array(icons)},
                   {"window_icon", quoted(AssetPaths::icon(GameAssets::iconSizes().front()))}},
                  1);
}
} // namespace

// Members is a list of pairs, not a map, so the keys come out in the order written here and the
// same constants give the same text on each run.
std::string FactsFile::text() {
    const Members window = {{"title", quoted(Layout::WindowTitle)},
                            {"size", number(Layout::WindowSize)}};
    const Members grid = {{"rows", number(Grid::Rows)},
                          {"columns", number(Grid::Columns)},
                          {"cell_size", number(Grid::CellSize)}};
    const Members pictures = {{"bubble_size", number(Layout::BubblePictureSize)},
                              {"player_size", number(Layout::PlayerPictureSize)},
                              {"npc_scale", number(Layout::NpcScale)}};
    const Members places = {{"panel_left", number(Layout::PanelLeft)},
                            {"score_text", point(Layout::ScoreText)},
                            {"held_preview", box(Layout::HeldPreview)},
                            {"held_count_text", point(Layout::HeldCountText)},
                            {"npc", box(Layout::NpcBox)}};
    const Members faces = {{"very_unhappy", number(NpcFace::VeryUnhappy)},
                           {"unhappy", number(NpcFace::Unhappy)},
                           {"neutral", number(NpcFace::Neutral)},
                           {"happy", number(NpcFace::Happy)},
                           {"very_happy", number(NpcFace::VeryHappy)}};
    const Members pace = {{"points_per_level", number(Pace::PointsPerLevel)},
                          {"row_interval", number(Pace::RowInterval)},
                          {"refill_interval", number(Pace::RefillInterval)},
                          {"refill_rows", number(Pace::RefillRows)},
                          {"refill_bubbles", number(Pace::RefillBubbles)}};
    // A message made of two parts becomes an object with "before" and "after", and a plain one a
    // single string, so a reader has to expect both forms.
    const Members messages = {
        {"texture_failure", aboutFile(Messages::TextureFailure)},
        {"sound_failure", aboutFile(Messages::SoundFailure)},
        {"font_failure", aboutFile(Messages::FontFailure)},
        {"picture_failure", quoted(Messages::PictureFailure)},
        {"no_audio_device", quoted(Messages::NoAudioDevice)},
        {"game_scale_ignored", quoted(Messages::GameScaleIgnored)},
        {"no_display", quoted(Messages::NoDisplay)},
        {"display_unreachable", aboutFile(Messages::DisplayUnreachable)},
        {"display_without_glx", aboutFile(Messages::DisplayWithoutGlx)},
        {"display_too_few_colours", aboutFile(Messages::DisplayTooFewColours)},
        {"display_not_first_screen", aboutFile(Messages::DisplayNotFirstScreen)},
        {"display_without_visual", aboutFile(Messages::DisplayWithoutVisual)}};
    // The outermost object is at depth 0, so its sections are encoded at depth 1. The line break
    // added at the end finishes the last line of the file.
    return object({{"window", object(window, 1)},
                   {"grid", object(grid, 1)},
                   {"pictures", object(pictures, 1)},
                   {"places", object(places, 1)},
                   {"colours", colours()},
                   {"faces", object(faces, 1)},
                   {"pace", object(pace, 1)},
                   {"files", files()},
                   {"messages", object(messages, 1)}},
                  0) +
           "\n";
}
