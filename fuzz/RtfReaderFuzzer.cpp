// libFuzzer entry point: the RTF reader of reminder notes must load any input without a fault, and what it
// loaded from RTF must come back with the same text and paragraphs after the writer wrote it.
#include "ui/richtext/RtfReader.h"
#include "ui/richtext/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static const auto application = std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    QTextDocument document;
    almanest::ReadRtf(input, document);
    QTextDocument copy;
    almanest::ReadRtf(almanest::WriteRtf(document), copy);
    // Plain text keeps whatever control characters it holds; RTF notes hold none, so they must come back
    // whole.
    const bool same =
        copy.toPlainText() == document.toPlainText() && copy.blockCount() == document.blockCount();
    if (almanest::IsRtfText(input) && !same) {
        std::abort();
    }
    return 0;
}
