// A shared library opened when a feature first needs it, so that the program does not load it at start.
#include "foundation/libraries/SharedLibrary.h"

#include "foundation/text/LibraryError.h"

#include <dlfcn.h>

namespace almanest {
namespace {

std::string LastLoaderError()
{
    const char* error = ::dlerror();
    return error != nullptr ? error : "unknown error";
}

} // namespace

TSharedLibrary::TSharedLibrary(std::string fileName, std::string package)
    : fileName_(std::move(fileName)), package_(std::move(package)),
      handle_(::dlopen(fileName_.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE))
{
    if (handle_ == nullptr) {
        throw ElkError("The library " + fileName_ + " could not be loaded (is the package " + package_ +
                       " installed?): " + LastLoaderError());
    }
}

void* TSharedLibrary::Address(const char* name) const
{
    ::dlerror();
    void* address = ::dlsym(handle_, name);
    if (address == nullptr) {
        throw ElkError("The library " + fileName_ + " has no function " + name + " (package " + package_ +
                       " too old?): " + LastLoaderError());
    }
    return address;
}

} // namespace almanest
