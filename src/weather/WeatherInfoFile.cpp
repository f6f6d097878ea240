// Reading and writing the forecast cache file.
#include "weather/WeatherInfoFile.h"

#include "foundation/settings/AppPaths.h"
#include "foundation/settings/IniFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

namespace almanest {
namespace {

// Converts a forecast record to and from an INI file whose day sections are numbered from the day
// of LastUpdate. Loading works out how many days have passed since then and reads the sections
// from that offset on, so the file can age without being rewritten. Saving goes through
// KnownValueWriter, which skips unknown values, while loading turns missing keys back into those
// same unknown values. The key names are spelled out separately in the Read and Write functions
// and have to stay equal in both.
constexpr char kSystemSection[] = "system";
constexpr char kTodaySection[] = "Today";
constexpr int kDefaultDayNums = 3;
// Day differences beyond this read the same as any larger one: no day section is reached.
constexpr double kFarDays = 100000;

std::string DaySection(long long day)
{
    return "Day" + std::to_string(day);
}

std::string PartKey(std::string_view part, std::string_view key)
{
    return std::string(part) + "_" + std::string(key);
}

double ReadFloat(const IniFile& ini, std::string_view section, std::string_view key, double defaultValue)
{
    const std::optional<std::string> text = ini.Read(section, key);
    const std::optional<double> value = text ? TextToFloat(*text) : std::nullopt;
    // Text that is no number, and also infinity or NaN, gives the default. This matters for
    // LastUpdate, because a NaN would pass through the clamp in DaysSince and make its integer
    // cast undefined.
    return value && std::isfinite(*value) ? *value : defaultValue;
}

TWeatherType ReadWeatherType(const IniFile& ini, std::string_view section, std::string_view key)
{
    return StrToWeatherType(ini.ReadString(section, key, ""));
}

// Every field is assigned, so a key that is missing from the file replaces an older value with
// unknown. This differs from MergeWeatherInfo, which keeps the older value.
void ReadDayPart(const IniFile& ini, const std::string& section, std::string_view part, TDayPartInfo& info)
{
    info.wType = ReadWeatherType(ini, section, PartKey(part, "wType"));
    info.Desc = ini.ReadString(section, PartKey(part, "Desc"), "");
    info.Wind.Direction = ini.ReadString(section, PartKey(part, "Wind_Direction"), "");
    info.Wind.Level = ini.ReadString(section, PartKey(part, "Wind_Level"), "");
    info.Wind.Speed = ini.ReadInteger(section, PartKey(part, "Wind_Speed"), DEF_NULLVALUE);
    info.ppcp = ini.ReadInteger(section, PartKey(part, "ppcp"), DEF_NULLVALUE);
    info.hmid = ini.ReadInteger(section, PartKey(part, "hmid"), DEF_NULLVALUE);
}

void ReadDay(const IniFile& ini, const std::string& section, TDayInfo& day)
{
    day.hi = ini.ReadInteger(section, "hi", DEF_NULLVALUE);
    day.low = ini.ReadInteger(section, "low", DEF_NULLVALUE);
    ReadDayPart(ini, section, "am", day.am);
    ReadDayPart(ini, section, "pm", day.pm);
    ReadDayPart(ini, section, "night", day.night);
}

void ReadToday(const IniFile& ini, TTodayInfo& today)
{
    const auto text = [&](std::string_view key) { return ini.ReadString(kTodaySection, key, ""); };
    const auto number = [&](std::string_view key) {
        return ini.ReadInteger(kTodaySection, key, DEF_NULLVALUE);
    };
    today.Lsup = text("Lsup");
    today.Tmp = number("Tmp");
    today.flik = number("flik");
    today.desc = text("desc");
    today.wType = ReadWeatherType(ini, kTodaySection, "wType");
    today.bar.Value = text("bar_Value");
    today.bar.Desc = text("bar_Desc");
    today.Wind.Direction = text("Wind_Direction");
    today.Wind.Level = text("Wind_Level");
    today.Wind.Speed = number("Wind_Speed");
    today.hmid = number("hmid");
    today.vis = ReadFloat(ini, kTodaySection, "vis", DEF_NULLFLOAT);
    today.uv.Value = number("uv_value");
    today.uv.Desc = text("uv_Desc");
    today.dewp = number("dewp");
}

// Days from the day of LastUpdate to today; negative when LastUpdate lies in a later day.
long long DaysSince(TDateTime lastUpdate)
{
    const double days = DateOf(Today()) - DateOf(lastUpdate);
    // Converting a double that does not fit into long long is undefined, so an absurd date in the
    // file is limited before the cast.
    return static_cast<long long>(std::clamp(days, -kFarDays, kFarDays));
}

// Passes values on to the INI file only when they are known. A skipped value leaves its key alone,
// so an entry from an earlier save survives; a new forecast with gaps therefore does not blank the
// file. It holds a reference, so the IniFile has to outlive it.
class KnownValueWriter {
public:
    explicit KnownValueWriter(IniFile& ini) : ini_(ini) {}

    void Text(std::string_view section, std::string_view key, const std::string& value)
    {
        if (!value.empty()) {
            ini_.WriteString(section, key, value);
        }
    }
    void Number(std::string_view section, std::string_view key, std::int32_t value)
    {
        if (value != DEF_NULLVALUE) {
            ini_.WriteInteger(section, key, value);
        }
    }
    // The unknown marker is a parameter because the two callers differ: LastUpdate uses 0, the
    // visibility uses DEF_NULLFLOAT.
    void Float(std::string_view section, std::string_view key, double value, double unknown)
    {
        if (value != unknown) {
            ini_.WriteString(section, key, FloatToText(value));
        }
    }
    void Type(std::string_view section, std::string_view key, TWeatherType value)
    {
        if (value != wtNA) {
            ini_.WriteString(section, key, WeatherTypeToStr(value));
        }
    }

private:
    IniFile& ini_;
};

void WriteToday(KnownValueWriter& write, const TTodayInfo& today)
{
    write.Text(kTodaySection, "Lsup", today.Lsup);
    write.Number(kTodaySection, "Tmp", today.Tmp);
    write.Number(kTodaySection, "flik", today.flik);
    write.Text(kTodaySection, "desc", today.desc);
    write.Type(kTodaySection, "wType", today.wType);
    write.Text(kTodaySection, "bar_Value", today.bar.Value);
    write.Text(kTodaySection, "bar_Desc", today.bar.Desc);
    write.Text(kTodaySection, "Wind_Direction", today.Wind.Direction);
    write.Text(kTodaySection, "Wind_Level", today.Wind.Level);
    write.Number(kTodaySection, "Wind_Speed", today.Wind.Speed);
    write.Number(kTodaySection, "hmid", today.hmid);
    write.Float(kTodaySection, "vis", today.vis, DEF_NULLFLOAT);
    write.Number(kTodaySection, "uv_value", today.uv.Value);
    write.Text(kTodaySection, "uv_Desc", today.uv.Desc);
    write.Number(kTodaySection, "dewp", today.dewp);
}

void WriteDayPart(KnownValueWriter& write, const std::string& section, std::string_view part,
                  const TDayPartInfo& info)
{
    write.Type(section, PartKey(part, "wType"), info.wType);
    write.Text(section, PartKey(part, "Desc"), info.Desc);
    write.Text(section, PartKey(part, "Wind_Direction"), info.Wind.Direction);
    write.Text(section, PartKey(part, "Wind_Level"), info.Wind.Level);
    write.Number(section, PartKey(part, "Wind_Speed"), info.Wind.Speed);
    write.Number(section, PartKey(part, "ppcp"), info.ppcp);
    write.Number(section, PartKey(part, "hmid"), info.hmid);
}

void WriteDay(KnownValueWriter& write, const std::string& section, const TDayInfo& day)
{
    write.Number(section, "hi", day.hi);
    write.Number(section, "low", day.low);
    WriteDayPart(write, section, "am", day.am);
    WriteDayPart(write, section, "pm", day.pm);
    WriteDayPart(write, section, "night", day.night);
}

} // namespace

std::string WeatherInfoFile()
{
    return g_ConfigPath + kWeatherInfoFileName;
}

void LoadWeatherInfo(const std::string& fileName, TWeatherInfo& info)
{
    std::error_code error;
    // The error code overload reports a missing or unreachable path as false instead of throwing,
    // and the record then stays as it was.
    if (!std::filesystem::is_regular_file(fileName, error)) {
        return;
    }
    const IniFile ini(fileName);
    info.LastUpdate = ReadFloat(ini, kSystemSection, "LastUpdate", 0);
    info.DayNums = ini.ReadInteger(kSystemSection, "DayNums", kDefaultDayNums);
    const long long shift = DaysSince(info.LastUpdate);
    // Current conditions are only valid on the day they were observed. For any other day
    // info.Today keeps what the caller had in it, so a caller that wants unknown values there has
    // to reset the record first.
    if (shift == 0) {
        ReadToday(ini, info.Today);
    }
    const long long dayNums = info.DayNums;
    // With DayNums 5 and an update two days ago, shift is 2 and count is 3: Day2..Day4 go to
    // Days[0]..Days[2]. info.DayNums still says 5 afterwards, as it counts from the day of
    // LastUpdate.
    const long long count = shift >= 0 ? dayNums - shift : dayNums;
    // Ends the load when the file holds no days or when all of them have passed, for example
    // DayNums 3 with a shift of 3. Every entry of Days then keeps its contents.
    if (dayNums <= 0 || dayNums <= shift || count < 1) {
        return;
    }
    for (long long i = 0; i < std::min<long long>(count, kWeatherDays); ++i) {
        // When LastUpdate lies in tomorrow, shift is -1: Days[0] is read from "Day-1", a section
        // that SaveWeatherInfo does not write, and Day0 lands in Days[1].
        ReadDay(ini, DaySection(i + shift), info.Days[static_cast<std::size_t>(i)]);
    }
}

// Days[0] is written as Day0, and the loader takes Day0 for the day of LastUpdate. The caller
// therefore has to make sure that both mean the same day; a record loaded from an older file has
// moved days but still the old LastUpdate.
bool SaveWeatherInfo(const std::string& fileName, const TWeatherInfo& info)
{
    IniFile ini(fileName);
    KnownValueWriter write(ini);
    write.Float(kSystemSection, "LastUpdate", info.LastUpdate, 0);
    // Written directly rather than through the writer, so the count is stored whatever its value.
    ini.WriteInteger(kSystemSection, "DayNums", info.DayNums);
    WriteToday(write, info.Today);
    // Limits the sections to the array. Sections beyond this count that an earlier save left in
    // the file are not removed.
    const int days = std::clamp(info.DayNums, 0, kWeatherDays);
    for (int i = 0; i < days; ++i) {
        WriteDay(write, DaySection(i), info.Days[static_cast<std::size_t>(i)]);
    }
    return ini.Save();
}

} // namespace almanest
