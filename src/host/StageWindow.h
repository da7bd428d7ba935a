#pragma once

#include "display/Stage.h"
#include "host/ScriptRunner.h"

#include <QElapsedTimer>
#include <QInputEvent>
#include <QRegion>
#include <QRasterWindow>
#include <QTimer>

#include <cstdint>
#include <vector>

namespace host {

// The window that shows the stage: it turns mouse, touch and keys into the stage's one pointer
// and keys, and runs frames at the stage's frame rate on the monotonic clock. Only what a frame
// drew again is painted and sent to the screen; with `showRedraw` it is outlined. What the pointer
// changes is drawn at the display's next refresh, without waiting for the next frame of the clock.
// With nothing to move or draw the frames rest: the window wakes for the clock's next work, for
// input, or for a change on the stage, so an idle app neither draws nor ticks. With `logLatency`
// each pointer event that changes the picture gets a log line once the frame showing it is out.
class StageWindow final : public QRasterWindow {
public:
    StageWindow(display::Stage& stage, ScriptHooks hooks, bool showRedraw = false, bool logLatency = false);
    ~StageWindow() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void touchEvent(QTouchEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The window stays open: the app is asked to end and closes it when it does.
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void tick();
    // The wait before the next tick: a frame while anything moves or waits to be drawn, else until
    // the clock's next work, never so long that a request to end goes unseen.
    int nextTickMs(int frame) const;
    int frameMs() const;  // between two frames at the stage's frame rate
    // Frames run again after a rest, from the next turn of the event loop.
    void wake();
    // Draws again what changed on the stage and asks for it to be shown; false when the redraw
    // check failed and the app is leaving.
    bool present();
    // The pointer changed something: it is drawn at the next refresh.
    void presentSoon();
    // A pointer event was handled: with latency logging, it waits for a frame drawn after it.
    void notePointer(const QInputEvent& event);
    // A frame went to the screen: the pointer events drawn in it are logged.
    void logShownPointers();
    display::Point toStage(QPointF p) const;
    void updateSoftKeyboard();
    // The window's pixels that show these stage rectangles.
    QRegion toWindow(const std::vector<QRect>& rects) const;

    display::Stage& stage_;
    ScriptHooks hooks_;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastTick_ = 0;
    bool keyboardShown_ = false;
    bool pointerWaiting_ = false;  // a pointer event waits for the next refresh to be drawn
    bool resting_ = false;         // the next tick waits longer than a frame
    signals::SubscriptionId stageWoke_ = 0;
    std::function<void()> unwatchClock_;
    bool showRedraw_;
    std::vector<QRect> outlined_;  // the rectangles outlined on the screen now
    bool logLatency_;
    struct WaitingPointer {
        quint64 timestamp;                // the event's, in ms of the monotonic clock
        std::uint64_t framesDrawnBefore;  // the stage's count when it was handled
    };
    std::vector<WaitingPointer> pointersWaiting_;
};

}  // namespace host
