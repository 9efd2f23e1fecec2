/*
 * Picks the path of the font to load: FixedPath on Windows, elsewhere the file that fontconfig
 * matches best to Family, with FixedPath kept whenever a step yields nothing.
 */
#include "main/FontLocator.h"

#ifndef _WIN32
#include <fontconfig/fontconfig.h>
#endif

std::string FontLocator::fontPath() {
#ifdef _WIN32
    return FixedPath;
#else
    std::string path = FixedPath;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        return path;
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(Family));
    if (pattern != nullptr) {
        // Both substitutions have to come before the match, which expects a pattern completed by
        // the configuration and the defaults.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcChar8* file = nullptr;
        if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            file != nullptr) {
            // The file name belongs to the match, so it is copied before the match is destroyed.
            path = reinterpret_cast<const char*>(file);
        }
        if (match != nullptr) {
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return path;
#endif
}
