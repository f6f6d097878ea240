// The formatting buttons of a reminder's note: bold, italic, underline, bullets, font and paragraph
// alignment, acting on the selection (or the typing attributes) and following the selection's formatting.
#pragma once

#include <QWidget>

class QTextEdit;
class QToolButton;

namespace almanest {

class TNoteFormatBar : public QWidget {
    Q_OBJECT

public:
    TNoteFormatBar(QTextEdit& note, QWidget* parent = nullptr);

private:
    QToolButton* AddButton(const QString& text, const char* name, bool checkable);
    void ShowSelectionFormat();
    void ChooseFont();

    QTextEdit& note_;
    bool showing_ = false; // set while the buttons follow the selection; meanwhile they change nothing
    QToolButton* bold_;
    QToolButton* italic_;
    QToolButton* underline_;
    QToolButton* bullets_;
    QToolButton* alignLeft_;
    QToolButton* alignCenter_;
    QToolButton* alignRight_;
};

} // namespace almanest
