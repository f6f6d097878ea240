// The machine's identifier: the hardware (MAC) address of its network card as text.
#include "platform/machine/MachineId.h"

#include <fmt/format.h>

namespace almanest {

std::string BytesToMacText(const std::uint8_t* bytes, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            text += '-';
        text += fmt::format("{:02X}", bytes[i]);
    }
    return text;
}

std::string GetMacAddress(const NetworkAdapters& adapters)
{
    const auto addresses = adapters.hardwareAddresses();
    if (addresses.empty())
        return {};
    return BytesToMacText(addresses.back().data(), addresses.back().size());
}

std::string GetLocalMacAddress(const NetworkAdapters& adapters)
{
    return GetMacAddress(adapters);
}

} // namespace almanest
