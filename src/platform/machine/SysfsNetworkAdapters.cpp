// Reads the network adapters' hardware addresses from /sys/class/net.
#include "platform/machine/SysfsNetworkAdapters.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace almanest {

namespace {

constexpr int kEthernetType = 1; // ARPHRD_ETHER

std::optional<std::string> ReadFirstLine(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line))
        return std::nullopt;
    return line;
}

std::optional<long> ReadNumber(const std::filesystem::path& file)
{
    const auto line = ReadFirstLine(file);
    if (!line)
        return std::nullopt;
    try {
        return std::stol(*line);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// "aa:bb:cc:dd:ee:ff" to six bytes.
std::optional<HardwareAddress> ParseAddress(const std::string& text)
{
    HardwareAddress address{};
    unsigned int bytes[6];
    char tail = 0;
    if (std::sscanf(text.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &bytes[0], &bytes[1], &bytes[2], &bytes[3],
                    &bytes[4], &bytes[5], &tail) != 6)
        return std::nullopt;
    std::transform(std::begin(bytes), std::end(bytes), address.begin(),
                   [](unsigned int byte) { return static_cast<std::uint8_t>(byte); });
    return address;
}

bool IsZero(const HardwareAddress& address)
{
    return std::all_of(address.begin(), address.end(), [](std::uint8_t byte) { return byte == 0; });
}

} // namespace

SysfsNetworkAdapters::SysfsNetworkAdapters(std::filesystem::path root) : root_(std::move(root)) {}

std::vector<HardwareAddress> SysfsNetworkAdapters::hardwareAddresses() const
{
    // Sorted by interface name: names of physical adapters stay the same from boot to boot, while the
    // interface indexes follow the order in which the drivers came up.
    std::map<std::string, HardwareAddress> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(root_, error)) {
        const auto& folder = entry.path();
        // Only a physical adapter has a device behind it; bridges, veth pairs and tunnels come and go.
        if (!std::filesystem::exists(folder / "device", error) ||
            ReadNumber(folder / "type") != kEthernetType)
            continue;
        const auto text = ReadFirstLine(folder / "address");
        const auto address = text ? ParseAddress(*text) : std::nullopt;
        if (!address || IsZero(*address))
            continue;
        found.emplace(folder.filename().string(), *address);
    }
    std::vector<HardwareAddress> addresses;
    addresses.reserve(found.size());
    for (const auto& [name, address] : found)
        addresses.push_back(address);
    return addresses;
}

} // namespace almanest
