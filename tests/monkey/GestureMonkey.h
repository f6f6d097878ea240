// The gesture monkey: from a seed, gives the logged-on program random real input for a while. It clicks and
// double-clicks at random points of visible widgets and on the items of lists and trees, presses keys and
// shortcuts, types into editors, opens menus and picks their commands, clicks tool-bar buttons and the tray
// icon, switches pages and now and then logs off; a modal dialog gets its share of gestures and is dismissed
// by Escape or one of its buttons, the login dialog logs back on. Commands that reach the outside world are
// never chosen.
#pragma once

#include "monkey/GestureLog.h"
#include "monkey/InputSender.h"
#include "ui/main/MainWindow.h"

#include <QAction>
#include <QElapsedTimer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <functional>
#include <random>
#include <set>
#include <vector>

class QMenu;

namespace almanest::monkey {

struct MonkeyOptions {
    std::uint64_t seed = 1;
    int seconds = 60;
    int gestureIntervalMs = 40;
    // The pages the monkey switches to; all four when empty.
    std::vector<TMainPage> pages;
};

class GestureMonkey : public QObject {
public:
    // `mainWindow` gives the program's window (it changes when the program starts again);
    // `betweenGestures` runs between two gestures while no dialog or menu runs its own event loop (the
    // program may start again there).
    GestureMonkey(const MonkeyOptions& options, GestureLog& log, std::function<TFrmAlmanest3*()> mainWindow,
                  std::function<void()> betweenGestures);

    // Gives gestures until the time is up, then closes what is open (menus, dialogs) and returns.
    void Run();

private:
    void Step();
    void WindDown(bool topLevel);

    void PlayInMenu(QMenu& menu);
    void PlayInModal(QWidget& dialog);
    void PlayInWindow(QWidget& window, QWidget* area);
    void PlayOnMainWindow(TFrmAlmanest3& window);

    void ClickWidget(QWidget& widget, Qt::MouseButton button, bool twice);
    void ClickItem(QWidget& window);
    void PressKey(QWidget& window);
    void PressShortcut(TFrmAlmanest3& window);
    void TypeText(QWidget& window);
    void OpenMenu(TFrmAlmanest3& window);
    void ClickToolButton(TFrmAlmanest3& window);
    void SwitchPage(TFrmAlmanest3& window);
    void ClickTray(TFrmAlmanest3& window, QSystemTrayIcon::ActivationReason reason);
    void LogOff(TFrmAlmanest3& window);
    void ClickDialogButton(QWidget& dialog);

    bool Blocked(const QAction* action) const;
    QWidget* CurrentPage(TFrmAlmanest3& window) const;
    QWidget* RandomVisibleWidget(QWidget& window, QWidget* within);
    QWidget* RandomOtherWindow(const QWidget& mainWindow);
    void Record(const std::string& what);

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool Chance(int percent) { return Pick(1, 100) <= percent; }

    const MonkeyOptions options_;
    GestureLog& log_;
    const std::function<TFrmAlmanest3*()> mainWindow_;
    const std::function<void()> betweenGestures_;
    std::function<void()> finished_;
    std::mt19937_64 random_;
    InputSender input_;
    QTimer steps_;
    QElapsedTimer elapsed_;
    // A gesture in two steps (a menu item once its menu shows) leaves its second step here.
    std::function<void()> followUp_;
};

} // namespace almanest::monkey
