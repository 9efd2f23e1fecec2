#pragma once

// Glorp's pixels for the window's icon, in rows of RGBA bytes from the top-left corner. The
// build generates the source with the asset generator from the desktop icon's art, so the
// executable carries them and the game reads no icon file.
class WindowIcon {
public:
    static const unsigned int Width;
    static const unsigned int Height;
    static const unsigned char Pixels[];
};
