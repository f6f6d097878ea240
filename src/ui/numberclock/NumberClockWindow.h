// The desktop number clock: a frameless window that shows the time as LED digits over a skin, moved by
// dragging, with its own menu; at most one exists. Entry points for the main window and the preferences:
// ShowNumberClock, CloseNumberClock, ToggleNumberClock.
#pragma once

#include "ui/numberclock/NumberClockFace.h"
#include "ui/numberclock/NumberClockFolder.h"
#include "ui/numberclock/NumberClockSettings.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace almanest {

class TFrmNumberClock : public QWidget {
    Q_OBJECT

public:
    TFrmNumberClock();
    ~TFrmNumberClock() override;

    // Reads the folder's NumberClock.ini (a blank folder does nothing); applies ShowFront, MousePenetrate and
    // EmbeddedDesktop at once, the rest with ApplySettings.
    void LoadSettings(const std::string& folder);
    // Loads the skin and digit style named in the settings, then sets the opacity and stay-on-top.
    void ApplySettings();

    void SetSkin(const std::string& name);
    void SetNumber(const std::string& name);
    // False when the file is missing or unreadable; the picture shown before stays.
    bool LoadSkinFile(const std::filesystem::path& file);
    bool LoadNumberFile(const std::filesystem::path& file);
    // 0 fully transparent .. 255 opaque.
    void SetBlendValue(int value);
    void SetShowFront(bool on);
    // Mouse clicks pass through the clock.
    void SetMousePenetrate(bool on);
    // The clock stays below the other windows, on the desktop; turning it off takes effect at the next
    // start.
    void SetEmbeddedDesktop(bool on);
    // Redraws the time.
    void UpdateDigits();

    const NumberClockFolder& Folder() const { return folder_; }
    const NumberClockSettings& Settings() const { return settings_; }
    const NumberClockFace& Face() const { return face_; }
    const std::vector<std::string>& SkinNames() const { return skinNames_; }
    const std::vector<std::string>& NumberNames() const { return numberNames_; }
    const std::filesystem::path& SkinFile() const { return skinFile_; }
    const std::filesystem::path& NumberFile() const { return numberFile_; }
    // What the window shows now.
    const QImage& Shown() const { return shown_; }
    bool StaysOnBottom() const { return embedded_; }

    QMenu* pmNumberClock() const { return pmNumberClock_; }
    QAction* acShowFront() const { return acShowFront_; }
    QAction* actMousePenetrate() const { return actMousePenetrate_; }
    QAction* actEmbeddedDesktop() const { return actEmbeddedDesktop_; }

    // Writes Position_X and Position_Y when AutoSavePosition is on.
    void SavePosition() const;

    // Menu commands: "总在最前", "鼠标穿透", "嵌入桌面", "界面设置", "关闭" (asks whether to show the clock
    // at the next start when position saving is on).
    void acShowFrontExecute();
    void actMousePenetrateExecute();
    void actEmbeddedDesktopExecute();
    void acSkinSetupExecute();
    void acCloseExecute();

signals:
    // "新提醒" of the menu: the main window's new-reminder command.
    void NewReminderRequested();
    // The window closed (the main window unchecks its "数字时钟").
    void Closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenu();
    void ApplyWindowFlags();
    void WriteSetting(const char* key, bool value) const;

    NumberClockFolder folder_;
    NumberClockSettings settings_;
    std::vector<std::string> skinNames_;
    std::vector<std::string> numberNames_;
    std::filesystem::path skinFile_;
    std::filesystem::path numberFile_;
    NumberClockFace face_;
    QImage shown_;
    QTimer tmr1_;
    bool embedded_ = false; // once on the desktop, the window stays there until it is closed
    bool dragging_ = false;
    QPoint pressPoint_;

    QMenu* pmNumberClock_ = nullptr;
    QAction* acShowFront_ = nullptr;
    QAction* actMousePenetrate_ = nullptr;
    QAction* actEmbeddedDesktop_ = nullptr;
};

// The clock window, or null when none is open.
TFrmNumberClock* FrmNumberClock();

// What the main window does for a clock: its "新提醒" command, and unchecking its "数字时钟" when the clock
// closes. Connected to every clock created afterwards.
struct NumberClockHooks {
    std::function<void()> newReminder;
    std::function<void()> closed;
};
void SetNumberClockHooks(NumberClockHooks hooks);

// Creates the clock if there is none, loads its settings from the folder (g_NumberClockPath when blank),
// restores its saved position, shows it and applies the settings. Returns the window.
TFrmNumberClock* ShowNumberClock(const std::string& folder = "");
// Closes the clock if it is open.
void CloseNumberClock();
// Closes an open clock, or shows it; returns the window, or null when it was closed.
TFrmNumberClock* ToggleNumberClock(const std::string& folder = "");

} // namespace almanest
