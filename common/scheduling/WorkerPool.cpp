/*
 * Runs queued callables on threads that are started on demand and then reused. Enqueue and the
 * workers share queue_, idle_ and threads_ under mutex_, and wake_ tells a waiting worker that
 * work or a stop request has come. The work itself runs unlocked, so it may call Enqueue.
 */
#include "common/scheduling/WorkerPool.h"

#include <algorithm>

namespace Zanvo::Common {

WorkerPool::WorkerPool(unsigned maxThreads) : maxThreads_(std::max(1u, maxThreads)) {}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        for (auto& thread : threads_) {
            thread.request_stop();
        }
    }
    wake_.notify_all();
    // Joins outside the lock, because a worker must retake mutex_ to leave its wait.
    threads_.clear();
}

void WorkerPool::Enqueue(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
        // A woken worker counts as idle until it retakes the lock, so idle_ is compared with the
        // queue length: one idle and two queued starts another thread.
        if (idle_ < queue_.size() && threads_.size() < maxThreads_) {
            threads_.emplace_back([this](std::stop_token stop) { RunWorker(stop); });
        }
    }
    wake_.notify_one();
}

void WorkerPool::RunWorker(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        const bool hasWork = wake_.wait(lock, stop, [this] { return !queue_.empty(); });
        --idle_;
        // The wait gives false only after a stop request with the queue empty.
        if (!hasWork) {
            return;
        }
        auto work = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        work();
        work = nullptr;  // release what the work captured before going idle
        lock.lock();
    }
}

unsigned WorkerPool::ProcessorCount() {
    return std::max(1u, std::thread::hardware_concurrency());
}

WorkerPool& WorkerPool::Shared() {
    // Room for every processor twice over, so a few items that wait on each other still progress.
    static WorkerPool pool(std::max(4u, 2 * ProcessorCount()));
    return pool;
}

}  // namespace Zanvo::Common
