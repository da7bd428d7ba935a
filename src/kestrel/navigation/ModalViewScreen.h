#pragma once

#include "kestrel/navigation/IModalViewScreen.h"
#include "kestrel/navigation/ViewScreen.h"

#include <any>

namespace kestrel {

// The base of the screens that slide up over another one; it only keeps their result.
class ModalViewScreen : public ViewScreen, public IModalViewScreen {
public:
    const std::any& result() const override { return result_; }
    void setResult(std::any result) override { result_ = std::move(result); }

private:
    std::any result_;
};

}  // namespace kestrel
