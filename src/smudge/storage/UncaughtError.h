#pragma once

#include "smudge/storage/Record.h"

#include <exception>
#include <optional>
#include <string>

namespace smudge {

// The stored form of an error that escaped every handler: kept under StorageKey until the next
// start reports it, so that a crash is heard of even though it could not be sent at the time.
class UncaughtError final : public std::exception, public Record {
public:
    static constexpr const char* Alias = "smudge.model.UncaughtError";
    static constexpr const char* StorageKey = "uncaughtError";

    explicit UncaughtError(std::optional<std::string> errorMessage = std::nullopt,
                           std::optional<std::string> stackTrace = std::nullopt);

    // The message, "" when there is none.
    const char* what() const noexcept override;

    void fields(RecordFields& fields) override;

    std::optional<std::string> errorMessage;
    std::optional<std::string> stackTrace;
};

}  // namespace smudge
