// The pop-up month calendar of the date pickers: one borderless pop-up, made at the first drop-down and kept,
// that shows a month calendar under the picker it serves.
#pragma once

#include <QFrame>
#include <QPointer>

namespace almanest {

class TlkDatePicker;
class TlkMonthCalendar;

class TFrmPopupMonthCalendar : public QFrame {
    Q_OBJECT

public:
    explicit TFrmPopupMonthCalendar(QWidget* owner);

    // Shows the pop-up for a picker: its date, with lunar texts (300 × 210) or without (259 × 152).
    void ShowFor(TlkDatePicker* picker, bool lunar);

    TlkMonthCalendar* Calendar() const { return calendar_; }
    TlkDatePicker* Picker() const { return picker_; }
    // Whether the last close gave the picker the calendar's date.
    bool Accepted() const { return accepted_; }

private:
    void Accept();

    TlkMonthCalendar* calendar_;
    QPointer<TlkDatePicker> picker_;
    bool accepted_ = false;
};

// The one pop-up calendar of all pickers, or none before the first drop-down and after its owner is gone.
TFrmPopupMonthCalendar* PopupMonthCalendar();

// Drops the pop-up calendar down under a picker; a click on a day gives the picker that date, Escape or a
// click elsewhere closes it and the picker keeps its date.
void ShowPopupMonthCalendar(TlkDatePicker* picker, bool lunar);

} // namespace almanest
