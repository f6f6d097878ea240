// What the message and MSN reminder toasts have in common as windows: a frameless tool window on top of the
// others that never takes the focus, frees itself when it closes, writes in SongTi and waits off-screen,
// captioned after its reminder, until it is placed.
#include "ui/popups/ToastWindow.h"

#include "ui/popups/PopupWindowCaption.h"
#include "ui/widgets/SharedPictures.h"

#include <QFont>
#include <QWidget>

namespace almanest {

namespace {

constexpr int kOffScreenLeft = -243;

} // namespace

void SetUpToastWindow(QWidget& window, const TScheduleInfo& info)
{
    window.setAttribute(Qt::WA_DeleteOnClose);
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.setFocusPolicy(Qt::NoFocus);
    window.setFont(PopupSongTiFont());
    window.move(kOffScreenLeft, window.y());
    window.setWindowTitle(QString::fromStdString(PopupWindowCaption(info)));
}

} // namespace almanest
