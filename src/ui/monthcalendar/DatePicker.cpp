// The date picker: shows its date as text and drops down the pop-up month calendar.
#include "ui/monthcalendar/DatePicker.h"

#include "ui/monthcalendar/DateTextParser.h"
#include "ui/monthcalendar/PopupMonthCalendar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace almanest {

// Keeps one date and mirrors its text into the combo box's single item, which must exist before
// ShowDate can fill it. Typed text and callers' changes both go through SetDate, which stores the
// date, shows it and signals; ShowDate only rewrites the text, so a format change fires nothing.
TlkDatePicker::TlkDatePicker(QWidget* parent) : QComboBox(parent), date_(Now())
{
    addItem(QString());
    ShowDate();
}

void TlkDatePicker::SetEditorEnabled(bool enabled)
{
    if (enabled == editorEnabled_) {
        return;
    }
    editorEnabled_ = enabled;
    setEditable(enabled);
    if (enabled) {
        // Switching editing off destroys the line edit, so the new one made here has to be
        // connected again.
        connect(lineEdit(), &QLineEdit::editingFinished, this, &TlkDatePicker::TakeTypedDate);
    }
    ShowDate();
}

void TlkDatePicker::SetDate(TDateTime date)
{
    date_ = date == 0 ? Now() : date;
    ShowDate();
    emit dateChanged();
}

void TlkDatePicker::SetDateFormatString(const std::string& format)
{
    dateFormat_ = format;
    ShowDate();
}

void TlkDatePicker::ShowDate()
{
    const QString text = QString::fromStdString(FormatDateTime(dateFormat_, date_));
    setItemText(0, text);
    if (isEditable()) {
        setEditText(text);
    }
}

void TlkDatePicker::TakeTypedDate()
{
    const std::optional<TDateTime> typed = ParseDateText(dateFormat_, currentText().toStdString(), date_);
    // A typed date equal to the current one just gets its text rewritten (2024-3-5 becomes
    // 2024-03-05), without dateChanged.
    if (typed && !SameDateTime(*typed, date_)) {
        SetDate(*typed);
    } else {
        ShowDate();
    }
}

void TlkDatePicker::showPopup()
{
    ShowPopupMonthCalendar(this, showLunar_);
}

void TlkDatePicker::keyPressEvent(QKeyEvent* event)
{
    const bool typesText = !event->text().isEmpty() && event->text().at(0).isPrint();
    if (!editorEnabled_ && typesText) {
        QApplication::beep();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace almanest
