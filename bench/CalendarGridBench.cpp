// Speed of the calendar grid's day cells: the 42 cells of a month with a year of diary pages, the shipped
// kind of holiday list, the terms and a month of reminders, as a rebuild computes them.
#include "foundation/calendar/CalendarDayLine.h"
#include "ui/calendar/CalendarDayCell.h"
#include "ui/calendar/CalendarGridMonth.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace almanest {
namespace {

CalendarDayLists BusyLists(int year, int reminders)
{
    CalendarDayLists lists;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= DaysInAMonth(year, month); ++day) {
            lists.DayBook.Add(fmt::format("{}.{}=Caption=日记,Url=DAYBOOKID={:04}{:02}{:02}", month, day,
                                          year, month, day));
        }
        lists.Solar.Add(fmt::format("{}.{}=Caption=节日{},Icon=3", month, month, month));
        lists.Solar.Add(fmt::format("{}=Week=2,Day=7,Caption=周日{},StartYear=1914", month, month));
        lists.Lunar.Add(fmt::format("{}.15=Caption=农历{},isLunar=1", month, month));
    }
    for (int i = 0; i < reminders; ++i) {
        lists.Other.Add(fmt::format("5.{}=Caption=提醒{},Url=ID={}", i % 31 + 1, i, i));
    }
    lists.Terms = SolarTermLines(year);
    return lists;
}

void BM_DayCellsOfAMonth(benchmark::State& state)
{
    const CalendarDayLists lists = BusyLists(2024, static_cast<int>(state.range(0)));
    const CalendarGridMonth month(2024, 5, 0);
    const TDateTime today = EncodeDate(2024, 5, 12);
    for (auto _ : state) {
        for (int row = 1; row <= 6; ++row) {
            for (int column = 1; column <= 7; ++column) {
                if (const std::optional<TDateTime> date = month.DateOfCell(column, row)) {
                    benchmark::DoNotOptimize(MakeCalendarDayCell(*date, today, lists, {}));
                }
            }
        }
    }
}
BENCHMARK(BM_DayCellsOfAMonth)->Arg(100)->Arg(1000);

} // namespace
} // namespace almanest
