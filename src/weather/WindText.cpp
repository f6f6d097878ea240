// Wind force scale and wind display texts.
#include "weather/WindText.h"

#include "foundation/settings/AppPaths.h"
#include "foundation/settings/IniFile.h"
#include "foundation/text/StringRoutines.h"

#include <array>
#include <filesystem>

namespace almanest {
namespace {

// Converts wind speeds to forces and builds the text shown for a wind. The force comes from
// counting the thresholds a speed reaches; the text comes from a direction table read anew from
// its file on each call, with the level appended.
constexpr double kKilometresPerMile = 1.6093;
// The lowest speed in km/h of forces 1 to 12.
constexpr std::array<double, 12> kForceFloors{1.1, 5.5, 12, 19.5, 28.5, 39, 51, 62, 75, 88, 103, 118};

} // namespace

int MilePerHourToWindLevel(int milesPerHour)
{
    const double kmh = milesPerHour * kKilometresPerMile;
    int force = 0;
    // Ten miles per hour are 16.093 km/h, which reaches 1.1, 5.5 and 12 but not 19.5, so the force
    // is 3. A speed equal to a floor belongs to the higher force, and the size check caps the
    // result at 12.
    while (force < static_cast<int>(kForceFloors.size()) &&
           kmh >= kForceFloors[static_cast<std::size_t>(force)]) {
        ++force;
    }
    return force;
}

std::string WeatherWindDescFile()
{
    return g_AppPath + "Res/WeatherIcons/WeatherWindDesc.ini";
}

std::string FormatWindText(std::string_view direction, std::string_view level)
{
    return FormatWindText(direction, level, WeatherWindDescFile());
}

std::string FormatWindText(std::string_view direction, std::string_view level, const std::string& tableFile)
{
    if (IsBlank(direction)) {
        return {};
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(tableFile, error)) {
        return std::string(direction);
    }
    // The direction is its own fallback: 东北 without a table entry and level "3" give 东北风3级.
    const std::string text = IniFile(tableFile).ReadString("setting", direction, direction);
    if (level.empty()) {
        return text;
    }
    return text + "风" + std::string(level) + "级";
}

} // namespace almanest
