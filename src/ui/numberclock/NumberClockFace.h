// What the number clock shows: a skin picture with the digit row drawn from a digit strip, with the skin's
// see-through colour made transparent. The clock window paints it; the settings dialog's preview uses it.
#pragma once

#include "foundation/calendar/DateTime.h"
#include "ui/numberclock/NumberClockSkin.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <filesystem>

namespace almanest {

class NumberClockFace {
public:
    // The built-in "鱼骨头" skin and orange digits.
    NumberClockFace();

    // Takes a skin picture and its description. False, with nothing changed, when the file is missing or
    // no picture. A description whose Transparent value is none of the three keeps the way before.
    bool LoadSkinFile(const std::filesystem::path& file);
    // Takes a digit strip (cells of 15 x 25). False, with nothing changed, when the file is missing, no
    // picture, or smaller than one cell.
    bool LoadDigitStripFile(const std::filesystem::path& file);

    void SetSkin(const QImage& skin, const NumberClockSkinDescription& description);
    void SetDigitStrip(const QImage& strip) { strip_ = strip; }

    QSize size() const { return skin_.size(); }
    QPoint DigitRowPosition() const { return digitRow_; }
    SkinTransparency Transparency() const { return transparency_; }
    // The colour made see-through; invalid when nothing is.
    QColor SeeThroughColour() const;

    // The face at that time of day (ARGB, see-through pixels with alpha 0).
    QImage Render(TDateTime time) const;

private:
    QImage skin_;
    QImage strip_;
    QPoint digitRow_;
    SkinTransparency transparency_ = SkinTransparency::OwnColour;
    QPoint keyPixel_;
};

// Draws a skin with its digits at that time into `target` for a preview: the whole picture keyed by the
// skin's see-through colour (its bottom-left pixel, or the key pixel of Transparent=1). False, with the
// target untouched, when either file is missing or no picture.
bool DrawNumberClockPreview(const std::filesystem::path& skinFile, const std::filesystem::path& digitFile,
                            TDateTime time, QImage& target);

} // namespace almanest
