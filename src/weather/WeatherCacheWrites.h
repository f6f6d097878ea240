// The forecast cache keys that a feed reader finds in a page, collected while the page is read and stored
// in one step once it has been read, so that a page that turns out bad changes nothing stored. Also the
// result of a reader and the cache file a reader's options name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace almanest {

// What a reader did: Ok when the page was read and stored; otherwise Error says why.
struct TWeatherReadResult {
    bool Ok = false;
    std::string Error;

    static TWeatherReadResult Success() { return {true, {}}; }
    static TWeatherReadResult Failure(std::string error) { return {false, std::move(error)}; }
};

class TWeatherCacheWrites {
public:
    void Text(std::string_view section, std::string_view key, std::string_view value);
    void Number(std::string_view section, std::string_view key, int value);
    // [system] LastUpdate = now and DayNums.
    void Stamp(int dayNums);

    bool Empty() const { return writes_.empty(); }
    std::size_t Count() const { return writes_.size(); }

    // Sets the keys in the cache file in the order they were found, keeping every other key of the file,
    // and replaces the file in one step. False when the file could not be written.
    bool Store(const std::string& fileName) const;

private:
    struct Write {
        std::string section;
        std::string key;
        std::string value;
    };
    std::vector<Write> writes_;
};

// The cache file named by the option WeatherInfoFile of a reader's option text, when WeatherWriteTarget
// accepts it (a script names it, so it may only be the cache file or lie inside the weather folder).
std::optional<std::string> CacheFileFromOptions(std::string_view aParams, std::string& error);

} // namespace almanest
