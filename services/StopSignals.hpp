// SIGINT and SIGTERM end a service: blocked on every thread, they are taken by one thread of
// their own, which then stops the server.
#pragma once

#include <pthread.h>
#include <signal.h>

#include <functional>
#include <thread>

class StopSignals {
public:
    // Made before any other thread starts, so that every thread inherits the block.
    StopSignals() {
        sigemptyset(&set_);
        sigaddset(&set_, SIGINT);
        sigaddset(&set_, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &set_, nullptr);
    }

    // A thread that waits for one of the two and calls `stop` with its number.
    std::thread OnSignal(std::function<void(int)> stop) const {
        return std::thread([set = set_, stop = std::move(stop)] {
            int signal = 0;
            sigwait(&set, &signal);
            stop(signal);
        });
    }

private:
    sigset_t set_;
};
