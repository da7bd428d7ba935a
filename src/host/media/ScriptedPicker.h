#pragma once

#include "host/media/IMediaPrompt.h"

#include <optional>
#include <string>

namespace host {

// The photo picker of headless runs: it stays open until the script answers it with a file
// (`pick FILE`) or closes it (`pick cancel`).
class ScriptedPicker final : public IMediaPrompt {
public:
    ~ScriptedPicker() override;

    void open() override;

    // Answers the open picker with a file, or cancels it when there is none; false when no
    // picker is open.
    static bool answer(const std::optional<std::string>& file);
};

}  // namespace host
