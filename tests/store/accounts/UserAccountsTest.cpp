// Tests of user accounts and data folders.
#include "store/accounts/UserAccounts.h"

#include "foundation/settings/IniKeys.h"
#include "store/TestSchema.h"
#include "store/reminders/RemindDBError.h"
#include "store/reminders/RemindDBFile.h"
#include "support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace almanest {
namespace {

using test::CountingSchemaLoader;
using test::ScratchDir;

// Runs accounts through creating, renaming, deleting and listing on real files in a scratch
// folder, and checks the ini file that keeps the data folders and the default user. Accounts live
// in folders under UserData, each with a user file and a database, while the settings file lies
// beside UserData so that counts of account folders do not include it. Most tests create accounts
// first, change them, and then probe the result with RootCaption: getting "Almanest" back shows
// both that the password fits the database and that its rows survived, and a password that does
// not fit surfaces as ERemindDBError.
class UserAccountsTest : public ::testing::Test {
protected:
    // The prompt flag, question and answer are the same for every account here, so tests differ
    // only in password and automatic login. The values are positional: password, automatic login,
    // prompt flag, question, answer.
    TUserAccount Account(const std::string& password, bool autoLogin = false)
    {
        return {password, autoLogin, true, "问题？", "答案"};
    }

    // Opens the user's database with the password and returns the caption of its first group.
    std::string RootCaption(const std::string& name, const std::string& password)
    {
        TRemindDB db(CountingSchemaLoader());
        // The password has to be set before Open, because Open already reads the file and fails
        // with ERemindDBError if the key does not fit.
        db.SetPassword(password);
        db.Open(dataPath / name);
        TRemindType root;
        db.Groups().ReadGroup(kRootGroupId, root);
        return root.Caption;
    }

    // Members are initialised in the order of declaration, and the three below build on this
    // folder, so it has to stay first.
    ScratchDir dir;
    std::filesystem::path dataPath = dir / "UserData";
    std::string settingsFile = (dir / "almanest.ini").string();
    TUserAccounts accounts{settingsFile, CountingSchemaLoader()};
};

TEST_F(UserAccountsTest, CreatedAccountFileReadsBackInOrder)
{
    // The password contains "=" on purpose: the line "Pwd=p=w;1" must be split at its first "="
    // only, which gives back "p=w;1".
    ASSERT_TRUE(accounts.CreateUser("张三", dataPath, Account("p=w;1")));
    StringList lines;
    LoadUserFile(dataPath / "张三", lines);
    EXPECT_EQ(lines.Texts(), (std::vector<std::string>{"Pwd=p=w;1", "isAutoLogin=0", "isPwdPrompt=1",
                                                       "PwdPrompt=问题？", "PwdPromptAnswer=答案"}));
    // The raw bytes must not show even the key name, so the file on disk is not the plain lines
    // that LoadUserFile returns.
    EXPECT_EQ(test::ReadFileBytes(dataPath / "张三" / kUserFileName).find("Pwd"), std::string::npos);
    EXPECT_EQ(GetUserPassword(dataPath, "张三"), "p=w;1");
    // The account was created without automatic login, so it does not become the default user; the
    // next test creates one with it and expects its name here.
    EXPECT_EQ(accounts.GetDefaultUser(), "");
}

TEST_F(UserAccountsTest, AccountWithAPasswordGetsAnEncryptedDatabase)
{
    ASSERT_TRUE(accounts.CreateUser("with", dataPath, Account("secret", true)));
    EXPECT_EQ(accounts.GetDefaultUser(), "with");
    EXPECT_EQ(RootCaption("with", "secret"), "Almanest");
    EXPECT_THROW(RootCaption("with", ""), ERemindDBError);
    // Searches the raw file for the caption RootCaption has just read, so a database that merely
    // checks a password but stores plain text would fail.
    EXPECT_EQ(test::ReadFileBytes(RemindDBPath(dataPath / "with")).find("Almanest"), std::string::npos);

    ASSERT_TRUE(accounts.CreateUser("without", dataPath, Account("")));
    // Without an account password the database is left unencrypted, and opening it with some other
    // password still works.
    EXPECT_EQ(RootCaption("without", "anything"), "Almanest");
}

TEST_F(UserAccountsTest, CreatingOverAnOldAccountKeepsItsOtherFiles)
{
    ASSERT_TRUE(accounts.CreateUser("u", dataPath, Account("old")));
    // The folder and the ini file stand for user data that the second CreateUser for the same name
    // must leave in place while the password changes from "old" to "new".
    std::filesystem::create_directories(dataPath / "u" / "Daybook");
    std::ofstream(dataPath / "u" / "Setting.ini") << "[system]";
    ASSERT_TRUE(accounts.CreateUser("u", dataPath, Account("new")));
    EXPECT_EQ(RootCaption("u", "new"), "Almanest");
    EXPECT_TRUE(std::filesystem::is_directory(dataPath / "u" / "Daybook"));
    EXPECT_EQ(test::ReadFileBytes(dataPath / "u" / "Setting.ini"), "[system]");
    EXPECT_EQ(GetUserPassword(dataPath, "u"), "new");
}

class UserNameTest : public UserAccountsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UserNameTest, HostileNameIsRefusedEverywhere)
{
    const std::string name = GetParam();
    ASSERT_TRUE(accounts.CreateUser("victim", dataPath, Account("")));
    EXPECT_FALSE(CheckUserName(name).empty());
    // The victim's own folder is passed as the data folder, so that joining a bad name would hit
    // something real: "../victim" leads back to the victim's folder and ".." to the whole of
    // UserData.
    EXPECT_THROW(accounts.CreateUser(name, dataPath / "victim", Account("")), EInvalidUserName);
    EXPECT_THROW(accounts.RenameUser("victim", name, dataPath, Account("")), EInvalidUserName);
    EXPECT_THROW(accounts.DeleteUser(dataPath / "victim", name), EInvalidUserName);
    EXPECT_EQ(RootCaption("victim", ""), "Almanest");
    // The braces make a default directory_iterator, which is the end iterator, so this counts the
    // entries of UserData. One means that only the victim's folder is there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dataPath), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(Names, UserNameTest,
                         ::testing::Values("", "   ", ".", "..", "../victim", "a/b", "a\\b",
                                           "c:", "tab\there", "line\nbreak"));

TEST(UserNameCheckTest, OrdinaryNamesPass)
{
    // "..." is an ordinary file name, unlike "." and "..", and a dot inside a name is allowed too.
    for (const char* name : {"张三", "a.b", "user 1", "..."}) {
        EXPECT_EQ(CheckUserName(name), "") << name;
    }
}

TEST_F(UserAccountsTest, RenameWithANewPasswordReKeysTheDatabase)
{
    ASSERT_TRUE(accounts.CreateUser("old", dataPath, Account("")));
    // Starts from an unencrypted database, so the new password has to encrypt it as well as move
    // the folder. The empty password must then fail.
    ASSERT_TRUE(accounts.RenameUser("old", "new", dataPath, Account("pw", true)));
    EXPECT_FALSE(std::filesystem::exists(dataPath / "old"));
    EXPECT_EQ(GetUserPassword(dataPath, "new"), "pw");
    EXPECT_EQ(RootCaption("new", "pw"), "Almanest");
    EXPECT_THROW(RootCaption("new", ""), ERemindDBError);
    EXPECT_EQ(accounts.GetDefaultUser(), "new");

    // The same name twice makes this a password change only. Going back to an empty password
    // decrypts the file, so the caption can be found in its raw bytes again.
    ASSERT_TRUE(accounts.RenameUser("new", "new", dataPath, Account("")));
    EXPECT_NE(test::ReadFileBytes(RemindDBPath(dataPath / "new")).find("Almanest"), std::string::npos);
}

TEST_F(UserAccountsTest, FailedRenameChangesNothing)
{
    ASSERT_TRUE(accounts.CreateUser("a", dataPath, Account("pa")));
    ASSERT_TRUE(accounts.CreateUser("b", dataPath, Account("pb")));
    // A name already taken and an account that does not exist are reported by returning false,
    // whereas an invalid name raises EInvalidUserName.
    EXPECT_FALSE(accounts.RenameUser("a", "b", dataPath, Account("pa")));
    EXPECT_FALSE(accounts.RenameUser("missing", "c", dataPath, Account("")));
    EXPECT_EQ(RootCaption("a", "pa"), "Almanest");
    EXPECT_EQ(RootCaption("b", "pb"), "Almanest");

    // user.dat no longer fits the database: the re-key fails and the folder keeps its name.
    SaveUserFile(dataPath / "a", UserFileLines(Account("not the key")));
    EXPECT_FALSE(accounts.RenameUser("a", "c", dataPath, Account("new")));
    EXPECT_FALSE(std::filesystem::exists(dataPath / "c"));
    // RootCaption does not consult the user file, so the database still opens with "pa" although
    // the user file now names another password.
    EXPECT_EQ(RootCaption("a", "pa"), "Almanest");
}

TEST_F(UserAccountsTest, DeleteUserRemovesTheFolder)
{
    ASSERT_TRUE(accounts.CreateUser("gone", dataPath, Account("")));
    ASSERT_TRUE(accounts.CreateUser("kept", dataPath, Account("")));
    EXPECT_TRUE(accounts.DeleteUser(dataPath, "gone"));
    EXPECT_FALSE(std::filesystem::exists(dataPath / "gone"));
    EXPECT_TRUE(std::filesystem::exists(dataPath / "kept" / kUserFileName));
}

TEST_F(UserAccountsTest, ListUsersFindsOnlyFoldersWithAnAccountFile)
{
    ASSERT_TRUE(accounts.CreateUser("a", dataPath, Account("")));
    std::filesystem::create_directories(dataPath / "b");
    std::ofstream(dataPath / "plain file") << "x";
    // The list starts with an entry that must be gone afterwards, which shows that ListUsers
    // replaces the contents instead of appending.
    StringList users{"stale"};
    ListUsers(dataPath, users);
    EXPECT_EQ(users.Texts(), std::vector<std::string>{"a"});
    // An empty path leaves the list as the previous call filled it.
    ListUsers("", users);
    EXPECT_EQ(users.Texts(), std::vector<std::string>{"a"});
}

TEST_F(UserAccountsTest, SaveDataPathsDropsFoldersWithoutUsers)
{
    const auto first = dir / "first";
    const auto empty = dir / "empty";
    const auto third = dir / "third";
    ASSERT_TRUE(accounts.CreateUser("x", first, Account("")));
    ASSERT_TRUE(accounts.CreateUser("y", third, Account("")));
    std::filesystem::create_directories(empty);
    // Only two of the three folders below hold users, so they become Path0 and Path1. This value
    // at index 2 lies beyond the count and must not come back as a third folder.
    IniWriteString("DataPath", "Path2", "left over", settingsFile);
    StringList paths{first.string() + "/", empty.string() + "/", third.string() + "/"};
    accounts.SaveDataPaths(paths);
    EXPECT_EQ(IniReadInteger("DataPath", "PathCount", 0, settingsFile), 2);
    StringList loaded;
    accounts.LoadDataPaths(loaded);
    EXPECT_EQ(loaded.Texts(), (std::vector<std::string>{first.string() + "/", third.string() + "/"}));
    // SaveDataPaths also drops the folder without users from the caller's list, so that the list
    // matches what was stored.
    EXPECT_EQ(paths.Texts(), loaded.Texts());
}

TEST_F(UserAccountsTest, StoredBackslashesReadAsSlashesAndDefaultsRoundTrip)
{
    // Entries are numbered from zero, so a count of 1 covers Path0 alone.
    IniWriteInteger("DataPath", "PathCount", 1, settingsFile);
    IniWriteString("DataPath", "Path0", "D:\\Almanest\\UserData\\", settingsFile);
    StringList loaded;
    accounts.LoadDataPaths(loaded);
    EXPECT_EQ(loaded.Texts(), std::vector<std::string>{"D:/Almanest/UserData/"});

    accounts.SaveDefaultUserAndPath("张三", "/data/");
    EXPECT_EQ(accounts.GetDefaultUser(), "张三");
    EXPECT_EQ(accounts.GetDefaultPath(), "/data/");
}

TEST_F(UserAccountsTest, MissingAccountFileRaises)
{
    StringList lines;
    // A missing file has to raise: an empty result would look the same as an account that has no
    // password.
    EXPECT_THROW(LoadUserFile(dataPath / "nobody", lines), ElkError);
    EXPECT_THROW(GetUserPassword(dataPath, "nobody"), ElkError);
}

} // namespace
} // namespace almanest
