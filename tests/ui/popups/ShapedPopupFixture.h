// What the tests of the note, floating and magic emoticon pop-ups share: a fired reminder, a pop-up context
// with a fake store, a resource folder of their own and the closing of every window a test leaves open.
#pragma once

#include "foundation/calendar/DateTime.h"
#include "store/accounts/SessionPaths.h"
#include "support/TestData.h"
#include "ui/popups/PopupContext.h"
#include "ui/popups/PopupTestContext.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace almanest {

inline std::string PopupParams(std::initializer_list<std::string> items)
{
    std::string text;
    for (const std::string& item : items)
        text += item + '\x01';
    return text;
}

inline void ProcessDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class ShapedPopupFixture : public testing::Test, protected PopupTestContext {
protected:
    ShapedPopupFixture()
    {
        g_ResPath = resFolder_.path().string() + "/";
        reminder_.ID = 7;
        reminder_.Caption = "部门周会";
        reminder_.Descript = "带上资料";
        reminder_.NextTrigger = now_;
        reminder_.NextAdvanceTrigger = now_;
        reminder_.TriggerCount = 1;
        todayList_.Store(reminder_);
    }

    ~ShapedPopupFixture() override
    {
        for (const QPointer<QWidget>& window : windows_) {
            if (window)
                window->close();
        }
        ProcessDeletions();
        g_ResPath = savedResPath_;
    }

    // Keeps the window to close it at the end of the test; returns it.
    template <typename Window> Window* Keep(Window* window)
    {
        windows_.emplace_back(window);
        return window;
    }

    // The folder of a kind's skins below the test's resource folder, created.
    std::filesystem::path SkinFolder(const std::string& name) const
    {
        const std::filesystem::path folder = resFolder_ / name;
        std::filesystem::create_directories(folder);
        return folder;
    }

    static QSize ScreenSize() { return QGuiApplication::primaryScreen()->geometry().size(); }

    TScheduleInfo reminder_;

private:
    std::string savedResPath_ = g_ResPath;
    test::ScratchDir resFolder_;
    std::vector<QPointer<QWidget>> windows_;
};

} // namespace almanest
