#pragma once

namespace host {

// The app asking to end (Ctrl+Q, or a parent's way out of full screen). The run in charge ends at
// its next step: the window's event loop returns, a script stops after its current line; the
// process then tears the app down and exits with status 0.
class AppExit {
public:
    static void request();
    static bool requested();
    // A new run begins: nothing has been asked yet.
    static void clear();
};

}  // namespace host
