// The hardware addresses of the machine's network adapters, as an interface so tests can supply them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace almanest {

using HardwareAddress = std::array<std::uint8_t, 6>;

class NetworkAdapters {
public:
    virtual ~NetworkAdapters() = default;

    // The addresses of the physical adapters in an order that stays the same from boot to boot; empty when
    // there are none.
    virtual std::vector<HardwareAddress> hardwareAddresses() const = 0;
};

} // namespace almanest
