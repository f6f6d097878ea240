// The HTML forms of a diary page: the page files hold the outer HTML of the page's body element; an exported
// page is a complete HTML document that declares the charset of its bytes.
#pragma once

#include <string>
#include <string_view>

namespace almanest {

// The charset an exported page declares; its bytes are GBK (characters GBK lacks are numeric references).
inline constexpr char kDiaryExportCharset[] = "gbk";

// The outer HTML of the body element of a document ("<body ...>...</body>"), element names without regard
// to case. A fragment without a body element is wrapped in one; a body without its end tag is closed.
std::string PageBodyHtml(std::string_view documentHtml);

// A complete HTML document around the body of a page, declaring kDiaryExportCharset.
std::string ExportDocumentHtml(std::string_view pageHtml);

} // namespace almanest
