// The built program run as its user runs it, in a scratch HOME: its own XDG folders, settings that keep it
// quiet (no splash window, no update check, the log on) and one user who logs in automatically, with a store
// the caller fills. The program starts on the display of the caller's environment.
#pragma once

#include "foundation/settings/AppPaths.h"
#include "foundation/settings/IniKeys.h"
#include "platform/session/SingleInstance.h"
#include "store/accounts/UserAccounts.h"
#include "store/reminders/SchemaFile.h"
#include "support/EnvironmentValue.h"
#include "support/TestData.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <string>
#include <vector>

namespace almanest::test {

class BuiltProgramSandbox {
public:
    static constexpr char kUser[] = "甲";
    static constexpr char kPassword[] = "口令";

    explicit BuiltProgramSandbox(std::filesystem::path program) : program_(std::move(program))
    {
        std::filesystem::create_directories(runtime_);
        std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
        InitAppPaths(program_.parent_path(), kProgramName);
        IniWriteBool("System", "AutoLog", true);
        IniWriteBool("system", "ShowSplashForm", false);
        IniWriteBool("system", "AutoCheckUpgrade", false);
        TUserAccounts accounts("", ProgramSchemaLoader());
        accounts.CreateUser(kUser, g_DefaultDataPath, {kPassword, true, false, "", ""});
        accounts.SaveDefaultUserAndPath(kUser, g_DefaultDataPath);
        IniWriteInteger("DataPath", "PathCount", 1);
        IniWriteString("DataPath", "Path0", g_DefaultDataPath);
    }
    ~BuiltProgramSandbox() { SetAppPaths(savedPaths_); }
    BuiltProgramSandbox(const BuiltProgramSandbox&) = delete;
    BuiltProgramSandbox& operator=(const BuiltProgramSandbox&) = delete;

    // Stores new reminders of the user, each with its triggers computed at the moment they were made.
    void StoreReminders(std::vector<TScheduleInfo> reminders, TDateTime madeAt) const
    {
        TRemindDB db(ProgramSchemaLoader());
        db.SetPassword(kPassword);
        db.Open(std::filesystem::path(g_DefaultDataPath) / kUser);
        db.Database().Execute("PRAGMA synchronous = OFF");
        for (TScheduleInfo& info : reminders) {
            UpdateNextTrigger(info, madeAt);
            db.Reminders().SaveReminder(true, info);
        }
        db.Close();
    }

    // Starts the program; false when it does not start.
    bool Start(QProcess& process) const
    {
        process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(QString::fromStdString(program_.string()), {});
        return process.waitForStarted(10000);
    }

    // Sends a command of the single-instance channel ("Close Almanest") to the running program.
    bool SendCommand(const QString& text) const
    {
        return SendInstanceCommand(QString::fromStdString(runtime_.string()), text);
    }

    const std::filesystem::path& Root() const { return root_.path(); }
    // The program's log.
    std::string Log() const { return ReadFileBytes(g_LogFile); }

private:
    const std::filesystem::path program_;
    const AppPaths savedPaths_ = CurrentAppPaths();
    ScratchDir root_;
    const std::filesystem::path runtime_ = root_ / "runtime";
    EnvironmentValue home_{"HOME", (root_ / "home").string()};
    EnvironmentValue config_{"XDG_CONFIG_HOME", (root_ / "config").string()};
    EnvironmentValue data_{"XDG_DATA_HOME", (root_ / "data").string()};
    EnvironmentValue cache_{"XDG_CACHE_HOME", (root_ / "cache").string()};
    EnvironmentValue runtimeFolder_{"XDG_RUNTIME_DIR", runtime_.string()};
};

} // namespace almanest::test
