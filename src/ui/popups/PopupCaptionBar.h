// The caption bar of a frameless pop-up window: the window's caption, a close box, and dragging the window by
// the bar.
#pragma once

#include <QPoint>
#include <QWidget>

class QLabel;
class QToolButton;

namespace almanest {

class PopupCaptionBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 20;

    explicit PopupCaptionBar(QWidget* window);

    void SetCaption(const QString& caption);
    QString caption() const;
    QToolButton* closeBox() const { return closeBox_; }

signals:
    void closeClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* title_;
    QToolButton* closeBox_;
    QString caption_;
    bool dragging_ = false;
    QPoint grabOffset_; // from the window's top left corner to the mouse
};

} // namespace almanest
