/*
 * Keeps one process-wide set of facts, at the defaults until set replaces it whole.
 */
#include "host/DeviceFacts.h"

namespace host {
namespace {
DeviceFacts& facts() {
    static DeviceFacts f;
    return f;
}
}  // namespace

const DeviceFacts& DeviceFacts::current() { return facts(); }
void DeviceFacts::set(DeviceFacts f) { facts() = std::move(f); }

}  // namespace host
