/*
 * Settles the device facts, then drives the stage either by a script or through a window. Facts
 * are layered: defaults first, then the descriptor and the screen, then the flags. A headless run
 * finishes inside the script runner and never enters Qt's event loop, while a windowed run stays
 * in that loop until it exits. A start that finds its data folder taken goes through a separate
 * path, which either raises the running app or reports the refusal.
 */
#include "host/HostApp.h"

#include "display/LogLine.h"
#include "display/TextFitCheck.h"
#include "host/AppDescriptor.h"
#include "host/StageWindow.h"
#include "host/UntranslatedTextCheck.h"
#include "text/Translation.h"

#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>

#include <algorithm>
#include <iostream>
#include <vector>

namespace host {

DeviceFacts HostApp::measureDevice(const Options& options, const std::string& descriptorPath) {
    DeviceFacts f;
    AppDescriptor d = AppDescriptor::load(descriptorPath);
    f.appId = d.id;
    f.appName = d.name;
    f.appVersion = d.versionNumber;
    // A headless run skips the screen and keeps the defaults of DeviceFacts, so its size and dpi
    // don't depend on the machine.
    if (QScreen* screen = QGuiApplication::primaryScreen(); screen && !options.headless) {
        QSize size = screen->size();
        // The app runs in landscape whatever way the device is held.
        f.screenWidth = std::max(size.width(), size.height());
        f.screenHeight = std::min(size.width(), size.height());
        f.dpi = screen->physicalDotsPerInch();
        // Only the size changes for a window; the dpi stays the screen's. A 1080 by 1920 screen
        // gives 1920 by 1080 in full screen and 1024 by 768 in a window.
        if (!options.fullscreen) {
            f.screenWidth = 1024;
            f.screenHeight = 768;
        }
    }
    f.os = QSysInfo::prettyProductName().toStdString();
    // The width stands for the pair: the height is dereferenced unchecked, so options must carry
    // both or neither.
    if (options.screenWidth) {
        f.screenWidth = *options.screenWidth;
        f.screenHeight = *options.screenHeight;
    }
    if (options.dpi) f.dpi = *options.dpi;
    if (options.os) f.os = *options.os;
    f.storageDir = options.dataDir ? *options.dataDir : defaultStorageDir(f.appId);
    // The desktop matches the window to its menu entry, and so to its icon, by this name.
    QGuiApplication::setDesktopFileName(QString::fromStdString(f.appId));
    QDir().mkpath(QString::fromStdString(f.storageDir));
#ifndef NDEBUG
    f.debugBuild = true;
#endif
    return f;
}

std::string HostApp::defaultStorageDir(const std::string& appId) {
    // Qt builds the data location from the application name, so the name has to be set before the
    // path is asked for.
    QCoreApplication::setApplicationName(QString::fromStdString(appId));
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
}

int HostApp::run(const Options& options, display::Stage& stage, ScriptHooks hooks, InstanceLock& lock) {
    stage.setCheckRedraw(options.checkRedraw);
    std::vector<display::Stage::TextCheck> textChecks;
    if (options.checkTextFit) textChecks.emplace_back(display::TextFitCheck::misfit);
    if (options.checkTranslated) textChecks.emplace_back(UntranslatedTextCheck::find);
    // The stage takes one check, so the chosen ones are folded into it and the first failure is
    // reported, fit before translation. The list is captured by copy because the stage outlives
    // this call.
    if (!textChecks.empty())
        stage.setTextCheck([textChecks](const display::TextField& field) -> std::optional<std::string> {
            for (const auto& check : textChecks)
                if (auto failure = check(field)) return failure;
            return std::nullopt;
        });
    if (options.headless) {
        if (!options.script) {
            std::cerr << "--headless needs --script FILE\n";
            return 2;
        }
        ScriptRunner runner(stage, std::move(hooks));
        runner.setPointScale(options.scriptScale);
        runner.setShowRedraw(options.showRedraw);
        auto result = runner.runFile(*options.script);
        if (!result.ok) {
            display::LogLine::of(*options.script, ":", result.line, ": ", result.reason);
            return 1;
        }
        return 0;
    }
    StageWindow window(stage, std::move(hooks), options.showRedraw, options.logLatency);
    lock.listenForRaise([&window] {
        // Clears the minimized bit alone, so a full-screen window comes back in full screen.
        if (window.windowStates() & Qt::WindowMinimized)
            window.setWindowStates(window.windowStates() & ~Qt::WindowMinimized);
        window.raise();
        window.requestActivate();
    });
    if (options.fullscreen)
        window.showFullScreen();
    else
        window.show();
    return QGuiApplication::exec();
}

int HostApp::refuseSecondStart(const Options& options, const InstanceLock& lock, const DeviceFacts& device) {
    if (options.headless) {
        display::LogLine::of("smudge: another ", device.appName, " is running on ", device.storageDir,
                             "; nothing was started");
        return 3;
    }
    // Exit code 0 means the running app took the request; 3 means that this start was refused.
    if (lock.askHolderToRaise()) return 0;
    QMessageBox::information(
        nullptr, QString::fromStdString(device.appName),
        // TRANSLATORS: %1 is the app's name.
        QString::fromStdString(text::fill(text::tr("%1 ya está abierto."), {device.appName})));
    return 3;
}

}  // namespace host
