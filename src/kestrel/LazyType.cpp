/*
 * Runs the builder until it first yields an object, then shares that one; an empty value_ marks
 * that nothing is built yet.
 */
#include "kestrel/LazyType.h"

#include <stdexcept>

namespace kestrel {

LazyType::LazyType(std::type_index type, std::optional<std::type_index> contract, Builder build)
    : type_(type), contract_(contract), build_(std::move(build)) {}

std::shared_ptr<void> LazyType::value() {
    if (!value_) {
        auto built = build_();
        if (!built) throw std::runtime_error("type must implement contract");
        value_ = std::move(built);
    }
    return value_;
}

}  // namespace kestrel
