#pragma once

#include "kestrel/navigation/IViewScreen.h"

#include <any>

namespace kestrel {

// A screen that slides up over the one that opened it and leaves it as it was when popped.
// It may leave a result for whoever opened it.
class IModalViewScreen : public virtual IViewScreen {
public:
    virtual const std::any& result() const = 0;
    virtual void setResult(std::any result) = 0;
};

}  // namespace kestrel
