// The number clock's settings, section [NumberClock] of "NumberClock.ini": read as the clock reads them, read
// and written as the settings dialog does (the dialog's defaults differ from the clock's).
#pragma once

#include "foundation/settings/IniFile.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace almanest {

inline constexpr const char* kNumberClockSection = "NumberClock";
inline constexpr int kNumberClockOpaque = 255;
inline constexpr int kNumberClockDefaultBlend = 160;

// A clock that has loaded no settings yet has everything off and is opaque.
struct NumberClockSettings {
    bool Default = false; // the file asked for the built-in settings
    std::string Skin;
    std::string Number;
    bool ShowFront = false;
    bool AutoSavePosition = false;
    bool isBlend = false;
    int BlendValue = kNumberClockOpaque; // the opacity in use: 255 whenever isBlend is off
    bool RandomSkin = false;
    bool RandomNumber = false;
    bool MousePenetrate = false;
    bool EmbeddedDesktop = false;

    bool operator==(const NumberClockSettings&) const = default;
};

// The settings used when the file says Default=1: skin "鱼骨头", digits "桔黄", on top, blended at 160. The
// keys that are then not read (AutoSavePosition, MousePenetrate, EmbeddedDesktop) are taken from `previous`.
NumberClockSettings BuiltInNumberClockSettings(const NumberClockSettings& previous);

// The settings as the clock reads them. A BlendValue that is no number or lies outside 0..255 gives 160.
NumberClockSettings ReadClockSettings(const IniFile& ini, const NumberClockSettings& previous);

// Picks the skin and the digit style at random from the names found when their Random key is on:
// `pick(n)` returns a number below n. With no names found the name read is kept.
using RandomPick = std::function<std::size_t(std::size_t count)>;
void PickRandomNames(NumberClockSettings& settings, const std::vector<std::string>& skins,
                     const std::vector<std::string>& numbers, const RandomPick& pick);
// A uniformly drawn number below count (count > 0).
std::size_t UniformRandomPick(std::size_t count);

// The settings as the settings dialog reads them: skin "Lumenkai", digits "桔黄", blended at 160 and both
// random choices on unless the file says otherwise.
NumberClockSettings ReadDialogSettings(const IniFile& ini);
// What the button "默认设置" puts into the dialog: skin "Lumenkai", digits "桔黄", on top, position saving,
// opacity 160, every other choice off.
NumberClockSettings DialogDefaultSettings();

// Writes what the dialog edits. An opacity of 255 writes isBlend=0 and leaves BlendValue as it is.
// Default is never written.
void WriteDialogSettings(IniFile& ini, const NumberClockSettings& settings);

} // namespace almanest
