// Tests of the text import and export on a real store: a round trip of a group with Chinese text, line breaks
// and a password, damaged lines, the overwrite rule, protected reminders and today's list after an import.
#include "store/importexport/ReminderTextImport.h"

#include "foundation/reminders/ImportedReminderCheck.h"
#include "foundation/reminders/ReminderExportLine.h"
#include "foundation/text/TextEncoding.h"
#include "store/StoreFixture.h"
#include "store/importexport/ReminderTextFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace almanest::test {
namespace {

// Binary mode keeps the carriage returns as they are on disk, which the checks of the CRLF line
// ends depend on. A file that can't be opened gives an empty string.
std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReminderTextImportTest : public StoreFixture {
protected:
    ReminderTextImportTest() { db.Groups().ReadGroup(3, group3); }

    // Stores a weekly reminder in group 3. The protection flag follows from the password: an empty
    // one makes an open reminder, any other a protected one.
    TScheduleInfo AddFull(const std::string& caption, const std::string& note, const std::string& password)
    {
        TScheduleInfo info;
        InitScheduleInfo(info);
        info.Caption = caption;
        info.Descript = note;
        info.Parent = 3;
        info.isSecurity = !password.empty();
        info.Password = password;
        info.RecurringKind = srkWeekly;
        info.RecurringConfig = "0100010111111111";
        // The save comes before the return, so the returned record has the ID under which tests
        // later ask the export for it.
        db.Reminders().SaveReminder(true, info);
        return info;
    }

    // Reads the group's reminders back from the store, in the order GroupReminderIds gives. The
    // caption checks compare whole lists and so depend on that order.
    std::vector<TScheduleInfo> RemindersOf(int32_t group)
    {
        std::vector<TScheduleInfo> found;
        for (int32_t id : GroupReminderIds(db, group)) {
            db.Reminders().ReadReminderById(id, found.emplace_back());
        }
        return found;
    }

    TRemindType group3;
    // Fixes "now" at 10:00 on 16 December 2026, so a reminder for 15:00 that day is still ahead
    // and one in January isn't due today.
    const ClockOverride clock_{EncodeDateTime(2026, 12, 16, 10, 0, 0, 0)};
};

// Follows two reminders from group 3 through export, file, parser and import into group 4, then
// compares the stored copies with the stored originals.
TEST_F(ReminderTextImportTest, AGroupSurvivesARoundTripThroughAFileWithoutItsPasswordInTheClear)
{
    // The caption has curly quotes and a space, the note mixes CRLF with a bare LF, and the
    // password mixes Chinese with ASCII, so each awkward kind of text makes the trip.
    const TScheduleInfo first = AddFull("周会 “三楼”", "第一行\r\n第二行\n第三行", "口令Secret9");
    const TScheduleInfo second = AddFull("交电费", "", "");
    const auto file = dir.path() / "导出.txt";
    // The callback answers true, so the protected reminder is exported as well; answering false
    // would leave it out.
    SaveReminderTextFile(file, ExportReminderLines(db.Reminders(), GroupReminderIds(db, 3),
                                                   [](const TScheduleInfo&) { return true; }));

    const std::string bytes = ReadBytes(file);
    // The password is searched for in two parts. The ASCII part has the same bytes in UTF-8 and
    // GB18030, while the Chinese part has to be converted first, as the file holds GB18030. The
    // caption found below shows that such a search does match plain text.
    EXPECT_EQ(bytes.find("Secret9"), std::string::npos);
    EXPECT_EQ(bytes.find(Utf8ToGb18030("口令")), std::string::npos);
    EXPECT_NE(bytes.find(Utf8ToGb18030("周会 “三楼”")), std::string::npos);
    // Two reminders must give exactly two line feeds, so the breaks inside the first note can't be
    // written raw; they would split its record over several lines.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");

    const TParsedReminderFile parsed = ParseReminderLines(LoadReminderTextFile(file));
    const TReminderImportResult result = ImportReminderFile(db, parsed, 4, TImportMode::Append);
    EXPECT_EQ(result.Imported, 2);
    EXPECT_EQ(ImportReportText(result), "导入提醒记录成功，共导入2条记录");

    // Apart from ID, group and caption the copies equal the originals as stored (both had their triggers
    // recomputed by the rebuild of today's list).
    const std::vector<TScheduleInfo> originals = RemindersOf(3);
    const std::vector<TScheduleInfo> copies = RemindersOf(4);
    // The loop indexes both lists by the same i, so a wrong size has to end the test here.
    ASSERT_EQ(copies.size(), 2u);
    ASSERT_EQ(originals.size(), 2u);
    EXPECT_EQ(originals[0].Descript, first.Descript);
    EXPECT_EQ(originals[0].Password, first.Password);
    EXPECT_EQ(originals[1].Caption, second.Caption);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        // Starting from the stored original and changing just the three fields that may differ
        // makes a loss in any other exported field show up in the line comparison.
        TScheduleInfo expected = originals[i];
        expected.ID = copies[i].ID;
        expected.Parent = 4;
        expected.Caption = originals[i].Caption + "1"; // the original still holds its caption
        // Date-times travel as 15 significant digits, so the line is what must match.
        EXPECT_EQ(ScheduleInfoToLine(copies[i]), ScheduleInfoToLine(expected));
        // With five digits before the point, 15 significant digits leave ten decimals, an error of
        // at most 5e-11 days. The tolerance of 1e-9 days is about 0.09 milliseconds.
        EXPECT_NEAR(copies[i].StartTime, expected.StartTime, 1e-9);
    }
    EXPECT_EQ(RemindersOf(3).size(), 2u);
}

// One stored reminder is exported to a line that is imported twice, between two unreadable lines,
// so both the line numbers and the renaming of repeated captions are covered.
TEST_F(ReminderTextImportTest, ADamagedLineIsReportedAndTheOthersAreImported)
{
    const std::string good = ScheduleInfoToLine(AddReminder("甲"));
    // The x after \x05 is no hexadecimal digit, so the escape ends there. The damaged lines stand
    // at positions 2 and 4, counted from 1 with the readable lines included.
    const TParsedReminderFile parsed = ParseReminderLines({good, "这不是一行提醒\x05x", good, "1\x05\x05"});
    ASSERT_EQ(parsed.Failed.size(), 2u);
    EXPECT_EQ(parsed.Failed[0].LineNumber, 2);
    EXPECT_EQ(parsed.Failed[1].LineNumber, 4);

    const TReminderImportResult result = ImportReminderFile(db, parsed, 3, TImportMode::Append);
    EXPECT_EQ(result.Imported, 2);
    // With failures the report takes another form than after a full success: both counts, then a
    // second line with the numbers of the unread lines.
    EXPECT_EQ(ImportReportText(result), "共导入2条提醒记录，导入失败：2条\n无法读取的行：2, 4");
    std::vector<std::string> captions;
    for (const TScheduleInfo& info : RemindersOf(3)) {
        captions.push_back(info.Caption);
    }
    // The stored 甲 keeps its caption, the first import becomes 甲1, and the second sees both and
    // becomes 甲2.
    EXPECT_EQ(captions, (std::vector<std::string>{"甲", "甲1", "甲2"}));
}

// The number for a repeated caption is the lowest free one, checked against stored captions and
// those imported earlier in the same run. An empty caption becomes 新提醒 and is numbered by the same
// rule.
TEST_F(ReminderTextImportTest, ImportedCaptionsTakeTheFreeNumbersBesideTheStoredOnes)
{
    AddReminder("会议");
    AddReminder("会议2");
    TScheduleInfo info;
    InitScheduleInfo(info);
    info.Caption = "会议";
    const std::string meeting = ScheduleInfoToLine(info);
    info.Caption = "";
    const std::string untitled = ScheduleInfoToLine(info);
    ImportReminderFile(db, ParseReminderLines({meeting, meeting, untitled, meeting, untitled}), 3,
                       TImportMode::Append);
    std::vector<std::string> captions;
    for (const TScheduleInfo& stored : RemindersOf(3)) {
        captions.push_back(stored.Caption);
    }
    // With 会议 and 会议2 stored, the first 会议 line takes 1, the second skips 2 and takes 3, and the
    // third takes 4. The first untitled line gets the bare default and the second adds 1.
    EXPECT_EQ(captions,
              (std::vector<std::string>{"会议", "会议2", "会议1", "会议3", "新提醒", "会议4", "新提醒1"}));
}

// The weekly line comes first on purpose: if the parser reused its record, the unknown kind in the
// second line would leave srkWeekly standing instead of the default srkNone.
TEST_F(ReminderTextImportTest, EachLineStartsFromAFreshRecord)
{
    TScheduleInfo weekly = AddReminder("每周");
    weekly.RecurringKind = srkWeekly;
    std::string unknownKind = ScheduleInfoToLine(weekly);
    // The 9 is the length of "srkWeekly". If the line didn't contain that name, find would give
    // npos and replace would throw.
    unknownKind.replace(unknownKind.find("srkWeekly"), 9, "srkBogus");
    const TParsedReminderFile parsed = ParseReminderLines({ScheduleInfoToLine(weekly), unknownKind});
    ASSERT_EQ(parsed.Reminders.size(), 2u);
    EXPECT_EQ(parsed.Reminders[0].RecurringKind, srkWeekly);
    EXPECT_EQ(parsed.Reminders[1].RecurringKind, srkNone);
}

// A line whose date-time is no moment of the years 1..9999 or whose count is out of range is reported like
// any damaged line, naming the field, and stores nothing; the readable line beside it is imported.
struct RefusedLineCase {
    const char* name;
    std::size_t field; // 1-based, as the fields of the line
    const char* text;
    // Looked for inside the error text, so the wording around the field name is free to change.
    const char* fieldName;
};

// One byte above the limit. It lives at namespace scope because its test case keeps just the
// c_str() pointer, which has to stay valid until the tests have run.
const std::string kOverlongCaption(kMaxImportedCaptionBytes + 1, 'x');

class RefusedImportLineTest : public ReminderTextImportTest,
                              public ::testing::WithParamInterface<RefusedLineCase> {};

// Replaces one field of an exported line, counted from 1. With "|" as separator, "a|b|c", field 2
// and "x" give start 2 and end 3, hence "a|x|c". A separator must follow the field: without one,
// end is npos and the last substr throws.
std::string WithField(const std::string& line, std::size_t field, const std::string& text)
{
    std::size_t start = 0;
    for (std::size_t i = 1; i < field; ++i) {
        start = line.find(kExportFieldSeparator, start) + 1;
    }
    const std::size_t end = line.find(kExportFieldSeparator, start);
    return line.substr(0, start) + text + line.substr(end);
}

// Each case spoils a single field of an otherwise valid line and puts it after a good one, so the
// failure must carry number 2 and the good reminder must be the only one stored.
TEST_P(RefusedImportLineTest, IsReportedByItsNumberAndStoresNothing)
{
    TScheduleInfo info;
    InitScheduleInfo(info);
    info.Caption = "好的";
    const std::string good = ScheduleInfoToLine(info);
    info.Caption = "坏的";
    const std::string bad = WithField(ScheduleInfoToLine(info), GetParam().field, GetParam().text);

    const TParsedReminderFile parsed = ParseReminderLines({good, bad});
    // Parsed.Failed[0] is read next, so an accepted line must stop the test here.
    ASSERT_EQ(parsed.Failed.size(), 1u);
    EXPECT_EQ(parsed.Failed[0].LineNumber, 2);
    EXPECT_NE(parsed.Failed[0].Error.find(GetParam().fieldName), std::string::npos) << parsed.Failed[0].Error;

    const TReminderImportResult result = ImportReminderFile(db, parsed, 3, TImportMode::Append);
    EXPECT_EQ(ImportReportText(result), "共导入1条提醒记录，导入失败：1条\n无法读取的行：2");
    const std::vector<TScheduleInfo> stored = RemindersOf(3);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].Caption, "好的");
}

// The out-of-range values sit right beside their limits where the case has one: day 2958466 is 1
// January 10000, one day after the last date allowed, and 200000001 and 1000001 are one above the
// highest counts. The names become part of the test names, so they hold letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Fields, RefusedImportLineTest,
    ::testing::Values(RefusedLineCase{"CaptionOverTheLimit", 2, kOverlongCaption.c_str(), "Caption"},
                      RefusedLineCase{"StartTimeNaN", 7, "nan", "StartTime"},
                      RefusedLineCase{"StartTimeInf", 7, "inf", "StartTime"},
                      RefusedLineCase{"EndTimeMinusInf", 8, "-inf", "EndTime"},
                      RefusedLineCase{"LastTriggeredHuge", 13, "1e300", "LastTriggered"},
                      RefusedLineCase{"NextTriggerInYear10000", 14, "2958466", "NextTrigger"},
                      RefusedLineCase{"RepeatCountAbove200Million", 31, "200000001", "RecurringCount"},
                      RefusedLineCase{"RepeatCountNegative", 31, "-3", "RecurringCount"},
                      RefusedLineCase{"AdvanceCountAboveTheLimit", 23, "1000001", "AdvanceCount"},
                      RefusedLineCase{"WindowCountNegative", 25, "-1", "DurationCount"}),
    [](const auto& info) { return std::string(info.param.name); });

// Overwriting first needs something to put in place of the old reminders: a file without a
// readable line deletes nothing, while a single readable line is enough to clear the whole store,
// recycle bin included.
TEST_F(ReminderTextImportTest, OverwriteDeletesEveryReminderOnlyWhenTheFileHasAReadableLine)
{
    const TScheduleInfo kept = AddReminder("原有");
    TScheduleInfo recycled = AddReminder("回收站里的", kRecycleBinGroupId);

    const TReminderImportResult none =
        ImportReminderFile(db, ParseReminderLines({"坏行", "另一坏行"}), 3, TImportMode::Overwrite);
    EXPECT_EQ(none.Imported, 0);
    EXPECT_EQ(ImportReportText(none), "导入提醒记录失败！");
    // Both reminders are still there; ReadAllReminders counts the one in the recycle bin too.
    EXPECT_EQ(db.Reminders().ReadAllReminders().size(), 2u);

    // The copy still carries the ID of a stored reminder, so the import has to cope with a line
    // whose ID is in use when it starts.
    TScheduleInfo incoming = kept;
    incoming.Caption = "新来的";
    const TReminderImportResult one = ImportReminderFile(
        db, ParseReminderLines({ScheduleInfoToLine(incoming), "坏行"}), kRootGroupId, TImportMode::Overwrite);
    EXPECT_EQ(one.Imported, 1);
    const std::vector<TScheduleInfo> all = db.Reminders().ReadAllReminders();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].Caption, "新来的");
    // Parent is unsigned, hence the cast. The target group of the call decides it, not the group
    // written in the line.
    EXPECT_EQ(all[0].Parent, static_cast<uint32_t>(kRootGroupId));
    EXPECT_FALSE(db.Reminders().HasRecycledReminders());
}

// The import must also bring today's list up to date, since nothing here asks for a rebuild.
TEST_F(ReminderTextImportTest, ImportedRemindersDueTodayJoinTodaysList)
{
    TScheduleInfo due;
    InitScheduleInfo(due);
    due.Caption = "今天下午";
    due.StartTime = EncodeDateTime(2026, 12, 16, 15, 0, 0, 0);
    due.isUseTime = true;
    // A copy that differs in caption and date alone, so the date must be what keeps it off today's
    // list.
    TScheduleInfo later = due;
    later.Caption = "下个月";
    later.StartTime = EncodeDateTime(2027, 1, 16, 15, 0, 0, 0);
    ImportReminderFile(db, ParseReminderLines({ScheduleInfoToLine(due), ScheduleInfoToLine(later)}), 3,
                       TImportMode::Append);
    ASSERT_EQ(db.TodayList().Count(), 1);
    EXPECT_EQ(db.TodayList().Get(0)->Caption, "今天下午");
}

// The callback is asked about protected reminders only, and a false answer leaves that one out
// without ending the export of the rest.
TEST_F(ReminderTextImportTest, AProtectedReminderIsExportedOnlyWhenItsPasswordIsGiven)
{
    const TScheduleInfo open = AddFull("公开", "", "");
    const TScheduleInfo locked = AddFull("私密", "", "pw");
    std::vector<std::string> asked;
    const auto lines =
        ExportReminderLines(db.Reminders(), {locked.ID, open.ID}, [&](const TScheduleInfo& info) {
            asked.push_back(info.Caption);
            return false;
        });
    // The open reminder never reaches the callback, so a user wouldn't be asked for a password it
    // doesn't have.
    EXPECT_EQ(asked, std::vector<std::string>{"私密"});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], ScheduleInfoToLine(open));
    // An ID without a stored reminder ends the export with an exception instead of being skipped
    // in silence.
    EXPECT_THROW(
        ExportReminderLines(db.Reminders(), {open.ID, 999}, [](const TScheduleInfo&) { return true; }),
        ERemindDBError);
}

// The dump takes in the recycle bin, unlike an export of one group's IDs.
TEST_F(ReminderTextImportTest, TheDumpHoldsEveryReminderAndBlankLinesAreNoReminders)
{
    AddReminder("一", 3);
    AddReminder("二", kRecycleBinGroupId);
    const auto file = dir.path() / "20261216100000.txt";
    DumpAllReminders(db, file);
    EXPECT_EQ(LoadReminderTextFile(file).size(), 2u);

    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the next line loads them.
    std::ofstream(dir.path() / "blank.txt", std::ios::binary) << "\r\n  \r\n";
    EXPECT_TRUE(LoadReminderTextFile(dir.path() / "blank.txt").empty());
    // A missing file throws, which sets it apart from a blank one that loads as an empty list.
    EXPECT_THROW(LoadReminderTextFile(dir.path() / "missing.txt"), ElkError);
    // Saving doesn't create the folder; the failed open surfaces as an exception.
    EXPECT_THROW(SaveReminderTextFile(dir.path() / "no-folder" / "x.txt", {"a"}), ElkError);
}

} // namespace
} // namespace almanest::test
