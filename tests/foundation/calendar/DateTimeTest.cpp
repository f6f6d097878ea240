// Tests of the date-time module: encoding and decoding, calendar steps, weekdays, float text, formatting
// and the replaceable clock.
#include "foundation/calendar/DateTime.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace almanest {
namespace {

// The cases give a moment by its parts only, so this suite shows that encoder and decoder undo
// each other; EncodeDateTest pins the serial numbers themselves.
class DateRoundTripTest : public ::testing::TestWithParam<DateParts> {};

TEST_P(DateRoundTripTest, EncodesAndDecodesTheSameParts)
{
    const DateParts& p = GetParam();
    const TDateTime value = EncodeDateTime(p.year, p.month, p.day, p.hour, p.minute, p.second, p.millisecond);
    EXPECT_EQ(DecodeDateTime(value), p);
    // The comparison is exact: the millisecond count, turned back into a day serial, has to give
    // the identical double that the encoder produced.
    EXPECT_EQ(MSecsToDateTime(DateTimeToMSecs(value)), value);
}

// The cases sit where the arithmetic changes: serial 0 on 1899-12-30, a negative serial the day
// before, the leap day of a century year, the last millisecond of a day, and the outermost years 1
// and 9999.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateRoundTripTest,
    ::testing::Values(DateParts{1899, 12, 30, 0, 0, 0, 0}, DateParts{1899, 12, 29, 12, 0, 0, 0},
                      DateParts{1900, 3, 1, 6, 30, 0, 0}, DateParts{2000, 2, 29, 23, 59, 59, 999},
                      DateParts{2024, 5, 10, 9, 0, 0, 0}, DateParts{2100, 12, 31, 0, 0, 0, 1},
                      DateParts{1, 1, 1, 0, 0, 0, 0}, DateParts{9999, 12, 31, 23, 59, 59, 999}));

TEST(EncodeDateTest, SerialsAndImpossibleDates)
{
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(EncodeDate(2024, 5, 10), 45422);
    // Below zero the time of day is still counted from midnight but subtracted: day -1 at noon is
    // -1 - 0.5 = -1.5, not -0.5.
    EXPECT_EQ(EncodeDateTime(1899, 12, 29, 12, 0, 0, 0), -1.5);
    // The Try form answers an impossible date with an empty result, while EncodeDate and
    // EncodeTime throw.
    EXPECT_FALSE(TryEncodeDate(2023, 2, 29));
    EXPECT_THROW(EncodeDate(2024, 13, 1), std::invalid_argument);
    EXPECT_THROW(EncodeTime(12, 60, 0, 0), std::invalid_argument);
}

TEST(DecodeDateTimeTest, RoundsToTheMillisecond)
{
    // 0.9996 s rounds to 1000 ms, which has to carry into the seconds: 12:00:00.9996 becomes
    // 12:00:01.000.
    const TDateTime noon = EncodeDate(2024, 5, 10) + (12 * 3600 + 0.9996) / kSecsPerDay;
    EXPECT_EQ(DecodeDateTime(noon), (DateParts{2024, 5, 10, 12, 0, 1, 0}));
    // Here the carry runs through the whole time into the date: 23:59:59.9996 becomes midnight of
    // May 11.
    const TDateTime midnight = EncodeDate(2024, 5, 10) + (86399.9996) / kSecsPerDay;
    EXPECT_EQ(DecodeDateTime(midnight), (DateParts{2024, 5, 11, 0, 0, 0, 0}));
}

TEST(DateOfTimeOfTest, SplitDayAndTime)
{
    const TDateTime value = EncodeDateTime(2024, 5, 10, 9, 0, 0, 0);
    EXPECT_EQ(DateOf(value), 45422);
    EXPECT_EQ(TimeOf(value), 0.375);
    // The day part is cut towards zero, so -1.5 belongs to day -1; rounding down would give -2, a
    // day too early. The time part comes back positive.
    EXPECT_EQ(DateOf(-1.5), -1);
    EXPECT_EQ(TimeOf(-1.5), 0.5);
}

// The text serves twice: as the expected output for the value and as the input that is read back.
struct FloatCase {
    double value;
    std::string text;
};

class FloatToTextTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatToTextTest, WritesAndReadsBack)
{
    const FloatCase& c = GetParam();
    EXPECT_EQ(FloatToText(c.value), c.text);
    const auto back = TextToFloat(c.text);
    ASSERT_TRUE(back.has_value());
    // Texts are compared here, not doubles, because 15 digits do not always identify a double:
    // 0.333333333333333 reads back as a neighbour of 1.0 / 3, yet is written the same way again.
    EXPECT_EQ(FloatToText(*back), c.text);
}

// Nine o'clock is 9 / 24 = 0.375, a sum of binary fractions, so 45422.375 fits both the text and
// the double without loss and the value itself can be compared.
TEST(FloatTextReadBackTest, ADateTimeReadsBackExactly)
{
    const TDateTime value = EncodeDateTime(2024, 5, 10, 9, 0, 0, 0);
    EXPECT_EQ(TextToFloat(FloatToText(value)), value);
}

// The cases mark where the notation switches. Fifteen integer digits stay plain, while 1e15 takes
// an exponent; 0.0001 stays plain, while 0.00001 becomes 1E-5. Zeros after the point do not use up
// the 15 significant digits, as 0.000442615029219009 shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, FloatToTextTest,
    ::testing::Values(FloatCase{EncodeDateTime(2024, 5, 10, 9, 0, 0, 0), "45422.375"}, FloatCase{0, "0"},
                      FloatCase{-1.5, "-1.5"}, FloatCase{45422, "45422"},
                      FloatCase{1.0 / 3, "0.333333333333333"}, FloatCase{1e-6, "1E-6"},
                      FloatCase{1e15, "1E15"}, FloatCase{0.0001, "0.0001"},
                      FloatCase{0.000442615029219009, "0.000442615029219009"},
                      FloatCase{0.0000442615029219009, "4.42615029219009E-5"}, FloatCase{-0.00001, "-1E-5"},
                      FloatCase{1234567890123456.123, "1.23456789012346E15"},
                      FloatCase{123456789012345, "123456789012345"},
                      // 15 digits would round these beyond the largest double
                      FloatCase{std::numeric_limits<double>::max(), "1.79769313486231E308"},
                      FloatCase{-std::numeric_limits<double>::max(), "-1.79769313486231E308"},
                      FloatCase{std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"}));

TEST(TextToFloatTest, RejectsWhatIsNoNumber)
{
    // Spaces around the number are accepted; a comma, trailing letters, a second sign or a sign
    // without digits are not.
    EXPECT_EQ(TextToFloat(" 45422.375 "), 45422.375);
    EXPECT_FALSE(TextToFloat(""));
    EXPECT_FALSE(TextToFloat("12a"));
    EXPECT_FALSE(TextToFloat("45422,375"));
    EXPECT_FALSE(TextToFloat("+-5"));
    EXPECT_FALSE(TextToFloat("+"));
}

TEST(DecodeDateTimeTest, DamagedValuesStayInsideTheCalendar)
{
    // NaN reads as serial 0, and values far out of range end in the last or first calendar year,
    // so a caller gets valid parts instead of an overflow.
    EXPECT_EQ(DecodeDateTime(std::nan("")), DecodeDateTime(0));
    EXPECT_EQ(DecodeDateTime(1e300).year, 9999);
    EXPECT_EQ(DecodeDateTime(-1e300).year, 1);
}

struct MonthStepCase {
    DateParts from;
    int months;
    DateParts expected;
};

class IncMonthTest : public ::testing::TestWithParam<MonthStepCase> {};

TEST_P(IncMonthTest, KeepsTheDayClampedAndTheTime)
{
    const MonthStepCase& c = GetParam();
    const DateParts& f = c.from;
    const TDateTime from = EncodeDateTime(f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond);
    EXPECT_EQ(DecodeDateTime(IncMonth(from, c.months)), c.expected);
}

// The steps cover a day clamped to 29 or 28, a year crossed in both directions, and -13 months,
// which passes two New Years: January 2024 to December 2022. The last case clamps the day yet
// keeps 23:59:59.999.
INSTANTIATE_TEST_SUITE_P(
    Cases, IncMonthTest,
    ::testing::Values(MonthStepCase{{2024, 1, 31}, 1, {2024, 2, 29}},
                      MonthStepCase{{2023, 1, 31}, 1, {2023, 2, 28}},
                      MonthStepCase{{2024, 3, 31}, -1, {2024, 2, 29}},
                      MonthStepCase{{2024, 12, 15, 8, 30}, 1, {2025, 1, 15, 8, 30}},
                      MonthStepCase{{2024, 1, 15}, -1, {2023, 12, 15}},
                      MonthStepCase{{2024, 1, 15}, -13, {2022, 12, 15}},
                      MonthStepCase{{2024, 2, 29, 23, 59, 59, 999}, 12, {2025, 2, 28, 23, 59, 59, 999}}));

TEST(IncYearTest, ClampsTheLeapDay)
{
    // The day is clamped only if the target year lacks it: 2025 has no February 29, 2028 has one.
    EXPECT_EQ(IncYear(EncodeDate(2024, 2, 29), 1), EncodeDate(2025, 2, 28));
    EXPECT_EQ(IncYear(EncodeDate(2024, 2, 29), 4), EncodeDate(2028, 2, 29));
}

struct WeekdayCase {
    DateParts date;
    int dayOfTheWeek; // 1 Monday
    int dayOfWeek;    // 1 Sunday
};

// Both numberings of one day are checked together; the Sunday-based number is the Monday-based one
// modulo 7 plus 1, so Sunday is 7 in one and 1 in the other.
class WeekdayTest : public ::testing::TestWithParam<WeekdayCase> {};

TEST_P(WeekdayTest, NumbersTheDay)
{
    const WeekdayCase& c = GetParam();
    const TDateTime value = EncodeDateTime(c.date.year, c.date.month, c.date.day, c.date.hour, 0, 0, 0);
    EXPECT_EQ(DayOfTheWeek(value), c.dayOfTheWeek);
    EXPECT_EQ(DayOfWeek(value), c.dayOfWeek);
}

// A late hour must not push the day on, and the negative serial -1.5 must count as day -1, a
// Friday; rounded down to -2 it would be a Thursday.
INSTANTIATE_TEST_SUITE_P(Cases, WeekdayTest,
                         ::testing::Values(WeekdayCase{{2024, 5, 10}, 5, 6},
                                           WeekdayCase{{2024, 5, 12, 23}, 7, 1},
                                           WeekdayCase{{2024, 5, 13}, 1, 2},
                                           WeekdayCase{{1899, 12, 30}, 6, 7},
                                           WeekdayCase{{1899, 12, 29, 12}, 5, 6}));

struct FormatCase {
    std::string pattern;
    std::string expected;
};

class FormatDateTimeTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatDateTimeTest, FollowsThePatternLetters)
{
    // Parts below ten, and 42 ms, make the padding visible: doubled letters write 05, single ones
    // 5, and zzz writes 042.
    const TDateTime value = EncodeDateTime(2024, 5, 7, 9, 5, 3, 42);
    EXPECT_EQ(FormatDateTime(GetParam().pattern, value), GetParam().expected);
}

// Letters count in either case, characters such as 年 are copied, and text in single or double
// quotes appears without its quotes and is not read as a pattern.
INSTANTIATE_TEST_SUITE_P(Cases, FormatDateTimeTest,
                         ::testing::Values(FormatCase{"yyyy-mm-dd hh:nn:ss", "2024-05-07 09:05:03"},
                                           FormatCase{"hh:mm", "09:05"}, FormatCase{"yymmdd", "240507"},
                                           FormatCase{"yyyy年m月d日", "2024年5月7日"},
                                           FormatCase{"h:n:s.zzz", "9:5:3.042"},
                                           FormatCase{"YYYY-MM-DD", "2024-05-07"},
                                           FormatCase{"\"dd\" dd 'mm'", "dd 07 mm"}));

TEST(ClockOverrideTest, NestedOverridesRestoreThePreviousClock)
{
    const TDateTime outerMoment = EncodeDateTime(2024, 5, 10, 9, 0, 0, 0);
    const TDateTime innerMoment = EncodeDateTime(2030, 1, 1, 0, 0, 0, 0);
    ClockOverride outer(outerMoment);
    EXPECT_EQ(Now(), outerMoment);
    EXPECT_EQ(Today(), EncodeDate(2024, 5, 10));
    {
        // This override asks a function for the time. The lambda refers to innerMoment, which
        // therefore has to outlive it; the end of the block brings the outer clock back.
        const ClockOverride inner([&] { return innerMoment; });
        EXPECT_EQ(Now(), innerMoment);
    }
    EXPECT_EQ(Now(), outerMoment);
    // Advance counts in days: 1.5 from May 10, 9:00 gives May 11, 21:00.
    outer.Advance(1.5);
    EXPECT_EQ(Now(), EncodeDateTime(2024, 5, 11, 21, 0, 0, 0));
    outer.Set(innerMoment);
    EXPECT_EQ(Now(), innerMoment);
}

TEST(GetTimeStampText, WritesTheClockAsDigits)
{
    // The 2, the 5 and the zero-padded result show that each part has a fixed width, giving 14
    // digits.
    const ClockOverride clock(EncodeDateTime(2009, 11, 2, 14, 30, 5, 0));
    EXPECT_EQ(GetTimeStampText(), "20091102143005");
}

} // namespace
} // namespace almanest
