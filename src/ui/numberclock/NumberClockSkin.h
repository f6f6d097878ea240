// A number clock skin's description, section [Clock] of the skin picture's ".ini": where the digit row sits
// and how the skin is made see-through.
#pragma once

#include "foundation/settings/IniFile.h"

#include <filesystem>
#include <optional>

namespace almanest {

enum class SkinTransparency {
    OwnColour = 0, // the colour of the skin picture's bottom-left pixel is see-through
    KeyPixel = 1,  // the colour of the pixel at TransPos_X, TransPos_Y is see-through, digits included
    None = 2,      // nothing is see-through
};

struct NumberClockSkinDescription {
    int Left = 5;
    int Top = 5;
    // Empty for a value that is none of the three: the clock then keeps the way it had.
    std::optional<SkinTransparency> Transparent = SkinTransparency::OwnColour;
    int TransPosX = 0;
    int TransPosY = 0;

    bool operator==(const NumberClockSkinDescription&) const = default;
};

// Missing keys and values that are no number give the defaults (5, 5, 0, 0, 0).
NumberClockSkinDescription ReadSkinDescription(const IniFile& ini);
// The description of a skin picture; all defaults when it has none.
NumberClockSkinDescription ReadSkinDescriptionOf(const std::filesystem::path& skinFile);

} // namespace almanest
