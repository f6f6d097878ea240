// Makes the key pair of the weather plug-in packages and signs a package with its private key. The update
// server publishes the signature file beside the package ("weather.zip.sig"); the program installs only a
// package whose signature its public key accepts.
#include "support/Ed25519Signer.h"

#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int Usage()
{
    std::cerr << "usage: sign-weather-package keygen <private key file>\n"
                 "       sign-weather-package sign <private key file> <package.zip>\n";
    return 2;
}

std::string ReadFile(const std::string& name)
{
    std::ifstream stream(name, std::ios::binary);
    if (!stream) {
        throw std::runtime_error("cannot read " + name);
    }
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

// Writes the private key into a new file only its owner may read; an existing file is never replaced.
void WritePrivateKey(const std::string& name, const std::string& keyHex)
{
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const std::string line = keyHex + "\n";
    const bool written =
        fd >= 0 && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    if (fd < 0 || ::close(fd) != 0 || !written) {
        throw std::runtime_error("cannot create " + name + " (it must not exist yet)");
    }
}

std::string Trimmed(std::string text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "keygen" && argc == 3) {
            const almanest::test::Ed25519KeyPair pair = almanest::test::MakeEd25519KeyPair();
            WritePrivateKey(argv[2], pair.privateKeyHex);
            std::cout << pair.publicKeyHex << "\n";
            return 0;
        }
        if (command == "sign" && argc == 4) {
            const std::string privateKey = Trimmed(ReadFile(argv[2]));
            const std::string signature = almanest::test::SignEd25519(ReadFile(argv[3]), privateKey);
            std::ofstream(std::string(argv[3]) + ".sig", std::ios::binary) << signature << "\n";
            return 0;
        }
    } catch (const std::exception& error) {
        std::cerr << "sign-weather-package: " << error.what() << "\n";
        return 1;
    }
    return Usage();
}
