// The worker thread of the weather plug-ins.
#include "weather/plugins/WeatherScriptRunner.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

namespace almanest {

struct TWeatherScriptRunner::State {
    struct Request {
        std::filesystem::path file;
        std::string params;
    };

    std::mutex mutex;
    std::optional<Request> waiting;
    bool running = false;
    Delivery delivery;
    std::atomic<bool> stop{false};
    script::ScriptLimits limits;
};

TWeatherScriptRunner::TWeatherScriptRunner(Delivery delivery, script::ScriptLimits limits)
    : state_(std::make_shared<State>())
{
    state_->delivery = std::move(delivery);
    state_->limits = limits;
    state_->limits.stopFlag = &state_->stop;
}

TWeatherScriptRunner::~TWeatherScriptRunner()
{
    const std::lock_guard lock(state_->mutex);
    state_->delivery = nullptr;
    state_->waiting.reset();
    state_->stop = true;
}

void TWeatherScriptRunner::Start(std::filesystem::path file, std::string params)
{
    const std::lock_guard lock(state_->mutex);
    state_->waiting = State::Request{std::move(file), std::move(params)};
    if (!state_->running) {
        state_->running = true;
        // The thread owns its share of the state, so the program may end without waiting for it.
        std::thread([state = state_] { Work(state); }).detach();
    }
}

void TWeatherScriptRunner::Work(const std::shared_ptr<State>& state)
{
    for (;;) {
        State::Request request;
        {
            const std::lock_guard lock(state->mutex);
            if (!state->waiting) {
                state->running = false;
                return;
            }
            request = std::move(*state->waiting);
            state->waiting.reset();
        }
        const TWeatherScriptOutcome outcome =
            RunWeatherScriptFile(request.file, request.params, state->limits);
        const std::lock_guard lock(state->mutex);
        if (state->delivery) {
            state->delivery(outcome);
        }
    }
}

} // namespace almanest
