// A scratch program folder with its accounts and a program object made of fakes, for the tests of start-up,
// the session and the main window; the program's own action services open the pop-ups.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"
#include "foundation/settings/AppPaths.h"
#include "foundation/settings/IniKeys.h"
#include "platform/hotkey/FakeGlobalHotKey.h"
#include "platform/power/FakePowerControl.h"
#include "platform/processes/FakeProcessLauncher.h"
#include "platform/session/FakeSystemTray.h"
#include "store/accounts/SessionPaths.h"
#include "store/accounts/UserAccounts.h"
#include "store/reminders/RemindType.h"
#include "store/reminders/SchemaFile.h"
#include "support/AppPathsSandbox.h"
#include "support/TestData.h"
#include "ui/DialogScript.h"
#include "ui/main/AlmanestProgram.h"
#include "ui/popups/DefaultPopup.h"
#include "ui/popups/FloatingPopup.h"
#include "ui/popups/MagicFlashPopup.h"
#include "ui/popups/MessagePopup.h"
#include "ui/popups/NotePopup.h"
#include "ui/reminderlist/ReminderListModel.h"
#include "ui/reminderlist/ReminderListPage.h"
#include "ui/services/ScriptedMessageBoxService.h"
#include "ui/widgets/MsnMsgForm.h"

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace almanest::test {

namespace fs = std::filesystem;

inline fs::path ShippedSchemaFile()
{
    return test::ShippedAssetPath(kSchemaFileName);
}

inline TUserAccount Account(const std::string& password, bool autoLogin)
{
    TUserAccount account;
    account.Password = password;
    account.AutoLogin = autoLogin;
    return account;
}

class ProgramTest : public ::testing::Test {
protected:
    // Message windows and pop-ups that a test left open (they close themselves only after a while) go with
    // the test, then the program, before any member of the test's fixture.
    void TearDown() override
    {
        CloseLeftWindows();
        program_.reset();
    }

    // A test whose program goes before its end closes the pop-ups first: they work with its services.
    static void CloseLeftWindows()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<TFrmMsnMsg*>(widget) != nullptr ||
                qobject_cast<TFrmAct_Win_Default*>(widget) != nullptr ||
                qobject_cast<TFrmAct_Win_Msg*>(widget) != nullptr ||
                qobject_cast<TFrmAct_Win_Note*>(widget) != nullptr ||
                qobject_cast<TFrmAct_Win_Flat*>(widget) != nullptr ||
                qobject_cast<TFrmAct_Win_MagicFlash*>(widget) != nullptr)
                widget->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static int VisibleDefaultPopups()
    {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<TFrmAct_Win_Default*>(widget) != nullptr && widget->isVisible())
                ++count;
        }
        return count;
    }

    // The texts of the message windows shown.
    static QStringList ShownMessages()
    {
        QStringList texts;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* message = qobject_cast<TFrmMsnMsg*>(widget); message != nullptr && message->isVisible())
                texts << message->messageText();
        }
        return texts;
    }

    std::unique_ptr<TAlmanestProgram> NewProgram(bool globalHotKeyAvailable = true)
    {
        auto launcher = std::make_unique<FakeProcessLauncher>();
        auto hotKey = std::make_unique<FakeGlobalHotKey>();
        auto tray = std::make_unique<FakeSystemTray>();
        launcher_ = launcher.get();
        hotKey_ = hotKey.get();
        tray_ = tray.get();
        auto program = std::make_unique<TAlmanestProgram>(
            TProgramParts{std::make_unique<FakePowerControl>(), std::move(launcher), std::move(hotKey),
                          SchemaFileLoader(ShippedSchemaFile()), std::move(tray), globalHotKeyAvailable});
        program->MainWindow().SetQuit([this] { ++quits_; });
        return program;
    }

    // Starts the program (program_) on the accounts made so far and logs in.
    TFrmAlmanest3& StartProgram()
    {
        program_ = NewProgram();
        EXPECT_TRUE(program_->Login());
        return program_->MainWindow();
    }

    // Makes the user "甲" (logging in automatically) with the password and settings, then starts the program.
    TFrmAlmanest3& LogIn(const std::string& settings = {}, const std::string& password = "")
    {
        AddAccount("甲", password, true, settings);
        return StartProgram();
    }

    // A one-time reminder of the root group at `at` with the default actions, not stored.
    static TScheduleInfo OneTimeReminder(const std::string& caption, TDateTime at)
    {
        TScheduleInfo info;
        InitScheduleInfo(info);
        info.Caption = caption;
        info.Parent = kRootGroupId;
        info.StartTime = at;
        info.isUseTime = true;
        info.Enabled = true;
        return info;
    }

    // Stores the reminder, its triggers computed now, in the logged-on session and, when due today, in
    // today's list.
    TScheduleInfo StoreReminder(TScheduleInfo info)
    {
        UpdateNextTrigger(info, Now());
        TRemindDB& db = program_->MainWindow().RemindDB();
        EXPECT_TRUE(db.Reminders().SaveReminder(true, info));
        db.Today().RefreshTodaySpecial(info, 0);
        return info;
    }

    TScheduleInfo AddReminder(const std::string& caption, TDateTime at)
    {
        return StoreReminder(OneTimeReminder(caption, at));
    }

    // The first column of the list page's rows, in order.
    static std::vector<std::string> Captions(const ReminderListPage& page)
    {
        std::vector<std::string> captions;
        const ReminderListRows& rows = page.listModel()->Rows();
        for (int i = 0; i < rows.Count(); ++i)
            captions.push_back(rows.Row(i).Cells.front());
        return captions;
    }

    // An account in the default data folder, known to the program-wide settings as the last login.
    void AddAccount(const std::string& name, const std::string& password, bool autoLogin,
                    const std::string& settings = {})
    {
        TUserAccounts accounts("", SchemaFileLoader(ShippedSchemaFile()));
        ASSERT_TRUE(accounts.CreateUser(name, g_DefaultDataPath, Account(password, autoLogin)));
        accounts.SaveDefaultUserAndPath(name, g_DefaultDataPath);
        IniWriteInteger("DataPath", "PathCount", 1);
        IniWriteString("DataPath", "Path0", g_DefaultDataPath);
        if (!settings.empty())
            std::ofstream(fs::path(g_DefaultDataPath) / name / "Setting.ini") << settings;
    }

    // The program's Res folder holds the shipped files of its sub-folder (such as "Action_Win_Msg"), as in an
    // installed or built program.
    static void ShipResFolder(const std::string& name)
    {
        const fs::path folder = fs::path(g_ResPath) / name;
        fs::create_directories(folder);
        fs::copy(test::ShippedAssetPath("Res/" + name), folder,
                 fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    }

    bool MessageShown(const QString& text) const
    {
        for (const MessageRequest& request : messages_.requests()) {
            if (request.text == text)
                return true;
        }
        return false;
    }

    AppPathsSandbox sandbox_{true};
    std::unique_ptr<TAlmanestProgram> program_;
    ScriptedMessageBoxService messages_;
    MessageBoxServiceOverride messageOverride_{messages_};
    int quits_ = 0;
    // The fakes of the program made last.
    FakeProcessLauncher* launcher_ = nullptr;
    FakeGlobalHotKey* hotKey_ = nullptr;
    FakeSystemTray* tray_ = nullptr; // a tray is there unless a test takes it away
};

} // namespace almanest::test
