// Tests of reading Quillmoss record files made by the test writer: records, field mapping and damaged files.
#include "store/importexport/EventDB.h"

#include "foundation/text/LibraryError.h"
#include "support/FileCipherWriter.h"
#include "support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>

namespace almanest {
namespace {

// The default phrase for files. The tests open what they write with TEventDB(file) and pass no
// phrase, so the fixtures must be enciphered with this one.
const std::string kPhrase = TCipherPassPhrases{}.File;

// Three records: one with every field, one with the fewest, and one with a number that is no number.
const std::string kRecordFile = R"(<?xml version="1.0" encoding="UNICODE"?>
<Data ver="1.0">
<ToDo_AutoID>1</ToDo_AutoID>
  <Remind_AutoID>4</Remind_AutoID>
  <ToDo>
    <T1><Caption>待办</Caption></T1>
  </ToDo>
  <Remind>
    <R1>
      <Caption>春节回家</Caption>
      <Desc>买票
带礼物</Desc>
      <StartTime>45322.375</StartTime>
      <RemindTime>45322.25</RemindTime>
      <LastModifiedTime>45300.5</LastModifiedTime>
      <RecurringType>5</RecurringType>
      <RecurringNum>30</RecurringNum>
      <isLunar>1</isLunar>
      <isFinished>0</isFinished>
      <isOverdueRemind>1</isOverdueRemind>
      <Params>Sound=ding.wav</Params>
      <EndTime>45400</EndTime>
      <WeekN>1,3,5</WeekN>
      <isEmail>1</isEmail>
      <isSMS>0</isSMS>
      <AheadMinutes>15</AheadMinutes>
      <AheadType>1</AheadType>
      <isHaveFinishTime>1</isHaveFinishTime>
      <isNoSyncData>1</isNoSyncData>
    </R1>
    <R2>
      <Caption>Plain</Caption>
    </R2>
    <R3>
      <Caption>Bad number</Caption>
      <RecurringType>2</RecurringType>
      <RecurringNum>x</RecurringNum>
    </R3>
  </Remind>
  <note>
  </note>
</Data>
)";

// The values expected from R1 of kRecordFile. isFinished and isSMS are 0 there and are left at
// their defaults, so a field added to R1 with another value must be set here too.
TRemindRec FullRecord()
{
    TRemindRec rec;
    // The ID comes from the element's name, not from a child element.
    rec.ID = "R1";
    rec.Caption = "春节回家";
    rec.Desc = "买票\n带礼物";
    // Date-times are day counts with the time as a fraction: .375 of a day is 09:00 and .25 is
    // 06:00.
    rec.StartTime = 45322.375;
    rec.RemindTime = 45322.25;
    rec.LastModifiedTime = 45300.5;
    // The file holds code 5 here, which RecurringTypeToKind turns into srkMinute.
    rec.RecurringType = srkMinute;
    rec.RecurringNum = 30;
    rec.isLunar = true;
    rec.isOverdueRemind = true;
    rec.Params = "Sound=ding.wav";
    rec.EndTime = 45400;
    rec.WeekN = "1,3,5";
    rec.isEmail = true;
    rec.AheadMinutes = 15;
    rec.AheadType = 1;
    rec.isHaveFinishTime = true;
    rec.isNoSyncData = true;
    return rec;
}

class EventDBTest : public testing::Test {
protected:
    // Enciphers the XML into the scratch folder and returns its path, ready for the TEventDB
    // constructor. The name is fixed, so a second call within one test overwrites the first file.
    std::filesystem::path Write(const std::string& xml, const std::string& phrase = kPhrase)
    {
        const std::filesystem::path file = dir_ / "Quillmoss.dat";
        test::WriteEncipheredFile(file, xml, phrase);
        return file;
    }
    test::ScratchDir dir_;
};

TEST_F(EventDBTest, ReadsEveryFieldOfEveryRecordInFileOrder)
{
    const TEventDB db(Write(kRecordFile));
    ASSERT_EQ(db.Count(), 3);

    TRemindRec rec;
    db.GetRemind(0, rec);
    EXPECT_EQ(rec, FullRecord());

    TRemindRec fewest;
    fewest.ID = "R2";
    fewest.Caption = "Plain";
    // rec still holds R1's values here. Equality with a nearly empty record shows that GetRemind
    // resets fields the element lacks instead of leaving the earlier ones.
    db.GetRemind(1, rec);
    EXPECT_EQ(rec, fewest) << "missing children give the defaults: no recurrence, count 0";

    db.GetRemind(2, rec);
    EXPECT_EQ(rec.ID, "R3");
    EXPECT_EQ(rec.RecurringType, srkWeekly);
    // Unreadable text gives -1 while a missing element gives 0, so a caller can tell the two
    // apart.
    EXPECT_EQ(rec.RecurringNum, -1) << "a number that is no number";
}

TEST_F(EventDBTest, ReadRemindFindsARecordByItsName)
{
    const TEventDB db(Write(kRecordFile));
    TRemindRec rec;
    db.ReadRemind("R1", rec);
    EXPECT_EQ(rec, FullRecord());

    // Three misses follow: an unknown name, the index just past the last record (3 of 0 to 2) and
    // a negative index. None may throw or touch the output.
    const TRemindRec before = rec;
    db.ReadRemind("R9", rec);
    db.GetRemind(3, rec);
    db.GetRemind(-1, rec);
    EXPECT_EQ(rec, before) << "no such record leaves the record as it was";
}

TEST_F(EventDBTest, RecordsSharingANameAreEachReadByIndex)
{
    // Both elements are named A. Their position tells them apart by index, while a lookup by name
    // returns the first.
    const TEventDB db(Write("<Data><Remind><A><Caption>one</Caption></A><A><Caption>two</Caption></A>"
                            "</Remind></Data>"));
    TRemindRec rec;
    db.GetRemind(1, rec);
    EXPECT_EQ(rec.Caption, "two");
    db.ReadRemind("A", rec);
    EXPECT_EQ(rec.Caption, "one");
}

TEST_F(EventDBTest, MissingFileIsAnEmptyDocument)
{
    // A file that doesn't exist opens without an error and has no records, unlike the existing
    // zero-byte file among the damaged cases, which must throw.
    const TEventDB db(dir_ / "none.dat");
    EXPECT_EQ(db.Count(), 0);
    TRemindRec rec;
    rec.Caption = "kept";
    db.GetRemind(0, rec);
    EXPECT_EQ(rec.Caption, "kept");
}

TEST(RecurringTypeToKindTest, MapsTheFileCodes)
{
    // The position in this array is the file code. Code 7 is the first one past the known range
    // and, like -1, falls back to srkNone.
    const TScheduleRecurringKind expected[] = {srkNone,   srkDaily,  srkWeekly, srkMonthly,
                                               srkYearly, srkMinute, srkHourly, srkNone};
    for (int code = 0; code < 8; ++code) {
        EXPECT_EQ(RecurringTypeToKind(code), expected[code]) << code;
    }
    EXPECT_EQ(RecurringTypeToKind(-1), srkNone);
}

// The content is a function, so the bytes are built when the test runs and each case can encipher
// or cut them in its own way.
struct TDamagedCase {
    const char* name;
    std::function<std::string()> fileBytes;
};

// GoogleTest finds this through the argument's namespace and prints the case name in its messages.
void PrintTo(const TDamagedCase& c, std::ostream* os)
{
    *os << c.name;
}

// The eight bytes are fixed instead of random, so a failing case can be repeated with the same
// input.
std::string Enciphered(const std::string& xml, const std::string& phrase = kPhrase)
{
    return test::EncipherFileBytes(xml, phrase, {9, 8, 7, 6, 5, 4, 3, 2});
}

class EventDBDamagedTest : public testing::TestWithParam<TDamagedCase> {};

TEST_P(EventDBDamagedTest, FailsWithAClearErrorNamingTheFile)
{
    test::ScratchDir dir;
    const std::filesystem::path file = dir / "damaged.dat";
    // The temporary stream is closed by the end of this line, so the reader sees the whole
    // content.
    std::ofstream(file, std::ios::binary) << GetParam().fileBytes();
    try {
        TEventDB db(file);
        // Reached when the constructor accepts the damage. FAIL records the failure and returns,
        // and an exception of another type would escape the handler and fail the test as well.
        FAIL() << "a damaged file must not read as records";
    } catch (const ElkError& error) {
        // The message must carry both the general text and the file's name, so that the user
        // learns which file could not be read.
        EXPECT_NE(std::string(error.what()).find(SQuillmossFileUnreadable), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("damaged.dat"), std::string::npos);
    }
}

// The cases break the file at different depths: too few bytes, a wrong or absent cipher, an
// enciphered but empty text, and finally well-formed XML that deciphers properly but has no Data
// root. Their names become part of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, EventDBDamagedTest,
    testing::Values(TDamagedCase{"Truncated",
                                 [] {
                                     const std::string whole = Enciphered(kRecordFile);
                                     // Half of a valid file: the beginning is intact, so the
                                     // damage shows only further on.
                                     return whole.substr(0, whole.size() / 2);
                                 }},
                    TDamagedCase{"EmptyFile", [] { return std::string(); }},
                    TDamagedCase{"ShorterThanTheSalt", [] { return std::string("abc"); }},
                    TDamagedCase{"SaltOnly", [] { return Enciphered(""); }},
                    TDamagedCase{"OtherPassPhrase", [] { return Enciphered(kRecordFile, "other"); }},
                    TDamagedCase{"NotEnciphered", [] { return kRecordFile; }},
                    TDamagedCase{"ForeignXml", [] { return Enciphered("<html><body>x</body></html>"); }}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace almanest
