// The month calendar control: a self-drawn view of six weeks with an optional lunar text under or beside each
// day number, month buttons, a year spin edit and a month menu in its title.
#pragma once

#include "foundation/calendar/DateTime.h"
#include "ui/monthcalendar/MonthCalendarLayout.h"
#include "ui/monthcalendar/MonthGrid.h"
#include "ui/monthcalendar/MonthLunarTexts.h"

#include <QColor>
#include <QWidget>
#include <optional>

class QMenu;
class QToolButton;

namespace almanest {

class YearSpinEdit;

// The colours of a month calendar.
struct TlkCalColors {
    QColor BackColor;
    QColor TextColor;
    QColor TitleBackColor;
    QColor TitleTextColor;
    QColor TrailingTextColor;
    QColor SundayColor;
    QColor SaturdayColor;

    // The colours of the system palette a new calendar starts with.
    static TlkCalColors Defaults();
    bool operator==(const TlkCalColors&) const = default;
};

class TlkMonthCalendar : public QWidget {
    Q_OBJECT

public:
    explicit TlkMonthCalendar(QWidget* parent = nullptr);
    ~TlkMonthCalendar() override;

    // The selected date, time of day included (now at creation). Setting a different value shows its month,
    // fires changed and repaints.
    TDateTime Date() const { return date_; }
    void SetDate(TDateTime date);

    TlkCalStyle CalStyle() const { return style_; }
    void SetCalStyle(TlkCalStyle style);

    const TlkCalColors& CalColors() const { return colors_; }
    void SetCalColors(const TlkCalColors& colors);

    bool SmoothText() const { return smoothText_; }
    void SetSmoothText(bool smooth);

    // The month shown and the lunar text of one of its 42 cells (empty without lunar texts).
    const MonthGrid& Grid() const { return grid_; }
    QString LunarText(int cell) const;
    // Where the parts are drawn at the current size (for hit tests of callers and tests).
    MonthCalendarLayout Layout() const;
    QRect YearTextRect() const;
    QRect MonthTextRect() const;
    bool IsYearEditShown() const;
    QMenu* MonthMenu() const { return monthMenu_; }

signals:
    void changed();
    // The left button was released over the day area, or Enter was pressed.
    void calendarClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Relayout();
    void RefreshLunarTexts();
    void SelectCellUnderMouse(QPoint position);
    void ShowYearEdit();
    void HideYearEdit();
    void ApplyYear(int year);
    QFont FittedFont(const QString& sample, QSize box, bool bold = false) const;
    QString YearText() const;
    QString MonthText() const;
    void PaintTitle(QPainter& painter) const;
    void PaintWeekdays(QPainter& painter) const;
    void PaintDay(QPainter& painter, const MonthCalendarLayout& layout, int cell) const;
    QColor ToneColor(DayTone tone) const;

    TDateTime date_;
    MonthGrid grid_;
    TlkCalStyle style_ = csBottom;
    TlkCalColors colors_;
    bool smoothText_ = true;
    MonthLunarTexts lunarTexts_;
    std::optional<int> pendingCell_;
    QFont titleFont_;
    QFont weekdayFont_;
    QFont dayFont_;
    QFont lunarFont_;
    QToolButton* prevMonthButton_;
    QToolButton* nextMonthButton_;
    YearSpinEdit* yearEdit_;
    QMenu* monthMenu_;
};

} // namespace almanest
