// Pictures of the calendar grid with the shipped holidays and of the holiday manager and editor, taken from
// the screen of a running X server for the documentation, written into the folder the screenshot maker is
// given.
#include "ScreenshotSupport.h"
#include "store/holidays/Holidays.h"
#include "support/TestData.h"
#include "ui/calendar/CalendarGrid.h"
#include "ui/holidays/HolidayEditor.h"
#include "ui/holidays/HolidayManagerDialog.h"
#include "ui/widgets/ImageList.h"

#include <QPixmap>
#include <QScreen>
#include <gtest/gtest.h>

namespace almanest {
namespace {

class CalendarScreenshots : public testing::Test {
protected:
    void SetUp() override
    {
        for (std::string& line : ReadHolidayFile(Assets() / kHolidaysFileName)) {
            g_Holidays.Add(std::move(line));
        }
        BuildHolidayStates();
        LoadPngToImageList(QString::fromStdString((Assets() / "Res" / "TB_Holidays.png").string()), pictures,
                           Qt::white);
    }

    void TearDown() override
    {
        g_Holidays.Clear();
        g_HolidayStates.Clear();
    }

    // The program folder's data as shipped.
    static std::filesystem::path Assets() { return test::TestDataPath("../../assets").lexically_normal(); }

    static void Save(QWidget& window, const QString& name)
    {
        SaveScreenshot(window.screen()->grabWindow(window.winId()), name);
    }

    ImageList pictures{16, 16};
    ClockOverride clock{EncodeDateTime(2025, 10, 8, 9, 0, 0, 0)};
};

TEST_F(CalendarScreenshots, CalendarGridWithChineseHolidays)
{
    StringList solar;
    StringList lunar;
    SplitHolidayLists(g_Holidays, solar, lunar);
    TlkCalendar grid;
    grid.SetImageList(&pictures);
    grid.SetHoliday_Solar(solar);
    grid.SetHoliday_Lunar(lunar);
    grid.SetHoliday_Other({"10.15=Caption=项目评审,Url=ID=3", "10.8=Caption=交水电费,Url=ID=4"});
    grid.SetDayBook_List({"10.6=Caption=日记,Url=DAYBOOKID=20251006"});
    grid.resize(760, 560);
    grid.move(100, 100);
    grid.show();
    Settle();
    Save(grid, "calendar-grid.png");
}

TEST_F(CalendarScreenshots, HolidayManagerAndEditor)
{
    HolidayManagerContext context;
    context.images = &pictures;
    TFrmHolidayManage manager(context);
    manager.move(40, 40);
    manager.show();
    TFrmNewHoliday editor(nullptr, &pictures);
    editor.LoadFromLine("5=Week=2,Day=7,Caption=母亲节,StartYear=1914,Icon=14");
    editor.move(640, 40);
    editor.show();
    Settle();
    Save(manager, "holiday-manager.png");
    Save(editor, "holiday-editor.png");
}

} // namespace
} // namespace almanest
