/*
 * Builds a user's data around a given start time: reminders in memory for the caller to store,
 * diary pages and a holiday file written straight into the user's folder. Only the reminders draw
 * on the random generator; the diary and holidays follow from the start date alone. Within the
 * reminders, the running number fixes kind, pop-up and flags by remainders, so that each variety
 * is sure to occur, while times, counts and closing delays are drawn.
 */
#include "monkey/MonkeyUserData.h"

#include "foundation/text/StringList.h"
#include "store/diary/DiaryStore.h"
#include "store/holidays/Holidays.h"
#include "store/reminders/RemindType.h"
#include "ui/main/ReminderLoopFixture.h"

#include <array>
#include <cstdio>
#include <string>

namespace almanest::monkey {
namespace {

constexpr int kReminders = 300;
// The first 24 of the 300 reminders repeat by the minute; the other 276 share the six slow kinds,
// 46 each.
constexpr int kEveryFewMinutes = 24;

// The pop-up kinds the reminders use in turn.
constexpr std::array<const char*, 6> kPopupKinds = {"Action_Win_Default", "Action_Win_Msg",
                                                    "Action_Win_Note",    "Action_Win_MSN",
                                                    "Action_Win_Flat",    "Action_Win_MagicFlash"};

int Pick(std::mt19937_64& random, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random);
}

// A pop-up that closes itself after a few seconds, or now and then one that waits for the user.
std::string PopupAction(std::mt19937_64& random, int number)
{
    std::string action =
        std::string("ActionName=") + kPopupKinds[static_cast<std::size_t>(number) % kPopupKinds.size()];
    // One draw in five gives a pop-up that stays open.
    if (Pick(random, 0, 4) == 0)
        return action + "\x01isAutoClose=0";
    // The literal is split after \x01 because A is a hex digit: joined, \x01A would be read as one
    // character and the name would lose its first letter.
    return action + "\x01isAutoClose=1\x01" + "AutoCloseSec=" + std::to_string(Pick(random, 2, 12));
}

TScheduleRecurringKind SlowKind(int number)
{
    static constexpr std::array<TScheduleRecurringKind, 6> kKinds = {srkNone,   srkHourly,  srkDaily,
                                                                     srkWeekly, srkMonthly, srkYearly};
    return kKinds[static_cast<std::size_t>(number) % kKinds.size()];
}

} // namespace

// Each draw advances the caller's generator, so adding or moving one changes all the reminders
// after it.
std::vector<TScheduleInfo> MixedReminders(TDateTime start, std::mt19937_64& random)
{
    std::vector<TScheduleInfo> reminders;
    for (int number = 0; number < kReminders; ++number) {
        const bool everyFewMinutes = number < kEveryFewMinutes;
        const TScheduleRecurringKind kind = everyFewMinutes ? srkMinute : SlowKind(number);
        // Minute reminders repeat every 3 to 20 minutes, hourly ones every 1 to 4 hours, the rest
        // at every single unit.
        const int count =
            everyFewMinutes ? Pick(random, 3, 20) : (kind == srkHourly ? Pick(random, 1, 4) : 1);
        // Minute reminders first fall due within six minutes of the start, so that pop-ups come
        // early in a run. The others land on a whole minute of a day up to 20 days before or
        // after, so some are already past.
        const TDateTime at = everyFewMinutes
                                 ? start + EncodeTime(0, static_cast<uint16_t>(Pick(random, 0, 5)),
                                                      static_cast<uint16_t>(Pick(random, 0, 59)), 0)
                                 : DateOf(start) + Pick(random, -20, 20) +
                                       EncodeTime(static_cast<uint16_t>(Pick(random, 0, 23)),
                                                  static_cast<uint16_t>(Pick(random, 0, 59)), 0, 0);
        TScheduleInfo info = test::Reminder(
            "提醒" + std::to_string(number) + (number % 7 == 0 ? " 开会 meeting" : ""), at, kind, count);
        info.Parent = kRootGroupId;
        info.Actions = PopupAction(random, number);
        info.Descript = number % 3 == 0 ? "备注：第" + std::to_string(number) + "条\r\n第二行" : "";
        info.isLunar = (kind == srkMonthly || kind == srkYearly) && number % 2 == 0;
        info.isOverdueRemind = number % 11 == 0;
        // Number 50 is one of these: 50 % 6 is 2, the daily kind, and 50 divides by 5. It then
        // gets an advance of 1 to 30 minutes.
        info.isAdvance = kind == srkDaily && number % 5 == 0;
        if (info.isAdvance) {
            info.AdvanceKind = srkMinute;
            info.AdvanceCount = Pick(random, 1, 30);
        }
        reminders.push_back(info);
    }
    return reminders;
}

void WriteDiaryPages(const std::filesystem::path& userFolder, TDateTime start)
{
    TDiaryStore store(userFolder);
    store.EnsureFolders();
    // Eight pages on every second day, from twelve days back to two days ahead, with one on the
    // start day itself.
    for (int offset = -12; offset <= 2; offset += 2) {
        int year = 0;
        int month = 0;
        int day = 0;
        DecodeDate(DateOf(start) + offset, year, month, day);
        // Eight digits and the terminating zero; a year beyond four digits would be cut off.
        char key[9];
        std::snprintf(key, sizeof key, "%04d%02d%02d", year, month, day);
        store.AddDay(year, month, day);
        store.WriteTitle(key, "日记 " + std::string(key));
        store.SavePage(key, "<html><body><p>今天是" + std::string(key) +
                                "。</p><p><b>天气</b>晴。</p></body></html>");
    }
}

// The shipped lines come first and the additions after them; the result goes to the user's folder,
// and the shipped file is only read.
void WriteHolidays(const std::filesystem::path& userFolder, const std::filesystem::path& shippedHolidays,
                   TDateTime start)
{
    StringList lines;
    for (const std::string& line : ReadHolidayFile(shippedHolidays))
        lines.Add(line);
    // The start day and the next get two entries each under the same date, so a day with several
    // holidays is covered. The date is decoded anew for each offset, so 12.31 is followed by 1.1.
    for (int offset = 0; offset <= 1; ++offset) {
        int year = 0;
        int month = 0;
        int day = 0;
        DecodeDate(DateOf(start) + offset, year, month, day);
        const std::string date = std::to_string(month) + "." + std::to_string(day);
        lines.Add(date + "=Caption=纪念日" + std::to_string(offset) + ",Icon=" + std::to_string(3 + offset));
        lines.Add(date + "=Caption=生日,Icon=12");
    }
    WriteHolidayFile(userFolder / kHolidaysFileName, lines);
}

} // namespace almanest::monkey
