// Tests of where start-up keeps a user's files when the program is not a portable copy: the wizard proposes
// the XDG data folder, nothing is written beside the executable, and the accounts and settings an older build
// kept beside the executable are still found.
#include "foundation/settings/IniKeys.h"
#include "support/EnvironmentValue.h"
#include "ui/ProgramFixture.h"
#include "ui/accounts/LoginDialog.h"
#include "ui/accounts/NewUserWizard.h"
#include "ui/widgets/SafeEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <fstream>
#include <gtest/gtest.h>

namespace almanest {
namespace {

namespace fs = std::filesystem;
using test::Account;
using test::ShippedSchemaFile;

std::vector<fs::path> FilesBelow(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files.push_back(entry.path());
    return files;
}

// A build folder's executable with fresh XDG folders.
class DataFoldersTest : public test::ProgramTest {
protected:
    DataFoldersTest()
    {
        fs::create_directories(Bin());
        InitAppPaths(Bin());
    }

    fs::path Bin() const { return root_ / "bin"; }
    std::string XdgDataFolder() const { return (root_ / "data/Almanest/UserData/").string(); }

    // An account the way an older build made it: in "UserData/" beside the executable.
    void AddOldAccount(const std::string& name, const std::string& password, bool autoLogin)
    {
        TUserAccounts accounts((Bin() / "almanest.ini").string(), SchemaFileLoader(ShippedSchemaFile()));
        ASSERT_TRUE(accounts.CreateUser(name, g_ProgramDataPath, Account(password, autoLogin)));
    }

    test::ScratchDir root_;
    test::EnvironmentValue home_{"HOME", (root_ / "home").string()};
    test::EnvironmentValue config_{"XDG_CONFIG_HOME", (root_ / "config").string()};
    test::EnvironmentValue data_{"XDG_DATA_HOME", (root_ / "data").string()};
    test::EnvironmentValue cache_{"XDG_CACHE_HOME", (root_ / "cache").string()};
};

TEST_F(DataFoldersTest, TheWizardProposesTheXdgDataFolderAndNothingIsWrittenBesideTheExecutable)
{
    EXPECT_EQ(g_DefaultDataPath, XdgDataFolder());
    test::DialogScript script;
    script.Then<TFrmWizardNewUser>([this](TFrmWizardNewUser& wizard) {
        wizard.btnNextClick();
        EXPECT_EQ(wizard.edtPath()->text().toStdString(), XdgDataFolder());
        const QString note = wizard.lblPathNote()->text();
        EXPECT_TRUE(note.contains(QString::fromStdString(XdgDataFolder()))) << note.toStdString();
        EXPECT_FALSE(note.contains(QLatin1Char('\\'))) << note.toStdString();
        wizard.btnNextClick();
    });
    auto program = NewProgram();
    ASSERT_TRUE(program->Login());
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_TRUE(program->MainWindow().IsUserDataOpen());
    EXPECT_TRUE(fs::exists(fs::path(XdgDataFolder()) / "我的Almanest/user.dat"));
    EXPECT_EQ(g_IniFile, (root_ / "config/Almanest/almanest.ini").string());
    EXPECT_EQ(IniReadString("DataPath", "Path0", ""), XdgDataFolder());
    program.reset();
    EXPECT_EQ(FilesBelow(Bin()), std::vector<fs::path>());
}

TEST_F(DataFoldersTest, AccountsAnOlderBuildKeptBesideTheExecutableAreOfferedAtLogin)
{
    AddOldAccount("张三", "pw", false);
    test::DialogScript script; // no wizard: the old accounts are known
    script.Then<TFrmUserLogin>([](TFrmUserLogin& login) {
        EXPECT_EQ(login.FolderText().toStdString(), g_ProgramDataPath);
        EXPECT_EQ(login.cbbUser()->count(), 1);
        login.cbbUser()->setCurrentText(QStringLiteral("张三"));
        login.edtPwd()->SetText(QStringLiteral("pw"));
        login.btnOKClick();
    });
    auto program = NewProgram();
    ASSERT_TRUE(program->Login());
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(script.Unexpected(), 0);
    EXPECT_TRUE(program->MainWindow().IsUserDataOpen());
    // The folder is now one of the known data folders of the settings in the XDG folder.
    EXPECT_EQ(IniReadString("DataPath", "Path0", ""), g_ProgramDataPath);
}

TEST_F(DataFoldersTest, TheSettingsOfAnOlderBuildBesideTheExecutableStillLogInAutomatically)
{
    AddOldAccount("张三", "", true); // also the last user of the old settings file
    const std::string oldSettingsFile = (Bin() / "almanest.ini").string();
    IniWriteInteger("DataPath", "PathCount", 1, oldSettingsFile);
    IniWriteString("DataPath", "Path0", g_ProgramDataPath, oldSettingsFile);
    IniWriteString("system", "DefaultPath", g_ProgramDataPath, oldSettingsFile);
    const std::string oldSettings = test::ReadFileBytes(oldSettingsFile);
    InitAppPaths(Bin());
    test::DialogScript script;
    auto program = NewProgram();
    ASSERT_TRUE(program->Login());
    EXPECT_EQ(script.Unexpected(), 0);
    EXPECT_EQ(g_UserName, "张三");
    EXPECT_TRUE(program->MainWindow().IsUserDataOpen());
    program.reset();
    EXPECT_EQ(test::ReadFileBytes(Bin() / "almanest.ini"), oldSettings);
}

} // namespace
} // namespace almanest
