// Reading the text of an XML element's named child as a string, integer, float or Boolean, with a default.
#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace almanest {

// Each reader gives the default when the element is empty (none) or has no child of that name.
// None of them throws.

// The child's text.
std::string GetXmlChildStr(const pugi::xml_node& element, std::string_view childName,
                           std::string_view defaultValue);
// The child's text as an integer; -1 when it is no number.
int32_t GetXmlChildInt(const pugi::xml_node& element, std::string_view childName, int32_t defaultValue);
// The child's text as a float; 0 when it is no number.
double GetXmlChildFloat(const pugi::xml_node& element, std::string_view childName, double defaultValue);
// True exactly when the child's integer value is 1.
bool GetXmlChildBool(const pugi::xml_node& element, std::string_view childName, bool defaultValue);

} // namespace almanest
