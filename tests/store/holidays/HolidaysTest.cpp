// Tests of the user's holiday file, the process-wide holiday lists and turning holidays into reminders.
#include "store/holidays/Holidays.h"

#include "foundation/text/TextEncoding.h"
#include "store/StoreFixture.h"
#include "store/holidays/HolidayReminders.h"

#include <fstream>

namespace almanest {
namespace {

using test::ReadFileBytes;
using test::ScratchDir;

// The program folder's data as shipped (assets/ of the source tree).
std::filesystem::path ShippedAssets()
{
    // lexically_normal folds the ".." parts in the text of the path, without asking the disk.
    return test::TestDataPath("../../assets").lexically_normal();
}

// Binary mode lets CR LF pairs and raw non-UTF-8 bytes reach the disk unchanged on Windows too,
// which the byte comparisons below depend on.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // test loads it.
    std::ofstream(file, std::ios::binary) << bytes;
}

// Gives each test an empty program folder and an empty user folder. LoadHolidays fills the
// process-wide lists from them, so the tests read g_Holidays and g_HolidayStates rather than a
// returned list.
class HolidaysFileTest : public testing::Test {
protected:
    // The two lists outlive the fixture. Without this clearing, holidays loaded by one test would
    // still be there when the next one starts.
    ~HolidaysFileTest() override
    {
        g_Holidays.Clear();
        g_HolidayStates.Clear();
    }

    ScratchDir program;
    ScratchDir user;
};

TEST_F(HolidaysFileTest, FirstLoadCopiesTheProgramFileSecondLeavesTheUsersFile)
{
    // Just the program folder has a file at this point, so the first load has to take its lines
    // from there.
    WriteBytes(program / kHolidaysFileName, Utf8ToGb18030("1.1=Caption=元旦,Icon=12\r\n"
                                                          "8.15=Caption=中秋节,isLunar=1,Enabled=0\r\n"));
    EXPECT_TRUE(LoadHolidays(user.path(), program.path()).Problems.empty());
    EXPECT_EQ(g_Holidays.Texts(), (std::vector<std::string>{"1.1=Caption=元旦,Icon=12",
                                                            "8.15=Caption=中秋节,isLunar=1,Enabled=0"}));
    // The states are keyed by caption. A line without Enabled counts as on (元旦=1), and Enabled=0
    // gives 中秋节=0.
    EXPECT_EQ(g_HolidayStates.Texts(), (std::vector<std::string>{"元旦=1", "中秋节=0"}));

    // The program file still holds its two holidays. Finding 劳动节 alone after the second load shows
    // that the user's file wins and that loading replaces the lists instead of adding to them.
    WriteBytes(user / kHolidaysFileName, Utf8ToGb18030("5.1=Caption=劳动节\r\n"));
    LoadHolidays(user.path(), program.path());
    EXPECT_EQ(g_Holidays.Texts(), (std::vector<std::string>{"5.1=Caption=劳动节"}));
}

TEST_F(HolidaysFileTest, NoFileAnywhereGivesEmptyLists)
{
    // A leftover entry shows that a load finding no file still empties the list, and reports no
    // problem.
    g_Holidays.Add("old=Caption=old");
    EXPECT_TRUE(LoadHolidays(user.path(), program.path()).Problems.empty());
    EXPECT_TRUE(g_Holidays.Empty());
    EXPECT_TRUE(g_HolidayStates.Empty());
}

TEST_F(HolidaysFileTest, DamagedLinesAreReportedAndKept)
{
    WriteBytes(user / kHolidaysFileName, Utf8ToGb18030("1.1=Caption=元旦\r\n\r\nno equals sign\r\n"
                                                       "5.1=Icon=3\r\n10.1=Caption=国庆节\r\n"));
    const HolidayLoadReport report = LoadHolidays(user.path(), program.path());
    EXPECT_EQ(report.Problems, (std::vector<std::string>{"Holidays.dat line 3: invalid holiday define",
                                                         "Holidays.dat line 4: invalid holiday define"}));
    EXPECT_EQ(g_Holidays.Count(), 4u);
    EXPECT_EQ(g_Holidays.Text(3), "10.1=Caption=国庆节");
    // Saving must write the damaged lines back as well, or the user would lose text that could
    // still be repaired by hand.
    ASSERT_TRUE(SaveHolidays(user.path()));
    EXPECT_EQ(ReadHolidayFile(user / kHolidaysFileName), g_Holidays.Texts());
}

TEST_F(HolidaysFileTest, SavedAsGb18030WithCrLf)
{
    g_Holidays.Add("1.1=Caption=元旦");
    g_Holidays.Add("5=Week=2,Day=7,Caption=母亲节😀"); // outside GBK: GB18030 keeps it
    ASSERT_TRUE(SaveHolidays(user.path()));
    // Comparing bytes rather than decoded text also pins the CR LF after the last line.
    EXPECT_EQ(ReadFileBytes(user / kHolidaysFileName),
              Utf8ToGb18030("1.1=Caption=元旦\r\n5=Week=2,Day=7,Caption=母亲节😀\r\n"));
    LoadHolidays(user.path(), program.path());
    EXPECT_EQ(g_Holidays.Text(1), "5=Week=2,Day=7,Caption=母亲节😀");
}

TEST_F(HolidaysFileTest, SavingKeepsTheBytesOfLinesNobodyChanged)
{
    // CP936's "€" (0x80) as the Windows program wrote it, and a byte that decodes to nothing
    const std::string euro = "1.1=Caption=\x80\xD4\xAA";
    // Encoding either of these lines afresh would alter it: "€" has the two-byte form A2 E3 in
    // GB18030, and the lone 0xFF can't be recovered from decoded text.
    const std::string broken = "2.2=Caption=a\xFF";
    WriteBytes(user / kHolidaysFileName, euro + "\r\n" + broken + "\r\n5.1=Caption=x\r\n");
    LoadHolidays(user.path(), program.path());
    EXPECT_EQ(g_Holidays.Text(0), "1.1=Caption=€元");
    // Changes one entry of three. The added U+E78D is a private-use character, expected below as
    // the four bytes 84 31 82 36.
    g_Holidays[2].Text = "5.1=Caption=劳动节\uE78D";
    ASSERT_TRUE(SaveHolidays(user.path()));
    // The first two lines must come back byte for byte, while the edited third is encoded from its
    // new text.
    EXPECT_EQ(ReadFileBytes(user / kHolidaysFileName),
              euro + "\r\n" + broken + "\r\n5.1=Caption=\xC0\xCD\xB6\xAF\xBD\xDA\x84\x31\x82\x36\r\n");
    LoadHolidays(user.path(), program.path());
    EXPECT_EQ(g_Holidays.Text(2), "5.1=Caption=劳动节\uE78D");
}

TEST_F(HolidaysFileTest, AStartYearOutsideTheEditorsRangeIsReported)
{
    // The first year is still a valid 32-bit number, so it is refused for its range and not for
    // its form. 1919 lies within 1 to 3000 and passes.
    WriteBytes(user / kHolidaysFileName, Utf8ToGb18030("1.1=Caption=元旦,StartYear=-2147483647\r\n"
                                                       "5.4=Caption=青年节,StartYear=1919\r\n"));
    EXPECT_EQ(LoadHolidays(user.path(), program.path()).Problems,
              (std::vector<std::string>{"Holidays.dat line 1: StartYear must be a year from 1 to 3000"}));
    EXPECT_EQ(g_Holidays.Count(), 2u) << "the line is kept, so that saving never loses it";
}

TEST(HolidayListsTest, SplitByIsLunar)
{
    // The same date appears in both calendars, an explicit isLunar=0 stays solar, and ISLUNAR
    // shows that the key is matched without regard to case.
    const StringList holidays{"1.1=Caption=元旦", "1.1=Caption=春节,isLunar=1", "5.5=Caption=X,isLunar=0",
                              "5.5=Caption=端午节,ISLUNAR=1"};
    // The stale entries must vanish: the split replaces what the output lists held, and keeps the
    // input order within each.
    StringList solar{"stale"};
    StringList lunar{"stale"};
    SplitHolidayLists(holidays, solar, lunar);
    EXPECT_EQ(solar.Texts(), (std::vector<std::string>{"1.1=Caption=元旦", "5.5=Caption=X,isLunar=0"}));
    EXPECT_EQ(lunar.Texts(),
              (std::vector<std::string>{"1.1=Caption=春节,isLunar=1", "5.5=Caption=端午节,ISLUNAR=1"}));
}

TEST(HolidayListsTest, ShippedFileReadsWithoutProblems)
{
    const std::vector<std::string> lines = ReadHolidayFile(ShippedAssets() / kHolidaysFileName);
    // Stops here on a short list, because front() on an empty vector is undefined.
    ASSERT_GT(lines.size(), 20u);
    EXPECT_EQ(lines.front(), "1.1=Caption=元旦,Icon=12");
    ScratchDir user;
    EXPECT_TRUE(LoadHolidays(user.path(), ShippedAssets()).Problems.empty());
    // This test has no fixture to clear the process-wide lists, so it does so itself.
    g_Holidays.Clear();
    g_HolidayStates.Clear();
}

class HolidayRemindersTest : public test::StoreFixture {
protected:
    // 12 May 2024 is the second Sunday of that month (the first is the 5th), so a holiday with
    // Week=2,Day=7 falls due on the pinned day itself.
    ClockOverride clock{EncodeDateTime(2024, 5, 12, 8, 0, 0, 0)};
};

TEST_F(HolidayRemindersTest, YearlyReminderOnTheSecondSundayOfMay)
{
    int asked = 0;
    // Agrees to each duplicate and counts the questions, so the test can tell a silent addition
    // from a confirmed one.
    const auto ask = [&](const std::string&) {
        ++asked;
        return true;
    };
    // The key "x" is no date, so the second line is passed over and the call returns 1 for two
    // lines.
    const std::vector<std::string> lines = {"5=Week=2,Day=7,Caption=母亲节", "x=Caption=坏的"};
    EXPECT_EQ(AddHolidaysToReminders(db, lines, 3, ask), 1);
    EXPECT_EQ(asked, 0);
    TScheduleInfo stored;
    db.Reminders().ReadReminderByCaption("母亲节", stored);
    EXPECT_EQ(stored.Parent, 3u);
    EXPECT_EQ(stored.RecurringKind, srkYearly);
    EXPECT_EQ(DateOf(stored.NextTrigger), EncodeDate(2024, 5, 12));
    ASSERT_EQ(db.TodayList().Count(), 1); // due today: the keeper took it into today's list
    EXPECT_EQ(db.TodayList().First()->Caption, "母亲节");

    // Adding the same line again meets the stored caption. The callback is asked once, agrees, and
    // the new reminder gets the caption with 1 appended.
    EXPECT_EQ(AddHolidaysToReminders(db, {lines[0]}, 3, ask), 1);
    EXPECT_EQ(asked, 1);
    db.Reminders().ReadReminderByCaption("母亲节1", stored);
    EXPECT_EQ(stored.Caption, "母亲节1");
}

TEST_F(HolidayRemindersTest, DeclinedDuplicateIsSkipped)
{
    AddReminder("中秋节");
    // The caption is already stored and the callback refuses, so nothing is added and the existing
    // reminder remains the single one.
    const int added = AddHolidaysToReminders(db, {"8.15=Caption=中秋节,isLunar=1"}, 3,
                                             [](const std::string&) { return false; });
    EXPECT_EQ(added, 0);
    EXPECT_EQ(db.Reminders().ReadAllReminders().size(), 1u);
}

TEST_F(HolidayRemindersTest, LunarHolidayFallsOnTheLunarDate)
{
    // No reminder has this caption yet, so no question arises and a null callback will do. The
    // 15th day of the 8th lunar month of 2024 is 17 September.
    ASSERT_EQ(AddHolidaysToReminders(db, {"8.15=Caption=中秋节,isLunar=1"}, 3, nullptr), 1);
    TScheduleInfo stored;
    db.Reminders().ReadReminderByCaption("中秋节", stored);
    EXPECT_TRUE(stored.isLunar);
    EXPECT_EQ(DateOf(stored.NextTrigger), EncodeDate(2024, 9, 17));
}

} // namespace
} // namespace almanest
