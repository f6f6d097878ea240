// Reading and writing the number clock's settings.
#include "ui/numberclock/NumberClockSettings.h"

#include <QRandomGenerator>

namespace almanest {
namespace {

// Converts between the ini section and NumberClockSettings. The clock and the dialog have separate
// readers because their fallbacks differ: missing isBlend, RandomSkin and RandomNumber keys count
// as off for the clock and on for the dialog. Both share the helpers for opacity and placement.
// Random names are drawn afterwards on the settings in memory, so the ini object is not touched by
// the draw.
constexpr const char* kSection = kNumberClockSection;

int ReadBlendValue(const IniFile& ini)
{
    const int value = ini.ReadInteger(kSection, "BlendValue", kNumberClockDefaultBlend);
    // Values outside the range are replaced, not clamped: 300 gives 160, not 255. Zero is
    // accepted.
    return value >= 0 && value <= kNumberClockOpaque ? value : kNumberClockDefaultBlend;
}

void ReadPlacementKeys(const IniFile& ini, NumberClockSettings& s)
{
    s.MousePenetrate = ini.ReadBool(kSection, "MousePenetrate", false);
    s.EmbeddedDesktop = ini.ReadBool(kSection, "EmbeddedDesktop", false);
}

} // namespace

NumberClockSettings BuiltInNumberClockSettings(const NumberClockSettings& previous)
{
    NumberClockSettings s;
    s.Default = true;
    s.Skin = "鱼骨头";
    s.Number = "桔黄";
    s.ShowFront = true;
    s.isBlend = true;
    s.BlendValue = kNumberClockDefaultBlend;
    // The random flags are left at false, so the two names above are not replaced by a draw.
    s.AutoSavePosition = previous.AutoSavePosition;
    s.MousePenetrate = previous.MousePenetrate;
    s.EmbeddedDesktop = previous.EmbeddedDesktop;
    return s;
}

NumberClockSettings ReadClockSettings(const IniFile& ini, const NumberClockSettings& previous)
{
    // Default=1 ends the read here; no other key in the file has any effect.
    if (ini.ReadBool(kSection, "Default", false)) {
        return BuiltInNumberClockSettings(previous);
    }
    NumberClockSettings s;
    s.Skin = ini.ReadString(kSection, "Skin", "");
    s.Number = ini.ReadString(kSection, "Number", "");
    s.ShowFront = ini.ReadBool(kSection, "ShowFront", true);
    s.AutoSavePosition = ini.ReadBool(kSection, "AutoSavePosition", true);
    s.isBlend = ini.ReadBool(kSection, "isBlend", false);
    // With isBlend off a stored BlendValue of 100 is ignored and the opacity is 255.
    s.BlendValue = s.isBlend ? ReadBlendValue(ini) : kNumberClockOpaque;
    s.RandomSkin = ini.ReadBool(kSection, "RandomSkin", false);
    s.RandomNumber = ini.ReadBool(kSection, "RandomNumber", false);
    ReadPlacementKeys(ini, s);
    return s;
}

void PickRandomNames(NumberClockSettings& settings, const std::vector<std::string>& skins,
                     const std::vector<std::string>& numbers, const RandomPick& pick)
{
    // The emptiness test keeps pick() from being called with 0, for which no number below the
    // count exists.
    if (settings.RandomSkin && !skins.empty()) {
        settings.Skin = skins.at(pick(skins.size()));
    }
    if (settings.RandomNumber && !numbers.empty()) {
        settings.Number = numbers.at(pick(numbers.size()));
    }
}

std::size_t UniformRandomPick(std::size_t count)
{
    // The cast selects the 64-bit overload, whose result runs from 0 to count - 1.
    return static_cast<std::size_t>(QRandomGenerator::global()->bounded(static_cast<quint64>(count)));
}

NumberClockSettings DialogDefaultSettings()
{
    // The random flags stay off here, whereas ReadDialogSettings turns them on for an empty file,
    // so the two sets of defaults are not interchangeable.
    NumberClockSettings s;
    s.Skin = "Lumenkai";
    s.Number = "桔黄";
    s.ShowFront = true;
    s.AutoSavePosition = true;
    s.isBlend = true;
    s.BlendValue = kNumberClockDefaultBlend;
    return s;
}

NumberClockSettings ReadDialogSettings(const IniFile& ini)
{
    NumberClockSettings s;
    s.Skin = ini.ReadString(kSection, "Skin", "Lumenkai");
    s.Number = ini.ReadString(kSection, "Number", "桔黄");
    s.ShowFront = ini.ReadBool(kSection, "ShowFront", true);
    s.AutoSavePosition = ini.ReadBool(kSection, "AutoSavePosition", true);
    ReadPlacementKeys(ini, s);
    s.isBlend = ini.ReadBool(kSection, "isBlend", true);
    s.BlendValue = s.isBlend ? ReadBlendValue(ini) : kNumberClockOpaque;
    s.RandomSkin = ini.ReadBool(kSection, "RandomSkin", true);
    s.RandomNumber = ini.ReadBool(kSection, "RandomNumber", true);
    return s;
}

void WriteDialogSettings(IniFile& ini, const NumberClockSettings& s)
{
    ini.WriteString(kSection, "Skin", s.Skin);
    ini.WriteString(kSection, "Number", s.Number);
    ini.WriteBool(kSection, "ShowFront", s.ShowFront);
    ini.WriteBool(kSection, "AutoSavePosition", s.AutoSavePosition);
    // The isBlend written follows from the opacity, not from s.isBlend: 254 writes isBlend=1 and
    // BlendValue=254. With 255 the old BlendValue stays in the file, and both readers skip it
    // while isBlend is 0.
    if (s.BlendValue >= kNumberClockOpaque) {
        ini.WriteBool(kSection, "isBlend", false);
    } else {
        ini.WriteBool(kSection, "isBlend", true);
        ini.WriteInteger(kSection, "BlendValue", s.BlendValue);
    }
    ini.WriteBool(kSection, "RandomSkin", s.RandomSkin);
    ini.WriteBool(kSection, "RandomNumber", s.RandomNumber);
    ini.WriteBool(kSection, "MousePenetrate", s.MousePenetrate);
    ini.WriteBool(kSection, "EmbeddedDesktop", s.EmbeddedDesktop);
}

} // namespace almanest
