// libcurl, loaded and set up when the first transfer needs it, shared by every client that uses curl.
#include "foundation/net/CurlLibrary.h"

#include "foundation/libraries/SharedLibrary.h"
#include "foundation/text/LibraryError.h"

namespace almanest {
namespace {

// Resolves the curl functions at run time and performs curl's global set-up before the table is
// handed out through Curl(), so no caller can reach a function of the table earlier.
TCurlLibrary LoadCurl()
{
    static const TSharedLibrary library("libcurl.so.4", "libcurl4");
    TCurlLibrary curl{
        ALMANEST_FIND_FUNCTION(library, curl_easy_init),
        ALMANEST_FIND_FUNCTION(library, curl_easy_cleanup),
        ALMANEST_FIND_FUNCTION(library, curl_easy_setopt),
        ALMANEST_FIND_FUNCTION(library, curl_easy_perform),
        ALMANEST_FIND_FUNCTION(library, curl_easy_getinfo),
        ALMANEST_FIND_FUNCTION(library, curl_easy_strerror),
        ALMANEST_FIND_FUNCTION(library, curl_slist_append),
        ALMANEST_FIND_FUNCTION(library, curl_slist_free_all),
    };
    ALMANEST_FIND_FUNCTION(library, curl_global_init)(CURL_GLOBAL_DEFAULT);
    return curl;
}

} // namespace

const TCurlLibrary& Curl()
{
    // The language runs this once even with several threads; if loading throws, the next call
    // tries again.
    static const TCurlLibrary curl = LoadCurl();
    return curl;
}

std::string CurlUnavailable()
{
    try {
        // Called only for its effect: a failed load arrives as an ElkError whose text becomes the
        // answer.
        Curl();
        return {};
    } catch (const ElkError& error) {
        return error.what();
    }
}

} // namespace almanest
