#include "host/AppExit.h"

#include <QCoreApplication>

namespace host {
namespace {

bool& askedFlag() {
    static bool asked = false;
    return asked;
}

}  // namespace

void AppExit::request() {
    askedFlag() = true;
    // Outside an event loop (a script) this does nothing; the script runner reads the flag.
    if (QCoreApplication::instance()) QCoreApplication::exit(0);
}

bool AppExit::requested() { return askedFlag(); }

void AppExit::clear() { askedFlag() = false; }

}  // namespace host
