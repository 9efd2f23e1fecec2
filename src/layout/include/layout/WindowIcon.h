#pragma once

// Glorp's pixels for the window's icon, in rows of RGBA bytes from the top-left corner. The
// build generates the source with the asset generator from the desktop icon's art, so the
// executable carries them and the game reads no icon file.
namespace WindowIcon {
extern const unsigned int Width;
extern const unsigned int Height;
extern const unsigned char Pixels[];
} // namespace WindowIcon
