// Remembers the moments of the solar terms once computed.
#include "foundation/calendar/SolarTermCache.h"

#include "foundation/calendar/SunAndMoon.h"

#include <array>
#include <map>
#include <mutex>

namespace almanest {

namespace {

struct YearTerms {
    std::array<bool, 24> known{};
    std::array<std::optional<TDateTime>, 24> moments{};
};

std::mutex cacheMutex;
std::map<int, YearTerms> cache;

} // namespace

std::optional<TDateTime> CachedSolarTermMoment(int year, int c)
{
    if (c < 0 || c > 23) {
        return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(c);
    {
        const std::lock_guard lock(cacheMutex);
        const auto found = cache.find(year);
        if (found != cache.end() && found->second.known[index]) {
            return found->second.moments[index];
        }
    }
    // Computed outside the lock: two threads may compute the same term, and both get the same value.
    const std::optional<TDateTime> moment = SolarTermMoment(year, c);
    const std::lock_guard lock(cacheMutex);
    YearTerms& terms = cache[year];
    terms.known[index] = true;
    terms.moments[index] = moment;
    return moment;
}

void ClearSolarTermCache()
{
    const std::lock_guard lock(cacheMutex);
    cache.clear();
}

} // namespace almanest
