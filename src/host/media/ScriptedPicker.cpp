#include "host/media/ScriptedPicker.h"

namespace host {
namespace {

// The picker the script answers next: only one system picker is ever open at a time.
ScriptedPicker*& openPicker() {
    static ScriptedPicker* picker = nullptr;
    return picker;
}

}  // namespace

ScriptedPicker::~ScriptedPicker() {
    if (openPicker() == this) openPicker() = nullptr;
}

void ScriptedPicker::open() { openPicker() = this; }

bool ScriptedPicker::answer(const std::optional<std::string>& file) {
    ScriptedPicker* picker = openPicker();
    if (!picker) return false;
    // Answered once: a second `pick` finds nothing open.
    openPicker() = nullptr;
    if (file)
        picker->onMedium.dispatch(Medium::available(*file));
    else
        picker->onCancelled.dispatch();
    return true;
}

}  // namespace host
