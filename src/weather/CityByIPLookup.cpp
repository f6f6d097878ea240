// Asks the maker's web service for this computer's city on a worker thread, so that a slow network holds up
// no window, and hands the city over on the thread that asked.
#include "weather/CityByIPLookup.h"

namespace almanest {

TCityByIPLookup::TCityByIPLookup(std::string pageUrl, Post post, Found found,
                                 std::chrono::milliseconds timeLimit)
    : state_(std::make_shared<State>())
{
    state_->found = std::move(found);
    worker_ = std::thread([state = state_, pageUrl = std::move(pageUrl), post = std::move(post), timeLimit] {
        const std::string city = GetCityByIP(pageUrl, &state->cancel, timeLimit);
        // The flag is set on the asking thread, where the posted function runs too: no city reaches a
        // lookup that has gone.
        post([state, city] {
            if (!state->cancel)
                state->found(city);
        });
    });
}

TCityByIPLookup::~TCityByIPLookup()
{
    state_->cancel = true;
    worker_.join();
}

} // namespace almanest
