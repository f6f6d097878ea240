/*
 * Plays random gestures on the running program until its time is up. A timer calls Step, which
 * looks at what is open at that moment (a pop-up, a modal dialog, a hidden or a visible main
 * window) and passes it to the method that plays there; that method draws a gesture, records it in
 * the log and hands it to input_. The timer also ticks inside the event loops of dialogs, so what
 * one gesture opens is played by the next steps. Gestures of two parts leave their second half in
 * followUp_ for the following step. At the end WindDown closes what is still open before Run
 * returns.
 */
#include "monkey/GestureMonkey.h"

#include "ui/accounts/LoginDialog.h"
#include "ui/calendar/CalendarPage.h"
#include "ui/diary/DiaryPage.h"
#include "ui/reminderlist/ReminderListPage.h"
#include "ui/today/TodayPage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace almanest::monkey {
namespace {

// Commands that reach the outside world (time servers, download and upload servers) or run other programs.
const std::set<QString> kBlockedActions = {
    QStringLiteral("actTools_AdjustNetTime"),   QStringLiteral("actTools_CheckUpgrade"),
    QStringLiteral("actWeather_UpdatePlugins"), QStringLiteral("actFile_Upload"),
    QStringLiteral("actFile_Download"),         QStringLiteral("actFile_ConvertOldDaybook")};

// Up and Down stand here twice, so each is drawn twice as often as any other key, 2 in 24.
constexpr std::array<int, 24> kKeys = {
    Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter,  Qt::Key_Tab,       Qt::Key_Backtab,  Qt::Key_Up,
    Qt::Key_Down,   Qt::Key_Left,   Qt::Key_Right,  Qt::Key_PageUp,    Qt::Key_PageDown, Qt::Key_Home,
    Qt::Key_End,    Qt::Key_Space,  Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_F2,       Qt::Key_F5,
    Qt::Key_Insert, Qt::Key_A,      Qt::Key_1,      Qt::Key_Z,         Qt::Key_Down,     Qt::Key_Up};

struct Shortcut {
    int key;
    Qt::KeyboardModifiers modifiers;
};
// Tried whether or not an action of the window uses them; PressShortcut adds the actions' own.
constexpr std::array<Shortcut, 10> kShortcuts = {{{Qt::Key_A, Qt::ControlModifier},
                                                  {Qt::Key_C, Qt::ControlModifier},
                                                  {Qt::Key_V, Qt::ControlModifier},
                                                  {Qt::Key_X, Qt::ControlModifier},
                                                  {Qt::Key_Z, Qt::ControlModifier},
                                                  {Qt::Key_F, Qt::ControlModifier},
                                                  {Qt::Key_N, Qt::ControlModifier},
                                                  {Qt::Key_Tab, Qt::ControlModifier},
                                                  {Qt::Key_F, Qt::AltModifier},
                                                  {Qt::Key_F10, Qt::NoModifier}}};

// Typed key by key in TypeText, whose key codes hold only for ASCII. Among them are a number too
// large for 32 bits, printf specifiers, markup and a negative number.
const std::array<QString, 8> kTexts = {QStringLiteral("abc"),      QStringLiteral("2026"),
                                       QStringLiteral("x y z"),    QStringLiteral("99999999999"),
                                       QStringLiteral("%s%n\\"),   QStringLiteral("<b>&amp;</b>"),
                                       QStringLiteral("Test 123"), QStringLiteral("-1")};
// Committed whole, as an input method does. The last one begins with a character outside the basic
// plane, which takes two QChars.
const std::array<QString, 5> kChineseTexts = {QStringLiteral("开会"), QStringLiteral("明天下雨"),
                                              QStringLiteral("生日快乐！"), QStringLiteral("提醒我喝水"),
                                              QStringLiteral("𠀀汉字")};

// Gives for example "QPushButton#ok 'OK' in QDialog"; the name, the text and the window are left
// out where there are none or the widget is itself the window.
std::string Describe(const QWidget* widget)
{
    if (widget == nullptr)
        return "(none)";
    std::string text = widget->metaObject()->className();
    if (!widget->objectName().isEmpty())
        text += "#" + widget->objectName().toStdString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget);
        button && !button->text().isEmpty())
        text += " '" + button->text().toStdString() + "'";
    if (widget->window() != widget)
        text += " in " + std::string(widget->window()->metaObject()->className());
    return text;
}

std::string PointText(QPoint point)
{
    return "(" + std::to_string(point.x()) + "," + std::to_string(point.y()) + ")";
}

// The part of the widget that shows inside its window, in the window's coordinates.
QRect ShownRect(const QWidget& widget)
{
    const QWidget* window = widget.window();
    // A widget 50 wide that starts at x = -10 gives a rectangle from 0, 40 wide; one wholly
    // outside gives an empty rectangle, which callers take as not clickable.
    return QRect(widget.mapTo(window, QPoint(0, 0)), widget.size()) & window->rect();
}

// Menus are left out because Step handles them as pop-ups. A window without a handle has no native
// window yet to which input could be sent.
bool IsOrdinaryWindow(const QWidget* widget)
{
    return widget->isVisible() && widget->windowType() != Qt::ToolTip &&
           widget->windowType() != Qt::Desktop && qobject_cast<const QMenu*>(widget) == nullptr &&
           widget->windowHandle() != nullptr;
}

} // namespace

// The random numbers start from the seed in the options, which is what makes a replay possible.
// The timer is only set up here; Run starts it.
GestureMonkey::GestureMonkey(const MonkeyOptions& options, GestureLog& log,
                             std::function<TFrmAlmanest3*()> mainWindow,
                             std::function<void()> betweenGestures)
    : options_(options), log_(log), mainWindow_(std::move(mainWindow)),
      betweenGestures_(std::move(betweenGestures)), random_(options.seed)
{
    steps_.setInterval(options.gestureIntervalMs);
    connect(&steps_, &QTimer::timeout, this, &GestureMonkey::Step);
}

// Blocks in an event loop of its own until WindDown calls finished_. It has to be called outside
// any other event loop, since Step takes loop level 1 for this loop.
void GestureMonkey::Run()
{
    QEventLoop loop;
    finished_ = [&loop] { loop.quit(); };
    elapsed_.start();
    steps_.start();
    loop.exec();
    // finished_ refers to the local loop, so no tick may come after this return, even if something
    // other than WindDown ended the loop.
    steps_.stop();
}

// Called before the input is sent, so that a gesture that brings the program down is already in
// the log. 12340 ms after the start gives the prefix "12.34s ".
void GestureMonkey::Record(const std::string& what)
{
    const double seconds = static_cast<double>(elapsed_.elapsed()) / 1000.0;
    char when[32];
    std::snprintf(when, sizeof when, "%.2fs ", seconds);
    log_.Add(when + what);
}

void GestureMonkey::Step()
{
    if (input_.Pending() > 0)
        return; // the last gesture's events land first
    // Level 1 is the loop in Run. A higher level means that a dialog or a menu runs its own loop
    // further up the stack.
    const bool topLevel = QThread::currentThread()->loopLevel() == 1;
    if (elapsed_.elapsed() >= static_cast<qint64>(options_.seconds) * 1000) {
        WindDown(topLevel);
        return;
    }
    // Held back while a nested loop runs, when some of the program's code is still waiting for
    // that loop to end.
    if (topLevel && betweenGestures_)
        betweenGestures_();
    // Comes before the menu test, because the second half of LogOff needs the menu that its first
    // half opened; PlayInMenu would choose an entry at random.
    if (followUp_) {
        // Emptied before the call, so that it runs once and may itself leave a new follow-up.
        const std::function<void()> followUp = std::exchange(followUp_, nullptr);
        followUp();
        return;
    }
    // Pop-ups go before modal dialogs, and those before windows, because that is the order in
    // which they take the input.
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        PlayInMenu(*menu);
        return;
    }
    if (QWidget* popup = QApplication::activePopupWidget()) {
        Record("Escape in the pop-up " + Describe(popup));
        input_.Key(popup->windowHandle(), Qt::Key_Escape);
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        PlayInModal(*modal);
        return;
    }
    // Asked for at each step and not kept, as there may be no main window at the moment.
    TFrmAlmanest3* window = mainWindow_();
    if (window == nullptr)
        return;
    // A hidden window can't be clicked, so the tray icon is the way to bring it back.
    if (!window->isVisible()) {
        ClickTray(*window, Chance(50) ? QSystemTrayIcon::Trigger : QSystemTrayIcon::DoubleClick);
        return;
    }
    if (QWidget* other = Chance(25) ? RandomOtherWindow(*window) : nullptr) {
        PlayInWindow(*other, nullptr);
        return;
    }
    PlayOnMainWindow(*window);
}

// Takes over every step after the time is up and sends one key per step, so that nested dialogs
// close from the innermost outwards. Run may end only at its own loop level with nothing open;
// quitting earlier would leave a dialog's loop on the stack.
void GestureMonkey::WindDown(bool topLevel)
{
    if (topLevel && QApplication::activePopupWidget() == nullptr &&
        QApplication::activeModalWidget() == nullptr) {
        steps_.stop();
        finished_();
        return;
    }
    // A pop-up lies above the modal dialog that opened it, so it has to be closed first.
    QWidget* open = QApplication::activePopupWidget() != nullptr ? QApplication::activePopupWidget()
                                                                 : QApplication::activeModalWidget();
    if (auto* login = qobject_cast<TFrmUserLogin*>(open)) {
        Record("the time is up: Return in the login dialog");
        input_.Key(login->windowHandle(), Qt::Key_Return);
        return;
    }
    Record("the time is up: Escape in " + Describe(open));
    input_.Key(open != nullptr ? open->windowHandle() : nullptr, Qt::Key_Escape);
}

// A null action counts as allowed, since a tool button may have no default action and a menu no
// active one. If the run is kept on mpToday, an action named actGrp_... whose data holds mpDiary
// is blocked; with no pages given, only the fixed list counts.
bool GestureMonkey::Blocked(const QAction* action) const
{
    if (action == nullptr)
        return false;
    if (kBlockedActions.count(action->objectName()) > 0)
        return true;
    // A run kept on some pages does not switch to the others.
    const QVariant page = action->data();
    return !options_.pages.empty() && action->objectName().startsWith(QLatin1String("actGrp_")) &&
           std::find(options_.pages.begin(), options_.pages.end(), static_cast<TMainPage>(page.toInt())) ==
               options_.pages.end();
}

void GestureMonkey::PlayInMenu(QMenu& menu)
{
    const QList<QAction*> actions = menu.actions();
    // An empty menu must end here, because the draw further down would have no valid index.
    if (Chance(15) || actions.isEmpty()) {
        Record("Escape in the menu " + Describe(&menu));
        input_.Key(menu.windowHandle(), Qt::Key_Escape);
        return;
    }
    if (Chance(30)) {
        const int key =
            std::array{Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Left, Qt::Key_Return}[Pick(0, 4)];
        // Return would trigger the highlighted entry, so on a blocked one the menu is closed
        // instead.
        if (key == Qt::Key_Return && Blocked(menu.activeAction())) {
            input_.Key(menu.windowHandle(), Qt::Key_Escape);
            return;
        }
        Record("key " + QKeySequence(key).toString().toStdString() + " in the menu " + Describe(&menu));
        input_.Key(menu.windowHandle(), key);
        return;
    }
    QAction* action = actions.at(Pick(0, static_cast<int>(actions.size()) - 1));
    // Such an entry uses up the step without a gesture; the menu stays open and the next step
    // draws again.
    if (Blocked(action) || action->isSeparator() || !action->isVisible())
        return;
    const QPoint point = menu.actionGeometry(action).center();
    Record("click the menu item '" + action->text().toStdString() + "' of " + Describe(&menu));
    input_.Click(menu.windowHandle(), point, Qt::LeftButton);
}

void GestureMonkey::PlayInModal(QWidget& dialog)
{
    // Return goes to the login dialog far more often than other input, so that the run gets back
    // to the main window. Otherwise the login dialog is played like any other.
    if (auto* login = qobject_cast<TFrmUserLogin*>(&dialog); login != nullptr && Chance(90)) {
        Record("Return in the login dialog");
        input_.Key(login->windowHandle(), Qt::Key_Return);
        return;
    }
    // Of 100 values, 10 press Escape, 8 click one of the dialog's buttons and 82 play in it as in
    // an ordinary window.
    const int choice = Pick(1, 100);
    if (choice <= 10) {
        Record("Escape in the dialog " + Describe(&dialog));
        input_.Key(dialog.windowHandle(), Qt::Key_Escape);
    } else if (choice <= 18) {
        ClickDialogButton(dialog);
    } else {
        PlayInWindow(dialog, nullptr);
    }
}

void GestureMonkey::ClickDialogButton(QWidget& dialog)
{
    std::vector<QAbstractButton*> buttons;
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        // Tool buttons are left out unless they sit directly in a button box. The window test
        // drops the buttons of other windows that are children of this dialog.
        if (button->isVisible() && button->window() == &dialog &&
            (qobject_cast<QDialogButtonBox*>(button->parentWidget()) != nullptr ||
             qobject_cast<QToolButton*>(button) == nullptr))
            buttons.push_back(button);
    }
    if (buttons.empty())
        return;
    ClickWidget(*buttons.at(static_cast<std::size_t>(Pick(0, static_cast<int>(buttons.size()) - 1))),
                Qt::LeftButton, false);
}

// Of 100 values, 40 click a widget, 15 a list item, 10 double-click, 20 press a key and 15 type
// text. The area narrows only the choice of widget for clicks; items are looked for in the whole
// window, and keys go to the window.
void GestureMonkey::PlayInWindow(QWidget& window, QWidget* area)
{
    const int choice = Pick(1, 100);
    if (choice <= 40) {
        if (QWidget* widget = RandomVisibleWidget(window, area))
            ClickWidget(*widget, Chance(8) ? Qt::RightButton : Qt::LeftButton, false);
    } else if (choice <= 55) {
        ClickItem(window);
    } else if (choice <= 65) {
        if (QWidget* widget = RandomVisibleWidget(window, area))
            ClickWidget(*widget, Qt::LeftButton, true);
    } else if (choice <= 85) {
        PressKey(window);
    } else {
        TypeText(window);
    }
}

// Drawn from 1000 to leave room for rare gestures: logging off has the 3 values from 181 to 183,
// the tray icon 10, switching pages 60. The 817 values from 184 on play inside the window, more
// often than not within the current page.
void GestureMonkey::PlayOnMainWindow(TFrmAlmanest3& window)
{
    const int choice = Pick(1, 1000);
    if (choice <= 60)
        SwitchPage(window);
    else if (choice <= 100)
        OpenMenu(window);
    else if (choice <= 140)
        ClickToolButton(window);
    else if (choice <= 170)
        PressShortcut(window);
    else if (choice <= 180)
        ClickTray(window, std::array{QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick,
                                     QSystemTrayIcon::Context}[Pick(0, 2)]);
    else if (choice <= 183)
        LogOff(window);
    else
        PlayInWindow(window, Chance(75) ? CurrentPage(window) : nullptr);
}

// Null for any other page value, which PlayInWindow takes as the whole window.
QWidget* GestureMonkey::CurrentPage(TFrmAlmanest3& window) const
{
    switch (window.ActivePage()) {
    case mpToday:
        return window.TodayPageWidget();
    case mpCalendar:
        return window.CalendarPageWidget();
    case mpRemindList:
        return window.RemindListPage();
    case mpDiary:
        return window.DaybookPage();
    }
    return nullptr;
}

QWidget* GestureMonkey::RandomVisibleWidget(QWidget& window, QWidget* within)
{
    QWidget& root = within != nullptr ? *within : window;
    // The root is in the list from the start, so there is always something to draw. It is not
    // tested for visibility here; ClickWidget does nothing when no part of it shows.
    std::vector<QWidget*> widgets{&root};
    for (QWidget* child : root.findChildren<QWidget*>()) {
        if (child->isVisible() && child->window() == &window && !ShownRect(*child).isEmpty())
            widgets.push_back(child);
    }
    return widgets.at(static_cast<std::size_t>(Pick(0, static_cast<int>(widgets.size()) - 1)));
}

// Null when the main window is the only one, and Step then plays on the main window.
QWidget* GestureMonkey::RandomOtherWindow(const QWidget& mainWindow)
{
    std::vector<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != &mainWindow && IsOrdinaryWindow(widget))
            windows.push_back(widget);
    }
    if (windows.empty())
        return nullptr;
    return windows.at(static_cast<std::size_t>(Pick(0, static_cast<int>(windows.size()) - 1)));
}

void GestureMonkey::ClickWidget(QWidget& widget, Qt::MouseButton button, bool twice)
{
    // A click on the tool button would trigger the blocked action just as its menu entry does.
    if (auto* tool = qobject_cast<QToolButton*>(&widget); tool != nullptr && Blocked(tool->defaultAction()))
        return;
    const QRect shown = ShownRect(widget);
    if (shown.isEmpty() || widget.window()->windowHandle() == nullptr)
        return;
    // QRect::right() is left() + width() - 1, so both ends lie inside: a strip from 5 that is 10
    // wide gives x from 5 to 14.
    const QPoint point(Pick(shown.left(), shown.right()), Pick(shown.top(), shown.bottom()));
    Record(std::string(twice                       ? "double-click "
                       : button == Qt::RightButton ? "right-click "
                                                   : "click ") +
           Describe(&widget) + " at " + PointText(point));
    if (twice)
        input_.DoubleClick(widget.window()->windowHandle(), point);
    else
        input_.Click(widget.window()->windowHandle(), point, button);
}

// Hits an item by drawing a point in a view that has rows, not by drawing a row, so only items in
// sight are clicked. A point on blank ground ends the step without a gesture.
void GestureMonkey::ClickItem(QWidget& window)
{
    std::vector<QAbstractItemView*> views;
    for (QAbstractItemView* view : window.findChildren<QAbstractItemView*>()) {
        if (view->isVisible() && view->window() == &window && view->model() != nullptr &&
            view->model()->rowCount(view->rootIndex()) > 0)
            views.push_back(view);
    }
    if (views.empty())
        return;
    QAbstractItemView& view =
        *views.at(static_cast<std::size_t>(Pick(0, static_cast<int>(views.size()) - 1)));
    const QRect area = view.viewport()->rect();
    // Rows fill a view from the top, so the draw stays in the upper half, where a short list is
    // more likely to be hit: y from 0 to 100 at a height of 200. The max keeps the range valid for
    // a view of no size.
    const QModelIndex index =
        view.indexAt(QPoint(Pick(0, std::max(0, area.width() - 1)), Pick(0, std::max(0, area.height() / 2))));
    if (!index.isValid())
        return;
    // Cut to the viewport because an item can be wider than what shows; the centre of the whole
    // item might lie out of sight.
    const QRect item = view.visualRect(index) & area;
    if (item.isEmpty())
        return;
    // Item rectangles are in viewport coordinates, while the input goes to the window.
    const QPoint point = view.viewport()->mapTo(&window, item.center());
    const bool twice = Chance(25);
    Record(std::string(twice ? "double-click" : "click") + " the item '" +
           index.data().toString().left(20).toStdString() + "' of " + Describe(&view) + " at " +
           PointText(point));
    if (twice)
        input_.DoubleClick(window.windowHandle(), point);
    else
        input_.Click(window.windowHandle(), point, Qt::LeftButton);
    if (Chance(40)) {
        const int key = Chance(50) ? Qt::Key_Down : Qt::Key_Up;
        // The arrow key waits for the next step, after the click has landed and made its
        // selection. By then the window may be gone, and the QPointer is null in that case.
        followUp_ = [this, key, handle = QPointer<QWindow>(window.windowHandle())] {
            Record(std::string("arrow ") + (key == Qt::Key_Down ? "down" : "up") + " in the list");
            input_.Key(handle, key);
        };
    }
}

void GestureMonkey::PressKey(QWidget& window)
{
    const int key = kKeys.at(static_cast<std::size_t>(Pick(0, static_cast<int>(kKeys.size()) - 1)));
    // Keys that type something carry their character as text, as a real key press does; the others
    // have none.
    const QString text = key == Qt::Key_A       ? QStringLiteral("a")
                         : key == Qt::Key_1     ? QStringLiteral("1")
                         : key == Qt::Key_Z     ? QStringLiteral("z")
                         : key == Qt::Key_Space ? QStringLiteral(" ")
                                                : QString();
    Record("key " + QKeySequence(key).toString().toStdString() + " in " + Describe(&window));
    input_.Key(window.windowHandle(), key, {}, text);
}

// Draws from the fixed shortcuts together with those of the window's actions that are not blocked,
// collected anew at each call.
void GestureMonkey::PressShortcut(TFrmAlmanest3& window)
{
    std::vector<Shortcut> shortcuts(kShortcuts.begin(), kShortcuts.end());
    for (const QAction* action : window.findChildren<QAction*>()) {
        if (!Blocked(action) && !action->shortcut().isEmpty()) {
            // Only the first chord is taken: a shortcut such as Ctrl+K, Ctrl+C adds just Ctrl+K.
            const QKeyCombination combination = action->shortcut()[0];
            shortcuts.push_back({combination.key(), combination.keyboardModifiers()});
        }
    }
    const Shortcut shortcut =
        shortcuts.at(static_cast<std::size_t>(Pick(0, static_cast<int>(shortcuts.size()) - 1)));
    Record("shortcut " +
           QKeySequence(QKeyCombination(shortcut.modifiers, Qt::Key(shortcut.key))).toString().toStdString());
    input_.Key(window.windowHandle(), shortcut.key, shortcut.modifiers);
}

void GestureMonkey::TypeText(QWidget& window)
{
    if (Chance(50)) {
        const QString text =
            kChineseTexts.at(static_cast<std::size_t>(Pick(0, static_cast<int>(kChineseTexts.size()) - 1)));
        Record("input method text '" + text.toStdString() + "'");
        // Goes in as one committed string without key presses, the way text from an input method
        // arrives.
        input_.CommitText(text);
        return;
    }
    const QString text = kTexts.at(static_cast<std::size_t>(Pick(0, static_cast<int>(kTexts.size()) - 1)));
    Record("type '" + text.toStdString() + "' in " + Describe(&window));
    for (const QChar character : text) {
        // Qt's codes for letters are those of the capitals, so b gives Key_A + 1, which is Key_B.
        // For other printable ASCII characters the code equals the character. The text keeps the
        // case as typed.
        const int key =
            character.isLetter() ? Qt::Key_A + (character.toUpper().unicode() - 'A') : character.unicode();
        input_.Key(window.windowHandle(), key, {}, QString(character));
    }
}

// Only opens the menu; the next step finds it as the active pop-up and plays in it.
void GestureMonkey::OpenMenu(TFrmAlmanest3& window)
{
    QMenuBar* bar = window.menuBar();
    const QList<QAction*> menus = bar->actions();
    if (menus.isEmpty() || !bar->isVisible())
        return;
    QAction* menu = menus.at(Pick(0, static_cast<int>(menus.size()) - 1));
    const QPoint point = bar->mapTo(&window, bar->actionGeometry(menu).center());
    Record("open the menu '" + menu->text().toStdString() + "'");
    input_.Click(window.windowHandle(), point, Qt::LeftButton);
}

void GestureMonkey::ClickToolButton(TFrmAlmanest3& window)
{
    QToolBar* bar = window.ToolBar();
    if (bar == nullptr || !bar->isVisible())
        return;
    std::vector<QWidget*> buttons;
    for (QAction* action : bar->actions()) {
        QWidget* button = bar->widgetForAction(action);
        // An action shown in the bar may have no widget or a hidden one, and neither can be
        // clicked.
        if (!Blocked(action) && button != nullptr && button->isVisible())
            buttons.push_back(button);
    }
    if (!buttons.empty())
        ClickWidget(*buttons.at(static_cast<std::size_t>(Pick(0, static_cast<int>(buttons.size()) - 1))),
                    Qt::LeftButton, false);
}

void GestureMonkey::SwitchPage(TFrmAlmanest3& window)
{
    std::vector<QAction*> pages;
    // The page actions are direct children of the window, so the search does not go down into the
    // pages.
    for (QAction* action : window.findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
        if (action->objectName().startsWith(QLatin1String("actGrp_")) && !Blocked(action))
            pages.push_back(action);
    }
    if (pages.empty())
        return;
    QAction* action = pages.at(static_cast<std::size_t>(Pick(0, static_cast<int>(pages.size()) - 1)));
    QWidget* button = window.ToolBar() != nullptr ? window.ToolBar()->widgetForAction(action) : nullptr;
    if (button != nullptr && button->isVisible()) {
        ClickWidget(*button, Qt::LeftButton, false);
        return;
    }
    // Without the tool bar the page is chosen from the View menu.
    Record("page '" + action->text().toStdString() + "' from the menu");
    // Triggered from the event loop once Step has returned, and dropped if the action is destroyed
    // before that.
    QTimer::singleShot(0, action, &QAction::trigger);
}

// Emits the icon's own signal, because the tray lies outside the program's windows and can't be
// reached with window input.
void GestureMonkey::ClickTray(TFrmAlmanest3& window, QSystemTrayIcon::ActivationReason reason)
{
    Record("tray icon " + std::to_string(static_cast<int>(reason)));
    // A slot that opens a dialog or a menu would, if called directly, run its event loop inside
    // Step.
    QTimer::singleShot(0, window.TrayIcon(), [icon = QPointer<QSystemTrayIcon>(window.TrayIcon()), reason] {
        if (icon != nullptr)
            emit icon->activated(reason);
    });
}

// Takes two steps: this one clicks the first menu of the bar open, and the follow-up clicks the
// log-off entry.
void GestureMonkey::LogOff(TFrmAlmanest3& window)
{
    QMenu* file =
        window.menuBar()->actions().isEmpty() ? nullptr : window.menuBar()->actions().first()->menu();
    QAction* logOff = window.Action(QStringLiteral("actFile_Logoff"));
    if (file == nullptr || !window.menuBar()->isVisible())
        return;
    Record("log off through the File menu");
    input_.Click(
        window.windowHandle(),
        window.menuBar()->mapTo(&window, window.menuBar()->actionGeometry(file->menuAction()).center()),
        Qt::LeftButton);
    followUp_ = [this, file = QPointer<QMenu>(file), logOff] {
        // The menu may not have opened or may have closed again, and its geometry is of use only
        // while it shows; the log-off is then skipped.
        if (file != nullptr && file->isVisible())
            input_.Click(file->windowHandle(), file->actionGeometry(logOff).center(), Qt::LeftButton);
    };
}

} // namespace almanest::monkey
