// The skin of the message reminder window: which skin file to use, the places, pictures and fonts its
// "[skin]" section names, and the look drawn by the window itself when no skin can be loaded.
#include "ui/popups/MessagePopupSkin.h"

#include "foundation/settings/FolderFile.h"
#include "foundation/settings/IniFile.h"
#include "foundation/text/StringRoutines.h"
#include "ui/widgets/Graphics.h"
#include "ui/widgets/SharedPictures.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <limits>

namespace almanest {

namespace {

// Turns a skin name into a complete description of the toast's look. MsgSkinFile picks the ini
// file, TMsgWindowSkin::Read fills the places, pictures and font texts from it, and
// ApplySkinFontText later turns such a text into a font and colour. A skin without a readable
// background counts as no skin, and the caller then takes BuiltIn, which is painted here and needs
// no files. Other pictures that cannot be loaded stay null for the caller to replace.
constexpr char kSection[] = "skin";
constexpr char kDefaultSkin[] = "qq";
constexpr int kBuiltInWidth = 200;
constexpr int kBuiltInHeight = 130;
constexpr int kBandHeight = 30;

std::string Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// A picture named in the skin, inside the skin file's folder; nothing for a name that leads out of it.
QImage LoadSkinPicture(const std::filesystem::path& folder, std::string_view name)
{
    const std::optional<std::filesystem::path> file = FileInFolder(folder, name);
    return file ? SharedPicture(*file) : QImage();
}

QPoint ReadPoint(const IniFile& ini, const char* xKey, const char* yKey, QPoint defaultPoint)
{
    return {ini.ReadInteger(kSection, xKey, defaultPoint.x()),
            ini.ReadInteger(kSection, yKey, defaultPoint.y())};
}

// Returns the fields that end with a slash; text after the last slash is dropped.
// "宋体/9/clWhite/1/0/0/0/" gives seven fields, but without its final slash just six, too few for
// ApplySkinFontText.
std::vector<std::string> FontFields(std::string_view text)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t slash = text.find('/'); slash != std::string_view::npos; slash = text.find('/', start)) {
        fields.emplace_back(text.substr(start, slash - start));
        start = slash + 1;
    }
    return fields;
}

// A close cross or a small clock on a rounded square: the built-in button pictures.
QImage ButtonPicture(bool clock, bool hover)
{
    QImage picture(15, 15, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared first; the corners outside the rounded
    // square stay transparent.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(hover ? QColor(255, 255, 255, 200) : QColor(255, 255, 255, 70));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 14, 14), 3, 3);
    const QColor ink = hover ? QColor(30, 80, 150) : QColor(255, 255, 255);
    painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    if (clock) {
        painter.drawEllipse(QPointF(7.5, 7.5), 4.5, 4.5);
        painter.drawLine(QPointF(7.5, 7.5), QPointF(7.5, 4.6));
        painter.drawLine(QPointF(7.5, 7.5), QPointF(9.6, 8.8));
    } else {
        painter.drawLine(QPointF(4.5, 4.5), QPointF(10.5, 10.5));
        painter.drawLine(QPointF(10.5, 4.5), QPointF(4.5, 10.5));
    }
    return picture;
}

QImage BuiltInBackground()
{
    QImage picture(kBuiltInWidth, kBuiltInHeight, QImage::Format_RGB32);
    QPainter painter(&picture);
    // The body gradient starts below the title band. The fill above it has the plain start colour
    // and is then covered by the band, so the whole picture gets defined pixels.
    QLinearGradient body(0, kBandHeight, 0, kBuiltInHeight);
    body.setColorAt(0, QColor(250, 252, 255));
    body.setColorAt(1, QColor(222, 234, 248));
    painter.fillRect(picture.rect(), body);
    QLinearGradient band(0, 0, 0, kBandHeight);
    band.setColorAt(0, QColor(92, 150, 218));
    band.setColorAt(1, QColor(52, 108, 184));
    painter.fillRect(0, 0, kBuiltInWidth, kBandHeight, band);
    painter.setPen(QColor(40, 84, 150));
    // A one pixel outline reaches one pixel beyond the given width and height, hence the - 1 that
    // keeps the right and lower edges inside the picture.
    painter.drawRect(0, 0, kBuiltInWidth - 1, kBuiltInHeight - 1);
    return picture;
}

} // namespace

// An empty or blank name means the default skin. A name that leads out of the folder or has no
// file ends there too.
std::filesystem::path MsgSkinFile(const std::filesystem::path& folder, std::string_view skinFileName)
{
    std::string name = Trimmed(skinFileName);
    if (name.empty())
        name = kDefaultSkin;
    const std::optional<std::filesystem::path> file = FileInFolder(folder, name + ".ini");
    if (file && std::filesystem::is_regular_file(*file))
        return *file;
    // This path is not checked for existence; Read does that and returns nothing when the file is
    // missing.
    return ResolveFileNoCase(folder / (std::string(kDefaultSkin) + ".ini"));
}

// The fields are family, size, colour, bold, italic, underline and strikeout, where "1" switches a
// style on. "宋体/9/clWhite/1/0/0/0/" gives a bold white font of 9 points. With fewer than seven
// fields the font passed in stays as it was.
void ApplySkinFontText(std::string_view text, TSkinFont& skinFont)
{
    const std::vector<std::string> fields = FontFields(text);
    if (fields.size() < 7)
        return;
    skinFont.font.setFamily(QString::fromStdString(fields[0]));
    skinFont.font.setBold(fields[3] == "1");
    skinFont.font.setItalic(fields[4] == "1");
    skinFont.font.setUnderline(fields[5] == "1");
    skinFont.font.setStrikeOut(fields[6] == "1");
    constexpr int32_t kNoNumber = std::numeric_limits<int32_t>::min();
    const int32_t size = StrToIntSafe(fields[1], kNoNumber);
    // Family and styles are already set at this point. A size that is no number or not above 0
    // keeps the previous size and also the previous colour.
    if (size == kNoNumber || size <= 0)
        return;
    skinFont.font.setPointSize(size);
    // A colour text that cannot be read gives the application's normal text colour.
    skinFont.color = StringToColorDef(fields[2], QGuiApplication::palette().color(QPalette::WindowText));
}

std::optional<TMsgWindowSkin> TMsgWindowSkin::Read(const std::filesystem::path& skinFile)
{
    if (!std::filesystem::is_regular_file(skinFile))
        return std::nullopt;
    const IniFile ini(skinFile);
    const std::filesystem::path folder = skinFile.parent_path();
    // Pictures are looked up relative to the ini file's own folder, so a skin can be moved
    // together with its pictures.
    const auto picture = [&](const char* key, std::string_view defaultName) {
        return LoadSkinPicture(folder, ini.ReadString(kSection, key, defaultName));
    };

    TMsgWindowSkin skin;
    skin.background = picture("FileName", "qq.bmp");
    // The background decides the size of the window, so nothing can be shown without it.
    if (skin.background.isNull())
        return std::nullopt;
    // The values the structure starts with serve as defaults here and below, so a skin needs to
    // name just what differs.
    skin.closeButton = ReadPoint(ini, "CloseButton_X", "CloseButton_Y", skin.closeButton);
    skin.closeButtonPicture = picture("CloseButtonFile", "buttons\\qq_close.bmp");
    skin.closeOverButtonPicture = picture("CloseOverButtonFile", "buttons\\qq_close_over.bmp");
    skin.laterButton = ReadPoint(ini, "LaterButton_X", "LaterButton_Y", skin.laterButton);
    skin.laterButtonPicture = picture("LaterButtonFile", "buttons\\qq_Later.bmp");
    skin.laterOverButtonPicture = picture("LaterOverButtonFile", "buttons\\qq_Later_over.bmp");
    skin.icon = ReadPoint(ini, "Icon_X", "Icon_Y", skin.icon);
    skin.iconPicture = picture("IconFile", "icons\\info01(32).png");
    skin.title = ReadPoint(ini, "Title_X", "Title_Y", skin.title);
    skin.titleFont = ini.ReadString(kSection, "TitleFont", skin.titleFont);
    skin.titleOverFont = ini.ReadString(kSection, "TitleOverFont", skin.titleOverFont);
    skin.text = QRect(ReadPoint(ini, "Text_X", "Text_Y", skin.text.topLeft()),
                      QSize(ini.ReadInteger(kSection, "Text_W", skin.text.width()),
                            ini.ReadInteger(kSection, "Text_H", skin.text.height())));
    skin.textFont = ini.ReadString(kSection, "TextFont", skin.textFont);
    skin.textOverFont = ini.ReadString(kSection, "TextOverFont", skin.textOverFont);
    return skin;
}

// Sets no icon picture, so LoadSkin uses the standard information icon of 24 pixels. At (7, 3) it
// ends at x 31 and y 27, inside the 30 pixel band and left of the title at 36.
TMsgWindowSkin TMsgWindowSkin::BuiltIn()
{
    TMsgWindowSkin skin;
    skin.background = BuiltInBackground();
    // The 15 pixel buttons cover x 180 to 194 and 162 to 176, which leaves a gap of 3 between them
    // and 5 to the right edge.
    skin.closeButton = {kBuiltInWidth - 20, 7};
    skin.closeButtonPicture = ButtonPicture(false, false);
    skin.closeOverButtonPicture = ButtonPicture(false, true);
    skin.laterButton = {kBuiltInWidth - 38, 7};
    skin.laterButtonPicture = ButtonPicture(true, false);
    skin.laterOverButtonPicture = ButtonPicture(true, true);
    skin.icon = {7, 3};
    skin.title = {36, 9};
    skin.titleFont = "宋体/9/clWhite/1/0/0/0/";
    skin.titleOverFont = "宋体/9/clYellow/1/0/0/0/";
    // Leaves 12 pixels free on both sides and 8 below: the text area is 176 by 82 and starts 10
    // pixels under the band.
    skin.text = QRect(12, 40, kBuiltInWidth - 24, kBuiltInHeight - 48);
    skin.textFont = "宋体/9/clWindowText/0/0/0/0/";
    return skin;
}

} // namespace almanest
