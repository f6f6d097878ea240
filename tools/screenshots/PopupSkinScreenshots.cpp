// Pictures of the shipped pop-up skins on the assembled program: reminders fired with each skin of the
// message window, the note window and the floating window, each kind's pop-ups side by side in one picture.
#include "ScreenshotSupport.h"
#include "foundation/reminders/ScheduleInfo.h"
#include "ui/ProgramFixture.h"
#include "ui/popups/FloatingPopup.h"
#include "ui/popups/FloatingPopupImage.h"
#include "ui/popups/MessagePopup.h"
#include "ui/popups/NotePopup.h"

#include <QGuiApplication>
#include <QScreen>

namespace almanest {
namespace {

const TDateTime kNow = EncodeDateTime(2026, 12, 16, 14, 59, 30, 0);
const TDateTime kDue = EncodeDateTime(2026, 12, 16, 15, 0, 0, 0);

// A skin and the reminder shown with it.
struct Shown {
    const char* skin;
    const char* caption;
    const char* text;
};

class PopupSkinScreenshots : public test::ProgramTest {
protected:
    // A one-time reminder with the text and these actions, due at the next tick, stored and in today's list.
    void AddReminder(const Shown& shown, const std::string& actions)
    {
        TScheduleInfo info = OneTimeReminder(shown.caption, kDue);
        info.Descript = shown.text;
        info.Actions = actions;
        StoreReminder(info);
    }

    void FireDueReminders()
    {
        clock_.Set(kDue);
        program_->MainWindow().MainTimerTick();
        Settle();
    }

    // The screen area that the visible windows of the class cover, with a small margin.
    template <class Window> static QRect AreaOf()
    {
        QRect area;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<Window*>(widget) != nullptr && widget->isVisible())
                area = area.united(widget->frameGeometry());
        }
        return area.adjusted(-6, -6, 6, 6);
    }

    static void SaveArea(const QRect& area, const QString& name)
    {
        SaveScreenshot(
            QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()),
            name);
    }

    ClockOverride clock_{kNow};
};

TEST_F(PopupSkinScreenshots, MessageWindowSkins)
{
    LogIn();
    ShipResFolder("Action_Win_Msg");
    for (const Shown& shown :
         {Shown{"qq", "部门周会", "下午三点在三楼会议室开部门周会，请带上本周工作总结。"},
          Shown{"翠竹", "给花浇水", "阳台上的绿萝和吊兰该浇水了。"},
          Shown{"晚霞", "下班回家", "今天记得顺路去超市买牛奶和鸡蛋。"}})
        AddReminder(shown, std::string("ActionName=Action_Win_Msg\x01isAutoClose=0\x01"
                                       "FadeKind=fkNormal\x01SkinFile=") +
                               shown.skin);
    FireDueReminders();
    SaveArea(AreaOf<TFrmAct_Win_Msg>(), "message-popup-skins.png");
}

TEST_F(PopupSkinScreenshots, NoteWindowSkins)
{
    LogIn();
    ShipResFolder("Action_Win_Note");
    const Backdrop desktop(QRect(10, 40, 820, 200));
    int x = 30;
    for (const Shown& shown :
         {Shown{"default", "部门周会", "下午三点在三楼会议室开部门周会，请带上本周工作总结。"},
          Shown{"粉色便签", "妈妈生日", "记得晚上给妈妈打电话，蛋糕已经订好了。"},
          Shown{"横格信纸", "读书计划", "本周读完《平凡的世界》第二部，周日写读书笔记。"}}) {
        AddReminder(shown, std::string("ActionName=Action_Win_Note\x01isAutoClose=0\x01ShowPos=Custom\x01") +
                               "ShowPosX=" + std::to_string(x) + "\x01ShowPosY=60\x01SkinFile=" + shown.skin);
        x += 265;
    }
    FireDueReminders();
    SaveArea(QRect(10, 40, 820, 200), "note-popup-skins.png");
}

TEST_F(PopupSkinScreenshots, FloatingWindowFigures)
{
    LogIn();
    ShipResFolder("Action_Win_Flat");
    const QRect area(0, 330, 1024, 270);
    const Backdrop desktop(area);
    // The figures' left edges: each balloon opens to the side where it has room.
    const std::pair<Shown, int> figures[] = {{{"小猫.png", "喂猫", "猫粮在柜子第二层。"}, 80},
                                             {{"小兔.png", "午休", "休息十分钟，眼睛看看远处。"}, 560},
                                             {{"企鹅.bmp", "喝水", "起来倒杯水，顺便走动走动。"}, 880}};
    for (const auto& [shown, x] : figures)
        AddReminder(shown, std::string("ActionName=Action_Win_Flat\x01isAutoClose=0\x01ShowPos=Custom\x01") +
                               "ShowPosX=" + std::to_string(x) +
                               "\x01ShowPosY=440\x01SkinFileName=" + shown.skin);
    FireDueReminders();
    SaveArea(area, "floating-popup-figures.png");
}

} // namespace
} // namespace almanest
