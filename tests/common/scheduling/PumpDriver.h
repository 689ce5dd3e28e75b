#pragma once

#include "common/scheduling/ThreadPooling.h"

#include <chrono>
#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace Zanvo::Common::Testing {

// Plays the owner's frame loop for the worker-thread helpers: pumps until the condition holds,
// keeping the texts of the errors the pump raises. The deadline only guards against a hang.
inline bool PumpUntil(const std::function<bool()>& done, std::vector<std::string>* errors = nullptr) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        try {
            ThreadPooling::Pump();
        } catch (const std::exception& error) {
            if (errors != nullptr) {
                errors->push_back(error.what());
            }
        }
    }
    return true;
}

// Waits until no work item is in flight, without pumping, so one Pump sees the whole batch.
inline bool WaitForWorkers() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ThreadPooling::NumThreads() != 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

}  // namespace Zanvo::Common::Testing
