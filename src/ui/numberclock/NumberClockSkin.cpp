// Reading a number clock skin's description.
#include "ui/numberclock/NumberClockSkin.h"

#include "ui/numberclock/NumberClockFolder.h"

namespace almanest {

// Reads the digit position and transparency rule from a skin's ini, falling back to the struct's
// defaults, and finds that ini from the picture's path.
NumberClockSkinDescription ReadSkinDescription(const IniFile& ini)
{
    constexpr const char* kSection = "Clock";
    NumberClockSkinDescription d;
    d.Left = ini.ReadInteger(kSection, "Left", d.Left);
    d.Top = ini.ReadInteger(kSection, "Top", d.Top);
    const int transparent = ini.ReadInteger(kSection, "Transparent", 0);
    // The range is checked before the cast so that no value outside the enum arises; 3 gives an
    // empty optional, not OwnColour.
    if (transparent >= 0 && transparent <= 2) {
        d.Transparent = static_cast<SkinTransparency>(transparent);
    } else {
        d.Transparent.reset();
    }
    d.TransPosX = ini.ReadInteger(kSection, "TransPos_X", 0);
    d.TransPosY = ini.ReadInteger(kSection, "TransPos_Y", 0);
    return d;
}

NumberClockSkinDescription ReadSkinDescriptionOf(const std::filesystem::path& skinFile)
{
    return ReadSkinDescription(IniFile(SkinDescriptionFile(skinFile)));
}

} // namespace almanest
