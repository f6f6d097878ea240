// The simple XML classes of weather plug-in scripts (TJvSimpleXML and its elements, element lists,
// attributes and attribute lists) over the objects of WeatherXmlObjects.h. `Item` is the default property of
// both lists, so scripts may write `Root.Items[0]` as they do with the platform's classes.
#pragma once

#include "foundation/script/ScriptLibrary.h"
#include "foundation/script/ScriptStandardLibrary.h"

#include <memory>

namespace almanest {

// Registers the option set, the six classes and their members. LoadFromFile and SaveToFile of a document go
// through the file access.
void AddWeatherXmlClasses(script::ScriptLibrary& library,
                          std::shared_ptr<const script::ScriptFileAccess> files);

} // namespace almanest
