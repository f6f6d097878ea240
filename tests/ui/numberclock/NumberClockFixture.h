// A number clock folder for tests: skins and digit strips of plain colours, so that every place of the digit
// row and every see-through pixel can be told apart by its colour.
#pragma once

#include "foundation/text/TextEncoding.h"
#include "support/TestData.h"
#include "ui/numberclock/NumberClockLayout.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <filesystem>
#include <fstream>
#include <string>

namespace almanest::test {

// The colour of cell k of the test strip.
inline QColor StripCellColour(int cell)
{
    return QColor(10 + cell * 20, 60, 220 - cell * 15);
}

inline QColor SkinGround()
{
    return QColor(128, 128, 128);
}

inline QColor SkinRim()
{
    return QColor(255, 0, 255);
}

inline QImage TestDigitStrip()
{
    using namespace numberclock;
    QImage strip(kCellWidth * kStripCells, kCellHeight, QImage::Format_RGB32);
    for (int cell = 0; cell < kStripCells; ++cell) {
        for (int y = 0; y < kCellHeight; ++y) {
            for (int x = 0; x < kCellWidth; ++x) {
                strip.setPixelColor(cell * kCellWidth + x, y, StripCellColour(cell));
            }
        }
    }
    return strip;
}

// A grey skin with a one-pixel magenta rim.
inline QImage TestSkin(int width = 140, int height = 60)
{
    QImage skin(width, height, QImage::Format_RGB32);
    skin.fill(SkinRim());
    for (int y = 1; y < height - 1; ++y) {
        for (int x = 1; x < width - 1; ++x) {
            skin.setPixelColor(x, y, SkinGround());
        }
    }
    return skin;
}

inline void WriteTextFile(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class NumberClockFolderMaker {
public:
    explicit NumberClockFolderMaker(const std::filesystem::path& root) : root_(root)
    {
        std::filesystem::create_directories(root_ / "Skin");
        std::filesystem::create_directories(root_ / "Number");
    }

    std::string Folder() const { return root_.string(); }

    // A skin picture and, when given, its description text.
    std::filesystem::path AddSkin(const std::string& name, const QImage& picture = TestSkin(),
                                  const std::string& description = "") const
    {
        const std::filesystem::path file = root_ / "Skin" / (name + ".bmp");
        picture.save(QString::fromStdString(file.string()), "BMP");
        if (!description.empty()) {
            WriteTextFile(root_ / "Skin" / (name + ".ini"), description);
        }
        return file;
    }

    std::filesystem::path AddNumber(const std::string& name, const QImage& strip = TestDigitStrip()) const
    {
        const std::filesystem::path file = root_ / "Number" / (name + ".bmp");
        strip.save(QString::fromStdString(file.string()), "BMP");
        return file;
    }

    std::filesystem::path SettingsFile() const { return root_ / "NumberClock.ini"; }
    // The settings file from UTF-8 text, stored as the program stores it (GB18030).
    void WriteSettings(const std::string& text) const { WriteTextFile(SettingsFile(), Utf8ToGb18030(text)); }

private:
    std::filesystem::path root_;
};

} // namespace almanest::test
