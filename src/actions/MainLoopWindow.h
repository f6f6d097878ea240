// What the main loop asks of the main window: weather redraws, the hidden state, the date labels and the
// tray's day icon and the calendar grid.
#pragma once

#include "foundation/calendar/DateTime.h"

namespace almanest {

class IMainLoopWindow {
public:
    virtual ~IMainLoopWindow() = default;

    // Redraws the weather section with day-time (0) or night (1) icons.
    virtual void ShowWeatherForecast(int kind) = 0;
    // Whether the main window is hidden to the tray; HideMainForm hides it again.
    virtual bool IsMainFormHidden() const = 0;
    virtual void HideMainForm() = 0;
    virtual void ShowCalendarDateLabels(TDateTime date) = 0;
    // [system] TrayIconType of the user's settings (default 0); 1: the tray shows the day of the month.
    virtual int TrayIconType() const = 0;
    virtual int TrayImageIndex() const = 0;
    virtual void SetTrayImageIndex(int index) = 0;
    // Moves the calendar grid to the date.
    virtual void GotoCalendarDate(TDateTime date) = 0;
};

} // namespace almanest
