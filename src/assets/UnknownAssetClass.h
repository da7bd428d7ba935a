#pragma once

#include <stdexcept>
#include <string>

namespace assets {

// Asked for a class name that the library does not define.
class UnknownAssetClass : public std::invalid_argument {
public:
    explicit UnknownAssetClass(const std::string& className)
        : std::invalid_argument("Unknown asset class: " + className), className_(className) {}

    const std::string& className() const { return className_; }

private:
    std::string className_;
};

}  // namespace assets
