// Reading the text of an XML element's named child as a string, integer, float or Boolean, with a default.
#include "store/importexport/XmlChildValues.h"

#include "foundation/calendar/DateTime.h"
#include "foundation/text/StringRoutines.h"

#include <optional>

namespace almanest {
namespace {

constexpr int32_t kNoInteger = -1;

// The text of the named child; nothing when the element is empty or has no such child.
std::optional<std::string_view> ChildText(const pugi::xml_node& element, std::string_view childName)
{
    const pugi::xml_node child = element.child(std::string(childName).c_str());
    if (!child) {
        return std::nullopt;
    }
    return std::string_view(child.text().get());
}

} // namespace

std::string GetXmlChildStr(const pugi::xml_node& element, std::string_view childName,
                           std::string_view defaultValue)
{
    return std::string(ChildText(element, childName).value_or(defaultValue));
}

int32_t GetXmlChildInt(const pugi::xml_node& element, std::string_view childName, int32_t defaultValue)
{
    const std::optional<std::string_view> text = ChildText(element, childName);
    return text ? StrToIntSafe(*text, kNoInteger) : defaultValue;
}

double GetXmlChildFloat(const pugi::xml_node& element, std::string_view childName, double defaultValue)
{
    const std::optional<std::string_view> text = ChildText(element, childName);
    return text ? TextToFloat(*text).value_or(0) : defaultValue;
}

bool GetXmlChildBool(const pugi::xml_node& element, std::string_view childName, bool defaultValue)
{
    return ChildText(element, childName) ? GetXmlChildInt(element, childName, 0) == 1 : defaultValue;
}

} // namespace almanest
