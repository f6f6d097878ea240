// The small picture button: three pictures (normal, pressed, mouse over) and an optional caption, painted on
// its parent's surface, with the usual click signal.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

namespace almanest {

class TLKBtn : public QWidget {
    Q_OBJECT

public:
    explicit TLKBtn(QWidget* parent = nullptr);

    // Each setter lays the button out again when its value changes (see Relayout).
    void SetAutosize(bool autosize);
    void SetCaption(const QString& caption);
    void SetCenter(bool center);
    void SetColor(const QColor& color);
    void SetButtonFont(const QFont& font);
    void SetShowCaption(bool showCaption);
    void SetTransparent(bool transparent);
    void SetPicNormal(const QImage& picture);
    void SetPicDown(const QImage& picture);
    void SetPicOver(const QImage& picture);
    // Shows the pressed picture from now on (or no longer) and repaints.
    void SetDown(bool down);
    // Kept only: they change nothing that is drawn.
    void SetHotColor(const QColor& color) { hotColor_ = color; }
    void SetHotRectangle(bool hotRectangle) { hotRectangle_ = hotRectangle; }
    void SetHotText(bool hotText) { hotText_ = hotText; }

    bool Autosize() const { return autosize_; }
    QString Caption() const { return caption_; }
    bool Center() const { return center_; }
    QColor Color() const { return color_; }
    bool Down() const { return down_; }
    QColor HotColor() const { return hotColor_; }
    bool HotRectangle() const { return hotRectangle_; }
    bool HotText() const { return hotText_; }
    bool ShowCaption() const { return showCaption_; }
    bool Transparent() const { return transparent_; }
    bool IsHovered() const { return hovered_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // With Autosize the button takes the size of its wider and taller picture (and room for the caption);
    // it is never smaller than 5 x 5. Then it repaints.
    void Relayout();
    // The picture as drawn: with Transparent the colour of its bottom left pixel shows the button behind.
    QImage Drawn(const QImage& picture) const;
    // The picture's own size, centred horizontally at the top.
    QRect PictureRect(const QImage& picture) const;

    bool autosize_ = false;
    QString caption_;
    bool center_ = false;
    QColor color_ = Qt::black;
    bool down_ = false;
    QFont font_;
    QColor hotColor_ = Qt::blue;
    bool hotRectangle_ = false;
    bool hotText_ = false;
    QImage picNormal_;
    QImage picDown_;
    QImage picOver_;
    bool showCaption_ = false;
    bool transparent_ = false;
    bool hovered_ = false;
};

} // namespace almanest
