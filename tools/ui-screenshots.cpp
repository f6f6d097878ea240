// Renders the message window, the password prompt and the calendar grid with Chinese text on the display it
// runs on (Xvfb, see scripts/screenshots.sh) and saves them as PNG pictures in the folder given as its
// argument.
#include "store/Holidays.h"
#include "ui/FontSetup.h"
#include "ui/FormHolidayManage.h"
#include "ui/FormInputPwd.h"
#include "ui/FormNewHoliday.h"
#include "ui/ImageList.h"
#include "ui/lkMsnMsgForm.h"
#include "ui/lkSafeEdit.h"
#include "ui/lk_Calendar.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>

namespace {

// Lets the display draw the windows shown so far.
void Settle()
{
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
}

bool SaveWindow(QWidget& window, const QString& path)
{
    // Grab what the display shows of the window, so the picture is the real rendering.
    const QPixmap picture = window.screen()->grabWindow(window.winId());
    if (picture.isNull() || !picture.save(path)) {
        std::fprintf(stderr, "could not save %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The calendar grid of October 2025 with the shipped holiday list, its pictures, a reminder and a diary page.
bool SaveCalendarGrid(const QString& folder)
{
    const almanest::ClockOverride clock(almanest::EncodeDateTime(2025, 10, 8, 9, 0, 0, 0));
    const QString programFolder = QApplication::applicationDirPath();
    almanest::StringList holidays;
    for (std::string& line : almanest::ReadHolidayFile((programFolder + "/Holidays.dat").toStdString()))
        holidays.Add(std::move(line));
    almanest::StringList solar, lunar;
    almanest::SplitHolidayLists(holidays, solar, lunar);
    almanest::ImageList pictures(16, 16);
    almanest::LoadPngToImageList(programFolder + "/Res/TB_Holidays.png", pictures, Qt::white);

    almanest::TlkCalendar grid;
    grid.setWindowTitle(QStringLiteral("日历"));
    grid.SetImageList(&pictures);
    grid.SetHoliday_Solar(solar);
    grid.SetHoliday_Lunar(lunar);
    grid.SetHoliday_Other({"10.15=Caption=项目评审,Url=ID=3", "10.8=Caption=交水电费,Url=ID=4"});
    grid.SetDayBook_List({"10.6=Caption=日记,Url=DAYBOOKID=20251006"});
    grid.resize(760, 560);
    grid.move(100, 100);
    grid.show();
    Settle();
    return SaveWindow(grid, folder + QStringLiteral("/calendar-grid.png"));
}

// The holiday manager over the shipped holiday list, and the editor of 母亲节.
bool SaveHolidayDialogs(const QString& folder)
{
    const QString programFolder = QApplication::applicationDirPath();
    almanest::g_Holidays.Clear();
    for (std::string& line : almanest::ReadHolidayFile((programFolder + "/Holidays.dat").toStdString()))
        almanest::g_Holidays.Add(std::move(line));
    almanest::BuildHolidayStates();
    almanest::ImageList pictures(16, 16);
    almanest::LoadPngToImageList(programFolder + "/Res/TB_Holidays.png", pictures, Qt::white);

    almanest::HolidayManagerContext context;
    context.images = &pictures;
    almanest::TFrmHolidayManage manager(context);
    manager.move(40, 40);
    manager.show();
    almanest::TFrmNewHoliday editor(nullptr, &pictures);
    editor.LoadFromLine("5=Week=2,Day=7,Caption=母亲节,StartYear=1914,Icon=14");
    editor.move(640, 40);
    editor.show();
    Settle();
    return SaveWindow(manager, folder + QStringLiteral("/holiday-manager.png")) &&
           SaveWindow(editor, folder + QStringLiteral("/holiday-editor.png"));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    almanest::SetUpProgramFonts();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(folder);

    almanest::TFrmMsnMsg* message = almanest::MsnMsgInfoTitled(
        QStringLiteral("提醒“每周例会”已保存。\n下次提醒：2026-12-21 星期一 09:30"),
        QStringLiteral("保存成功"));
    while (message->phase() == almanest::MsnMsgSlide::Phase::SlidingIn)
        message->slideInStep();

    almanest::TFrmInputPwd prompt;
    prompt.setWindowTitle(QStringLiteral("每周例会"));
    prompt.SetPrompt(QStringLiteral("请输入提醒的密码："));
    prompt.edtPwd()->SetText(QStringLiteral("secret"));
    prompt.move(200, 200);
    prompt.show();
    prompt.edtPwd()->deselect();
    Settle();

    const bool saved = SaveWindow(*message, folder + QStringLiteral("/message-window.png")) &&
                       SaveWindow(prompt, folder + QStringLiteral("/password-prompt.png"));
    message->close();
    prompt.close();
    const bool gridSaved = SaveCalendarGrid(folder) && SaveHolidayDialogs(folder);
    return saved && gridSaved ? 0 : 1;
}
