// The desktop number clock window.
#include "ui/numberclock/NumberClockWindow.h"

#include "foundation/settings/IniKeys.h"
#include "store/accounts/SessionPaths.h"
#include "ui/numberclock/NumberClockDialog.h"
#include "ui/services/MessageBoxService.h"
#include "ui/widgets/WindowOpacity.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

namespace almanest {
namespace {

// Runs the one desktop clock window and the functions that show, close and toggle it. A one-second
// timer renders the face into a cached image, which paintEvent merely copies. ShowNumberClock
// creates or reuses the window, loads the settings, restores the position, shows it and then
// applies skin, digits and opacity. The setters keep settings_ current, and those for stacking and
// mouse input meet in ApplyWindowFlags. Menu choices write one key each, while closing saves the
// position, drops the shared pointer and emits Closed.
QPointer<TFrmNumberClock>& ClockWindow()
{
    static QPointer<TFrmNumberClock> window;
    return window;
}

// The hooks are read only when a window is created, so setting them later does not reach a clock
// that is already open.
NumberClockHooks& Hooks()
{
    static NumberClockHooks hooks;
    return hooks;
}

constexpr QPoint kDesignPosition(508, 141);

} // namespace

TFrmNumberClock::TFrmNumberClock()
{
    setWindowTitle(QStringLiteral("NumberClock"));
    setObjectName(QStringLiteral("FrmNumberClock"));
    // Lets the desktop show through pixels with alpha 0; the frame itself is removed by the window
    // flags.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Until settings are loaded the clock shows its own skin, on top and at 160 like the designed window.
    settings_.ShowFront = true;
    // The flags are computed from settings_, so ShowFront has to be set first.
    ApplyWindowFlags();
    SetBlendValue(kNumberClockDefaultBlend);
    move(kDesignPosition);
    BuildMenu();
    // Rendering once now gives the window its size and picture before the first tick.
    UpdateDigits();
    tmr1_.setInterval(1000);
    connect(&tmr1_, &QTimer::timeout, this, &TFrmNumberClock::UpdateDigits);
    tmr1_.start();
    // Saves the position when the application quits without the clock having been closed first.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &TFrmNumberClock::SavePosition);
}

TFrmNumberClock::~TFrmNumberClock() = default;

void TFrmNumberClock::BuildMenu()
{
    pmNumberClock_ = new QMenu(this);
    connect(pmNumberClock_->addAction(QStringLiteral("新提醒")), &QAction::triggered, this,
            &TFrmNumberClock::NewReminderRequested);
    pmNumberClock_->addSeparator();
    connect(pmNumberClock_->addAction(QStringLiteral("界面设置")), &QAction::triggered, this,
            &TFrmNumberClock::acSkinSetupExecute);
    acShowFront_ = pmNumberClock_->addAction(QStringLiteral("总在最前"));
    acShowFront_->setCheckable(true);
    acShowFront_->setChecked(settings_.ShowFront);
    // triggered fires for the user's choice but not for setChecked(), so loading settings can tick
    // the items without writing them back to the file.
    connect(acShowFront_, &QAction::triggered, this, &TFrmNumberClock::acShowFrontExecute);
    actMousePenetrate_ = pmNumberClock_->addAction(QStringLiteral("鼠标穿透"));
    actMousePenetrate_->setCheckable(true);
    connect(actMousePenetrate_, &QAction::triggered, this, &TFrmNumberClock::actMousePenetrateExecute);
    actEmbeddedDesktop_ = pmNumberClock_->addAction(QStringLiteral("嵌入桌面"));
    actEmbeddedDesktop_->setCheckable(true);
    connect(actEmbeddedDesktop_, &QAction::triggered, this, &TFrmNumberClock::actEmbeddedDesktopExecute);
    pmNumberClock_->addSeparator();
    connect(pmNumberClock_->addAction(QStringLiteral("关闭")), &QAction::triggered, this,
            &TFrmNumberClock::acCloseExecute);
}

void TFrmNumberClock::LoadSettings(const std::string& folder)
{
    const NumberClockFolder chosen(folder);
    // A blank folder returns before folder_ and settings_ change, so the clock keeps what it had.
    if (chosen.IsBlank()) {
        return;
    }
    folder_ = chosen;
    const IniFile ini(folder_.SettingsFile());
    // ReadClockSettings needs the old values for the keys it does not read when the file says
    // Default=1.
    const NumberClockSettings previous = settings_;
    settings_ = ReadClockSettings(ini, previous);
    if (!settings_.Default) {
        skinNames_ = folder_.SkinNames();
        numberNames_ = folder_.NumberNames();
        // The draw replaces the names in settings_ only; the pictures are loaded later by
        // ApplySettings.
        PickRandomNames(settings_, skinNames_, numberNames_, UniformRandomPick);
    }
    SetShowFront(settings_.ShowFront);
    actMousePenetrate_->setChecked(settings_.MousePenetrate);
    actEmbeddedDesktop_->setChecked(settings_.EmbeddedDesktop);
    SetMousePenetrate(settings_.MousePenetrate);
    SetEmbeddedDesktop(settings_.EmbeddedDesktop);
}

void TFrmNumberClock::ApplySettings()
{
    if (folder_.IsBlank()) {
        return;
    }
    // A picture that cannot be loaded leaves the face as it was, although settings_ then holds the
    // new name.
    SetSkin(settings_.Skin);
    SetNumber(settings_.Number);
    SetBlendValue(settings_.BlendValue);
    SetShowFront(settings_.ShowFront);
}

void TFrmNumberClock::SetSkin(const std::string& name)
{
    settings_.Skin = name;
    LoadSkinFile(folder_.SkinFile(name));
}

void TFrmNumberClock::SetNumber(const std::string& name)
{
    settings_.Number = name;
    LoadNumberFile(folder_.NumberFile(name));
}

bool TFrmNumberClock::LoadSkinFile(const std::filesystem::path& file)
{
    if (!face_.LoadSkinFile(file)) {
        return false;
    }
    // Set only after a successful load, so it names the file whose picture is in use.
    skinFile_ = file;
    UpdateDigits();
    return true;
}

bool TFrmNumberClock::LoadNumberFile(const std::filesystem::path& file)
{
    if (!face_.LoadDigitStripFile(file)) {
        return false;
    }
    numberFile_ = file;
    UpdateDigits();
    return true;
}

void TFrmNumberClock::SetBlendValue(int value)
{
    settings_.BlendValue = std::clamp(value, 0, kNumberClockOpaque);
    // The window takes a fraction: 160 becomes 160 / 255, about 0.63.
    SetWindowOpacity(*this, settings_.BlendValue / double(kNumberClockOpaque));
}

void TFrmNumberClock::SetShowFront(bool on)
{
    settings_.ShowFront = on;
    if (acShowFront_) {
        acShowFront_->setChecked(on);
    }
    ApplyWindowFlags();
}

void TFrmNumberClock::SetMousePenetrate(bool on)
{
    settings_.MousePenetrate = on;
    ApplyWindowFlags();
}

void TFrmNumberClock::SetEmbeddedDesktop(bool on)
{
    settings_.EmbeddedDesktop = on;
    // Switching on sets embedded_ and moves the window to the bottom; switching off here only
    // records the setting and leaves embedded_ as it is.
    if (on && !embedded_) {
        embedded_ = true;
        ApplyWindowFlags();
    }
}

void TFrmNumberClock::ApplyWindowFlags()
{
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
    // Embedding wins over ShowFront, so the two contradictory stacking hints are never set
    // together.
    if (embedded_) {
        flags |= Qt::WindowStaysOnBottomHint;
    } else if (settings_.ShowFront) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    if (settings_.MousePenetrate) {
        flags |= Qt::WindowTransparentForInput;
    }
    // Leaving early when nothing changed avoids hiding and showing the window again, for instance
    // when LoadSettings calls several setters in a row.
    if (flags == windowFlags()) {
        return;
    }
    // Changing the flags hides a shown window; it comes back where it was.
    const bool wasVisible = isVisible();
    const QPoint position = pos();
    setWindowFlags(flags);
    move(position);
    if (wasVisible) {
        show();
    }
}

void TFrmNumberClock::UpdateDigits()
{
    shown_ = face_.Render(Now());
    // A new skin can have another size; the window follows it so that the whole picture fits.
    if (size() != shown_.size()) {
        setFixedSize(shown_.size());
    }
    update();
}

void TFrmNumberClock::SavePosition() const
{
    if (settings_.AutoSavePosition && !folder_.IsBlank()) {
        // Asking for the writable file may create the copy in the config folder, so this happens
        // only when there is a position to save.
        const std::string file = folder_.WritableSettingsFile();
        IniWriteInteger(kNumberClockSection, "Position_X", x(), file);
        IniWriteInteger(kNumberClockSection, "Position_Y", y(), file);
    }
}

void TFrmNumberClock::WriteSetting(const char* key, bool value) const
{
    if (!folder_.IsBlank()) {
        IniWriteBool(kNumberClockSection, key, value, folder_.WritableSettingsFile());
    }
}

void TFrmNumberClock::acShowFrontExecute()
{
    // Qt flips the check mark before it emits triggered, so isChecked() is already the new state.
    SetShowFront(acShowFront_->isChecked());
    WriteSetting("ShowFront", settings_.ShowFront);
}

void TFrmNumberClock::actMousePenetrateExecute()
{
    SetMousePenetrate(actMousePenetrate_->isChecked());
    WriteSetting("MousePenetrate", settings_.MousePenetrate);
}

void TFrmNumberClock::actEmbeddedDesktopExecute()
{
    SetEmbeddedDesktop(actEmbeddedDesktop_->isChecked());
    WriteSetting("EmbeddedDesktop", settings_.EmbeddedDesktop);
}

void TFrmNumberClock::acSkinSetupExecute()
{
    OpenNumberClockConfigFromClock();
}

void TFrmNumberClock::acCloseExecute()
{
    // The question comes up only while position saving is on. Yes turns off the start-up key in
    // g_SettingFile, not in the clock's own file; the clock closes after either answer.
    if (settings_.AutoSavePosition) {
        MessageRequest request;
        request.owner = this;
        request.title = QStringLiteral("警告");
        request.text = QStringLiteral("你是否希望以后不再显示此窗口？");
        request.icon = QMessageBox::Warning;
        request.buttons = QMessageBox::Yes | QMessageBox::No;
        request.defaultButton = QMessageBox::No;
        if (MessageBoxes().show(request) == QMessageBox::Yes && !g_SettingFile.empty()) {
            IniWriteBool("View", "StartShowNumberClock", false, g_SettingFile);
        }
    }
    close();
}

void TFrmNumberClock::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Copies the image's alpha as it is, so see-through pixels replace what was there instead of
    // being blended over it.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, shown_);
}

void TFrmNumberClock::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        pressPoint_ = event->position().toPoint();
    }
}

void TFrmNumberClock::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_) {
        // Positions are relative to the window: pressed at (10, 10) and now at (14, 12), it moves
        // by (4, 2), which puts the pointer back over (10, 10).
        move(pos() + event->position().toPoint() - pressPoint_);
    }
}

void TFrmNumberClock::mouseReleaseEvent(QMouseEvent*)
{
    dragging_ = false;
}

void TFrmNumberClock::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        acCloseExecute();
    }
}

void TFrmNumberClock::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu may take the mouse release, so a drag is ended here rather than left active.
    dragging_ = false;
    pmNumberClock_->popup(event->globalPos());
}

void TFrmNumberClock::closeEvent(QCloseEvent* event)
{
    dragging_ = false;
    SavePosition();
    // The pointer is cleared before Closed is emitted, so a receiver already sees no open clock
    // and can show a new one while this window still awaits deletion.
    if (ClockWindow() == this) {
        ClockWindow() = nullptr;
    }
    emit Closed();
    QWidget::closeEvent(event);
}

TFrmNumberClock* FrmNumberClock()
{
    return ClockWindow().data();
}

void SetNumberClockHooks(NumberClockHooks hooks)
{
    Hooks() = std::move(hooks);
}

TFrmNumberClock* ShowNumberClock(const std::string& folder)
{
    QPointer<TFrmNumberClock>& window = ClockWindow();
    if (!window) {
        window = new TFrmNumberClock;
        // Closing deletes the window, and the QPointer guards against a stale address.
        window->setAttribute(Qt::WA_DeleteOnClose);
        const NumberClockHooks& hooks = Hooks();
        if (hooks.newReminder) {
            // The window as context object ends the connection when it is destroyed.
            QObject::connect(window, &TFrmNumberClock::NewReminderRequested, window, hooks.newReminder);
        }
        if (hooks.closed) {
            QObject::connect(window, &TFrmNumberClock::Closed, window, hooks.closed);
        }
    }
    const NumberClockFolder given(folder);
    // An open clock is loaded again too, which repeats the random draw.
    window->LoadSettings(given.IsBlank() ? g_NumberClockPath : folder);
    if (window->Settings().AutoSavePosition) {
        const std::string file = window->Folder().SettingsFile();
        // The current coordinates are the fallback, so a missing key leaves that axis unchanged.
        window->move(IniReadInteger(kNumberClockSection, "Position_X", window->x(), file),
                     IniReadInteger(kNumberClockSection, "Position_Y", window->y(), file));
    }
    window->show();
    // Must follow LoadSettings, which supplies the names and the opacity. With no folder it does
    // nothing, and the clock keeps its present look.
    window->ApplySettings();
    return window;
}

void CloseNumberClock()
{
    if (TFrmNumberClock* window = FrmNumberClock()) {
        window->close();
    }
}

TFrmNumberClock* ToggleNumberClock(const std::string& folder)
{
    // When a clock is open the folder is ignored, and null tells the caller that it was closed.
    if (FrmNumberClock()) {
        CloseNumberClock();
        return nullptr;
    }
    return ShowNumberClock(folder);
}

} // namespace almanest
