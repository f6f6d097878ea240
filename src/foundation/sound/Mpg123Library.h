// libmpg123, loaded when the first MP3 sound is decoded.
#pragma once

#include <mpg123.h>

namespace almanest {

// The libmpg123 functions the MP3 decoder calls.
struct TMpg123Library {
    decltype(&mpg123_new) New;
    decltype(&mpg123_delete) Delete;
    decltype(&mpg123_param) Param;
    decltype(&mpg123_rates) Rates;
    decltype(&mpg123_format_none) FormatNone;
    decltype(&mpg123_format) Format;
    decltype(&mpg123_open) Open;
    decltype(&mpg123_close) Close;
    decltype(&mpg123_getformat) GetFormat;
    decltype(&mpg123_read) Read;
    decltype(&mpg123_strerror) StrError;
    decltype(&mpg123_plain_strerror) PlainStrError;
};

// Loads libmpg123 once per process; later calls return the same functions. Raises ElkError when it is not
// installed (a later call tries again). Safe from any thread.
const TMpg123Library& Mpg123();

} // namespace almanest
