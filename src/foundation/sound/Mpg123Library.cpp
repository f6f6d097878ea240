// libmpg123, loaded when the first MP3 sound is decoded.
#include "foundation/sound/Mpg123Library.h"

#include "foundation/libraries/SharedLibrary.h"

namespace almanest {
namespace {

TMpg123Library LoadMpg123()
{
    // Kept for the rest of the process, because the returned pointers lead into this library.
    static const TSharedLibrary library("libmpg123.so.0", "libmpg123-0");
    // Filled by position, in the member order of TMpg123Library; mpg123_format_none and
    // mpg123_close share a signature, so swapping them would still compile.
    return {
        ALMANEST_FIND_FUNCTION(library, mpg123_new),
        ALMANEST_FIND_FUNCTION(library, mpg123_delete),
        ALMANEST_FIND_FUNCTION(library, mpg123_param),
        ALMANEST_FIND_FUNCTION(library, mpg123_rates),
        ALMANEST_FIND_FUNCTION(library, mpg123_format_none),
        ALMANEST_FIND_FUNCTION(library, mpg123_format),
        ALMANEST_FIND_FUNCTION(library, mpg123_open),
        ALMANEST_FIND_FUNCTION(library, mpg123_close),
        ALMANEST_FIND_FUNCTION(library, mpg123_getformat),
        ALMANEST_FIND_FUNCTION(library, mpg123_read),
        ALMANEST_FIND_FUNCTION(library, mpg123_strerror),
        ALMANEST_FIND_FUNCTION(library, mpg123_plain_strerror),
    };
}

} // namespace

const TMpg123Library& Mpg123()
{
    // Initialised by one thread while others wait; an exception leaves it unset for the next call.
    static const TMpg123Library mpg123 = LoadMpg123();
    return mpg123;
}

} // namespace almanest
