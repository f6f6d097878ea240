// The date picker: a drop-down box that shows a date as text and drops down a month calendar instead of a
// list.
#pragma once

#include "foundation/calendar/DateTime.h"

#include <QComboBox>
#include <string>

namespace almanest {

class TlkDatePicker : public QComboBox {
    Q_OBJECT

public:
    explicit TlkDatePicker(QWidget* parent = nullptr);

    // Whether the date may be typed (off at creation: typing is refused with a beep). A typed date is taken
    // when editing finishes; a text that is no date of the format gives the shown date back.
    bool EditorEnabled() const { return editorEnabled_; }
    void SetEditorEnabled(bool enabled);

    // The date (now at creation); setting 0 means now. Setting shows the date and fires dateChanged.
    TDateTime Date() const { return date_; }
    void SetDate(TDateTime date);

    // The format of the shown date, in the pattern letters of FormatDateTime ("yyyy-MM-dd" at creation).
    const std::string& DateFormatString() const { return dateFormat_; }
    void SetDateFormatString(const std::string& format);

    // Whether the dropped-down calendar shows lunar texts (off at creation).
    bool ShowLunarCalendar() const { return showLunar_; }
    void SetShowLunarCalendar(bool show) { showLunar_ = show; }

    // Drops down the pop-up month calendar.
    void showPopup() override;

signals:
    void dateChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowDate();
    void TakeTypedDate();

    bool editorEnabled_ = false;
    TDateTime date_;
    std::string dateFormat_ = "yyyy-MM-dd";
    bool showLunar_ = false;
};

} // namespace almanest
