// The start-up of an installed copy (ALMANEST_INSTALL_PREFIX): it finds its shipped files under the prefix,
// the first start creates a user through the wizard, the installed executable then logs that user in and
// ends at the single-instance channel's close command, and nothing under the prefix changes: every written
// file lands in the XDG folders. The installed sound output module loads from where the program looks.
#include "foundation/settings/AppPaths.h"
#include "foundation/settings/IniKeys.h"
#include "platform/audio/AudioOutputModule.h"
#include "platform/audio/LoadedAudioOutput.h"
#include "platform/hotkey/FakeGlobalHotKey.h"
#include "platform/power/FakePowerControl.h"
#include "platform/processes/FakeProcessLauncher.h"
#include "platform/session/FakeSystemTray.h"
#include "platform/session/SingleInstance.h"
#include "store/reminders/SchemaFile.h"
#include "support/EnvironmentValue.h"
#include "support/TestData.h"
#include "ui/DialogScript.h"
#include "ui/accounts/NewUserWizard.h"
#include "ui/main/AlmanestProgram.h"
#include "ui/services/ScriptedMessageBoxService.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace almanest {
namespace {

namespace fs = std::filesystem;

// Every file and folder below a folder with its size and time of change.
using Snapshot = std::map<fs::path, std::pair<std::uintmax_t, fs::file_time_type>>;

Snapshot TakeSnapshot(const fs::path& folder)
{
    Snapshot snapshot;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::uintmax_t size = entry.is_regular_file() ? entry.file_size() : 0;
        snapshot[entry.path()] = {size, entry.last_write_time()};
    }
    return snapshot;
}

class InstalledProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(prefix_.empty()) << "ALMANEST_INSTALL_PREFIX names no installed copy";
        ASSERT_TRUE(fs::is_regular_file(Executable())) << Executable();
        fs::create_directories(runtime_);
        fs::permissions(runtime_, fs::perms::owner_all);
    }

    ~InstalledProgramTest() override { SetAppPaths(savedPaths_); }

    fs::path Executable() const { return prefix_ / "bin/almanest"; }

    // Runs the installed executable offscreen with this test's HOME and XDG folders. Once its log says that
    // the user's data is open, the close command goes through the single-instance channel; false when the
    // program does not get there or does not end in time.
    bool RunInstalledProgramUntilClosed(QProcess& process, const fs::path& logFile) const
    {
        // The process environment holds this test's HOME and XDG folders already.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(QString::fromStdString(Executable().string()), {});
        if (!process.waitForStarted(10000))
            return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
        while (std::chrono::steady_clock::now() < deadline) {
            if (test::ReadFileBytes(logFile).find("Today Reminds:") != std::string::npos)
                SendInstanceCommand(QString::fromStdString(runtime_.string()),
                                    QStringLiteral("Close Almanest"));
            if (process.waitForFinished(200))
                return true;
        }
        process.kill();
        process.waitForFinished();
        return false;
    }

    const fs::path prefix_ = qEnvironmentVariable("ALMANEST_INSTALL_PREFIX").toStdString();
    const AppPaths savedPaths_ = CurrentAppPaths();
    test::ScratchDir root_;
    const fs::path runtime_ = root_ / "runtime";
    test::EnvironmentValue home_{"HOME", (root_ / "home").string()};
    test::EnvironmentValue config_{"XDG_CONFIG_HOME", (root_ / "config").string()};
    test::EnvironmentValue data_{"XDG_DATA_HOME", (root_ / "data").string()};
    test::EnvironmentValue cache_{"XDG_CACHE_HOME", (root_ / "cache").string()};
    test::EnvironmentValue runtimeFolder_{"XDG_RUNTIME_DIR", runtime_.string()};
    ScriptedMessageBoxService messages_;
    MessageBoxServiceOverride messageOverride_{messages_};
};

TEST_F(InstalledProgramTest, StartsCreatesAUserAndWritesOnlyToTheXdgFolders)
{
    const Snapshot installed = TakeSnapshot(prefix_);

    InitAppPaths(prefix_ / "bin", kProgramName);
    EXPECT_EQ(g_AppPath, (prefix_ / "share/almanest/").string());
    EXPECT_EQ(g_IniFile, (root_ / "config/Almanest/almanest.ini").string());
    const fs::path userFolder = root_ / "data/Almanest/UserData/我的Almanest";
    {
        test::DialogScript script;
        script.Then<TFrmWizardNewUser>([](TFrmWizardNewUser& wizard) {
            wizard.btnNextClick();
            wizard.btnNextClick();
        });
        TAlmanestProgram program({std::make_unique<FakePowerControl>(),
                                  std::make_unique<FakeProcessLauncher>(),
                                  std::make_unique<FakeGlobalHotKey>(), ProgramSchemaLoader(),
                                  std::make_unique<FakeSystemTray>()});
        program.MainWindow().SetQuit([] {});
        ASSERT_TRUE(program.Login());
        EXPECT_EQ(script.Remaining(), 0u);
        EXPECT_TRUE(program.MainWindow().IsUserDataOpen());
    }
    EXPECT_TRUE(fs::exists(userFolder / "user.dat"));
    EXPECT_TRUE(fs::exists(userFolder / "RemindDB.db"));
    EXPECT_EQ(IniReadInteger("DataPath", "PathCount", 0), 1);

    // The installed executable logs the new user in on its own and writes its log into the XDG folder.
    IniWriteBool("System", "AutoLog", true);
    const fs::path logFile = root_ / "config/Almanest/almanest.log";
    QProcess process;
    ASSERT_TRUE(RunInstalledProgramUntilClosed(process, logFile));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_NE(test::ReadFileBytes(logFile).find("Today Reminds:"), std::string::npos)
        << "no session was opened";

    EXPECT_TRUE(TakeSnapshot(prefix_) == installed) << "a file under the prefix was written";
}

TEST_F(InstalledProgramTest, LoadsTheInstalledSoundOutputModule)
{
    LoadedAudioOutput output(ProgramModuleFile(prefix_ / "bin", kAudioOutputModuleFile));
    output.play(std::make_shared<TPcmBufferSource>(TPcmSound{{8000, 1}, {0, 0}}));
    EXPECT_EQ(output.loadError(), "");
}

} // namespace
} // namespace almanest
