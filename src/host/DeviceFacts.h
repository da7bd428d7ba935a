#pragma once

#include <string>

namespace host {

// What the operating system tells about the device and the installed app, measured once at
// start-up (or given by flags that emulate a device).
struct DeviceFacts {
    int screenWidth = 1024;  // full-screen size in pixels, landscape
    int screenHeight = 768;
    double dpi = 132;          // dots per inch of the screen
    std::string os = "Linux";  // the operating-system description, such as "iPhone OS 6.1" or "Android"
    std::string appId = "com.smudgery.smudge";  // the application identifier
    std::string appName = "Smudge";             // from the app descriptor
    std::string appVersion = "1.0.0";           // from the app descriptor
    std::string storageDir;                     // the app's private storage directory
    bool debugBuild = false;

    static const DeviceFacts& current();
    static void set(DeviceFacts facts);
};

}  // namespace host
