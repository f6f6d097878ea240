// The machine's identifier: the hardware (MAC) address of its network card as text.
#pragma once

#include "platform/machine/NetworkAdapters.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace almanest {

// Count bytes as upper-case two-digit hexadecimal numbers joined by "-", e.g. "00-1A-2B-3C-4D-5E".
std::string BytesToMacText(const std::uint8_t* bytes, std::size_t count);

// The address of the last adapter listed, or the empty text when there is none.
std::string GetMacAddress(const NetworkAdapters& adapters);

// The same, as the main window asks for it.
std::string GetLocalMacAddress(const NetworkAdapters& adapters);

} // namespace almanest
