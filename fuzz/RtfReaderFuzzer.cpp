// libFuzzer entry point: the RTF reader of reminder notes must load any input without a fault.
#include "ui/RtfReader.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>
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
    QTextDocument document;
    almanest::ReadRtf(std::string_view(reinterpret_cast<const char*>(data), size), document);
    document.toPlainText();
    return 0;
}
