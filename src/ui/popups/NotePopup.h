// The note pop-up: the reminder drawn as a sticky note from a skin picture with soft edges, on top of the
// other windows, among them or below them; the user drags it (it snaps to the desktop's edges) and closes it
// by a double click, its menu or the end of its countdown.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"
#include "ui/popups/AutoCloseCountdown.h"
#include "ui/popups/NotePopupSkin.h"
#include "ui/popups/PopupContext.h"
#include "ui/popups/PopupShowPosition.h"

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <string>

class QMenu;

namespace almanest {

// Where the note lives among the windows (FormState).
enum class NoteFormState {
    InDesktop, // "1": below every other window
    OnTop,     // "2": above the other windows
    Normal,    // anything else
};

NoteFormState ParseNoteFormState(std::string_view params);

// The note's position after a drag to `position`: it cannot leave the desktop at the top or left, and it
// sticks to any edge it comes within 20 pixels of.
QPoint SnapNotePosition(QPoint position, QSize size, const QRect& desktop);

class TFrmAct_Win_Note : public QWidget {
    Q_OBJECT

public:
    static constexpr char kWindowKind[] = "TFrmAct_Win_Note";
    static constexpr int kDefaultAutoCloseSec = 15;

    // A window without owner for the fired record; it frees itself when it closes.
    TFrmAct_Win_Note(PopupContext& context, const TScheduleInfo& info, const std::string& params);
    ~TFrmAct_Win_Note() override;

    // Draws the note, places it by its show position and shows it without taking the focus; starts the
    // countdown unless the note waits for the user.
    void ShowNote();

    NoteFormState formState() const { return formState_; }
    const QString& title() const { return title_; }
    const QString& text() const { return text_; }
    // The note as drawn last.
    const QImage& picture() const { return picture_; }
    const NoteRenderer& renderer() const { return renderer_; }
    bool isCountingDown() const { return tmrDelay_.isActive(); }
    QMenu* pm() const { return pm_; }

    // The countdown timer's handler, public so that tests drive the note without waiting.
    void tmrDelayTimer();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void RenderNote();
    void CloseNote();

    PopupRegistration registration_;
    TScheduleInfo scheduleInfo_;
    NoteFormState formState_;
    PopupShowPosition showPosition_;
    std::filesystem::path skinFile_;
    QString title_;
    QString text_;
    int seconds_ = 0;
    AutoCloseCountdown countdown_;
    QTimer tmrDelay_;
    NoteRenderer renderer_;
    QImage picture_;
    QMenu* pm_ = nullptr;
    bool dragging_ = false;
    QPoint grab_;
};

// Opens the note for a fired reminder with its action's params and returns at once; the note lives on by
// itself. Nothing opens (nullptr) when this reminder's note is open already. The pointer is valid until the
// note closes.
TFrmAct_Win_Note* ShowActWinNote(const TScheduleInfo& info, const std::string& params, PopupContext& context);

} // namespace almanest
