/*
 * Logs an escaped exception and passes it to the one handler the app has set. report() turns it
 * into a message and a short trace text, such as std::runtime_error followed by a line "at
 * host::StageWindow::tick". A handler that throws is itself only logged, not reported again, so
 * errors cannot loop.
 */
#include "host/UncaughtErrors.h"

#include "display/LogLine.h"

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <cxxabi.h>

namespace host {
namespace {

UncaughtErrors::Handler& handler() {
    static UncaughtErrors::Handler h;
    return h;
}

std::string demangle(const char* name) {
    int status = 0;
    // __cxa_demangle returns malloc memory, so free must release it.
    std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                         &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

}  // namespace

void UncaughtErrors::setHandler(Handler h) { handler() = std::move(h); }

void UncaughtErrors::report(const char* boundary, std::exception_ptr error) {
    std::string message = "unknown error";
    std::string type = "unknown exception";
    try {
        // Throwing it again gives access to its type; `error` must not be null. What is no
        // std::exception keeps the defaults above.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = e.what();
        type = demangle(typeid(e).name());
    } catch (...) {
    }
    std::string stackTrace = type + "\n    at " + boundary;
    display::LogLine::of("Uncaught error: ", message, " (", type, " at ", boundary, ")");
    // Copied, so that a handler that replaces itself still runs to its end.
    Handler current = handler();
    if (!current) return;
    try {
        current(message, stackTrace);
    } catch (const std::exception& e) {
        display::LogLine::of("Uncaught error not recorded: ", e.what());
    } catch (...) {
        display::LogLine::of("Uncaught error not recorded");
    }
}

}  // namespace host
