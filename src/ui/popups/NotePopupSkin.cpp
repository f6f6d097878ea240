// The note pop-up's skin: an INI file naming a picture and where and in which font the title and the text are
// drawn onto it, and the drawing of a note from it.
#include "ui/popups/NotePopupSkin.h"

#include "foundation/calendar/DateTime.h"
#include "foundation/settings/FolderFile.h"
#include "foundation/settings/IniFile.h"
#include "foundation/text/StringRoutines.h"
#include "ui/popups/PopupSkinPictures.h"
#include "ui/widgets/Graphics.h"
#include "ui/widgets/SharedPictures.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <vector>

namespace almanest {

namespace {

// Draws a note in one pass: Render reads the INI values, loads a picture to paint on, then has
// DrawPart put the text and after it the title on that picture. The order matters, because the
// title starts from the text's rotation, and layout_ and font_ carry values from one part to the
// next and from one Render to the next. NoteFont::Parse and NoteLayoutReader::Read turn the
// slash-separated values into fonts and rectangles.
constexpr char kSection[] = "skin";
constexpr char kDefaultFont[] = "宋体/11/clWindowText/0/0/0/0/";

// The views point into the given text, which must outlive them. A closing slash yields one more,
// empty field: "a/b/" gives "a", "b" and "", so kDefaultFont has eight fields, not seven.
std::vector<std::string_view> SplitFields(std::string_view text)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t slash = text.find('/'); slash != std::string_view::npos; slash = text.find('/', start)) {
        fields.push_back(text.substr(start, slash - start));
        start = slash + 1;
    }
    fields.push_back(text.substr(start));
    return fields;
}

QColor WindowTextColor()
{
    return QGuiApplication::palette().color(QPalette::WindowText);
}

QFont ToQFont(const NoteFont& note)
{
    QFont font(note.family);
    font.setPixelSize(note.pixelSize);
    font.setBold(note.bold);
    font.setItalic(note.italic);
    font.setUnderline(note.underline);
    font.setStrikeOut(note.strikeOut);
    return font;
}

} // namespace

std::optional<NoteFont> NoteFont::Parse(std::string_view text, const QColor& defaultColor)
{
    const std::vector<std::string_view> fields = SplitFields(text);
    if (IsBlank(text) || fields.size() < 7)
        return std::nullopt;
    // The fallback 0 makes a size that is no number fail the same test as zero or a negative one.
    const int32_t size = StrToIntSafe(fields[1], 0);
    if (size <= 0)
        return std::nullopt;
    NoteFont font;
    // The length is passed along because the view ends at a slash, not at a terminating zero.
    font.family = QString::fromUtf8(fields[0].data(), static_cast<qsizetype>(fields[0].size()));
    font.pixelSize = size;
    font.color = StringToColorDef(fields[2], defaultColor);
    font.bold = fields[3] == "1";
    font.italic = fields[4] == "1";
    font.underline = fields[5] == "1";
    font.strikeOut = fields[6] == "1";
    if (fields.size() > 7)
        font.angle = TextToFloat(fields[7]).value_or(0);
    return font;
}

// With "14/38/205/34" the rectangle starts at (14, 38) and is 14 + 205 = 219 wide and 38 + 34 = 72
// high. A following "20/x/100" replaces the first and third numbers and keeps 38 and 34, giving
// (20, 38), 120 wide and 72 high. Fields after the fourth are ignored.
QRectF NoteLayoutReader::Read(std::string_view value)
{
    const std::vector<std::string_view> fields = SplitFields(value);
    for (std::size_t i = 0; i < std::min(fields.size(), numbers_.size()); ++i) {
        if (const std::optional<double> number = TextToFloat(fields[i]))
            numbers_[i] = *number;
    }
    const auto [a, b, c, d] = numbers_;
    return {a, b, a + c, b + d};
}

// Dereferencing relies on kDefaultFont being parsable, so an edit must keep its seven fields and a
// positive size. It gives DrawPart a font even if the first font text cannot be read.
NoteRenderer::NoteRenderer(std::filesystem::path skinFolder)
    : skinFolder_(std::move(skinFolder)), font_(*NoteFont::Parse(kDefaultFont, WindowTextColor()))
{
}

QImage NoteRenderer::Render(const std::filesystem::path& skinFile, const QString& title, const QString& text)
{
    const IniFile skin =
        std::filesystem::is_regular_file(skinFile) ? IniFile(skinFile) : IniFile::FromText(kBuiltInSkin);
    QImage picture = LoadPicture(skin.ReadString(kSection, "FileName", "default"));
    QPainter painter(&picture);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // The text starts upright, at 0. If its font has angle 10, a title font with angle 5 is drawn
    // at 15, one with angle 0 at 0, and an unreadable one keeps 10.
    const Part textPart = DrawPart(painter, 0, skin.ReadString(kSection, "Text", "0/0/50/100"),
                                   skin.ReadString(kSection, "TextFont", kDefaultFont), text);
    const Part titlePart = DrawPart(painter, textPart.angle, skin.ReadString(kSection, "Title", "0/0/50/15"),
                                    skin.ReadString(kSection, "TitleFont", kDefaultFont), title);
    textAngle_ = textPart.angle;
    titleAngle_ = titlePart.angle;
    return picture;
}

QImage NoteRenderer::LoadPicture(const std::string& fileName) const
{
    QImage picture;
    if (const std::optional<std::filesystem::path> file = FileInFolder(skinFolder_, fileName))
        picture = SharedPicture(*file);
    if (picture.isNull())
        picture = DefaultNotePicture();
    // Gives the painter a format with an alpha channel, so soft edges survive. Painting detaches
    // the image, which leaves a picture shared with others unchanged.
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

NoteRenderer::Part NoteRenderer::DrawPart(QPainter& painter, double angle, std::string_view rectValue,
                                          std::string_view fontValue, const QString& content)
{
    const QRectF rect = layout_.Read(rectValue);
    if (const std::optional<NoteFont> font = NoteFont::Parse(fontValue, WindowTextColor())) {
        font_ = *font;
        angle = font->angle == 0 ? 0 : angle + font->angle;
    }
    // Replaces the previous transform instead of adding to it, hence the summed angle. The turn is
    // about the picture's top left corner, and rect is measured in the turned coordinates.
    painter.setTransform(QTransform().rotate(angle));
    painter.setFont(ToQFont(font_));
    painter.setPen(font_.color);
    painter.save();
    // Wrapped lines that do not fit are cut off at the rectangle; the save and restore confine
    // this clip to the current part.
    painter.setClipRect(rect);
    painter.drawText(rect, Qt::TextWordWrap, content);
    painter.restore();
    return {rect, angle};
}

} // namespace almanest
