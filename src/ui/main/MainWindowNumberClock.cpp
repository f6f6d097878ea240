// The main window's number clock commands: the clock at log-on, "数字时钟" and the way back from the
// clock's "鼠标穿透" through the menus.
#include "ui/main/MainWindow.h"
#include "ui/numberclock/NumberClockWindow.h"

#include <QAction>

namespace almanest {

void TFrmAlmanest3::ShowNumberClockAtLogOn()
{
    if (settings_.StartShowNumberClock)
        ShowNumberClock();
    else
        CloseNumberClock();
    SyncNumberClockCommands();
}

void TFrmAlmanest3::SyncNumberClockCommands()
{
    const TFrmNumberClock* clock = FrmNumberClock();
    Action(QStringLiteral("actTools_NumberClock"))->setChecked(clock != nullptr);
    QAction* penetrate = Action(QStringLiteral("actTools_NumberClockPenetrate"));
    penetrate->setEnabled(clock != nullptr);
    penetrate->setChecked(clock != nullptr && clock->Settings().MousePenetrate);
}

void TFrmAlmanest3::SetNumberClockPenetrate(bool on)
{
    // The clock's own command, so that the setting is kept in NumberClock.ini as there.
    if (TFrmNumberClock* clock = FrmNumberClock()) {
        clock->actMousePenetrate()->setChecked(on);
        clock->actMousePenetrateExecute();
    }
    SyncNumberClockCommands();
}

} // namespace almanest
