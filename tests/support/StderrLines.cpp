#include "support/StderrLines.h"

#include "layout/Messages.h"

#include <algorithm>
#include <iterator>
#include <sstream>

namespace {
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Every line that the game writes is one of its messages: a fixed text, or one about a file
// whose path stands between two parts. The end-to-end tests pick the game's lines by the same
// rule, from the facts file that the build writes from these messages.
const char* const fixedLines[] = {Messages::PictureFailure, Messages::NoAudioDevice,
                                  Messages::NoDisplay};
const Messages::AboutFile linesAboutFiles[] = {
    Messages::TextureFailure,      Messages::SoundFailure,      Messages::FontFailure,
    Messages::DisplayUnreachable,  Messages::DisplayWithoutGlx, Messages::DisplayTooFewColours,
    Messages::DisplayWithoutVisual};

bool isAbout(const std::string& line, const Messages::AboutFile& form) {
    const std::string before = form.before;
    const std::string after = form.after;
    return line.size() >= before.size() + after.size() && line.rfind(before, 0) == 0 &&
           line.compare(line.size() - after.size(), after.size(), after) == 0;
}

bool fromTheGame(const std::string& line) {
    return std::any_of(std::begin(fixedLines), std::end(fixedLines),
                       [&line](const char* fixed) { return line == fixed; }) ||
           std::any_of(std::begin(linesAboutFiles), std::end(linesAboutFiles),
                       [&line](const Messages::AboutFile& form) { return isAbout(line, form); });
}
} // namespace

std::vector<std::string> gameLines(const std::string& text) {
    std::vector<std::string> lines;
    for (const std::string& line : linesOf(text)) {
        if (fromTheGame(line)) {
            lines.push_back(line);
        }
    }
    return lines;
}

long countLine(const std::string& text, const std::string& line) {
    const std::vector<std::string> lines = linesOf(text);
    return static_cast<long>(std::count(lines.begin(), lines.end(), line));
}
