// SHA-256 digests: the published test vectors, and a file read in several pieces gives the digest of its
// whole content.
#include "foundation/crypto/Sha256.h"

#include "support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>

namespace almanest {
namespace {

TEST(Sha256Test, KnownDigests)
{
    EXPECT_EQ(Sha256Hex(""), "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");
    EXPECT_EQ(Sha256Hex("abc"), "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
}

TEST(Sha256Test, AFileGivesTheDigestOfItsWholeContent)
{
    const test::ScratchDir folder;
    std::string bytes;
    for (int i = 0; i < 200000; ++i)
        bytes += static_cast<char>(i * 7);
    std::ofstream(folder / "big.bin", std::ios::binary) << bytes;

    EXPECT_EQ(FileSha256Hex(folder / "big.bin"), Sha256Hex(bytes));
    EXPECT_EQ(FileSha256Hex(folder / "missing.bin"), std::nullopt);
}

} // namespace
} // namespace almanest
