#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace host {

// Where an exception ends up that escaped every handler of the app. The host runs each callback
// of the event loop through guard(): such an exception aborts only that callback; it is logged and
// handed to the app's handler, and the app keeps running. UI thread only.
class UncaughtErrors final {
public:
    UncaughtErrors() = delete;

    // The stack trace text names the exception's type and the boundary that caught it: by then
    // the frames that threw are gone.
    using Handler = std::function<void(const std::string& message, const std::string& stackTrace)>;

    // Replaces the handler; an empty one leaves escaped exceptions only logged.
    static void setHandler(Handler handler);

    // Runs `fn`; an exception leaving it is reported as caught at `boundary`.
    template <class Fn>
    static void guard(const char* boundary, Fn&& fn) {
        try {
            std::forward<Fn>(fn)();
        } catch (...) {
            report(boundary, std::current_exception());
        }
    }

    // For boundaries that catch by themselves and still count the exception as escaped.
    static void report(const char* boundary, std::exception_ptr error);
};

}  // namespace host
