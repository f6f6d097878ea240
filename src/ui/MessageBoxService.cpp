// Message boxes as an interface: windows ask through it, so that tests can answer them in advance.
#include "ui/MessageBoxService.h"

#include "ui/QtMessageBoxService.h"

namespace almanest {

namespace {

QtMessageBoxService& QtBoxes()
{
    static QtMessageBoxService service;
    return service;
}

MessageBoxService*& CurrentService()
{
    static MessageBoxService* current = &QtBoxes();
    return current;
}

} // namespace

MessageBoxService& MessageBoxes()
{
    return *CurrentService();
}

MessageBoxServiceOverride::MessageBoxServiceOverride(MessageBoxService& service) : previous_(CurrentService())
{
    CurrentService() = &service;
}

MessageBoxServiceOverride::~MessageBoxServiceOverride()
{
    CurrentService() = previous_;
}

} // namespace almanest
