// The worker thread of the weather plug-ins.
#include "weather/plugins/WeatherScriptRunner.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <stdexcept>

namespace almanest {

namespace {

// Scripts nest calls on the thread's stack; the thread gets the usual 8 MiB whatever the process limit.
constexpr std::size_t kScriptThreadStackBytes = std::size_t{8} << 20;

// Starts a detached thread running `work`; raises std::runtime_error when no thread could be made.
void StartDetachedThread(std::function<void()> work)
{
    auto owned = std::make_unique<std::function<void()>>(std::move(work));
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kScriptThreadStackBytes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    const int failed = pthread_create(
        &thread, &attributes,
        [](void* argument) -> void* {
            const std::unique_ptr<std::function<void()>> job(static_cast<std::function<void()>*>(argument));
            (*job)();
            return nullptr;
        },
        owned.get());
    pthread_attr_destroy(&attributes);
    if (failed) {
        throw std::runtime_error("the weather script thread could not be started");
    }
    owned.release(); // the thread owns it now
}

} // namespace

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
        try {
            StartDetachedThread([state = state_] { Work(state); });
        } catch (const std::runtime_error&) {
            state_->running = false;
            state_->waiting.reset();
            throw;
        }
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
