// libcurl's one-time global set-up.
#include "foundation/net/CurlGlobal.h"

#include <curl/curl.h>
#include <mutex>

namespace almanest {

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace almanest
