#pragma once

#include <string>

// The lines the game writes to the standard error stream, written once for the game, its tests
// and the facts file that the end-to-end tests read.
namespace Messages {
// A message that names a file: the path stands between the two parts.
struct AboutFile {
    const char* before;
    const char* after;

    [[nodiscard]] std::string about(const std::string& path) const { return before + path + after; }
};

constexpr AboutFile TextureFailure = {"Error loading texture '", "' for DrawableEntity."};
constexpr AboutFile SoundFailure = {"Error loading sound: ", ""};
constexpr AboutFile FontFailure = {"Failed to load font from '", "'"};
// The background and the game-over banner share these words.
constexpr const char* PictureFailure = "Error while loading background image";
constexpr const char* NoAudioDevice =
    "No audio device could be opened: the game plays without sound";
// The player's own scale setting, where it holds no number; the desktop's scale counts instead.
constexpr const char* GameScaleIgnored =
    "QUORVANE_SCALE is not a number such as 1.5 or 2, so the desktop's scale is used";
// What stops the game before its window, each with what to do about it; the display's name
// stands between the parts of those that name it.
constexpr const char* NoDisplay =
    "Quorvane needs an X display, but the DISPLAY variable is not set: start it from a desktop "
    "session (on Wayland, one with Xwayland)";
constexpr AboutFile DisplayUnreachable = {
    "Quorvane cannot open the X display \"",
    "\": check that its X server runs and lets this user in (XAUTHORITY, xhost)"};
constexpr AboutFile DisplayWithoutGlx = {
    "The X display \"", "\" has no OpenGL (GLX), which Quorvane draws with: install the graphics "
                        "driver's OpenGL, or use an X server with its GLX extension"};
constexpr AboutFile DisplayTooFewColours = {
    "The X display \"", "\" has too few colours for OpenGL (fewer than 16 bits per pixel): run "
                        "its screen at 16 or 24 bits per pixel"};
constexpr AboutFile DisplayNotFirstScreen = {
    "The X display \"", "\" is not its server's first screen, where this build's graphics "
                        "library opens no window: start the game on screen 0"};
constexpr AboutFile DisplayWithoutVisual = {
    "The X display \"", "\" offers no OpenGL colour format for a window: run its screen at 16 or "
                        "24 bits per pixel"};
} // namespace Messages
