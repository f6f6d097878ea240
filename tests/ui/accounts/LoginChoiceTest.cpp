// Tests of where a login starts without any window: the folder and user of the last login, a last user the
// folder no longer holds, the first known folder when no login is remembered, and the default data folder
// when no folder is known.
#include "ui/accounts/LoginChoice.h"

#include "foundation/settings/AppPaths.h"
#include "foundation/settings/IniKeys.h"
#include "store/accounts/UserAccounts.h"
#include "store/reminders/SchemaFile.h"
#include "support/AppPathsSandbox.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

class LoginChoiceTest : public testing::Test {
protected:
    // An account in a folder below the scratch program folder, known to the settings as a data folder.
    std::string AddAccount(const std::string& folderName, const std::string& user, bool autoLogin)
    {
        const std::string folder = (sandbox_.folder() / folderName).string() + "/";
        TUserAccount account;
        account.AutoLogin = autoLogin;
        EXPECT_TRUE(accounts_.CreateUser(user, folder, account));
        StringList folders;
        accounts_.LoadDataPaths(folders);
        folders.Add(folder);
        accounts_.SaveDataPaths(folders);
        return folder;
    }

    test::AppPathsSandbox sandbox_;
    TUserAccounts accounts_{"", SchemaFileLoader(test::ShippedAssetPath(kSchemaFileName))};
};

TEST_F(LoginChoiceTest, TheLastLoginsFolderAndUserWithTheirAccount)
{
    AddAccount("b", "乙", false);
    const std::string folder = AddAccount("a", "甲", true);
    accounts_.SaveDefaultUserAndPath("甲", folder);
    const TLoginChoice choice(accounts_);
    EXPECT_EQ(choice.Folder(), folder);
    EXPECT_EQ(choice.User(), "甲");
    EXPECT_TRUE(choice.IsAutoLogin());
    EXPECT_EQ(choice.Folders().size(), 2u);
}

TEST_F(LoginChoiceTest, ALastUserTheFolderNoLongerHoldsIsNotChosen)
{
    const std::string folder = AddAccount("a", "甲", true);
    accounts_.SaveDefaultUserAndPath("丙", folder);
    const TLoginChoice choice(accounts_);
    EXPECT_EQ(choice.Folder(), folder);
    EXPECT_EQ(choice.User(), "");
    EXPECT_FALSE(choice.IsAutoLogin());
}

TEST_F(LoginChoiceTest, WithoutALastLoginTheFirstKnownFolder)
{
    const std::string second = AddAccount("b", "乙", false);
    const std::string first = AddAccount("a", "甲", false);
    const TLoginChoice choice(accounts_);
    EXPECT_EQ(choice.Folders(), (std::vector<std::string>{first, second}));
    EXPECT_EQ(choice.Folder(), first);
    EXPECT_EQ(choice.User(), "");
}

TEST_F(LoginChoiceTest, WithoutAnyKnownFolderTheDefaultDataFolder)
{
    const TLoginChoice choice(accounts_);
    EXPECT_EQ(choice.Folders(), std::vector<std::string>{g_DefaultDataPath});
    EXPECT_EQ(choice.Folder(), g_DefaultDataPath);
    EXPECT_EQ(choice.User(), "");
}

} // namespace
} // namespace almanest
