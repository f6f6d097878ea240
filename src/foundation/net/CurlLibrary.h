// libcurl, loaded and set up when the first transfer needs it, shared by every client that uses curl.
#pragma once

#include <curl/curl.h>
#include <string>

namespace almanest {

// The libcurl functions the clients call.
struct TCurlLibrary {
    decltype(&curl_easy_init) EasyInit;
    decltype(&curl_easy_cleanup) EasyCleanup;
    decltype(&curl_easy_setopt) EasySetopt;
    decltype(&curl_easy_perform) EasyPerform;
    decltype(&curl_easy_getinfo) EasyGetinfo;
    decltype(&curl_easy_strerror) EasyStrerror;
    decltype(&curl_slist_append) SlistAppend;
    decltype(&curl_slist_free_all) SlistFreeAll;
};

// Loads libcurl and initialises it once per process; later calls return the same functions. Raises ElkError
// when libcurl is not installed (a later call tries again). Safe from any thread.
const TCurlLibrary& Curl();
// Loads libcurl as Curl() does: empty once it is loaded, else why it cannot be (for the transfer's error).
std::string CurlUnavailable();

} // namespace almanest
