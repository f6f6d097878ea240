// The icon picker of the group editor: a borderless grid of the group pictures that drops down under a
// button; a click chooses a picture, a click elsewhere dismisses it. One picker at a time.
#pragma once

#include "ui/widgets/ImageList.h"

#include <QWidget>

class QAbstractButton;

namespace almanest {

// The picture chosen or shown last in this run; -1 for none.
extern int g_SelectedIconIndex;

class TFrmSelectIcon : public QWidget {
    Q_OBJECT

public:
    enum State { Open = 0, Chosen = 1, Dismissed = 2 };

    TFrmSelectIcon(const ImageList& images, QAbstractButton* button);
    ~TFrmSelectIcon() override;

    // 5 columns, 10 when the list holds more than 30 pictures.
    int Columns() const { return columns_; }
    State state() const { return state_; }
    // A click on a picture.
    void Choose(int index);

signals:
    void chosen(int index);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    const ImageList& images_;
    QAbstractButton* button_;
    int columns_;
    State state_ = Open;
};

// Closes an open picker and drops a new one down under the button (owned by it).
TFrmSelectIcon* ShowSelectIcon(const ImageList& images, QAbstractButton* button);
// The open picker, if any.
TFrmSelectIcon* OpenSelectIcon();

} // namespace almanest
