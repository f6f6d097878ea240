// The message window's skins: a title band with the icon, the title and the two buttons over a body that
// holds the text, each skin in its own colours with a faint picture in the body's corner.
#include "MessageSkins.h"

#include "SkinFiles.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Turns a table of looks into sets of files: a background bitmap, four button bitmaps, an icon and
// an INI file. The background is painted first, because the button pictures are cut out of it. The
// place constants feed both those cuts and the INI lines, so a button that is moved here stays in
// step in both. The looks differ in colours, fonts and two drawing functions, while the layout is
// shared. The first file that cannot be written ends the run.
constexpr int kWidth = 200;
constexpr int kHeight = 130;
// The band has to hold the 32-pixel icon, which spans y 2 to 34, and the buttons, which span y 10
// to 26.
constexpr int kBandHeight = 36;
constexpr int kButtonSize = 16;
// Places are top left corners. The close button covers x 178 to 194 and the later button 158 to
// 174, so 4 pixels separate them and 6 remain at the right edge.
const QPoint kClosePlace(kWidth - 22, 10);
const QPoint kLaterPlace(kWidth - 42, 10);
const QPoint kIconPlace(4, 2);
const QPoint kTitlePlace(40, 12);
// This gives 176 x 78 at (12, 44): 12 pixels free on both sides, 8 under the band and 8 above the
// bottom edge.
const QRect kTextRect(12, 44, kWidth - 24, kHeight - 52);

using Drawing = std::function<void(QPainter&)>;

// The char strings are UTF-8. The name is the stem of the background, button and INI file names,
// and bandBottom also serves as the ink of the hovered buttons.
struct MessageLook {
    const char* name;
    QColor bandTop;
    QColor bandBottom;
    QColor bodyTop;
    QColor bodyBottom;
    QColor border;
    const char* titleFont;
    const char* titleOverFont;
    const char* textFont;
    // Written with a backslash, as it goes into the INI file unchanged; DrawMessageSkin replaces
    // it for the path on disk.
    const char* iconFile; // below the skin folder
    Drawing icon;         // on a 32 x 32 picture
    // Gets the background's own painter in window coordinates, before the band is painted, so
    // anything above y 36 ends up hidden.
    Drawing ornament;     // faintly into the body
};

// ---- icons (32 x 32, transparent surroundings) ----

void InfoIcon(QPainter& p)
{
    // The gradient's centre lies up and left of the disc's centre (16, 16), which makes the ball
    // look lit from that side.
    QRadialGradient ball(QPointF(12, 10), 18);
    ball.setColorAt(0, QColor(140, 200, 255));
    ball.setColorAt(1, QColor(30, 100, 200));
    p.setPen(QPen(QColor(255, 255, 255), 2));
    p.setBrush(ball);
    p.drawEllipse(QPointF(16, 16), 13, 13);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 9.5), 2.2, 2.2);
    p.drawRoundedRect(QRectF(14, 13.5, 4, 11), 1.5, 1.5);
}

void BellIcon(QPainter& p)
{
    QPainterPath bell;
    bell.moveTo(6, 24);
    // The two curves mirror each other about x = 16: 9 pairs with 23 and 8 with 24.
    bell.cubicTo(9, 21, 8, 8, 16, 6);
    bell.cubicTo(24, 8, 23, 21, 26, 24);
    bell.closeSubpath();
    QLinearGradient gold(0, 6, 0, 24);
    gold.setColorAt(0, QColor(255, 230, 120));
    gold.setColorAt(1, QColor(220, 160, 30));
    p.setPen(QPen(QColor(140, 95, 20), 1.5));
    p.setBrush(gold);
    p.drawPath(bell);
    // The clapper and the knob reuse the gold gradient. Outside y 6 to 24 it holds its end
    // colours, so the clapper is mostly dark gold and the knob light.
    p.drawEllipse(QPointF(16, 26), 3, 3);
    p.drawEllipse(QPointF(16, 5), 2, 2);
    p.setPen(QPen(QColor(255, 255, 255, 180), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11.5, 20), QPointF(13, 11));
}

void ClockIcon(QPainter& p)
{
    p.setPen(QPen(QColor(120, 40, 20), 1.5));
    p.setBrush(QColor(240, 110, 60));
    p.drawEllipse(QPointF(8, 7), 4.5, 4.5);
    p.drawEllipse(QPointF(24, 7), 4.5, 4.5);
    p.setBrush(QColor(255, 250, 235));
    // The face is painted after the two bells and covers the parts of them that reach into it.
    p.drawEllipse(QPointF(16, 18), 11, 11);
    p.setPen(QPen(QColor(90, 40, 20), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 18), QPointF(16, 11));
    p.drawLine(QPointF(16, 18), QPointF(21, 20));
    p.drawLine(QPointF(9, 29), QPointF(7, 31));
    p.drawLine(QPointF(23, 29), QPointF(25, 31));
}

// ---- ornaments of the body ----

void Bubbles(QPainter& p)
{
    p.setPen(QPen(QColor(120, 170, 230, 90), 1.2));
    p.setBrush(QColor(160, 200, 245, 45));
    // The first element spells out std::tuple, which fixes the type for the others. The largest
    // bubble ends at x 192 and y 126, inside the 200 x 130 picture.
    for (const auto& [x, y, r] :
         {std::tuple{178.0, 112.0, 14.0}, {156.0, 120.0, 7.0}, {190.0, 86.0, 6.0}, {166.0, 96.0, 4.0}})
        p.drawEllipse(QPointF(x, y), r, r);
}

void Bamboo(QPainter& p)
{
    const QColor stalk(90, 160, 80, 70);
    p.setPen(Qt::NoPen);
    p.setBrush(stalk);
    p.drawRect(QRectF(184, 40, 7, 90));
    p.setBrush(QColor(60, 120, 50, 80));
    // Each joint is 9 wide against the stalk's 7, so it sticks out by 1 on both sides.
    for (double y : {62.0, 90.0, 118.0})
        p.drawRect(QRectF(183, y, 9, 2));
    p.setBrush(QColor(80, 150, 70, 60));
    for (const auto& [x, y, angle] :
         {std::tuple{170.0, 60.0, -25.0}, {165.0, 88.0, -35.0}, {172.0, 112.0, -20.0}}) {
        // Without the save and restore, each leaf's shift and turn would add to those of the leaf
        // before it.
        p.save();
        p.translate(x, y);
        // Positive angles turn clockwise on screen, so these negative ones lift the right tip of
        // the leaf.
        p.rotate(angle);
        QPainterPath leaf;
        leaf.moveTo(-14, 0);
        leaf.quadTo(0, -5, 14, 0);
        leaf.quadTo(0, 5, -14, 0);
        p.drawPath(leaf);
        p.restore();
    }
}

void SettingSun(QPainter& p)
{
    // The centre lies 4 pixels below the picture, so only the top 18 pixels of the disc with
    // radius 22 show.
    const QPointF centre(172, kHeight + 4);
    p.setPen(QPen(QColor(240, 140, 60, 70), 2, Qt::SolidLine, Qt::RoundCap));
    for (int ray = 0; ray < 7; ++ray) {
        // Seven rays have six gaps: ray 0 stands at 21.6 degrees, ray 3 at 90 and ray 6 at 158.4.
        // The sine is negated below because y grows downwards.
        const double angle = std::numbers::pi * (0.12 + 0.76 * ray / 6.0);
        p.drawLine(centre + QPointF(std::cos(angle) * 28, -std::sin(angle) * 28),
                   centre + QPointF(std::cos(angle) * 38, -std::sin(angle) * 38));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(245, 150, 70, 70));
    p.drawEllipse(centre, 22, 22);
}

// ---- pictures ----

QImage Background(const MessageLook& look)
{
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, kBandHeight, 0, kHeight);
    body.setColorAt(0, look.bodyTop);
    body.setColorAt(1, look.bodyBottom);
    // Covers the whole picture, whose pixels are undefined until now. Above y 36 the gradient
    // holds bodyTop, which the band later hides.
    p.fillRect(picture.rect(), body);
    look.ornament(p);
    QLinearGradient band(0, 0, 0, kBandHeight);
    band.setColorAt(0, look.bandTop);
    band.setColorAt(1, look.bandBottom);
    p.fillRect(QRect(0, 0, kWidth, kBandHeight), band);
    // A gloss over the upper half of the band and a light line under it.
    p.fillRect(QRect(0, 0, kWidth, kBandHeight / 2), QColor(255, 255, 255, 40));
    p.setPen(QColor(255, 255, 255, 120));
    // The band fills rows 0 to 35, so row 36 is the first one below it.
    p.drawLine(0, kBandHeight, kWidth, kBandHeight);
    // Smoothing goes off so that the border stays a sharp line of one pixel. An outline reaches
    // one pixel beyond its given size, hence the - 1: it runs over columns 0 to 199.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(look.border);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, kWidth - 1, kHeight - 1);
    return picture;
}

// A button picture: the background under the button with a rounded square and a cross (close) or a small
// clock (remind later) drawn on it. The pictures are plain bitmaps, so the background is part of them.
QImage ButtonPicture(const QImage& background, QPoint place, bool clock, bool hover, const QColor& ink)
{
    // The copy is separate from the background, so the normal and the hover picture of a button
    // both start from the same untouched pixels.
    QImage picture = background.copy(QRect(place, QSize(kButtonSize, kButtonSize)));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Hovered, the square is nearly solid white with a white outline and the sign takes the ink
    // colour; otherwise it is a faint veil with a white sign.
    p.setPen(hover ? QPen(QColor(255, 255, 255), 1) : Qt::NoPen);
    p.setBrush(hover ? QColor(255, 255, 255, 210) : QColor(255, 255, 255, 60));
    // The half-pixel inset runs the outline through pixel centres and keeps it inside the 16 x 16
    // picture.
    p.drawRoundedRect(QRectF(0.5, 0.5, kButtonSize - 1, kButtonSize - 1), 3, 3);
    p.setPen(QPen(hover ? ink : QColor(255, 255, 255), 1.7, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    if (clock) {
        p.drawEllipse(QPointF(8, 8), 5, 5);
        p.drawLine(QPointF(8, 8), QPointF(8, 4.8));
        p.drawLine(QPointF(8, 8), QPointF(10.3, 9.3));
    } else {
        p.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
        p.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
    }
    p.end();
    return picture.convertToFormat(QImage::Format_RGB32);
}

// The icon function draws in 0 to 32 units; the painter's scale spreads them over a 128 x 128
// canvas, which is then averaged down to soft edges.
QImage IconPicture(const Drawing& icon)
{
    constexpr int kScale = 4; // drawn larger, then scaled down smoothly
    QImage large = TransparentPicture(32 * kScale, 32 * kScale);
    QPainter p(&large);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    icon(p);
    p.end();
    return large.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

QString Number(int value)
{
    return QString::number(value);
}

// Here buttons is the stem as the INI file spells it: "buttons\qq" gives "buttons\qq_close.bmp".
// The endings must match the suffixes in DrawMessageSkin, or the INI file names pictures that do
// not exist. TextFont and TextOverFont get the same value.
QStringList IniLines(const MessageLook& look, const QString& buttons)
{
    return {QStringLiteral("[skin]"),
            QStringLiteral("FileName=%1.bmp").arg(look.name),
            QStringLiteral("CloseButton_X=") + Number(kClosePlace.x()),
            QStringLiteral("CloseButton_Y=") + Number(kClosePlace.y()),
            QStringLiteral("CloseButtonFile=%1_close.bmp").arg(buttons),
            QStringLiteral("CloseOverButtonFile=%1_close_over.bmp").arg(buttons),
            QStringLiteral("LaterButton_X=") + Number(kLaterPlace.x()),
            QStringLiteral("LaterButton_Y=") + Number(kLaterPlace.y()),
            QStringLiteral("LaterButtonFile=%1_Later.bmp").arg(buttons),
            QStringLiteral("LaterOverButtonFile=%1_Later_over.bmp").arg(buttons),
            QStringLiteral("Icon_X=") + Number(kIconPlace.x()),
            QStringLiteral("Icon_Y=") + Number(kIconPlace.y()),
            QStringLiteral("IconFile=") + QString::fromUtf8(look.iconFile),
            QStringLiteral("Title_X=") + Number(kTitlePlace.x()),
            QStringLiteral("Title_Y=") + Number(kTitlePlace.y()),
            QStringLiteral("TitleFont=") + QString::fromUtf8(look.titleFont),
            QStringLiteral("TitleOverFont=") + QString::fromUtf8(look.titleOverFont),
            QStringLiteral("Text_X=") + Number(kTextRect.x()),
            QStringLiteral("Text_Y=") + Number(kTextRect.y()),
            QStringLiteral("Text_W=") + Number(kTextRect.width()),
            QStringLiteral("Text_H=") + Number(kTextRect.height()),
            QStringLiteral("TextFont=") + QString::fromUtf8(look.textFont),
            QStringLiteral("TextOverFont=") + QString::fromUtf8(look.textFont)};
}

// Saves the buttons, then the background, the icon and last the INI file, which is therefore
// written only once the pictures it names are saved. A failure returns false and leaves the
// earlier files in place.
bool DrawMessageSkin(const QString& folder, const MessageLook& look)
{
    const QString name = QString::fromUtf8(look.name);
    const QImage background = Background(look);
    // The button files sit in "buttons\" and the icons in "icons\", as the skin file names them.
    const QString buttons = QStringLiteral("buttons\\") + name;
    // The same stem for the disk, with forward slashes: "/buttons/qq" plus "_close" plus ".bmp".
    const QString buttonPath = folder + QStringLiteral("/buttons/") + name;
    const struct {
        const char* suffix;
        QPoint place;
        bool clock;
        bool hover;
    } pictures[] = {{"_close", kClosePlace, false, false},
                    {"_close_over", kClosePlace, false, true},
                    {"_Later", kLaterPlace, true, false},
                    {"_Later_over", kLaterPlace, true, true}};
    for (const auto& button : pictures) {
        const QImage picture =
            ButtonPicture(background, button.place, button.clock, button.hover, look.bandBottom);
        if (!SavePicture(picture, buttonPath + QLatin1String(button.suffix) + QStringLiteral(".bmp"), "BMP"))
            return false;
    }
    QString iconPath = QString::fromUtf8(look.iconFile);
    // Outside Windows a backslash is an ordinary character in a file name, so
    // "icons\info01(32).png" would not land in the icons folder.
    iconPath.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return SavePicture(background, folder + QLatin1Char('/') + name + QStringLiteral(".bmp"), "BMP") &&
           SavePicture(IconPicture(look.icon), folder + QLatin1Char('/') + iconPath, "PNG") &&
           SaveIniFile(folder + QLatin1Char('/') + name + QStringLiteral(".ini"), IniLines(look, buttons));
}

} // namespace

bool DrawMessageSkins(const QString& folder)
{
    // The values follow the field order of MessageLook: five colours, three fonts, the icon file
    // and two drawing functions. Swapping neighbours of the same type still compiles. Icon files
    // are not derived from the skin name, so two looks sharing one would overwrite each other's
    // icon.
    const MessageLook looks[] = {
        {"qq", QColor(96, 156, 224), QColor(48, 104, 184), QColor(250, 252, 255), QColor(218, 232, 250),
         QColor(40, 84, 150), "宋体/9/clWhite/1/0/0/0/", "宋体/9/clYellow/1/0/1/0/",
         "宋体/9/clWindowText/0/0/0/0/", "icons\\info01(32).png", InfoIcon, Bubbles},
        {"翠竹", QColor(120, 190, 100), QColor(58, 128, 60), QColor(250, 255, 246), QColor(222, 242, 214),
         QColor(44, 100, 46), "宋体/9/clWhite/1/0/0/0/", "宋体/9/clYellow/1/0/1/0/",
         "宋体/9/$00204020/0/0/0/0/", "icons\\bell01(32).png", BellIcon, Bamboo},
        {"晚霞", QColor(250, 160, 90), QColor(200, 80, 90), QColor(255, 251, 244), QColor(252, 230, 214),
         QColor(150, 60, 60), "宋体/9/clWhite/1/0/0/0/", "宋体/9/clYellow/1/0/1/0/",
         "宋体/9/$00203060/0/0/0/0/", "icons\\clock01(32).png", ClockIcon, SettingSun},
    };
    for (const MessageLook& look : looks) {
        if (!DrawMessageSkin(folder, look))
            return false;
    }
    return true;
}
