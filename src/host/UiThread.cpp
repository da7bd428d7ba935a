/*
 * Hands results from any thread to the UI thread through one locked queue. post() appends a task
 * and wakes both a waiting settle() and the Qt event loop; runPending() takes tasks off one by
 * one. The count of background work tells idle() and settle() whether more may still come.
 */
#include "host/UiThread.h"

#include "host/UncaughtErrors.h"

#include <condition_variable>
#include <deque>
#include <mutex>

#include <QCoreApplication>
#include <QMetaObject>

namespace host {
namespace {

struct Queue {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<std::function<void()>> tasks;
    int working = 0;
};

Queue& queue() {
    static Queue q;
    return q;
}

}  // namespace

void UiThread::post(std::function<void()> task) {
    {
        std::lock_guard lock(queue().mutex);
        queue().tasks.push_back(std::move(task));
    }
    queue().arrived.notify_all();
    if (auto* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            app, [] { UiThread::runPending(); }, Qt::QueuedConnection);
    }
}

void UiThread::runPending() {
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(queue().mutex);
            if (queue().tasks.empty()) return;
            // Taken out under the lock but run without it, so a task may call post() itself; what
            // it posts runs in this same loop.
            task = std::move(queue().tasks.front());
            queue().tasks.pop_front();
        }
        // A failing result must not hold back the ones posted after it.
        UncaughtErrors::guard("host::UiThread::runPending", task);
    }
}

void UiThread::beginBackgroundWork() {
    std::lock_guard lock(queue().mutex);
    ++queue().working;
}

// Post the result before calling this, or idle() can report true with the result still on its way.
void UiThread::endBackgroundWork() {
    {
        std::lock_guard lock(queue().mutex);
        --queue().working;
    }
    queue().arrived.notify_all();
}

bool UiThread::idle() {
    std::lock_guard lock(queue().mutex);
    return queue().working == 0 && queue().tasks.empty();
}

bool UiThread::settle(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        runPending();
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        runPending();
        std::unique_lock lock(queue().mutex);
        if (queue().working == 0 && queue().tasks.empty()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Waiting releases the lock, and the 5 ms limit gets the event loop served even if nothing
        // arrives.
        queue().arrived.wait_for(lock, std::chrono::milliseconds(5));
    }
}

}  // namespace host
