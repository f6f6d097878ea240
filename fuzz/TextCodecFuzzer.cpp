// libFuzzer entry point: web page text and the one GBK reading and writing. Any page decodes without a fault
// under any declared charset; any bytes read as GBK come back as the same text after writing them again; any
// UTF-8 text written as GBK (plain or HTML) reads back as itself.
#include "FuzzSupport.h"
#include "foundation/text/HtmlText.h"
#include "foundation/text/TextEncoding.h"
#include "foundation/text/WebPageText.h"

using namespace almanest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = fuzz::AsText(data, size);
    // The first line stands for the Content-Type header, the rest for the body.
    const std::size_t lineEnd = input.find('\n');
    const std::string_view contentType = input.substr(0, lineEnd);
    const std::string_view body =
        lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);
    const std::string page = WebPageToUtf8(body, contentType);
    fuzz::Check(IsValidUtf8(page), "a page decodes to UTF-8");
    HtmlBodyText(page);

    const std::string text = Gb18030ToUtf8(input);
    fuzz::Check(IsValidUtf8(text), "GBK decodes to UTF-8");
    fuzz::Check(Gb18030ToUtf8(Utf8ToGb18030(text)) == text, "decoded GBK text round-trips");
    if (IsValidUtf8(input)) {
        fuzz::Check(Gb18030ToUtf8(Utf8ToGb18030(input)) == input, "UTF-8 text round-trips through GBK");
        const std::string html = Utf8ToGbkHtml(input);
        fuzz::Check(Utf8ToGb18030(Gb18030ToUtf8(html)) == html, "GBK HTML is pure GBK that reads back");
    }
    return 0;
}
