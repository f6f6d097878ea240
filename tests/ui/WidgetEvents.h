// Mouse and key input for widget tests, delivered as the window system would deliver it.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace almanest::test {

inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint position, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, position, widget->mapToGlobal(position), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void LeftPress(QWidget* widget, QPoint position)
{
    SendMouse(widget, QEvent::MouseButtonPress, position, Qt::LeftButton);
}

inline void LeftRelease(QWidget* widget, QPoint position)
{
    SendMouse(widget, QEvent::MouseButtonRelease, position, Qt::NoButton);
}

inline void LeftClick(QWidget* widget, QPoint position)
{
    LeftPress(widget, position);
    LeftRelease(widget, position);
}

// Moving with the left button held.
inline void LeftDrag(QWidget* widget, QPoint position)
{
    SendMouse(widget, QEvent::MouseMove, position, Qt::LeftButton);
}

// Returns whether the widget (or a parent it passed the key on to) accepted it.
inline bool PressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = {})
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

} // namespace almanest::test
