// Asks the maker's web service for this computer's city on a worker thread, so that a slow network holds up
// no window, and hands the city over on the thread that asked.
#pragma once

#include "weather/CityByIP.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace almanest {

class TCityByIPLookup {
public:
    // Runs a function later on the thread that made the lookup (the windows' event loop). Called on the
    // worker.
    using Post = std::function<void(std::function<void()>)>;
    using Found = std::function<void(const std::string& city)>;

    // Starts GetCityByIP on the page at once; its city reaches `found` through `post`.
    TCityByIPLookup(std::string pageUrl, Post post, Found found,
                    std::chrono::milliseconds timeLimit = kCityByIPTimeLimit);
    // Stops the request and waits for the worker, which ends within moments; a city not handed over yet is
    // dropped.
    ~TCityByIPLookup();
    TCityByIPLookup(const TCityByIPLookup&) = delete;
    TCityByIPLookup& operator=(const TCityByIPLookup&) = delete;

private:
    struct State {
        std::atomic<bool> cancel{false};
        Found found;
    };

    std::shared_ptr<State> state_;
    std::thread worker_;
};

} // namespace almanest
