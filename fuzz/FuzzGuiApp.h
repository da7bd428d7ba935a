#pragma once

// The Qt application that the targets drawing or decoding through Qt need, off screen. Included
// once by each such target, which is a program of its own.
#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}
