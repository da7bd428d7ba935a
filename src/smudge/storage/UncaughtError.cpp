/*
 * Offers an error's message and trace as an exception and as stored fields; under a changed field
 * name, text stored before would no longer fill that member.
 */
#include "smudge/storage/UncaughtError.h"

#include "smudge/storage/RecordFields.h"

namespace smudge {

UncaughtError::UncaughtError(std::optional<std::string> errorMessage, std::optional<std::string> stackTrace)
    : errorMessage(std::move(errorMessage)), stackTrace(std::move(stackTrace)) {}

// The pointer leads into errorMessage and holds only until that member changes.
const char* UncaughtError::what() const noexcept { return errorMessage ? errorMessage->c_str() : ""; }

void UncaughtError::fields(RecordFields& f) {
    f.field("errorMessage", errorMessage);
    f.field("stackTrace", stackTrace);
}

}  // namespace smudge
