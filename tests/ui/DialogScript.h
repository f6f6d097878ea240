// Answers the modal dialogs of a test in order: each step waits until a visible window of its type is up,
// then acts on it. A modal dialog that no step expects is closed after a while and counted as unexpected.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <deque>
#include <functional>

namespace almanest::test {

class DialogScript {
public:
    DialogScript()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }

    // The next step: runs once on the first visible top-level window of type T.
    template <class T> void Then(std::function<void(T&)> step)
    {
        steps_.push_back([step = std::move(step)] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* window = qobject_cast<T*>(widget); window != nullptr && window->isVisible()) {
                    step(*window);
                    return true;
                }
            }
            return false;
        });
    }

    std::size_t Remaining() const { return steps_.size(); }
    int Unexpected() const { return unexpected_; }

private:
    void Poll()
    {
        if (!steps_.empty() && steps_.front()()) {
            steps_.pop_front();
            idlePolls_ = 0;
            return;
        }
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (modal == nullptr) {
            idlePolls_ = 0;
            return;
        }
        // A modal dialog nobody answers: close it rather than hang the test.
        if (++idlePolls_ > 300) {
            ++unexpected_;
            idlePolls_ = 0;
            modal->done(QDialog::Rejected);
        }
    }

    QTimer timer_;
    std::deque<std::function<bool()>> steps_;
    int idlePolls_ = 0;
    int unexpected_ = 0;
};

} // namespace almanest::test
