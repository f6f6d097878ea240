// Writes the shipped weather phrase tables: reads a table as plain UTF-8 text ("english phrase=display
// text" lines) and writes it in the file-cipher format under the default file pass phrase, to each target.
#include "foundation/crypto/CipherPassPhrases.h"
#include "support/FileCipherWriter.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: encipher-phrases <table.txt> <target> [<target> ...]\n");
        return 2;
    }
    std::ifstream source(argv[1], std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(source), std::istreambuf_iterator<char>()};
    if (text.empty()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::random_device random;
    for (int i = 2; i < argc; ++i) {
        almanest::test::TSalt salt;
        for (auto& byte : salt) {
            byte = static_cast<std::uint8_t>(random());
        }
        almanest::test::WriteEncipheredFile(argv[i], text, almanest::TCipherPassPhrases{}.File, salt);
    }
    return 0;
}
