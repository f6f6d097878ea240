// Tests of the date picker and its pop-up month calendar: the date as text, picking a day, cancelling, the
// pop-up's place on the screen, and typing.
#include "ui/monthcalendar/DatePicker.h"

#include "ui/monthcalendar/MonthCalendar.h"
#include "ui/monthcalendar/PopupMonthCalendar.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace almanest {
namespace {

// Exercises a date picker together with the month calendar it pops up. The fixture places a picker
// on a plain window, overrides the clock and counts dateChanged; the tests then send keys and
// clicks to the pop-up's calendar and look at what reaches the picker. An accepted close hands the
// selected day over, a cancelled one leaves the date alone. The pop-up is a single object shared
// by the pickers and owned by the one that caused it to be made, so its lifetime follows that
// picker.
class DatePickerTest : public testing::Test {
protected:
    DatePickerTest()
    {
        window.resize(400, 300);
        picker->setGeometry(20, 20, 150, 24);
        QObject::connect(picker, &TlkDatePicker::dateChanged, [this] { ++dateChanges; });
    }

    TFrmPopupMonthCalendar& DropDown()
    {
        // The shared pop-up may not exist until a picker opens it, so this call has to come before
        // asking for it.
        picker->showPopup();
        TFrmPopupMonthCalendar* popup = PopupMonthCalendar();
        EXPECT_NE(popup, nullptr);
        return *popup;
    }

    // The day must lie on the grid the calendar shows at that moment, because the cell found for
    // it is dereferenced.
    QPoint CellCentre(const TlkMonthCalendar& calendar, TDateTime day) const
    {
        return calendar.Layout().DayCell(*calendar.Grid().CellOfDate(day)).center();
    }

    // Declared before the picker: members are built in this order, and the picker takes its first
    // date from the overridden clock.
    ClockOverride clock{EncodeDateTime(2024, 2, 1, 9, 30, 0, 0)};
    QWidget window;
    // Owned by the window through Qt's parent link. A test may delete it earlier, as the window
    // then drops it from its children.
    TlkDatePicker* picker = new TlkDatePicker(&window);
    int dateChanges = 0;
};

TEST_F(DatePickerTest, ShowsItsDateWithItsFormat)
{
    EXPECT_EQ(picker->Date(), EncodeDateTime(2024, 2, 1, 9, 30, 0, 0));
    EXPECT_EQ(picker->currentText(), "2024-02-01");
    picker->SetDate(EncodeDate(2024, 2, 10));
    EXPECT_EQ(picker->currentText(), "2024-02-10");
    EXPECT_EQ(picker->Date(), EncodeDate(2024, 2, 10));
    // The starting date is not counted, because the signal was connected after the picker had been
    // built.
    EXPECT_EQ(dateChanges, 1);
    // The shown text follows a new format at once, without another SetDate. A single m writes
    // February as 2, not 02.
    picker->SetDateFormatString("yyyy年m月d日");
    EXPECT_EQ(picker->currentText(), "2024年2月10日");
    picker->SetDate(0);
    EXPECT_EQ(picker->Date(), Now()) << "0 means now";
}

TEST_F(DatePickerTest, PickingADayInThePopupGivesThePickerThatDate)
{
    window.show();
    picker->SetDate(EncodeDate(2024, 1, 20));
    picker->SetShowLunarCalendar(true);
    // The SetDate above has signalled already; from here on the pop-up alone is measured.
    dateChanges = 0;
    TFrmPopupMonthCalendar& popup = DropDown();
    ASSERT_TRUE(popup.isVisible());
    TlkMonthCalendar& calendar = *popup.Calendar();
    EXPECT_EQ(calendar.Date(), EncodeDate(2024, 1, 20));
    EXPECT_EQ(calendar.CalStyle(), csBottom);
    EXPECT_EQ(calendar.size(), QSize(300, 210));
    // Moves the selection to 20 February inside the pop-up. The picker must not follow yet, since
    // exactly one dateChanged is expected in the end, for the click.
    QTest::keyClick(&calendar, Qt::Key_PageDown);
    // A lunar month begins on 10 February 2024, so the cell shows the name of the month instead of
    // a day.
    EXPECT_EQ(calendar.LunarText(*calendar.Grid().CellOfDate(EncodeDate(2024, 2, 10))), "一月");
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, CellCentre(calendar, EncodeDate(2024, 2, 10)));
    EXPECT_FALSE(popup.isVisible());
    EXPECT_TRUE(popup.Accepted());
    EXPECT_EQ(picker->currentText(), "2024-02-10");
    EXPECT_EQ(picker->Date(), EncodeDate(2024, 2, 10));
    EXPECT_EQ(dateChanges, 1);
}

TEST_F(DatePickerTest, EscapeClosesThePopupAndTheDateStays)
{
    window.show();
    picker->SetDate(EncodeDate(2024, 1, 20));
    dateChanges = 0;
    TFrmPopupMonthCalendar& popup = DropDown();
    TlkMonthCalendar& calendar = *popup.Calendar();
    // Without lunar texts switched on, the calendar comes in the plain style and at a smaller
    // size.
    EXPECT_EQ(calendar.CalStyle(), csNone);
    EXPECT_EQ(calendar.size(), QSize(259, 152));
    // Selects 21 January, so that Escape has a changed selection to discard.
    QTest::keyClick(&calendar, Qt::Key_Right);
    QTest::keyClick(&calendar, Qt::Key_Escape);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_FALSE(popup.Accepted());
    EXPECT_EQ(picker->Date(), EncodeDate(2024, 1, 20));
    EXPECT_EQ(dateChanges, 0);
}

TEST_F(DatePickerTest, EnterInThePopupAcceptsTheSelectedDay)
{
    window.show();
    picker->SetDate(EncodeDate(2024, 1, 20));
    TlkMonthCalendar& calendar = *DropDown().Calendar();
    // Down moves one week, from the 20th to the 27th, and Return hands that day to the picker.
    QTest::keyClick(&calendar, Qt::Key_Down);
    QTest::keyClick(&calendar, Qt::Key_Return);
    EXPECT_EQ(picker->currentText(), "2024-01-27");
}

TEST_F(DatePickerTest, PopupNearTheScreensBottomRightOpensAboveThePickerInsideTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Leaves less than 30 pixels below the picker and about 190 from its left edge to the screen's
    // right edge, too little for a lunar calendar of 300 by 210.
    window.setGeometry(screen.right() - 200, screen.bottom() - 60, 180, 50);
    picker->setGeometry(10, 10, 160, 24);
    window.show();
    picker->SetShowLunarCalendar(true);
    const TFrmPopupMonthCalendar& popup = DropDown();
    // The pop-up's geometry is in screen coordinates but the picker's own is relative to its
    // window, hence the mapping.
    const QRect pickerRect(picker->mapToGlobal(QPoint(0, 0)), picker->size());
    EXPECT_TRUE(screen.contains(popup.geometry()));
    // QRect::bottom() is the last row inside the rectangle, so one less than the picker's top
    // means that the two touch without overlapping.
    EXPECT_EQ(popup.geometry().bottom(), pickerRect.top() - 1);
    EXPECT_EQ(popup.geometry().right(), screen.right() - 1);
}

TEST_F(DatePickerTest, OnePopupServesAllPickersUntilItsOwnerIsGone)
{
    window.show();
    // Destroyed when the test body ends, before the fixture's window, so the parent does not
    // delete it a second time.
    auto second = std::make_unique<TlkDatePicker>(&window);
    second->setGeometry(20, 60, 150, 24);
    second->show();
    TFrmPopupMonthCalendar* first = &DropDown();
    first->hide();
    second->showPopup();
    EXPECT_EQ(PopupMonthCalendar(), first);
    EXPECT_EQ(first->Picker(), second.get());
    first->hide();
    // This picker caused the pop-up to be made, so the pop-up goes with it even though the second
    // picker used it last. The accessor must then give null, not a stale pointer.
    delete picker;
    picker = nullptr;
    EXPECT_EQ(PopupMonthCalendar(), nullptr);
    second->showPopup();
    ASSERT_NE(PopupMonthCalendar(), nullptr);
    EXPECT_EQ(PopupMonthCalendar()->parent(), second.get());
    PopupMonthCalendar()->hide();
}

TEST_F(DatePickerTest, TypingIsRefusedUntilTheEditorIsEnabled)
{
    picker->SetDate(EncodeDate(2024, 2, 10));
    QTest::keyClick(picker, Qt::Key_5);
    EXPECT_EQ(picker->currentText(), "2024-02-10");
    picker->SetEditorEnabled(true);
    dateChanges = 0;
    picker->lineEdit()->setText("2024-03-15");
    // Setting the text does not end an edit, so the test emits the signal that Return or a loss of
    // focus would cause.
    emit picker->lineEdit()->editingFinished();
    EXPECT_EQ(picker->Date(), EncodeDate(2024, 3, 15));
    EXPECT_EQ(dateChanges, 1);
    // February 2024 ends on the 29th. The refused text must also be replaced by the date still
    // held.
    picker->lineEdit()->setText("2024-02-30");
    emit picker->lineEdit()->editingFinished();
    EXPECT_EQ(picker->Date(), EncodeDate(2024, 3, 15)) << "no such day: the date stays";
    EXPECT_EQ(picker->currentText(), "2024-03-15");
}

} // namespace
} // namespace almanest
