#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace host {

// What reading outside input (a file, a script line) gave: the value, or the reason it was
// refused, for the log or the script's author. Never both, never neither.
template <class T>
class Outcome {
public:
    Outcome(T value) : state_(std::move(value)) {}  // implicit: a value is an outcome as it stands
    static Outcome refused(std::string reason) { return Outcome(Refusal{std::move(reason)}); }

    bool ok() const { return std::holds_alternative<T>(state_); }
    const T& value() const {
        if (!ok()) throw std::logic_error("A refused outcome has no value");
        return std::get<T>(state_);
    }
    T& value() {
        if (!ok()) throw std::logic_error("A refused outcome has no value");
        return std::get<T>(state_);
    }
    const std::string& reason() const {
        if (ok()) throw std::logic_error("An outcome with a value has no reason");
        return std::get<Refusal>(state_).reason;
    }

private:
    struct Refusal {
        std::string reason;
    };
    explicit Outcome(Refusal refusal) : state_(std::move(refusal)) {}

    std::variant<T, Refusal> state_;
};

}  // namespace host
