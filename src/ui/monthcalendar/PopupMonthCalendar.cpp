// The pop-up month calendar of the date pickers.
#include "ui/monthcalendar/PopupMonthCalendar.h"

#include "ui/monthcalendar/DatePicker.h"
#include "ui/monthcalendar/MonthCalendar.h"
#include "ui/widgets/PopupPlacement.h"

#include <QGuiApplication>
#include <QScreen>

namespace almanest {
namespace {

// Keeps a single pop-up and lends it to whichever picker asks for it. The picker of the first
// drop-down becomes its Qt parent, so the pop-up dies with that picker; this pointer then turns
// null and the next drop-down makes a new one. A day click leads to Accept, which writes the date
// back to the picker served last.
QPointer<TFrmPopupMonthCalendar> g_popup;

constexpr QSize kLunarSize{300, 210};
constexpr QSize kPlainSize{259, 152};

} // namespace

TFrmPopupMonthCalendar::TFrmPopupMonthCalendar(QWidget* owner)
    : QFrame(owner, Qt::Popup | Qt::FramelessWindowHint), calendar_(new TlkMonthCalendar(this))
{
    setObjectName("FrmPopupMonthCalendar");
    setFrameShape(QFrame::NoFrame);
    calendar_->setObjectName("lkMonthCal");
    calendar_->SetSmoothText(true);
    setFocusProxy(calendar_);
    connect(calendar_, &TlkMonthCalendar::calendarClicked, this, &TFrmPopupMonthCalendar::Accept);
}

void TFrmPopupMonthCalendar::ShowFor(TlkDatePicker* picker, bool lunar)
{
    picker_ = picker;
    accepted_ = false;
    const QSize size = lunar ? kLunarSize : kPlainSize;
    calendar_->setGeometry(QRect(QPoint(0, 0), size));
    setFixedSize(size);
    calendar_->SetDate(picker->Date());
    calendar_->SetCalStyle(lunar ? csBottom : csNone);
    const QRect pickerRect(picker->mapToGlobal(QPoint(0, 0)), picker->size());
    const QScreen* screen = picker->screen() ? picker->screen() : QGuiApplication::primaryScreen();
    // Needs the fixed size set above, because this->size() is what gets placed.
    move(PopupCalendarPosition(pickerRect, this->size(), screen->geometry()));
    show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

void TFrmPopupMonthCalendar::Accept()
{
    // Set before hide(), so code reacting to the hide already sees the outcome.
    accepted_ = true;
    hide();
    // The picker served need not be the owner, so it can be gone while the pop-up lives on.
    if (picker_) {
        picker_->SetDate(calendar_->Date());
    }
}

TFrmPopupMonthCalendar* PopupMonthCalendar()
{
    return g_popup;
}

void ShowPopupMonthCalendar(TlkDatePicker* picker, bool lunar)
{
    if (!g_popup) {
        g_popup = new TFrmPopupMonthCalendar(picker);
    }
    g_popup->ShowFor(picker, lunar);
}

} // namespace almanest
