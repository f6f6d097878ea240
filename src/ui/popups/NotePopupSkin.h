// The note pop-up's skin: an INI file naming a picture and where and in which font the title and the text are
// drawn onto it, and the drawing of a note from it.
#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

namespace almanest {

// A font text of a skin: name/size in pixels/colour/bold/italic/underline/strike-out and an optional eighth
// field, the rotation in degrees ("宋体/11/clWindowText/0/0/0/0/").
struct NoteFont {
    QString family;
    int pixelSize = 11;
    QColor color;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    double angle = 0; // degrees; 0 when missing or no number

    // Nothing when the text has fewer than seven fields or its size is no positive whole number; a colour
    // that cannot be read gives `defaultColor`.
    static std::optional<NoteFont> Parse(std::string_view text, const QColor& defaultColor);
};

// Reads layout rectangles "a/b/c/d": left a, top b, width a + c, height b + d. Numbers that are missing or no
// number keep the ones read last (0 at first), so the reader lives as long as its note.
class NoteLayoutReader {
public:
    QRectF Read(std::string_view value);

private:
    std::array<double, 4> numbers_{};
};

// Draws notes from skin files in one folder. The font last applied stays in force for fields that cannot be
// read, as long as the renderer lives.
class NoteRenderer {
public:
    // The skin used when the skin file does not exist: the built-in picture with the title and text laid
    // out on it.
    static constexpr char kBuiltInSkin[] = "[skin]\n"
                                           "FileName=\n"
                                           "Title=14/10/205/10\n"
                                           "TitleFont=宋体/14/clMaroon/1/0/0/0/\n"
                                           "Text=14/38/205/34\n"
                                           "TextFont=宋体/13/clWindowText/0/0/0/0/\n";

    explicit NoteRenderer(std::filesystem::path skinFolder);

    // The skin's picture with the title and the text drawn on it. The skin file is read on every call, so the
    // picture always starts clean. A skin file that does not exist gives the built-in skin; a picture that
    // cannot be read gives the built-in picture.
    QImage Render(const std::filesystem::path& skinFile, const QString& title, const QString& text);

    // The rotations the last Render drew the text and the title with: a font's angle turns the drawing
    // further, an angle of 0 turns it back upright.
    double textAngle() const { return textAngle_; }
    double titleAngle() const { return titleAngle_; }

private:
    struct Part {
        QRectF rect;
        double angle;
    };
    QImage LoadPicture(const std::string& fileName) const;
    Part DrawPart(QPainter& painter, double angle, std::string_view rectValue, std::string_view fontValue,
                  const QString& content);

    std::filesystem::path skinFolder_;
    NoteLayoutReader layout_;
    NoteFont font_;
    double textAngle_ = 0;
    double titleAngle_ = 0;
};

} // namespace almanest
