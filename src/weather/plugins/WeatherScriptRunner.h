// Runs weather plug-ins on a worker thread, one at a time. A request made while a run is in progress waits
// for it and runs next; a newer request replaces one that is still waiting. The outcome of each run goes to
// a delivery function on the worker thread, which hands it to the main thread. Destroying the runner stops
// the run in progress at its next loop iteration or call and does not wait for it.
#pragma once

#include "foundation/script/ScriptRun.h"
#include "weather/plugins/WeatherScriptRun.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace almanest {

class TWeatherScriptRunner {
public:
    // Called on the worker thread after each run; it must only pass the outcome on (it runs under the
    // runner's lock, so that a runner being destroyed never sees a late delivery).
    using Delivery = std::function<void(const TWeatherScriptOutcome&)>;

    explicit TWeatherScriptRunner(Delivery delivery, script::ScriptLimits limits = {});
    ~TWeatherScriptRunner();
    TWeatherScriptRunner(const TWeatherScriptRunner&) = delete;
    TWeatherScriptRunner& operator=(const TWeatherScriptRunner&) = delete;

    // Raises std::runtime_error when the worker thread cannot be started.
    void Start(std::filesystem::path file, std::string params);

private:
    struct State;
    static void Work(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
};

} // namespace almanest
