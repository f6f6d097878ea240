// The picture of the floating pop-up: a figure standing on the desktop with transparent surroundings, which
// the user drags around; it tells its balloon when a drag starts and ends and when it is double-clicked.
#pragma once

#include <QImage>
#include <QWidget>
#include <filesystem>

namespace almanest {

// The picture of a skin file: ".bmp" with the colour of its top left pixel transparent, ".gif" with the
// colour (51, 102, 153) transparent, ".png" with its own transparency (letter case ignored). No file, another
// extension or a picture that cannot be read gives the built-in figure.
QImage LoadFlatSkin(const std::filesystem::path& file);

class TFrmAct_Win_FlatImage : public QWidget {
    Q_OBJECT

public:
    // A frameless tool window on top without owner, sized to the picture.
    explicit TFrmAct_Win_FlatImage(QImage picture);
    ~TFrmAct_Win_FlatImage() override;

    const QImage& picture() const { return picture_; }
    bool isDragging() const { return dragging_; }

signals:
    // The left button went down on the picture: a drag starts and the balloon hides.
    void dragStarted();
    // The drag ended with the left button; the picture is at its new place.
    void dragFinished();
    // A double click: picture and balloon close.
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    bool dragging_ = false;
    // After a double click no drag starts until the next single click.
    bool dragSuppressed_ = false;
    QPoint grab_;
};

} // namespace almanest
