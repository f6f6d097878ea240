// Tests of turning Quillmoss records into reminders: the weekday mask, the actions, the field mapping, and
// the import of an enciphered fixture file into the group "LumenkaiQuillmoss".
#include "store/importexport/QuillmossImport.h"

#include "foundation/text/LibraryError.h"
#include "store/StoreFixture.h"
#include "support/FileCipherWriter.h"

#include <fstream>

namespace almanest::test {
namespace {

// A WeekN list as the record holds it, and the seven-character mask expected from it.
struct MaskCase {
    const char* weekN;
    const char* mask;
};

class WeekdayMaskTest : public ::testing::TestWithParam<MaskCase> {};

// WeekN counts from Sunday as 0, while the mask starts with Monday, so day n lands at position (n
// + 6) % 7. For "0,6", Sunday goes to position 6 and Saturday to position 5, giving "0000011".
TEST_P(WeekdayMaskTest, SetsMondayToSundayFromSundayBasedNumbers)
{
    EXPECT_EQ(WeekdayMaskFromWeekN(GetParam().weekN), GetParam().mask);
}

// An empty list gives a mask with no day set. In "7,-1,x,3" the two numbers outside 0 to 6 and the
// letter are ignored, and Wednesday remains. A leading blank and a repeated day do no harm.
INSTANTIATE_TEST_SUITE_P(Days, WeekdayMaskTest,
                         ::testing::Values(MaskCase{"0,6", "0000011"}, MaskCase{"1,2,3,4,5", "1111100"},
                                           MaskCase{"", "0000000"}, MaskCase{"7,-1,x,3", "0010000"},
                                           MaskCase{" 5,5", "0000100"}));

// A record's Params text and the Actions text expected for the reminder; an empty result means
// that the reminder gets no action.
struct ActionCase {
    std::string params;
    std::string actions;
};

class QuillmossActionsTest : public ::testing::TestWithParam<ActionCase> {};

TEST_P(QuillmossActionsTest, NamesThePowerTimeOrProgramAction)
{
    // Stands in for the disk: one program exists, whatever is installed on the machine running the
    // test.
    const auto exists = [](const std::string& file) { return file == "/usr/bin/有的程序"; };
    EXPECT_EQ(QuillmossActions(GetParam().params, exists), GetParam().actions);
}

// The character 0x01 separates the entries. The literals are split after \x01 where an A follows,
// because A is a hex digit and would be read as part of the escape. Power actions keep their
// names, the voice-time and net-time actions get new ones, and a path becomes Action_Sys_RunExe if
// the file exists. A missing program, or Params without Action, gives no action.
INSTANTIATE_TEST_SUITE_P(
    Params, QuillmossActionsTest,
    ::testing::Values(ActionCase{"Action=Action_Sys_Shutdown", "ActionName=Action_Sys_Shutdown"},
                      ActionCase{"Sound=1\x01"
                                 "Action=Action_Sys_VoiceTime",
                                 "ActionName=Action_Sound_VoiceTime"},
                      ActionCase{"Action=Action_Net_AdjustDateTime", "ActionName=Action_Net_NetTimeAdjust"},
                      ActionCase{"Action=Action_Sys_PowerState", "ActionName=Action_Sys_PowerState"},
                      ActionCase{"Action=/usr/bin/有的程序", "FileName=/usr/bin/有的程序\x01ShowType=0\x01"
                                                             "ActionName=Action_Sys_RunExe"},
                      ActionCase{"Action=/usr/bin/没有的程序", ""}, ActionCase{"Sound=1", ""},
                      ActionCase{"", ""}));

// Two records cover the opposite branches of the mapping: the first sets the optional parts, the
// second leaves them off.
TEST(ReminderFromRemindRecTest, MapsTheRecordsFields)
{
    TRemindRec rec;
    rec.Caption = "周末跑步";
    rec.Desc = "公园\n两圈";
    rec.StartTime = EncodeDateTime(2026, 12, 19, 7, 30, 0, 0);
    rec.RecurringType = srkWeekly;
    rec.RecurringNum = 1;
    rec.WeekN = "0,6";
    // The number is a count and AheadType its unit: with type 1, a 2 becomes an advance of two
    // hours, not two minutes.
    rec.AheadMinutes = 2;
    rec.AheadType = 1;
    // This flag makes EndTime count, and the reminder then ends by date (sekDate).
    rec.isHaveFinishTime = true;
    rec.EndTime = EncodeDate(2027, 6, 30);
    rec.isLunar = true;
    // A finished record is imported as a disabled reminder and is not dropped.
    rec.isFinished = true;
    rec.Params = "Action=Action_Sys_Reboot";
    // No program exists for this check, yet the reboot action is still mapped, because it is known
    // by name and not by path.
    const auto never = [](const std::string&) { return false; };

    const TScheduleInfo info = ReminderFromRemindRec(rec, 9, never);
    EXPECT_EQ(info.Parent, 9u);
    EXPECT_EQ(info.Caption, "周末跑步");
    EXPECT_EQ(info.Descript, "公园\n两圈");
    EXPECT_TRUE(info.isUseTime);
    EXPECT_TRUE(info.isAdvance);
    EXPECT_EQ(info.AdvanceKind, srkHourly);
    EXPECT_EQ(info.AdvanceCount, 2);
    EXPECT_EQ(info.RecurringKind, srkWeekly);
    EXPECT_EQ(info.RecurringConfig, "0000011");
    EXPECT_EQ(info.EndKind, sekDate);
    EXPECT_EQ(info.EndTime, EncodeDate(2027, 6, 30));
    EXPECT_TRUE(info.isLunar);
    EXPECT_FALSE(info.Enabled);
    EXPECT_EQ(info.Actions, "ActionName=Action_Sys_Reboot");

    TRemindRec plain;
    // Midnight exactly, so the reminder has a date but no time of day (isUseTime is false).
    plain.StartTime = EncodeDate(2026, 12, 20);
    plain.RecurringType = srkDaily;
    // A unit without a count: AheadMinutes keeps its default, so no advance may be set, and
    // AdvanceKind stays srkNone in spite of the type.
    plain.AheadType = 1;
    const TScheduleInfo once = ReminderFromRemindRec(plain, 9, never);
    EXPECT_FALSE(once.isUseTime);
    EXPECT_FALSE(once.isAdvance);
    EXPECT_EQ(once.AdvanceKind, srkNone);
    EXPECT_EQ(once.RecurringConfig, kDefaultRecurringConfig);
    EXPECT_EQ(once.EndKind, sekNone);
    EXPECT_TRUE(once.Enabled);
}

// ImportQuillmossFile takes no phrase, so the fixture files must be enciphered with the default
// one.
const std::string kPhrase = TCipherPassPhrases{}.File;

// R1 is a single event at .625 of day 46372, which is 15:00 on the pinned day. R2 starts two days
// earlier and repeats on Sunday and Saturday, so it isn't due on the pinned Wednesday.
const std::string kRecordFile = R"(<?xml version="1.0" encoding="UNICODE"?>
<Data ver="1.0">
  <Remind>
    <R1>
      <Caption>今天开会</Caption>
      <Desc>三楼</Desc>
      <StartTime>46372.625</StartTime>
      <RecurringType>0</RecurringType>
      <Params>Action=Action_Sys_VoiceTime</Params>
    </R1>
    <R2>
      <Caption>周末</Caption>
      <StartTime>46370</StartTime>
      <RecurringType>2</RecurringType>
      <RecurringNum>1</RecurringNum>
      <WeekN>0,6</WeekN>
    </R2>
  </Remind>
</Data>
)";

// Adds to the store a fixed clock, which decides what is due today, and a file check that finds no
// program, so the results depend neither on the date nor on the machine.
class QuillmossFileImportTest : public StoreFixture {
protected:
    const ClockOverride clock_{EncodeDateTime(2026, 12, 16, 10, 0, 0, 0)}; // 46372 is 2026-12-16
    const FileExistsCheck never_ = [](const std::string&) { return false; };
};

TEST_F(QuillmossFileImportTest, StoresTheRecordsInTheImportGroupAndReusesItNextTime)
{
    const auto file = dir.path() / "events.dat";
    WriteEncipheredFile(file, kRecordFile, kPhrase);

    EXPECT_EQ(ImportQuillmossFile(db, file, 0, never_).Imported, 2);
    const int32_t group = db.Groups().GroupIdByCaption(kQuillmossGroupCaption);
    // An ID of 0 means that no such group exists, so going on to read the row would make no sense.
    ASSERT_GT(group, 0);
    TRemindType row;
    db.Groups().ReadGroup(group, row);
    // The import group sits directly under the root, which is why its level is 1.
    EXPECT_EQ(row.Parent, kRootGroupId);
    EXPECT_EQ(row.Level, 1);
    EXPECT_EQ(row.ImageIndex, kQuillmossGroupImage);

    TScheduleInfo meeting;
    db.Reminders().ReadReminderByCaption("今天开会", meeting);
    EXPECT_EQ(meeting.Parent, static_cast<uint32_t>(group));
    EXPECT_EQ(meeting.Actions, "ActionName=Action_Sound_VoiceTime");
    EXPECT_EQ(meeting.NextTrigger, EncodeDateTime(2026, 12, 16, 15, 0, 0, 0));
    // Only the meeting is due today. The count is asserted first because Get(0) is dereferenced on
    // the next line.
    ASSERT_EQ(db.TodayList().Count(), 1);
    EXPECT_EQ(db.TodayList().Get(0)->ID, meeting.ID);

    // Importing the same file again reuses the group but doesn't look for duplicates: the two
    // records are stored once more, making four reminders.
    EXPECT_EQ(ImportQuillmossFile(db, file, 0, never_).Imported, 2);
    EXPECT_EQ(db.Groups().GroupIdByCaption(kQuillmossGroupCaption), group);
    EXPECT_EQ(db.Reminders().ReadAllReminders().size(), 4u);
}

TEST_F(QuillmossFileImportTest, ADamagedFileStoresNothingAndAnEmptyOneAddsNoGroup)
{
    const auto damaged = dir.path() / "damaged.dat";
    std::ofstream(damaged, std::ios::binary) << "not a record file at all";
    // Reading fails before anything is stored. The checks at the end run after both calls, so they
    // cover this one too.
    EXPECT_THROW(ImportQuillmossFile(db, damaged, 0, never_), ElkError);
    // A missing file reads as a document without records, so the import succeeds with a count of 0
    // and must not leave an empty group behind.
    EXPECT_EQ(ImportQuillmossFile(db, dir.path() / "missing.dat", 0, never_).Imported, 0);
    EXPECT_EQ(db.Groups().GroupIdByCaption(kQuillmossGroupCaption), 0);
    EXPECT_TRUE(db.Reminders().ReadAllReminders().empty());
}

// A record whose date-time is no moment of the years 1..9999 or whose count is out of range is reported by
// its place among the records, naming the field, and stores nothing; the readable record beside it is
// imported.
struct RefusedRecordCase {
    const char* name;
    const char* fields; // the child elements of the record
    // The name expected in the error text. It is the reminder's field, which may differ from the
    // element: a bad RecurringNum is reported as RecurringCount.
    const char* fieldName;
};

// Shares the two-record import between the refused cases and the test of fields that are not
// checked.
class QuillmossRecordCheckTest : public QuillmossFileImportTest {
protected:
    // Puts a readable record before the one under test, so the latter is number 2 and a wrong
    // position in the report would show. The fields go into the XML as they are and must be well
    // formed.
    TReminderImportResult ImportWithGoodRecordFirst(const std::string& fields)
    {
        const auto file = dir.path() / "events.dat";
        WriteEncipheredFile(file,
                            "<Data><Remind><R1><Caption>好的</Caption><StartTime>46373</StartTime></R1>"
                            "<R2><Caption>坏的</Caption>" +
                                fields + "</R2></Remind></Data>",
                            kPhrase);
        return ImportQuillmossFile(db, file, 0, never_);
    }

    // Keeps the order in which the store returns the reminders, and the tests compare that order
    // as well.
    std::vector<std::string> StoredCaptions()
    {
        std::vector<std::string> captions;
        for (const TScheduleInfo& info : db.Reminders().ReadAllReminders()) {
            captions.push_back(info.Caption);
        }
        return captions;
    }
};

// The base fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class RefusedRecordTest : public QuillmossRecordCheckTest,
                          public ::testing::WithParamInterface<RefusedRecordCase> {};

TEST_P(RefusedRecordTest, IsReportedByItsNumberAndStoresNothing)
{
    const TReminderImportResult result = ImportWithGoodRecordFirst(GetParam().fields);
    // LineCount counts the records read, the refused one included, so one imported and one failed
    // add up to 2.
    EXPECT_EQ(result.LineCount, 2);
    EXPECT_EQ(result.Imported, 1);
    // Asserted, since the next lines read element 0.
    ASSERT_EQ(result.Failed.size(), 1u);
    EXPECT_EQ(result.Failed[0].LineNumber, 2);
    EXPECT_NE(result.Failed[0].Error.find(GetParam().fieldName), std::string::npos) << result.Failed[0].Error;
    // The good record is stored although its neighbour failed: a refusal concerns one record, not
    // the whole import.
    EXPECT_EQ(StoredCaptions(), std::vector<std::string>{"好的"});
}

// The values sit at or beyond the edges. Day -693593 is 1 January of year 1, so -693595 falls in
// year 0, and 2958465 is the last day of 9999, so 2958466 is one too many. The count is one above
// 200 million, and "x" is read as -1, which is refused even though that record sets no
// RecurringType. EndTime needs isHaveFinishTime set to be checked.
INSTANTIATE_TEST_SUITE_P(
    Fields, RefusedRecordTest,
    ::testing::Values(RefusedRecordCase{"StartTimeNaN", "<StartTime>nan</StartTime>", "StartTime"},
                      RefusedRecordCase{"StartTimeInf", "<StartTime>inf</StartTime>", "StartTime"},
                      RefusedRecordCase{"StartTimeMinusInf", "<StartTime>-inf</StartTime>", "StartTime"},
                      RefusedRecordCase{"StartTimeHuge", "<StartTime>1e300</StartTime>", "StartTime"},
                      RefusedRecordCase{"StartTimeInYear0", "<StartTime>-693595</StartTime>", "StartTime"},
                      RefusedRecordCase{"EndTimeInYear10000",
                                        "<StartTime>46373</StartTime><isHaveFinishTime>1</isHaveFinishTime>"
                                        "<EndTime>2958466</EndTime>",
                                        "EndTime"},
                      RefusedRecordCase{"RepeatCountAbove200Million",
                                        "<StartTime>46373</StartTime><RecurringType>3</RecurringType>"
                                        "<RecurringNum>200000001</RecurringNum>",
                                        "RecurringCount"},
                      RefusedRecordCase{"RepeatCountNoNumber",
                                        "<StartTime>46373</StartTime><RecurringNum>x</RecurringNum>",
                                        "RecurringCount"},
                      RefusedRecordCase{"AdvanceAboveTheLimit",
                                        "<StartTime>46373</StartTime><AheadMinutes>2147483647</AheadMinutes>",
                                        "AdvanceCount"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same kinds of bad value as above, but where they have no effect: RemindTime and
// LastModifiedTime are not used for the reminder, EndTime lacks isHaveFinishTime, and a negative
// AheadMinutes doesn't count as an advance. Refusing them would lose a record that can be
// imported.
TEST_F(QuillmossRecordCheckTest, FieldsTheReminderDoesNotUseAreNotChecked)
{
    const TReminderImportResult result =
        ImportWithGoodRecordFirst("<StartTime>46373.5</StartTime><RemindTime>nan</RemindTime>"
                                  "<LastModifiedTime>inf</LastModifiedTime><EndTime>1e300</EndTime>"
                                  "<AheadMinutes>-5</AheadMinutes>");
    EXPECT_EQ(result.Imported, 2);
    EXPECT_TRUE(result.Failed.empty());
    EXPECT_EQ(StoredCaptions(), (std::vector<std::string>{"好的", "坏的"}));
}

} // namespace
} // namespace almanest::test
