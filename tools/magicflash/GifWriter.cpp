// Writes an animated GIF with our own LZW coder.
#include "GifWriter.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace magicflash {

namespace {

// Turns drawn frames into the bytes of a looping GIF89a held in memory. EncodeAnimatedGif writes
// the header and the one colour table, then passes each frame through ToGifColours, which picks an
// index per pixel, and CompressIndexes, which packs the indexes as LZW codes through a CodeStream.
// GifPalette fills the table with the same level and index formulas that NearestIndex uses, so
// both must change together or pixels would point at wrong colours. Index 0 and 216 cube colours
// leave 39 greys, at 217 to 255.
constexpr int kCubeSteps = 6;
constexpr int kCubeStart = 1;
constexpr int kCubeSize = kCubeSteps * kCubeSteps * kCubeSteps;
constexpr int kGreyStart = kCubeStart + kCubeSize;
constexpr int kGreyCount = 256 - kGreyStart;
constexpr int kMinCodeSize = 8;
constexpr int kMaxCodeSize = 12;
constexpr int kClearCode = 1 << kMinCodeSize;
constexpr int kEndCode = kClearCode + 1;
constexpr int kLastCode = (1 << kMaxCodeSize) - 1;

// Rounds to the nearest of six levels: 127 gives 762 / 255 = 2 and 128 gives 767 / 255 = 3.
int CubeLevel(int value)
{
    return (value * (kCubeSteps - 1) + 127) / 255;
}

int CubeValue(int level)
{
    return level * 255 / (kCubeSteps - 1);
}

int GreyValue(int step)
{
    return step * 255 / (kGreyCount - 1);
}

int Distance(QRgb a, QRgb b)
{
    const int r = qRed(a) - qRed(b);
    const int g = qGreen(a) - qGreen(b);
    const int bl = qBlue(a) - qBlue(b);
    return r * r + g * g + bl * bl;
}

// Compares one cube candidate with one grey candidate instead of searching the table. For mid grey
// 128 the cube offers 153 and the ramp 127, so step 19, index 236, wins; a tie goes to the cube,
// as with pure black at index 1.
int NearestIndex(QRgb pixel)
{
    const int r = CubeLevel(qRed(pixel));
    const int g = CubeLevel(qGreen(pixel));
    const int b = CubeLevel(qBlue(pixel));
    const int cube = kCubeStart + (r * kCubeSteps + g) * kCubeSteps + b;
    const QRgb cubeColour = qRgb(CubeValue(r), CubeValue(g), CubeValue(b));
    const int step = (qGray(pixel) * (kGreyCount - 1) + 127) / 255;
    const int greyValue = GreyValue(step);
    return Distance(pixel, cubeColour) <= Distance(pixel, qRgb(greyValue, greyValue, greyValue))
               ? cube
               : kGreyStart + step;
}

// Packs codes of varying width into bytes, lowest bit first, and those into sub-blocks of at most 255.
class CodeStream {
public:
    void Write(int code, int width)
    {
        // At most 7 bits are left from the call before, so a 12-bit code reaches 19 bits and fits
        // the 32.
        bits_ |= static_cast<std::uint32_t>(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            bytes_.append(static_cast<char>(bits_ & 0xFF));
            bits_ >>= 8;
            count_ -= 8;
        }
    }

    // Call once, after the last code: the partial byte is padded with zero bits but stays counted,
    // so a second call would append it again. The zero-length block ends the data.
    QByteArray Blocks()
    {
        if (count_ > 0)
            bytes_.append(static_cast<char>(bits_ & 0xFF));
        QByteArray blocks;
        for (qsizetype at = 0; at < bytes_.size(); at += 255) {
            const QByteArray block = bytes_.mid(at, 255);
            blocks.append(static_cast<char>(block.size()));
            blocks.append(block);
        }
        blocks.append('\0');
        return blocks;
    }

private:
    std::uint32_t bits_ = 0;
    int count_ = 0;
    QByteArray bytes_;
};

// The LZW data of one frame of 8-bit indexes, in sub-blocks.
QByteArray CompressIndexes(const QImage& frame)
{
    CodeStream out;
    std::unordered_map<std::uint32_t, int> table; // (prefix code << 8 | byte) -> code
    int codeSize = kMinCodeSize + 1;
    int lastCode = kEndCode;
    out.Write(kClearCode, codeSize);
    int prefix = -1;
    for (int y = 0; y < frame.height(); ++y) {
        const uchar* line = frame.constScanLine(y);
        for (int x = 0; x < frame.width(); ++x) {
            const int value = line[x];
            if (prefix < 0) {
                prefix = value;
                continue;
            }
            const std::uint32_t key =
                static_cast<std::uint32_t>(prefix) << 8 | static_cast<std::uint32_t>(value);
            if (const auto found = table.find(key); found != table.end()) {
                prefix = found->second;
                continue;
            }
            out.Write(prefix, codeSize);
            table.emplace(key, ++lastCode);
            // The reader's table lags one entry behind this one, so the width grows when code 512
            // is added here, not 511; the next code then takes 10 bits on both sides.
            if (lastCode >= (1 << codeSize) && codeSize < kMaxCodeSize)
                ++codeSize;
            // Code 4095 is the last that fits 12 bits. The clear code still goes out at the old
            // width, and the current pixel becomes the first prefix of the new table.
            if (lastCode == kLastCode) {
                out.Write(kClearCode, codeSize);
                table.clear();
                codeSize = kMinCodeSize + 1;
                lastCode = kEndCode;
            }
            prefix = value;
        }
    }
    out.Write(prefix, codeSize);
    // The reader adds an entry for the last code too and may widen its codes before the end code.
    if (lastCode + 1 >= (1 << codeSize) && codeSize < kMaxCodeSize)
        ++codeSize;
    // With lastCode 511, for example, the reader has filled entry 511 by now and expects 10 bits
    // here.
    out.Write(kEndCode, codeSize);
    return out.Blocks();
}

// Low byte first, as GIF wants: 320 becomes 40 01 in hex.
void AppendWord(QByteArray& bytes, int value)
{
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>((value >> 8) & 0xFF));
}

} // namespace

std::vector<QRgb> GifPalette()
{
    std::vector<QRgb> palette(256, qRgba(0, 0, 0, 0));
    for (int r = 0; r < kCubeSteps; ++r) {
        for (int g = 0; g < kCubeSteps; ++g) {
            for (int b = 0; b < kCubeSteps; ++b)
                palette[kCubeStart + (r * kCubeSteps + g) * kCubeSteps + b] =
                    qRgb(CubeValue(r), CubeValue(g), CubeValue(b));
        }
    }
    for (int step = 0; step < kGreyCount; ++step)
        palette[kGreyStart + step] = qRgb(GreyValue(step), GreyValue(step), GreyValue(step));
    return palette;
}

QImage ToGifColours(const QImage& frame)
{
    // Undoes premultiplied alpha, so half-transparent edges are matched by their true colour and
    // not a darkened one.
    const QImage source = frame.convertToFormat(QImage::Format_ARGB32);
    QImage indexed(source.size(), QImage::Format_Indexed8);
    const std::vector<QRgb> palette = GifPalette();
    indexed.setColorTable(QList<QRgb>(palette.begin(), palette.end()));
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < source.width(); ++x)
            out[x] = static_cast<uchar>(qAlpha(in[x]) < 128 ? 0 : NearestIndex(in[x]));
    }
    return indexed;
}

QByteArray EncodeAnimatedGif(const std::vector<QImage>& frames, int delayCentiseconds)
{
    // The list must hold at least one frame; the first sets the size written for the screen and
    // for each frame.
    const QSize size = frames.front().size();
    QByteArray gif("GIF89a");
    AppendWord(gif, size.width());
    AppendWord(gif, size.height());
    gif.append(static_cast<char>(0xF7)); // a global table of 256 colours
    gif.append('\0');                    // background: the transparent index
    gif.append('\0');
    for (const QRgb colour : GifPalette()) {
        gif.append(static_cast<char>(qRed(colour)));
        gif.append(static_cast<char>(qGreen(colour)));
        gif.append(static_cast<char>(qBlue(colour)));
    }
    gif.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
    AppendWord(gif, 0); // loop for ever
    gif.append('\0');
    for (const QImage& frame : frames) {
        const QImage indexed = ToGifColours(frame);
        // Each frame replaces the one before: the area goes back to transparent first.
        gif.append("\x21\xF9\x04\x09", 4);
        AppendWord(gif, delayCentiseconds);
        gif.append('\0'); // the transparent index
        gif.append('\0');
        gif.append('\x2C');
        AppendWord(gif, 0);
        AppendWord(gif, 0);
        AppendWord(gif, size.width());
        AppendWord(gif, size.height());
        gif.append('\0');
        // Readers derive from this byte the clear code 256, the end code 257 and the first code
        // width of 9 bits.
        gif.append(static_cast<char>(kMinCodeSize));
        gif.append(CompressIndexes(indexed));
    }
    gif.append('\x3B');
    return gif;
}

} // namespace magicflash
