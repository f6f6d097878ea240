// Tests of the reminder export line: round trips of every field, escaping, enciphered passwords, lines of
// older programs and lines that cannot be read.
#include "foundation/reminders/ReminderExportLine.h"

#include "foundation/crypto/CipherPassPhrases.h"
#include "foundation/crypto/TextCipher.h"
#include "foundation/reminders/ImportedReminderCheck.h"
#include "foundation/text/LibraryError.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace almanest {
namespace {

// Splits without undoing any escaping, so the tests see the text as written. It starts with one
// empty field, so n separators give n + 1 fields, and an empty line gives one empty field.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields(1);
    for (const char c : line) {
        if (c == kExportFieldSeparator) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

TScheduleInfo EveryField()
{
    TScheduleInfo info;
    info.ID = 123;
    info.Caption = "周会";
    info.Descript = "第一行\r\n第二行";
    info.DescriptRich = "{\\rtf1 第一行\\par\r\n第二行}";
    info.Kind = skPlan;
    // The largest 32-bit unsigned value; reading it as a signed integer would lose it. The same
    // goes for EndCount below, which lies above 2147483647.
    info.Parent = 4294967295U;
    // Days with the time as a fraction: .375 of a day is 9:00. The fractions in this record are
    // exact in binary, so they survive the way through decimal text and can be compared for
    // equality.
    info.StartTime = 45422.375;
    info.EndTime = 45787.5;
    info.EndKind = sekTriggerCount;
    info.EndCount = 4000000000U;
    info.TriggerCount = 7;
    info.LastTriggeredBase = 45400.25;
    info.LastTriggered = 45400.2578125;
    info.NextTrigger = 45429.375;
    info.NextAdvanceTrigger = 45429.3125;
    info.isOverdueRemind = true;
    info.isUseTime = true;
    info.isLunar = true;
    info.ShowInCalendar = true;
    info.Finished = 50;
    info.isAdvance = true;
    info.AdvanceKind = srkHourly;
    info.AdvanceCount = 2;
    info.DurationKind = srkDaily;
    info.DurationCount = 3;
    // Two actions divided by 0x02, with 0x01 between the items of each. Both carry a password, the
    // second under a lower-case key, so the key has to be recognised in either spelling.
    info.Actions = "ActionName=Action_Net_Mail\x01SMTPPwd=邮件密码\x01"
                   "Body=你好\x02"
                   "ActionName=Action_Sound\x01smtppwd=second";
    info.isSecurity = true;
    info.Password = "密码123";
    info.Enabled = true;
    info.RecurringKind = srkWeekly;
    info.RecurringCount = 2;
    info.RecurringItemKind = 2;
    info.RecurringConfig = "1010101";
    info.isSnooze = true;
    // A plain number here, though the line holds the name of a recurring kind: 5 is written as
    // srkMonthly.
    info.SnoozeKind = 5;
    info.SnoozeCount = 10;
    return info;
}

TScheduleInfo BreaksAndSeparatorsInTextFields()
{
    TScheduleInfo info;
    info.Caption = "标题\x05第二段\n";
    // A lone LF, a lone CR, a CR LF pair and the bytes 0x0B 0x0B 0x09, which older lines use for
    // CR LF, stand side by side. Each must come back as itself, so the bytes that look like an old
    // line break may not turn into one.
    info.Descript = "LF\nCR\rCRLF\r\nVT\x0B\x0B\x09literal";
    info.DescriptRich = "\x05\x0B\r\n\r";
    info.Actions = "ActionName=Action_Net_Mail\x01SMTPPwd=p\x05w\r\n\x01"
                   "Body=line1\r\nline2\n";
    info.Password = "pass\x05word\r\n";
    // The literal is split because a hex escape takes in every hex digit that follows: joined, it
    // would read as \x050 instead of 0x05 and the digit 0.
    info.RecurringConfig = "1\x05"
                           "0\n";
    return info;
}

// A record with other values in every field, so that a round trip must overwrite each of them.
TScheduleInfo OtherRecord()
{
    TScheduleInfo info;
    info.ID = 9;
    info.Caption = "old";
    info.Kind = skPlan;
    info.EndKind = sekDate;
    info.AdvanceKind = srkYearly;
    info.DurationKind = srkYearly;
    info.RecurringKind = srkYearly;
    // Together with srkYearly above, this value later shows that an unknown kind name left the
    // field untouched.
    info.SnoozeKind = 6;
    info.Enabled = true;
    info.StartTime = 1;
    return info;
}

// Holds a function instead of a finished record, so the record is built when the test runs and not
// while the cases are being registered.
struct TRoundTripCase {
    const char* name;
    std::function<TScheduleInfo()> record;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in messages;
// without it the parameter would appear as a dump of bytes.
void PrintTo(const TRoundTripCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExportLineRoundTripTest : public testing::TestWithParam<TRoundTripCase> {};

TEST_P(ExportLineRoundTripTest, ReadsBackEveryFieldFromOneLine)
{
    const TScheduleInfo original = GetParam().record();
    const std::string line = ScheduleInfoToLine(original);
    // The line must hold no line break of its own, however many the record's texts contain.
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
    const std::vector<std::string> fields = Fields(line);
    // 36 fields of data and the mark behind them. An ASSERT, since the next check indexes the last
    // one.
    ASSERT_EQ(fields.size(), 37U);
    EXPECT_EQ(fields[36], kEscapedLineMark);

    // Starting from a record with other contents exposes a field that the reader forgets to set.
    TScheduleInfo read = OtherRecord();
    LineToScheduleInfo(line, read);
    EXPECT_EQ(read, original);
}

INSTANTIATE_TEST_SUITE_P(Records, ExportLineRoundTripTest,
                         testing::Values(TRoundTripCase{"EveryField", EveryField},
                                         TRoundTripCase{"BreaksAndSeparatorsInTextFields",
                                                        BreaksAndSeparatorsInTextFields},
                                         TRoundTripCase{"Defaults", [] { return TScheduleInfo{}; }}),
                         [](const auto& info) { return info.param.name; });

TEST(ExportLineTest, ATimeNearTheLargestDoubleIsWrittenAsANumberAndRefusedForItsRange)
{
    TScheduleInfo original = EveryField();
    original.StartTime = std::numeric_limits<double>::max();
    const std::string line = ScheduleInfoToLine(original);
    // Cut to 15 digits and not rounded: the largest double is about 1.7976931348623157E308, so
    // rounding up to ...232E308 would exceed what a double can hold. The text therefore still
    // reads as a finite number, and the refusal comes from the range check.
    EXPECT_EQ(Fields(line)[6], "1.79769313486231E308");

    TScheduleInfo read = OtherRecord();
    try {
        LineToScheduleInfo(line, read);
        FAIL() << "a time outside the years 1..9999 is refused";
    } catch (const ElkError& error) {
        EXPECT_NE(std::string(error.what()).find("StartTime不是公元1至9999年间的日期时间"), std::string::npos)
            << error.what();
    }
}

TEST(ExportLineTest, WritesTheFieldsInRecordOrder)
{
    const std::vector<std::string> fields = Fields(ScheduleInfoToLine(EveryField()));
    // CR LF in both notes becomes 0x0B 0x0B 0x09, booleans become 1, kinds are written by name,
    // and times use a point for the decimals.
    const std::vector<std::string> expected = {"123",
                                               "周会",
                                               "第一行\x0B\x0B\x09第二行",
                                               "{\\rtf1 第一行\\par\x0B\x0B\x09第二行}",
                                               "skPlan",
                                               "4294967295",
                                               "45422.375",
                                               "45787.5",
                                               "sekTriggerCount",
                                               "4000000000",
                                               "7",
                                               "45400.25",
                                               "45400.2578125",
                                               "45429.375",
                                               "45429.3125",
                                               "1",
                                               "1",
                                               "1",
                                               "1",
                                               "50",
                                               "1",
                                               "srkHourly",
                                               "2",
                                               "srkDaily",
                                               "3"};
    // Indexes 25 and 27, the actions and the password, are left out of this test because they hold
    // enciphered text; PasswordsAreWrittenEnciphered checks them.
    EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.begin() + 25), expected);
    EXPECT_EQ(fields[26], "1");
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 28, fields.end()),
              (std::vector<std::string>{"1", "srkWeekly", "2", "2", "1010101", "1", "srkMonthly", "10",
                                        std::string(kEscapedLineMark)}));
}

TEST(ExportLineTest, PasswordsAreWrittenEnciphered)
{
    const std::string phrase = CipherPassPhrases().Text;
    const std::string line = ScheduleInfoToLine(EveryField());
    // The whole line is searched, so a password in the clear fails the test in whichever field it
    // turns up.
    EXPECT_EQ(line.find("密码123"), std::string::npos);
    EXPECT_EQ(line.find("邮件密码"), std::string::npos);
    EXPECT_EQ(line.find("second"), std::string::npos);

    const std::vector<std::string> fields = Fields(line);
    // Comparing with a second call requires EncryptString to give the same result for the same
    // text and phrase.
    EXPECT_EQ(fields[27], EncryptString("密码123", phrase));
    // Only the values behind the two password keys are enciphered, each by itself; the keys, the
    // separators and the other items stay readable.
    EXPECT_EQ(fields[25], "ActionName=Action_Net_Mail\x01SMTPPwd=" + EncryptString("邮件密码", phrase) +
                              "\x01"
                              "Body=你好\x02"
                              "ActionName=Action_Sound\x01smtppwd=" +
                              EncryptString("second", phrase));
}

// Numbers outside the enumerations are still written as some name, so the line keeps its form. For
// recurring and snooze kinds that name is srNone, not the srkNone of older lines, and the reader
// does not know it: it leaves the field alone, so the target keeps srkYearly and 6.
TEST(ExportLineTest, UnknownKindsAreWrittenAsTheDefaultNameAndLeaveTheFieldWhenRead)
{
    TScheduleInfo info;
    info.Kind = static_cast<TScheduleKind>(7);
    info.EndKind = static_cast<TScheduleEndKind>(5);
    info.RecurringKind = static_cast<TScheduleRecurringKind>(9);
    info.SnoozeKind = 200;
    const std::vector<std::string> fields = Fields(ScheduleInfoToLine(info));
    EXPECT_EQ(fields[4], "skRemind");
    EXPECT_EQ(fields[8], "sekNone");
    EXPECT_EQ(fields[29], "srNone");
    EXPECT_EQ(fields[34], "srNone");

    TScheduleInfo read = OtherRecord();
    LineToScheduleInfo(ScheduleInfoToLine(info), read);
    EXPECT_EQ(read.RecurringKind, srkYearly);
    EXPECT_EQ(read.SnoozeKind, 6);
}

// A line as older programs wrote it: 36 fields, notes and actions with 0x0B 0x0B 0x09 for CR LF, the
// password in the clear.
std::vector<std::string> OldLineFields()
{
    // There is no mark behind the last entry, which makes the reader treat the line as the old
    // form. Positions count from 0 here and from 1 in the case tables: the start time 45422.375 is
    // index 6 and field 7.
    return {"5",
            "Caption",
            "a\x0B\x0B\x09"
            "b",
            "",
            "skRemind",
            "1",
            "45422.375",
            "45423",
            "sekDate",
            "0",
            "0",
            "0",
            "0",
            "0",
            "0",
            "1",
            "0",
            "0",
            "1",
            "0",
            "0",
            "srkNone",
            "0",
            "srkNone",
            "0",
            "SMTPPwd=pw\x02X=1\x0B\x0B\x09y",
            "1",
            "plain",
            "1",
            "srkDaily",
            "1",
            "0",
            "111",
            "0",
            "srkNone",
            "0"};
}

// Puts separators between fields only, so Fields takes the line apart into the same list as long
// as no field contains the separator itself.
std::string Join(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        line += (i > 0 ? std::string(1, kExportFieldSeparator) : "") + fields[i];
    }
    return line;
}

// Without the mark, both the record's password and the SMTPPwd item are taken as they stand and
// not deciphered, while line breaks in the note and the actions are restored.
TEST(ExportLineTest, OldLineWithPlainPasswordReads)
{
    TScheduleInfo read = OtherRecord();
    LineToScheduleInfo(Join(OldLineFields()), read);
    EXPECT_EQ(read.ID, 5);
    EXPECT_EQ(read.Descript, "a\r\nb");
    EXPECT_EQ(read.Password, "plain");
    EXPECT_EQ(read.Actions, "SMTPPwd=pw\x02X=1\r\ny");
    EXPECT_EQ(read.EndKind, sekDate);
    EXPECT_EQ(read.RecurringKind, srkDaily);
    EXPECT_EQ(read.RecurringConfig, "111");
}

// Each case replaces one field of the sample old line and checks only what that field became.
struct TOldFieldCase {
    const char* name;
    std::size_t field; // 1-based, as the table of the line
    std::string text;
    std::function<void(const TScheduleInfo&)> check;
};

void PrintTo(const TOldFieldCase& c, std::ostream* os)
{
    *os << c.name;
}

class OldLineFieldTest : public testing::TestWithParam<TOldFieldCase> {};

TEST_P(OldLineFieldTest, ReadsAsOlderProgramsRead)
{
    std::vector<std::string> fields = OldLineFields();
    fields[GetParam().field - 1] = GetParam().text;
    // Some cases expect a field to stay as it was, so the target needs known values: skPlan and
    // srkYearly come from here.
    TScheduleInfo read = OtherRecord();
    LineToScheduleInfo(Join(fields), read);
    GetParam().check(read);
}

// Counts are lenient: text that is no number reads as 0, and -1 in an unsigned field wraps to
// 4294967295. A boolean is not set by the word true. Unknown kind names leave the target's value.
INSTANTIATE_TEST_SUITE_P(
    Fields, OldLineFieldTest,
    testing::Values(TOldFieldCase{"CaptionIsTakenAsItStands", 2,
                                  "a\x0B\x0B\x09"
                                  "b",
                                  [](const TScheduleInfo& i) {
                                      // Unlike the notes, the caption of an old line keeps 0x0B
                                      // 0x0B 0x09 as three characters and gains no line break.
                                      EXPECT_EQ(i.Caption, "a\x0B\x0B\x09"
                                                           "b");
                                  }},
                    TOldFieldCase{"RichNoteLineBreaks", 4, "x\x0B\x0B\x09\x0B\x0B\x09",
                                  [](const TScheduleInfo& i) { EXPECT_EQ(i.DescriptRich, "x\r\n\r\n"); }},
                    TOldFieldCase{"UnsignedFullRange", 6, "4294967295",
                                  [](const TScheduleInfo& i) { EXPECT_EQ(i.Parent, 4294967295U); }},
                    TOldFieldCase{"UnsignedFromSignedText", 10, "-1",
                                  [](const TScheduleInfo& i) { EXPECT_EQ(i.EndCount, 4294967295U); }},
                    TOldFieldCase{"UnsignedNoNumber", 11, "abc",
                                  [](const TScheduleInfo& i) { EXPECT_EQ(i.TriggerCount, 0U); }},
                    TOldFieldCase{"IntegerNoNumber", 20, "abc",
                                  [](const TScheduleInfo& i) { EXPECT_EQ(i.Finished, 0); }},
                    TOldFieldCase{"BooleanOnlyForOne", 16, "true",
                                  [](const TScheduleInfo& i) { EXPECT_FALSE(i.isOverdueRemind); }},
                    TOldFieldCase{"UnknownKindNameLeavesTheField", 5, "skOther",
                                  [](const TScheduleInfo& i) { EXPECT_EQ(i.Kind, skPlan); }},
                    TOldFieldCase{"UnknownRecurringNameLeavesTheField", 30, "srNone",
                                  [](const TScheduleInfo& i) { EXPECT_EQ(i.RecurringKind, srkYearly); }}),
    [](const auto& info) { return info.param.name; });

// Date-times and counts at the limits of what a line may hold read as they stand.
INSTANTIATE_TEST_SUITE_P(
    Limits, OldLineFieldTest,
    testing::Values(
        TOldFieldCase{
            "StartTimeOnTheCalendarsFirstDay", 7, "-693593.5",
            [](const TScheduleInfo& i) { EXPECT_EQ(i.StartTime, EncodeDateTime(1, 1, 1, 12, 0, 0, 0)); }},
        TOldFieldCase{
            "EndTimeOnTheCalendarsLastDay", 8, "2958465.5",
            [](const TScheduleInfo& i) { EXPECT_EQ(i.EndTime, EncodeDateTime(9999, 12, 31, 12, 0, 0, 0)); }},
        TOldFieldCase{"RepeatCountAtTheLimit", 31, "1000000",
                      [](const TScheduleInfo& i) { EXPECT_EQ(i.RecurringCount, kMaxImportedCount); }},
        TOldFieldCase{"AdvanceCountAtTheLimit", 23, "1000000",
                      [](const TScheduleInfo& i) { EXPECT_EQ(i.AdvanceCount, kMaxImportedCount); }},
        TOldFieldCase{"WindowCountAtTheLimit", 25, "1000000",
                      [](const TScheduleInfo& i) { EXPECT_EQ(i.DurationCount, kMaxImportedCount); }},
        TOldFieldCase{"RepeatCountBeyondTheIntegersReadsZero", 31, "99999999999",
                      [](const TScheduleInfo& i) { EXPECT_EQ(i.RecurringCount, 0); }},
        TOldFieldCase{"EndCountFullRange", 10, "4294967295",
                      [](const TScheduleInfo& i) { EXPECT_EQ(i.EndCount, 4294967295U); }}),
    [](const auto& info) { return info.param.name; });

// The mark counts only directly behind the 36 data fields, at index 36. Here "extra" takes that
// place and the mark follows at index 37, so the line is read in the old form: the password stays
// plain and the note's line break is restored.
TEST(ExportLineTest, FieldsAfterTheLastAreIgnoredUnlessTheyMarkTheEscapedForm)
{
    std::vector<std::string> fields = OldLineFields();
    fields.push_back("extra");
    fields.push_back(std::string(kEscapedLineMark));
    TScheduleInfo read;
    LineToScheduleInfo(Join(fields), read);
    EXPECT_EQ(read.Password, "plain");
    EXPECT_EQ(read.Descript, "a\r\nb");
}

// The line comes from a function, so any enciphering it needs is done when the test runs.
struct TBadLineCase {
    const char* name;
    std::function<std::string()> line;
};

void PrintTo(const TBadLineCase& c, std::ostream* os)
{
    *os << c.name;
}

class BadExportLineTest : public testing::TestWithParam<TBadLineCase> {};

TEST_P(BadExportLineTest, Throws)
{
    TScheduleInfo read;
    EXPECT_THROW(LineToScheduleInfo(GetParam().line(), read), ElkError);
}

// The field number counts from 1, so OldLineWith(7, "abc") replaces index 6, the start time.
std::string OldLineWith(std::size_t field, const std::string& text)
{
    std::vector<std::string> fields = OldLineFields();
    fields[field - 1] = text;
    return Join(fields);
}

// A date-time is read strictly: text that is no number, or none at all, refuses the line, where a
// count would read as 0.
INSTANTIATE_TEST_SUITE_P(Lines, BadExportLineTest,
                         testing::Values(TBadLineCase{"Empty", [] { return std::string(); }},
                                         TBadLineCase{"ThirtyFiveFields",
                                                      [] {
                                                          std::vector<std::string> fields = OldLineFields();
                                                          // Leaves 35 fields, one fewer than the shortest line
                                                          // the reader accepts.
                                                          fields.pop_back();
                                                          return Join(fields);
                                                      }},
                                         TBadLineCase{"StartTimeNoNumber",
                                                      [] { return OldLineWith(7, "abc"); }},
                                         TBadLineCase{"NextTriggerEmpty", [] { return OldLineWith(14, ""); }},
                                         TBadLineCase{"DamagedEncipheredPassword",
                                                      [] {
                                                          // Starts from a correct line that carries the mark,
                                                          // so its password will be deciphered. Only the
                                                          // enciphered password is swapped for text that
                                                          // cannot be deciphered, which leaves that as the one
                                                          // reason to fail.
                                                          std::string line = ScheduleInfoToLine(EveryField());
                                                          const std::string enciphered = Fields(line)[27];
                                                          return line.replace(line.find(enciphered),
                                                                              enciphered.size(), "#!");
                                                      }}),
                         [](const auto& info) { return info.param.name; });

// A date-time that is no moment of the years 1..9999, or a repeat, advance or window count outside
// 0..kMaxImportedCount, refuses the line with an error that names the field.
struct TRefusedFieldCase {
    const char* name;
    std::size_t field; // 1-based, as the table of the line
    const char* text;
    // The text that must occur in the message, so that a user can tell which field made the line
    // unreadable.
    const char* fieldName;
};

class RefusedFieldTest : public testing::TestWithParam<TRefusedFieldCase> {};

TEST_P(RefusedFieldTest, ThrowsNamingTheField)
{
    TScheduleInfo read;
    try {
        LineToScheduleInfo(OldLineWith(GetParam().field, GetParam().text), read);
        // FAIL returns from the test and throws nothing, so the handler below does not catch it.
        FAIL() << "the line was read";
    } catch (const ElkError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().fieldName), std::string::npos) << error.what();
    }
}

// Day 2958465 is 31 December 9999, so 2958466 already lies in year 10000; day -693593 is 1 January
// of year 1, so -693595 is two days too early. Counts may reach 1000000, so 1000001 is the first
// one refused. $7FFFFFFF is hexadecimal for 2147483647, which fits an integer and is refused by
// the limit, whereas 99999999999 in the cases above fits none and reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Fields, RefusedFieldTest,
    testing::Values(TRefusedFieldCase{"StartTimeNaN", 7, "nan", "StartTime"},
                    TRefusedFieldCase{"StartTimeNaNAsWritten", 7, "NAN", "StartTime"},
                    TRefusedFieldCase{"StartTimeInf", 7, "inf", "StartTime"},
                    TRefusedFieldCase{"StartTimeMinusInf", 7, "-inf", "StartTime"},
                    TRefusedFieldCase{"StartTimeHuge", 7, "1e300", "StartTime"},
                    TRefusedFieldCase{"StartTimeInYear10000", 7, "2958466", "StartTime"},
                    TRefusedFieldCase{"StartTimeInYear0", 7, "-693595", "StartTime"},
                    TRefusedFieldCase{"EndTimeInfinity", 8, "INF", "EndTime"},
                    TRefusedFieldCase{"LastTriggeredBaseHuge", 12, "1E300", "LastTriggeredBase"},
                    TRefusedFieldCase{"LastTriggeredMinusHuge", 13, "-1e300", "LastTriggered"},
                    TRefusedFieldCase{"NextTriggerNaN", 14, "nan", "NextTrigger"},
                    TRefusedFieldCase{"NextAdvanceTriggerInf", 15, "inf", "NextAdvanceTrigger"},
                    TRefusedFieldCase{"RepeatCountAbove200Million", 31, "200000001", "RecurringCount"},
                    TRefusedFieldCase{"RepeatCountJustAboveTheLimit", 31, "1000001", "RecurringCount"},
                    TRefusedFieldCase{"RepeatCountMax", 31, "2147483647", "RecurringCount"},
                    TRefusedFieldCase{"RepeatCountNegative", 31, "-1", "RecurringCount"},
                    TRefusedFieldCase{"AdvanceCountNegative", 23, "-5", "AdvanceCount"},
                    TRefusedFieldCase{"AdvanceCountAboveTheLimit", 23, "1000001", "AdvanceCount"},
                    TRefusedFieldCase{"WindowCountMin", 25, "-2147483648", "DurationCount"},
                    TRefusedFieldCase{"WindowCountAboveTheLimit", 25, "$7FFFFFFF", "DurationCount"}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace almanest
