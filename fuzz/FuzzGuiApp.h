#pragma once

// The Qt application that the targets drawing or decoding through Qt need, off screen. Included
// once by each such target, which is a program of its own.
#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Alive until the process ends, as in libFuzzer's own runs: destroyed among the statics at
    // exit, it would leave the font engines of Qt's per-thread cache behind.
    static auto* app = new QGuiApplication(*argc, *argv);
    (void)app;
    return 0;
}
