// Real input events as the window system gives them to the program: mouse presses and releases at a point of
// a window and keys to the focus window, each delivered from its own queued call. An event that opens a modal
// dialog or a menu does not hold back the events after it: they reach the nested event loop, as they would
// from the window system.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWindow>
#include <functional>

namespace almanest::monkey {

class InputSender : public QObject {
public:
    void Click(QWindow* window, QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {});
    void DoubleClick(QWindow* window, QPoint point);
    // A key pressed and released in the window that has the keyboard focus (or `fallback` when none has).
    void Key(QWindow* fallback, int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {});
    // Text committed by an input method (Chinese typed through its candidates) to the focused editor.
    void CommitText(const QString& text);

    // Events queued and not yet delivered.
    int Pending() const { return pending_; }

private:
    void Mouse(QWindow* window, QPoint point, Qt::MouseButton button, QEvent::Type type,
               Qt::KeyboardModifiers modifiers, int timestamp);
    void Queue(std::function<void()> deliver);

    // Mouse event times: a gesture's clicks lie far apart unless they make a double click.
    int timestamp_ = 0;
    int pending_ = 0;
};

} // namespace almanest::monkey
