// The note window's skins: a yellow sticky note held by a strip of tape (the default), a pink note with a
// heart-shaped pin and a sheet of lined letter paper with a folded corner.
#include "NoteSkins.h"

#include "SkinFiles.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

// Paints three notes on a transparent canvas and writes each as a PNG with an INI file beside it.
// NotePicture lays down the shadow, the paper and then the look's decoration, and DrawNoteSkin
// saves the result. The title and text rectangles go into the INI file and also place the ruled
// lines, so both move together when they change.
constexpr int kWidth = 250;
constexpr int kHeight = 160;
// The paper ends at (238, 148), which leaves 12 pixels at the right and bottom for the shadow,
// shifted by at most 4 and 5.
const QRectF kPaper(8, 8, 230, 140);
const QRect kTitleRect(20, 18, 206, 24);
const QRect kTextRect(20, 48, 206, 92);

using Drawing = std::function<void(QPainter&)>;

// The cut corner is not part of the look: it is passed beside it as foldedCorner and belongs with
// LetterLines, which draws the fold.
struct NoteLook {
    const char* name;
    QColor paperTop;
    QColor paperBottom;
    QColor edge;
    const char* titleFont;
    const char* textFont;
    Drawing decoration; // drawn over the paper
};

// The layout rectangle of a note skin, "a/b/c/d": the program reads left a, top b, width a + c and height
// b + d.
QString LayoutText(const QRect& rect)
{
    // The title rectangle 20, 18, 206 x 24 becomes "20/18/186/6", from which the reader gets back
    // 20 + 186 = 206 and 18 + 6 = 24.
    return QStringLiteral("%1/%2/%3/%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width() - rect.x())
        .arg(rect.height() - rect.y());
}

void Shadow(QPainter& p, const QPainterPath& paper)
{
    p.setPen(Qt::NoPen);
    // Five faint copies are stacked, from a shift of (4, 5) down to (0.8, 1). Where all overlap
    // they add up to about 21 percent black, and fewer overlap towards the rim, which softens it.
    for (int step = 5; step >= 1; --step) {
        p.setBrush(QColor(0, 0, 0, 12));
        p.drawPath(paper.translated(step * 0.8, step));
    }
}

void Tape(QPainter& p)
{
    // The origin moves to the middle of the paper's top edge and turns; it must be restored, as
    // the title rule is drawn next in plain coordinates.
    p.save();
    p.translate(kPaper.center().x(), kPaper.top() + 1);
    p.rotate(-4);
    p.setPen(QPen(QColor(200, 200, 190, 140), 0.8));
    p.setBrush(QColor(250, 250, 240, 150));
    p.drawRect(QRectF(-30, -8, 60, 15));
    p.restore();
}

void TitleRule(QPainter& p, const QColor& colour)
{
    p.setPen(QPen(colour, 1, Qt::DashLine));
    // QRect's bottom() is the last row, 18 + 24 - 1 = 41, so the rule lies at y 44.5, the middle
    // of a pixel row between the title and the text at 48.
    p.drawLine(QPointF(kTitleRect.left(), kTitleRect.bottom() + 3.5),
               QPointF(kTitleRect.right(), kTitleRect.bottom() + 3.5));
}

void HeartPin(QPainter& p)
{
    QPainterPath heart;
    const QPointF c(kPaper.center().x(), kPaper.top() + 4);
    // Starts at the lower tip, goes up the left lobe to the notch and comes back down the mirrored
    // right lobe.
    heart.moveTo(c + QPointF(0, 7));
    heart.cubicTo(c + QPointF(-11, -1), c + QPointF(-6, -10), c + QPointF(0, -4));
    heart.cubicTo(c + QPointF(6, -10), c + QPointF(11, -1), c + QPointF(0, 7));
    p.setPen(QPen(QColor(150, 20, 50), 1));
    QLinearGradient red(c + QPointF(0, -8), c + QPointF(0, 7));
    red.setColorAt(0, QColor(255, 110, 130));
    red.setColorAt(1, QColor(210, 30, 60));
    p.setBrush(red);
    p.drawPath(heart);
    TitleRule(p, QColor(220, 120, 150, 160));
}

void LetterLines(QPainter& p)
{
    p.setPen(QPen(QColor(150, 180, 230, 150), 1));
    // Under the lines of 13-pixel CJK text, 19 pixels apart.
    for (double y = kTextRect.top() + 18.5; y < kPaper.bottom() - 6; y += 19)
        p.drawLine(QPointF(kPaper.left() + 4, y), QPointF(kPaper.right() - 4, y));
    p.setPen(QPen(QColor(230, 120, 120, 160), 1));
    p.drawLine(QPointF(kTitleRect.left() - 5.5, kPaper.top() + 2),
               QPointF(kTitleRect.left() - 5.5, kPaper.bottom() - 2));
    // The folded corner.
    const QPointF corner = kPaper.bottomRight();
    QPainterPath fold;
    // The triangle (220, 148), (220, 130), (238, 130) has its long side along the cut made in
    // NotePicture, so the 18 must stay the same in both places.
    fold.moveTo(corner + QPointF(-18, 0));
    fold.lineTo(corner + QPointF(-18, -18));
    fold.lineTo(corner + QPointF(0, -18));
    fold.closeSubpath();
    p.setPen(QPen(QColor(190, 190, 180), 0.8));
    p.setBrush(QColor(235, 232, 220));
    p.drawPath(fold);
}

QImage NotePicture(const NoteLook& look, bool foldedCorner)
{
    QImage picture = TransparentPicture(kWidth, kHeight);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath paper;
    if (foldedCorner) {
        // The lower right corner is cut away; the fold drawn by the decoration covers it.
        paper.moveTo(kPaper.topLeft());
        paper.lineTo(kPaper.topRight());
        paper.lineTo(kPaper.bottomRight() + QPointF(0, -18));
        paper.lineTo(kPaper.bottomRight() + QPointF(-18, 0));
        paper.lineTo(kPaper.bottomLeft());
        paper.closeSubpath();
    } else {
        paper.addRoundedRect(kPaper, 4, 4);
    }
    // The shadow comes before the paper, which hides all of it but the rim at the right and
    // bottom.
    Shadow(p, paper);
    QLinearGradient gradient(kPaper.topLeft(), kPaper.bottomLeft());
    gradient.setColorAt(0, look.paperTop);
    gradient.setColorAt(1, look.paperBottom);
    p.setPen(QPen(look.edge, 1));
    p.setBrush(gradient);
    p.drawPath(paper);
    // Runs last, on top of the paper, and may leave the pen and brush changed because nothing is
    // painted after it.
    look.decoration(p);
    p.end();
    return picture.convertToFormat(QImage::Format_ARGB32);
}

// The INI file is written only after its picture has been saved, and both share the look's name as
// their stem.
bool DrawNoteSkin(const QString& folder, const NoteLook& look, bool foldedCorner)
{
    const QString name = QString::fromUtf8(look.name);
    const QStringList ini = {QStringLiteral("[skin]"),
                             QStringLiteral("FileName=%1.png").arg(name),
                             QStringLiteral("Title=") + LayoutText(kTitleRect),
                             QStringLiteral("TitleFont=") + QString::fromUtf8(look.titleFont),
                             QStringLiteral("Text=") + LayoutText(kTextRect),
                             QStringLiteral("TextFont=") + QString::fromUtf8(look.textFont)};
    return SavePicture(NotePicture(look, foldedCorner),
                       folder + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG") &&
           SaveIniFile(folder + QLatin1Char('/') + name + QStringLiteral(".ini"), ini);
}

} // namespace

bool DrawNoteSkins(const QString& folder)
{
    // This decoration combines two steps, the tape and the title rule, so it needs a lambda, while
    // the other looks pass a function directly.
    const NoteLook sticky{"default",
                          QColor(255, 244, 156),
                          QColor(252, 226, 108),
                          QColor(214, 180, 60),
                          "宋体/15/$00102080/1/0/0/0/",
                          "宋体/13/clWindowText/0/0/0/0/",
                          [](QPainter& p) {
                              Tape(p);
                              TitleRule(p, QColor(200, 160, 50, 170));
                          }};
    const NoteLook pink{"粉色便签",
                        QColor(255, 228, 236),
                        QColor(250, 200, 216),
                        QColor(220, 150, 175),
                        "宋体/15/$005010A0/1/0/0/0/",
                        "宋体/13/$00402050/0/0/0/0/",
                        HeartPin};
    const NoteLook letter{"横格信纸",
                          QColor(255, 254, 248),
                          QColor(248, 245, 232),
                          QColor(190, 190, 180),
                          "宋体/15/$00803010/1/0/0/0/",
                          "宋体/13/$00402010/0/0/0/0/",
                          LetterLines};
    // Only the letter paper gets the cut corner. The first skin that fails keeps the later ones
    // from being drawn.
    return DrawNoteSkin(folder, sticky, false) && DrawNoteSkin(folder, pink, false) &&
           DrawNoteSkin(folder, letter, true);
}
