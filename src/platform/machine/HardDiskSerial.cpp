// Reading the first disk's serial number from sysfs.
#include "platform/machine/HardDiskSerial.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

namespace almanest {
namespace {

namespace fs = std::filesystem;

// Lists the block root, keeps the entries that have a device behind them, sorts them by path and
// reads the serial of the first. The plain text files are tried before the binary page, and both
// routes end in the same trimming.
constexpr std::size_t kVpdHeaderSize = 4;

std::optional<std::string> FileBytes(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

std::string Cleaned(std::string text)
{
    // Cutting at the zero byte comes before trimming, so blanks in front of it go too: "AB1 \0xx"
    // gives "AB1". Without a zero byte the whole text is kept.
    text = text.substr(0, text.find('\0'));
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The serial of the unit serial number page: a 4-byte header whose last byte is the length.
std::string VpdSerial(const std::string& page)
{
    if (page.size() < kVpdHeaderSize) {
        return {};
    }
    // Read as unsigned, because a negative char would become a huge length. With 0x14 here, up to
    // 20 characters follow the header; substr stops at the end of a shorter page.
    const std::size_t length = static_cast<unsigned char>(page[3]);
    return Cleaned(page.substr(kVpdHeaderSize, length));
}

std::string DiskSerial(const fs::path& disk)
{
    for (const fs::path& file : {disk / "serial", disk / "device" / "serial"}) {
        if (const auto bytes = FileBytes(file)) {
            // A file that holds nothing but blanks counts as no answer, so the next source is
            // tried.
            if (std::string serial = Cleaned(*bytes); !serial.empty()) {
                return serial;
            }
        }
    }
    const auto page = FileBytes(disk / "device" / "vpd_pg80");
    return page ? VpdSerial(*page) : std::string();
}

} // namespace

std::string GetHardDiskSerial(const fs::path& blockRoot)
{
    std::error_code error;
    std::vector<fs::path> disks;
    for (const fs::directory_entry& entry : fs::directory_iterator(blockRoot, error)) {
        if (fs::exists(entry.path() / "device", error)) {
            disks.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting makes the choice repeatable, with "nvme0n1" before
    // "sda".
    std::sort(disks.begin(), disks.end());
    return disks.empty() ? std::string() : DiskSerial(disks.front());
}

} // namespace almanest
