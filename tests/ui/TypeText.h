// Typing into a widget as a keyboard with an input method does: one key event per character, carrying the
// character (QTest::keyClicks knows only the keys of a Latin keyboard).
#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

namespace almanest::test {

inline void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

} // namespace almanest::test
