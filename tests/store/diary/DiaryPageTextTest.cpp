// Tests that the text of a diary page comes back as written through the enciphered page file and through an
// exported HTML file: the euro sign, private-use characters, GBK-only and non-GBK characters.
#include "foundation/text/HtmlText.h"
#include "store/diary/DiaryPageFile.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

struct PageTextCase {
    const char* name;
    const char* text;
};

class DiaryPageText : public ::testing::TestWithParam<PageTextCase> {
protected:
    std::string Page() const { return std::string("<p>") + GetParam().text + "</p>"; }

    test::ScratchDir dir_;
};

TEST_P(DiaryPageText, ComesBackFromThePageFile)
{
    SaveEncryptedFile(dir_ / "page.dat", Page(), "日记密钥");
    const auto page = LoadEncryptedFile(dir_ / "page.dat", "日记密钥");
    ASSERT_TRUE(page);
    EXPECT_EQ(HtmlBodyText(*page), GetParam().text);
}

TEST_P(DiaryPageText, ComesBackFromAnExportedFile)
{
    ExportHtmlFile(dir_ / "page.htm", Page());
    const auto page = ImportHtmlFile(dir_ / "page.htm");
    ASSERT_TRUE(page);
    EXPECT_EQ(HtmlBodyText(*page), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, DiaryPageText,
                         ::testing::Values(PageTextCase{"euro", "价格 €5"},
                                           PageTextCase{"private_use", "\uE78D\uE816\uE864"},
                                           PageTextCase{"gbk_only", "今天下雨"},
                                           PageTextCase{"outside_gbk", "😀 \U00020087 é"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace almanest
