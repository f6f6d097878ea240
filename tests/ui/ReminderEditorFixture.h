// A reminder editor on a real encrypted reminder database in a scratch folder, with message boxes answered in
// advance, the action manager on unwired services and the clock at Wednesday 2024-03-13 09:00.
#pragma once

#include "actions/ActionManager.h"
#include "actions/UnwiredActionServices.h"
#include "foundation/reminders/ScheduleInfo.h"
#include "store/reminders/RemindDB.h"
#include "store/reminders/SchemaFile.h"
#include "support/TestData.h"
#include "ui/editor/ReminderEditor.h"
#include "ui/services/ScriptedMessageBoxService.h"
#include "ui/widgets/MsnMsgForm.h"

#include <QApplication>
#include <QCoreApplication>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace almanest::test {

// Builds a complete editor environment for each test: the constructor creates and opens an
// encrypted store, NewEditor() puts an editor on that store and on the shared action manager, and
// tests work its widgets through Control() and read the saved result back through Stored().
// Members are declared in dependency order, so each is ready before the one built from it and
// outlives it at the end. Message windows are closed in the destructor, while all of these members
// still exist.
class SilentLog : public ILogSink {
public:
    void Info(std::string_view) override {}
    void Error(std::string_view) override {}
};

inline const TDateTime kEditorNow = EncodeDateTime(2024, 3, 13, 9, 0, 0, 0);

class ReminderEditorFixture : public ::testing::Test {
protected:
    ReminderEditorFixture()
    {
        g_ProgramStartTime = kEditorNow;
        // Set before CreateNew() and Open(), so the store is created and reopened under the same
        // password.
        db.SetPassword("口令 pass");
        db.CreateNew(dir.path());
        db.Open(dir.path());
    }

    ~ReminderEditorFixture() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<TFrmMsnMsg*>(widget))
                widget->close();
        }
        // Deletions that closing has put off wait for an event loop, and none runs here;
        // delivering them now removes the windows before the members go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<TFrmNewRemind> NewEditor() { return std::make_unique<TFrmNewRemind>(db, actions); }

    // Finds a descendant by its object name and type. A wrong name fails the test but still
    // returns null, so the caller's next use of the pointer would crash.
    template <typename T> static T* Control(const QWidget& editor, const char* name)
    {
        T* control = editor.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // Reads from the database rather than the editor, so a test sees what was really saved.
    TScheduleInfo Stored(int32_t id)
    {
        TScheduleInfo info;
        db.Reminders().ReadReminderById(id, info);
        return info;
    }

    // Counts visible windows with exactly this text; a hidden one doesn't count.
    static int OpenMessageWindows(const QString& text)
    {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<TFrmMsnMsg*>(widget);
            if (window && window->isVisible() && window->messageText() == text)
                ++count;
        }
        return count;
    }

    // Static because the initializer of db calls it; the file is read only when the returned
    // loader runs.
    static SchemaLoader ShippedSchema()
    {
        // The program's own schema file from the source tree.
        return [] { return ReadSchemaFile(test::ShippedAssetPath(kSchemaFileName)); };
    }

    // First member, so the time is fixed before the store is built and until after it is
    // destroyed.
    ClockOverride clock{kEditorNow};
    ScratchDir dir;
    TRemindDB db{ShippedSchema()};
    SilentLog log;
    TUnwiredActionServices unwired{log};
    TActionManager actions{unwired.Services("")};
    ScriptedMessageBoxService boxes;
    MessageBoxServiceOverride boxOverride{boxes};
};

} // namespace almanest::test
