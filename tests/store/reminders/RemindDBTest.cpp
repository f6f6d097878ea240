// Tests of creating, opening and re-keying a user's reminder database.
#include "store/reminders/RemindDB.h"

#include "store/TestSchema.h"
#include "store/database/SqlError.h"
#include "store/reminders/RemindDBError.h"
#include "store/reminders/RemindDBFile.h"
#include "store/reminders/ReminderColumns.h"
#include "store/reminders/SchemaFile.h"
#include "support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace almanest {
namespace {

using test::CountingSchemaLoader;
using test::ScratchDir;

// Turns the outcome of Open into text, so that a test can compare success and failure in one
// expression. Only ERemindDBError is translated; another exception type escapes and fails the
// test.
std::string OpenError(TRemindDB& db, const std::filesystem::path& folder)
{
    try {
        db.Open(folder);
    } catch (const ERemindDBError& error) {
        return error.what();
    }
    return "opened";
}

// Gives each test its own scratch folder and a closed database object. The user folder does not
// exist until CreateNew makes it, and its non-ASCII name takes every test through the path
// handling.
class RemindDBTest : public ::testing::Test {
protected:
    // A new database in the user folder, keyed with the password, with one reminder.
    void CreateUserDatabase(const std::string& password)
    {
        // The password comes first because CreateNew keys the new file with it. CreateNew leaves
        // the database closed, so Open has to follow before a reminder can be saved.
        db.SetPassword(password);
        db.CreateNew(folder);
        db.Open(folder);
        TScheduleInfo info;
        info.Caption = "secret caption text";
        info.Parent = 3;
        db.Reminders().SaveReminder(true, info);
        // Saving as new fills in the ID, which StoredCaption needs later to find the row.
        reminderId = info.ID;
    }

    std::string StoredCaption()
    {
        TScheduleInfo info;
        db.Reminders().ReadReminderById(reminderId, info);
        return info.Caption;
    }

    ScratchDir dir;
    std::filesystem::path folder = dir / "UserData" / "张三";
    // Declared before db because the schema loader in db gets a pointer to this counter. Members
    // are built in order of declaration and destroyed in reverse, so the counter outlives its
    // user.
    int schemaLoads = 0;
    TRemindDB db{CountingSchemaLoader(&schemaLoads)};
    int32_t reminderId = 0;
};

TEST_F(RemindDBTest, NewDatabaseHoldsTheDefaultGroups)
{
    db.CreateNew(folder);
    EXPECT_FALSE(db.IsOpen());
    db.Open(folder);
    const std::vector<TGroupTreeItem> expected = {
        {1, "Almanest", 0, 0, 0}, {2, "垃圾箱", 0, 0, 3}, {3, "普通提醒", 1, 1, 1},
        {4, "重要提醒", 1, 1, 7}, {5, "生日", 1, 1, 12},  {6, "日程、计划", 1, 1, 14},
        {7, "约会", 1, 1, 15},    {8, "其它", 1, 1, 8},
    };
    EXPECT_EQ(db.Groups().ReadGroupTree(), expected);
    EXPECT_EQ(db.Database().UserVersion(), 1);
    // New groups continue after the default ones.
    EXPECT_EQ(db.Groups().AddGroup(TRemindType{0, "x", 1, 1, 1, "", 6}), 9);
}

TEST_F(RemindDBTest, EncryptedDatabaseOpensOnlyWithItsPassword)
{
    CreateUserDatabase("密码 pass");
    db.Close();
    // The raw bytes of the file are searched for the caption, so this checks the encryption itself
    // and not just the refusal to open.
    EXPECT_EQ(test::ReadFileBytes(RemindDBPath(folder)).find("secret caption"), std::string::npos);
    db.SetPassword("wrong");
    EXPECT_EQ(OpenError(db, folder), SWrongDatabasePassword + RemindDBPath(folder).string());
    EXPECT_FALSE(db.IsOpen());
    TScheduleInfo info;
    try {
        db.Reminders().ReadReminderById(reminderId, info);
        // FAIL records the failure and returns from the test; it throws nothing, so the catch
        // below cannot swallow it.
        FAIL() << "read from a closed database";
    } catch (const ERemindDBError& error) {
        EXPECT_STREQ(error.what(), SDatabaseInactive);
    }
    // The failed attempt has left the object usable: setting the right password and opening again
    // is enough.
    db.SetPassword("密码 pass");
    EXPECT_EQ(OpenError(db, folder), "opened");
    EXPECT_EQ(StoredCaption(), "secret caption text");
}

TEST_F(RemindDBTest, UnencryptedDatabaseOpensForAnAccountWithAPassword)
{
    CreateUserDatabase("");
    // The counterpart of the encrypted case: without a password the same search does find the
    // caption in the file.
    EXPECT_NE(test::ReadFileBytes(RemindDBPath(folder)).find("secret caption"), std::string::npos);
    // A password set on the object does not shut out a plain file; Open accepts it as it is.
    db.SetPassword("later password");
    EXPECT_EQ(OpenError(db, folder), "opened");
}

TEST_F(RemindDBTest, OpeningAMissingDatabaseRaisesAndCreatesNothing)
{
    const std::string message = OpenError(db, folder);
    // rfind with position 0 tests for a prefix, since the message goes on after the fixed text.
    EXPECT_EQ(message.rfind(SDatabaseNotFound, 0), 0u) << message;
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(RemindDBTest, CreateNewReplacesOnlyTheDatabase)
{
    CreateUserDatabase("");
    db.Close();
    // A diary page, an account file and a leftover journal share the folder with the database.
    // Only the journal belongs to the database, so it must go with the old file; a stale journal
    // could otherwise be taken as belonging to the new one.
    std::filesystem::create_directories(folder / "Daybook");
    std::ofstream(folder / "Daybook" / "20240510.htm") << "diary";
    std::ofstream(folder / "user.dat") << "account";
    std::ofstream(folder / "RemindDB.db-journal") << "stale journal of the old database";
    db.CreateNew(folder);
    EXPECT_FALSE(std::filesystem::exists(folder / "RemindDB.db-journal"));
    db.Open(folder);
    TScheduleInfo info;
    // The old reminder is gone, which shows that the file was replaced and not merely opened
    // again.
    EXPECT_THROW(db.Reminders().ReadReminderById(reminderId, info), ERemindDBError);
    EXPECT_EQ(test::ReadFileBytes(folder / "user.dat"), "account");
    EXPECT_EQ(test::ReadFileBytes(folder / "Daybook" / "20240510.htm"), "diary");
}

TEST_F(RemindDBTest, CreateNewRaisesWhenTheOldDatabaseCannotBeRemoved)
{
    CreateUserDatabase("");
    db.Close();
    // A side file of the engine that is a folder with content cannot be removed.
    std::filesystem::create_directories(folder / "RemindDB.db-journal" / "inside");
    try {
        db.CreateNew(folder);
        FAIL() << "created";
    } catch (const ERemindDBError& error) {
        EXPECT_STREQ(error.what(), SDeleteOldDataFailed);
    }
}

TEST_F(RemindDBTest, CreateNewWhereNoFolderCanBeMadeRaises)
{
    // A regular file stands where a parent folder would be needed, so the user folder cannot be
    // created below it.
    std::ofstream(dir / "plain file") << "x";
    try {
        db.CreateNew(dir / "plain file" / "user");
        FAIL() << "created";
    } catch (const ERemindDBError& error) {
        EXPECT_STREQ(error.what(), SCreateDBPathFailed);
    }
}

TEST_F(RemindDBTest, ExistingTableIsNotCreatedAgain)
{
    CreateUserDatabase("");
    // Creating the database has already loaded the schema, so the count is compared with its value
    // now and not with zero. For a table that exists the answer is true without another load.
    const int loads = schemaLoads;
    EXPECT_TRUE(db.CreateTableFromDefinition("rmdDat"));
    EXPECT_EQ(schemaLoads, loads);
}

TEST_F(RemindDBTest, EngineErrorWhileCreatingIsAnInvalidDefinition)
{
    // Takes the shipped schema and spoils one index of rmdDat by naming a column the table lacks.
    // The definition still reads well, and the error comes from the engine when it builds the
    // index.
    TRemindDB broken([] {
        IniFile schema = ReadSchemaFile(test::ShippedSchemaFile());
        schema.WriteString("Tbl_rmdDat", "Index0", "NoSuchColumn;idxBad");
        return schema;
    });
    try {
        broken.CreateNew(folder);
        FAIL() << "created";
    } catch (const ERemindDBError& error) {
        EXPECT_EQ(std::string(error.what()).rfind(SInvalidFieldIni, 0), 0u) << error.what();
    }
    // A failed creation takes its half-made database away again. The folder itself remains, and
    // counting its entries shows that no side file is left either.
    EXPECT_FALSE(std::filesystem::exists(RemindDBPath(folder)));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 0);
}

TEST_F(RemindDBTest, ShippedSchemaLaysOutEveryStoredField)
{
    db.CreateNew(folder);
    db.Open(folder);
    std::vector<std::string> columns;
    auto info = db.Database().Prepare("PRAGMA table_info(rmdDat)");
    while (info.Step()) {
        columns.push_back(info.ReadText("name"));
    }
    std::vector<std::string> expected = {"ID"};
    for (const auto& column : ReminderDataColumns()) {
        expected.push_back(column.Name);
    }
    EXPECT_EQ(columns, expected);
    auto index = db.Database().Prepare("PRAGMA index_info(idxLevel)");
    std::vector<std::string> indexColumns;
    while (index.Step()) {
        indexColumns.push_back(index.ReadText("name"));
    }
    // The order counts here: Level leads and SortID follows.
    EXPECT_EQ(indexColumns, (std::vector<std::string>{"Level", "SortID"}));
    // Defaults of the schema: a row given only a caption is enabled and shown in the calendar.
    db.ExecSQL("INSERT INTO rmdDat (Caption) VALUES ('bare')");
    TScheduleInfo bare;
    db.Reminders().ReadReminderByCaption("bare", bare);
    EXPECT_TRUE(bare.Enabled);
    EXPECT_TRUE(bare.ShowInCalendar);
    EXPECT_EQ(bare.RecurringCount, 1);
}

TEST_F(RemindDBTest, UnreadableSchemaFileRaises)
{
    TRemindDB missing(SchemaFileLoader(dir / "no db.dat"));
    try {
        missing.CreateNew(folder);
        FAIL() << "created";
    } catch (const ERemindDBError& error) {
        EXPECT_EQ(std::string(error.what()).rfind(SSchemaFileUnreadable, 0), 0u) << error.what();
    }
    // The unreadable schema must not leave an empty database behind, which a later Open could
    // find.
    EXPECT_FALSE(std::filesystem::exists(RemindDBPath(folder)));
}

TEST_F(RemindDBTest, ChangePasswordPlainToEncryptedToPlainKeepsTheOpenSession)
{
    CreateUserDatabase("");
    // The file is re-keyed under an open session. The session stays open, takes over the new
    // password and still reads its reminder, while the caption disappears from the raw bytes.
    ASSERT_TRUE(db.ChangePassword("", "新密码"));
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(db.Password(), "新密码");
    EXPECT_EQ(StoredCaption(), "secret caption text");
    EXPECT_EQ(test::ReadFileBytes(RemindDBPath(folder)).find("secret caption"), std::string::npos);

    // A second object without a password acts as an outside witness: it is refused while the file
    // is encrypted and gets in once the password is empty again.
    TRemindDB other{CountingSchemaLoader()};
    EXPECT_EQ(OpenError(other, folder), SWrongDatabasePassword + RemindDBPath(folder).string());

    ASSERT_TRUE(db.ChangePassword("新密码", ""));
    EXPECT_EQ(StoredCaption(), "secret caption text");
    EXPECT_EQ(OpenError(other, folder), "opened");
    // The user version is still the 1 that CreateNew wrote, so re-keying in both directions has
    // carried it along.
    EXPECT_EQ(other.Database().UserVersion(), 1);
}

TEST_F(RemindDBTest, ChangePasswordOfAnotherFolderLeavesTheSessionAlone)
{
    CreateUserDatabase("");
    const std::filesystem::path second = dir / "second";
    TRemindDB creator{CountingSchemaLoader()};
    creator.CreateNew(second);
    // The third argument names the folder to re-key. The open session belongs to the other folder,
    // so its password stays empty and its reminder readable.
    EXPECT_TRUE(db.ChangePassword("", "pw", second));
    EXPECT_EQ(db.Password(), "");
    EXPECT_EQ(StoredCaption(), "secret caption text");
    creator.SetPassword("pw");
    EXPECT_EQ(OpenError(creator, second), "opened");
}

TEST_F(RemindDBTest, FailedChangePasswordLeavesTheOldFileWorking)
{
    CreateUserDatabase("old");
    // A wrong old password is answered with false and not with an exception. The session keeps its
    // old key and goes on reading.
    EXPECT_FALSE(db.ChangePassword("not old", "new"));
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(db.Password(), "old");
    EXPECT_EQ(StoredCaption(), "secret caption text");
    // A folder that does not exist gives false as well, even with the right old password.
    EXPECT_FALSE(db.ChangePassword("old", "new", dir / "no such folder"));
}

TEST_F(RemindDBTest, ExecSqlRunsNothingForBlankText)
{
    CreateUserDatabase("");
    EXPECT_NO_THROW(db.ExecSQL("   \t "));
    db.ExecSQL("UPDATE rmdDat SET Finished = 50");
    TScheduleInfo info;
    db.Reminders().ReadReminderById(reminderId, info);
    EXPECT_EQ(info.Finished, 50);
    // Text the engine cannot parse surfaces as ESqlError, the error type of the SQL layer.
    EXPECT_THROW(db.ExecSQL("no sql at all"), ESqlError);
}

} // namespace
} // namespace almanest
