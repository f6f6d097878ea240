// libFuzzer entry point: diary pages. Any enciphered page and any imported HTML file is read without a
// fault; a page written with a key reads back with that key as the same text.
#include "FuzzSupport.h"
#include "foundation/text/HtmlText.h"
#include "foundation/text/LibraryError.h"
#include "foundation/text/TextEncoding.h"
#include "store/diary/DiaryPageFile.h"

using namespace almanest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzz::ScratchFile file("page.htm");
    constexpr std::string_view kKey = "日记密钥";
    const std::string_view input = fuzz::AsText(data, size);
    try {
        file.Write(input);
        if (const auto page = LoadEncryptedFile(file.path(), kKey)) { // the input as an enciphered page
            HtmlBodyText(*page);
        }
        if (const auto page = ImportHtmlFile(file.path())) { // the input as an HTML file
            HtmlBodyText(*page);
        }
        const std::string text = SanitizeUtf8(input);
        SaveEncryptedFile(file.path(), text, kKey);
        const auto again = LoadEncryptedFile(file.path(), kKey);
        fuzz::Check(again && HtmlBodyText(*again) == HtmlBodyText(text), "a saved page reads back");
    } catch (const ElkError&) {
    }
    return 0;
}
