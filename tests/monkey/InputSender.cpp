/*
 * Each gesture is broken into separate zero-delay timer calls, counted while they wait, so the
 * caller is back before any of its input arrives. Target windows are held through guarded pointers
 * and looked at again on delivery, because an earlier event may have closed them. Mouse events
 * carry made-up times from one running counter, which alone decides whether two presses count as a
 * double click.
 */
#include "monkey/InputSender.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QStyleHints>
#include <QTimer>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>

namespace almanest::monkey {

void InputSender::Queue(std::function<void()> deliver)
{
    ++pending_;
    QTimer::singleShot(0, this, [this, deliver = std::move(deliver)] {
        // Counted down before delivery, since the event may open a dialog whose loop keeps
        // deliver() from returning for a long time.
        --pending_;
        deliver();
    });
}

void InputSender::Mouse(QWindow* window, QPoint point, Qt::MouseButton button, QEvent::Type type,
                        Qt::KeyboardModifiers modifiers, int timestamp)
{
    Queue([window = QPointer<QWindow>(window), point, button, type, modifiers, timestamp] {
        // A window closed meanwhile gets nothing, as from the window system.
        if (window.isNull() || !window->isVisible())
            return;
        // Qt wants the buttons down after the event: the button itself on a press, none on a
        // release.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
        qt_handleMouseEvent(window, point, window->mapToGlobal(point), held, button, type, modifiers,
                            timestamp);
    });
}

void InputSender::Click(QWindow* window, QPoint point, Qt::MouseButton button,
                        Qt::KeyboardModifiers modifiers)
{
    // With an interval of 400 ms, a first click presses at 500 and a double click's second press
    // comes at 560. The next click presses at 1000, 440 ms later, so it starts afresh.
    timestamp_ += QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100;
    Mouse(window, point, button, QEvent::MouseButtonPress, modifiers, timestamp_);
    Mouse(window, point, button, QEvent::MouseButtonRelease, modifiers, timestamp_ + 20);
}

void InputSender::DoubleClick(QWindow* window, QPoint point)
{
    Click(window, point, Qt::LeftButton);
    Mouse(window, point, Qt::LeftButton, QEvent::MouseButtonPress, {}, timestamp_ + 60);
    Mouse(window, point, Qt::LeftButton, QEvent::MouseButtonRelease, {}, timestamp_ + 80);
}

void InputSender::Key(QWindow* fallback, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    const QPointer<QWindow> window(fallback);
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        Queue([window, key, modifiers, text, type] {
            // The focus is read at delivery, so when a press opens a dialog that takes the focus,
            // the release goes there.
            QWindow* target =
                QGuiApplication::focusWindow() != nullptr ? QGuiApplication::focusWindow() : window.data();
            if (target != nullptr)
                qt_handleKeyEvent(target, type, key, modifiers, text);
        });
    }
}

void InputSender::CommitText(const QString& text)
{
    Queue([text] {
        if (QObject* focus = QGuiApplication::focusObject()) {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QCoreApplication::sendEvent(focus, &commit);
        }
    });
}

} // namespace almanest::monkey
