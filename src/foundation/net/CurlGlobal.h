// libcurl's one-time global set-up, shared by every client that uses curl.
#pragma once

namespace almanest {

// Initialises libcurl once per process; later calls do nothing. Safe from any thread.
void InitCurlOnce();

} // namespace almanest
