// One value bound to a statement parameter: null, an integer, a float or a text.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace almanest {

using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string>;

} // namespace almanest
