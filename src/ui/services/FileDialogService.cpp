// File dialogs as an interface: windows ask through it, so that tests can answer them in advance.
#include "ui/services/FileDialogService.h"

#include "ui/services/QtFileDialogService.h"

namespace almanest {

namespace {

QtFileDialogService& QtDialogs()
{
    static QtFileDialogService service;
    return service;
}

FileDialogService*& CurrentService()
{
    static FileDialogService* current = &QtDialogs();
    return current;
}

} // namespace

FileDialogService& FileDialogs()
{
    return *CurrentService();
}

FileDialogServiceOverride::FileDialogServiceOverride(FileDialogService& service) : previous_(CurrentService())
{
    CurrentService() = &service;
}

FileDialogServiceOverride::~FileDialogServiceOverride()
{
    CurrentService() = previous_;
}

} // namespace almanest
