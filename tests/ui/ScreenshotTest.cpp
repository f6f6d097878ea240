// Pictures of the month calendar, the date picker and the month selection pop-up for the documentation, taken
// from the screen of a running X server. Skipped unless ALMANEST_SCREENSHOT_DIR names the folder to write
// them to (docs/screenshots/make-screenshots.sh runs them under Xvfb).
#include "ui/FormPopupMonthCalendar.h"
#include "ui/FormSelectMonth.h"
#include "ui/lkDatePicker.h"
#include "ui/lkMonthCalendar.h"

#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace almanest {
namespace {

// Shows real widgets on the screen, lets them paint, and grabs the screen area they cover into PNG
// files. Each test builds its window, calls Settle() after every show so that the grab finds
// finished pixels, and hands the picture to Save(). The folder read in SetUp() decides whether the
// tests run at all, and the fixed clock keeps the pictures the same from day to day.
class ScreenshotTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = qEnvironmentVariable("ALMANEST_SCREENSHOT_DIR");
        if (folder.isEmpty()) {
            // A skip in SetUp() also keeps the test body from running, so no window opens and
            // Save() never sees an empty folder name.
            GTEST_SKIP() << "ALMANEST_SCREENSHOT_DIR is not set";
        }
    }

    // Lets the X server map and paint the windows.
    static void Settle()
    {
        // Runs a nested event loop for 700 ms instead of sleeping, because Qt must go on handling
        // expose and paint events meanwhile.
        QEventLoop loop;
        QTimer::singleShot(700, &loop, &QEventLoop::quit);
        loop.exec();
    }

    void Save(const QPixmap& picture, const QString& name) const
    {
        // A failed grab gives a null picture; the assertion leaves only Save(), not the calling
        // test.
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(QDir(folder).filePath(name), "PNG")) << name.toStdString();
    }

    QString folder;
    ClockOverride clock{EncodeDateTime(2024, 2, 10, 10, 0, 0, 0)};
};

TEST_F(ScreenshotTest, MonthCalendarWithLunarDates)
{
    QWidget window;
    window.setWindowTitle("月历");
    auto* layout = new QHBoxLayout(&window);
    // One calendar per style, side by side, so a single picture shows both layouts.
    for (const TlkCalStyle style : {csBottom, csRight}) {
        auto* calendar = new TlkMonthCalendar(&window);
        calendar->setFixedSize(300, 210);
        calendar->SetCalStyle(style);
        layout->addWidget(calendar);
    }
    window.move(40, 40);
    window.show();
    Settle();
    Save(window.screen()->grabWindow(window.winId()), "month-calendar.png");
}

TEST_F(ScreenshotTest, DatePickerWithItsLunarPopup)
{
    QWidget window;
    window.setWindowTitle("日期选择");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel("开始日期：", &window));
    auto* picker = new TlkDatePicker(&window);
    picker->SetShowLunarCalendar(true);
    picker->SetDate(EncodeDate(2024, 2, 4));
    layout->addWidget(picker);
    layout->addStretch();
    window.setGeometry(40, 40, 320, 300);
    window.show();
    Settle();
    // Opened only after the window has settled, so the picker already has its final place on the
    // screen.
    picker->showPopup();
    Settle();
    // The pop-up has a frame of its own, so the area is the union of both frames with a 4 pixel
    // margin. A union at (40, 40) of 320 x 300 becomes (36, 36) of 328 x 308.
    const QRect area =
        window.frameGeometry().united(PopupMonthCalendar()->frameGeometry()).adjusted(-4, -4, 4, 4);
    // Window 0 is the whole screen; grabbing the test window's own ID could cut off the pop-up
    // where it reaches outside.
    Save(window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()),
         "date-picker-lunar-popup.png");
    // The pop-up comes from a function, not from this window, so it is hidden here to stay out of
    // later pictures.
    PopupMonthCalendar()->hide();
}

TEST_F(ScreenshotTest, MonthSelectionPopup)
{
    QWidget window;
    window.setWindowTitle("月份选择");
    auto* button = new QPushButton("月份选择", &window);
    button->setGeometry(300, 20, 90, 26);
    window.setGeometry(40, 40, 420, 200);
    window.show();
    Settle();
    // The callback does nothing, since only the look of the pop-up matters.
    TFrmSelectMonth* popup = ShowSelectMonth(button, "101010101010", [](const std::string&) {});
    Settle();
    const QRect area = window.frameGeometry().united(popup->frameGeometry()).adjusted(-4, -4, 4, 4);
    Save(window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()),
         "month-selection-popup.png");
    popup->hide();
}

} // namespace
} // namespace almanest
