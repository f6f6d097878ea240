// A shared library opened when a feature first needs it, so that the program does not load it at start.
#pragma once

#include <string>

namespace almanest {

class TSharedLibrary {
public:
    // Opens the library by its file name (e.g. "libcurl.so.4"); raises ElkError naming the library and the
    // Debian package that provides it when it cannot be opened. The library stays loaded until the process
    // ends: the libraries opened this way keep threads and global state of their own.
    TSharedLibrary(std::string fileName, std::string package);
    TSharedLibrary(const TSharedLibrary&) = delete;
    TSharedLibrary& operator=(const TSharedLibrary&) = delete;

    // The address of an exported function with the given type; raises ElkError when the library has none.
    template <typename Function> Function Find(const char* name) const
    {
        return reinterpret_cast<Function>(Address(name));
    }

private:
    void* Address(const char* name) const;

    std::string fileName_;
    std::string package_;
    void* handle_;
};

// The function of the library with the type its header declares: ALMANEST_FIND_FUNCTION(library,
// curl_easy_init).
#define ALMANEST_FIND_FUNCTION(library, function) (library).Find<decltype(&function)>(#function)

} // namespace almanest
