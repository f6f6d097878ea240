// An account change cut short at any point: a password change that a kill interrupted leaves user.dat and
// the database opening with one password, the old or the new, and later changes work; a rename leaves the
// account under one of its names, and a delete leaves no half account.
#include "store/TestSchema.h"
#include "store/accounts/UserAccounts.h"
#include "store/reminders/RemindDBFile.h"
#include "support/TestData.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace almanest {
namespace {

using test::CountingSchemaLoader;

class AccountChangeCrashTest : public ::testing::Test {
protected:
    static TUserAccount Account(const std::string& password) { return {password, false, false, "", ""}; }

    // Whether the password opens the user's database.
    bool Opens(const std::string& name, const std::string& password)
    {
        TRemindDB db(CountingSchemaLoader());
        db.SetPassword(password);
        try {
            db.Open(dataPath / name);
        } catch (const std::exception&) {
            return false;
        }
        return true;
    }

    std::vector<std::string> Users()
    {
        StringList users;
        ListUsers(dataPath, users);
        return users.Texts();
    }

    // Marks a password change in user.dat as the change does before it re-keys the database.
    void MarkPendingChange(const std::string& name, const std::string& newPassword)
    {
        StringList lines;
        LoadUserFile(dataPath / name, lines);
        SetUserFileValue(lines, "NewPwd", newPassword);
        SaveUserFile(dataPath / name, lines);
    }

    test::ScratchDir dir;
    std::filesystem::path dataPath = dir / "UserData";
    TUserAccounts accounts{(dir / "almanest.ini").string(), CountingSchemaLoader()};
};

// The states a change can stop in: the new password named beside the old one, with the database not yet or
// already re-keyed. The first read settles on the password that opens the database, for good.
TEST_F(AccountChangeCrashTest, ACutShortPasswordChangeSettlesOnThePasswordThatOpensTheDatabase)
{
    struct Case {
        const char* oldPassword;
        const char* newPassword;
        bool reKeyed;
    };
    for (const Case& c : {Case{"旧", "新", false}, Case{"旧", "新", true}, Case{"", "新", false},
                          Case{"", "新", true}, Case{"旧", "", false}, Case{"旧", "", true}}) {
        SCOPED_TRACE(std::string(c.oldPassword) + " -> " + c.newPassword + (c.reKeyed ? " re-keyed" : ""));
        std::filesystem::remove_all(dataPath);
        ASSERT_TRUE(accounts.CreateUser("甲", dataPath, Account(c.oldPassword)));
        MarkPendingChange("甲", c.newPassword);
        if (c.reKeyed)
            RekeyDatabaseFile(RemindDBPath(dataPath / "甲"), c.oldPassword, c.newPassword);
        const std::string settled = c.reKeyed ? c.newPassword : c.oldPassword;
        EXPECT_EQ(GetUserPassword(dataPath, "甲"), settled);
        EXPECT_TRUE(Opens("甲", settled));
        StringList lines;
        LoadUserFile(dataPath / "甲", lines);
        EXPECT_EQ(UserFileValue(lines, "NewPwd"), "");
        EXPECT_TRUE(accounts.RenameUser("甲", "甲", dataPath, Account("再换")));
        EXPECT_TRUE(Opens("甲", "再换"));
    }
}

// A child process renames the account and changes its password and is killed at points spread over the
// time the change takes; each time the account opens under one name with one password, and the next change
// works.
TEST_F(AccountChangeCrashTest, AChangeKilledAtAnyPointLeavesAnAccountThatOpensAndChangesAgain)
{
    ASSERT_TRUE(accounts.CreateUser("甲", dataPath, Account("旧")));
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(accounts.RenameUser("甲", "乙", dataPath, Account("新")));
    const auto changeTime = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(accounts.RenameUser("乙", "甲", dataPath, Account("旧")));

    constexpr int kPoints = 6;
    for (int point = 0; point <= kPoints; ++point) {
        SCOPED_TRACE("killed at " + std::to_string(point) + "/" + std::to_string(kPoints));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            accounts.RenameUser("甲", "乙", dataPath, Account("新"));
            _exit(0);
        }
        std::this_thread::sleep_for(changeTime * point / kPoints);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        const std::vector<std::string> users = Users();
        ASSERT_EQ(users.size(), 1u);
        const std::string name = users.front();
        const std::string password = GetUserPassword(dataPath, name);
        EXPECT_TRUE(password == "旧" || password == "新") << password;
        EXPECT_TRUE(Opens(name, password));
        ASSERT_TRUE(accounts.RenameUser(name, "甲", dataPath, Account("旧")));
        EXPECT_TRUE(Opens("甲", "旧"));
    }
}

TEST_F(AccountChangeCrashTest, ADeleteCutShortLeavesNoAccountAndIsClearedByTheNextDelete)
{
    ASSERT_TRUE(accounts.CreateUser("甲", dataPath, Account("旧")));
    ASSERT_TRUE(accounts.CreateUser("乙", dataPath, Account("旧")));
    // What a delete leaves when it is killed after its first step.
    std::filesystem::rename(dataPath / "甲", dataPath / "甲:deleting");
    EXPECT_EQ(Users(), std::vector<std::string>{"乙"});
    ASSERT_TRUE(accounts.DeleteUser(dataPath, "乙"));
    EXPECT_TRUE(Users().empty());
    EXPECT_TRUE(std::filesystem::is_empty(dataPath));
}

} // namespace
} // namespace almanest
