#include "host/StageWindow.h"

#include "display/LogLine.h"
#include "display/TextField.h"
#include "host/RedrawOutlines.h"
#include "host/TerminationSignal.h"
#include "host/UiThread.h"
#include "host/UncaughtErrors.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>

#include <algorithm>
#include <cmath>

namespace host {
namespace {

// The longest rest between two ticks: the end of the session is noted by a signal handler and
// taken up at a tick.
constexpr int MostRestMs = 250;

}  // namespace

StageWindow::StageWindow(display::Stage& stage, ScriptHooks hooks, bool showRedraw, bool logLatency)
    : stage_(stage), hooks_(std::move(hooks)), showRedraw_(showRedraw), logLatency_(logLatency) {
    resize(stage.stageWidth(), stage.stageHeight());
    setTitle("Smudge");
    clock_.start();
    lastTick_ = clock_.elapsed();
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout,
                     [this] { UncaughtErrors::guard("host::StageWindow::tick", [this] { tick(); }); });
    timer_.start(25);
    stageWoke_ = stage_.woke.subscribe([this] { wake(); });
    if (hooks_.watchClockWork) unwatchClock_ = hooks_.watchClockWork([this] { wake(); });
    // Held by the window: the application outlives it, and a change of state after the window
    // has gone (the app's teardown runs the event loop) must not reach it.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this,
                     [this](Qt::ApplicationState state) {
                         auto& hook = state == Qt::ApplicationActive ? hooks_.activate : hooks_.deactivate;
                         if (hook) UncaughtErrors::guard("host::StageWindow::applicationStateChanged", hook);
                     });
}

StageWindow::~StageWindow() {
    stage_.woke.unsubscribe(stageWoke_);
    if (unwatchClock_) unwatchClock_();
}

void StageWindow::wake() {
    if (!resting_) return;
    resting_ = false;
    timer_.start(0);
}

int StageWindow::frameMs() const {
    const double fps = stage_.frameRate();
    return fps > 0 ? int(std::lround(1000.0 / fps)) : MostRestMs;
}

int StageWindow::nextTickMs(int frame) const {
    if (!hooks_.msUntilClockWork || pointerWaiting_ || stage_.needsRender() || stage_.hasFrameWork())
        return frame;
    const auto until = hooks_.msUntilClockWork();
    if (!until) return MostRestMs;
    return std::clamp(int(std::ceil(*until)), frame, MostRestMs);
}

void StageWindow::tick() {
    qint64 now = clock_.elapsed();
    double elapsed = double(now - lastTick_);
    lastTick_ = now;
    UiThread::runPending();
    if (TerminationSignal::take() && hooks_.closeWindow)
        UncaughtErrors::guard("host::StageWindow::terminationSignal", hooks_.closeWindow);
    if (hooks_.advanceClock) hooks_.advanceClock(elapsed);
    double fps = stage_.frameRate();
    if (fps > 0) {
        stage_.advanceFrame();
        if (!present()) return;
        const int frame = frameMs();
        const int interval = nextTickMs(frame);
        resting_ = interval > frame;
        if (timer_.interval() != interval) timer_.setInterval(interval);
    } else if (timer_.interval() != MostRestMs) {
        // While deactivated the app only keeps its clock going, slowly.
        resting_ = false;
        timer_.setInterval(MostRestMs);
    }
    updateSoftKeyboard();
}

bool StageWindow::present() {
    if (!stage_.needsRender()) return true;
    stage_.render();
    if (const auto& failure = stage_.checkFailure()) {
        display::LogLine::of("smudge: ", *failure);
        QCoreApplication::exit(1);
        return false;
    }
    QRegion changed = toWindow(stage_.redrawnRects());
    if (showRedraw_ && !changed.isEmpty()) {
        // The outlines of the frame before go, the new ones come.
        changed += toWindow(outlined_);
        outlined_ = stage_.redrawnRects();
    }
    if (!changed.isEmpty()) update(changed);
    return true;
}

void StageWindow::presentSoon() {
    // While deactivated nothing is drawn; the clock's frames take over again on activation.
    if (stage_.frameRate() <= 0 || pointerWaiting_) return;
    pointerWaiting_ = true;
    requestUpdate();
}

void StageWindow::notePointer(const QInputEvent& event) {
    if (logLatency_ && stage_.needsRender())
        pointersWaiting_.push_back({event.timestamp(), stage_.framesDrawn()});
}

void StageWindow::logShownPointers() {
    if (pointersWaiting_.empty()) return;
    // Input timestamps count milliseconds on the monotonic clock, as the elapsed timer does.
    const qint64 now = clock_.msecsSinceReference() + clock_.elapsed();
    std::erase_if(pointersWaiting_, [&](const WaitingPointer& pointer) {
        if (stage_.framesDrawn() <= pointer.framesDrawnBefore) return false;
        display::LogLine::of("latency: ", now - qint64(pointer.timestamp),
                             " ms from a pointer event to its frame");
        return true;
    });
}

// tick() polls this, but it acts only when the need changes, so moving between two input fields
// leaves the keyboard up.
void StageWindow::updateSoftKeyboard() {
    auto field = stage_.focus();
    bool wanted = field && field->type() == display::TextFieldType::Input;
    if (wanted == keyboardShown_) return;
    keyboardShown_ = wanted;
    // Makes Qt ask event() for ImEnabled again before the keyboard is shown or hidden.
    QGuiApplication::inputMethod()->update(Qt::ImEnabled);
    if (wanted)
        QGuiApplication::inputMethod()->show();
    else
        QGuiApplication::inputMethod()->hide();
}

display::Point StageWindow::toStage(QPointF p) const {
    // The two axes scale apart, as paintEvent() stretches the picture to the whole window: a 400
    // wide stage in an 800 wide window turns x 300 into 150. A window size of 0 counts as 1 to
    // avoid dividing by zero.
    double sx = double(stage_.stageWidth()) / std::max(1, width());
    double sy = double(stage_.stageHeight()) / std::max(1, height());
    return {p.x() * sx, p.y() * sy};
}

QRegion StageWindow::toWindow(const std::vector<QRect>& rects) const {
    const double sx = double(std::max(1, width())) / stage_.stageWidth();
    const double sy = double(std::max(1, height())) / stage_.stageHeight();
    QRegion region;
    for (const QRect& r : rects) {
        // A scaled picture smooths each pixel into its neighbours: one window pixel more.
        QRectF mapped(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy);
        // At scale 1.5 a rectangle from 3 to 8 maps to 4.5 to 12, aligns outwards to 4 to 12 and
        // grows to 3 to 13.
        region += mapped.toAlignedRect().adjusted(-1, -1, 1, 1);
    }
    return region;
}

void StageWindow::paintEvent(QPaintEvent* event) {
    UncaughtErrors::guard("host::StageWindow::paintEvent", [&] {
        // A first show may come before any frame; after it the frame as the ticks left it is
        // shown, so that nothing drawn stays off the screen.
        const QImage& frame = stage_.framesDrawn() == 0 ? stage_.render() : stage_.keptFrame();
        QPainter p(this);
        // The whole picture is drawn scaled but clipped, so the repainted part lines up with the
        // pixels left around it.
        p.setClipRegion(event->region());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(0, 0, width(), height()), frame);
        if (showRedraw_)
            paintRedrawOutlines(p, outlined_, double(width()) / stage_.stageWidth(),
                                double(height()) / stage_.stageHeight());
    });
}

void StageWindow::mousePressEvent(QMouseEvent* e) {
    UncaughtErrors::guard("host::StageWindow::mousePressEvent", [&] {
        if (e->button() == Qt::LeftButton) stage_.pointerDown(toStage(e->position()));
    });
    notePointer(*e);
    presentSoon();
}
void StageWindow::mouseMoveEvent(QMouseEvent* e) {
    UncaughtErrors::guard("host::StageWindow::mouseMoveEvent",
                          [&] { stage_.pointerMove(toStage(e->position())); });
    notePointer(*e);
    presentSoon();
}
void StageWindow::mouseReleaseEvent(QMouseEvent* e) {
    UncaughtErrors::guard("host::StageWindow::mouseReleaseEvent", [&] {
        if (e->button() == Qt::LeftButton) stage_.pointerUp(toStage(e->position()));
    });
    notePointer(*e);
    presentSoon();
}

void StageWindow::touchEvent(QTouchEvent* e) {
    // Only the first finger drives the pointer.
    if (e->points().isEmpty()) return;
    const QEventPoint& first = e->points().first();
    display::Point p = toStage(first.position());
    UncaughtErrors::guard("host::StageWindow::touchEvent", [&] {
        switch (first.state()) {
            case QEventPoint::Pressed:
                stage_.pointerDown(p);
                break;
            case QEventPoint::Updated:
                stage_.pointerMove(p);
                break;
            case QEventPoint::Released:
                stage_.pointerUp(p);
                break;
            default:
                break;
        }
    });
    notePointer(*e);
    presentSoon();
    e->accept();
}

void StageWindow::keyPressEvent(QKeyEvent* e) {
    UncaughtErrors::guard("host::StageWindow::keyPressEvent", [&] {
        if (e->key() == Qt::Key_Q && e->modifiers().testFlag(Qt::ControlModifier)) {
            stage_.keyDown(display::Key::Quit);
            return;
        }
        switch (e->key()) {
            case Qt::Key_Escape:
            case Qt::Key_Back:
                stage_.keyDown(display::Key::Back);
                return;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                stage_.keyDown(display::Key::Enter);
                return;
            case Qt::Key_Backspace:
                stage_.keyDown(display::Key::Backspace);
                return;
            default:
                break;
        }
        QString text = e->text();
        // Control characters, such as the one Tab carries, are no text to type.
        if (!text.isEmpty() && text.at(0).isPrint()) stage_.typeText(text.toStdString());
    });
}

void StageWindow::closeEvent(QCloseEvent* e) {
    if (!hooks_.closeWindow) return;
    e->ignore();
    UncaughtErrors::guard("host::StageWindow::closeEvent", hooks_.closeWindow);
}

bool StageWindow::event(QEvent* e) {
    // Input after a rest meets the clock where it stands now, and the frames go on.
    if (resting_ && (e->isInputEvent() || e->type() == QEvent::InputMethod)) {
        UncaughtErrors::guard("host::StageWindow::tick", [this] { tick(); });
        // What the input starts is seen by the tick a frame later.
        if (resting_) {
            resting_ = false;
            timer_.start(frameMs());
        }
    }
    // Drawn before the window's own handling of the refresh, which then shows it at once.
    if (e->type() == QEvent::UpdateRequest && pointerWaiting_) {
        pointerWaiting_ = false;
        UncaughtErrors::guard("host::StageWindow::present", [this] { present(); });
    }
    if (e->type() == QEvent::InputMethodQuery) {
        auto* query = static_cast<QInputMethodQueryEvent*>(e);
        auto field = stage_.focus();
        query->setValue(Qt::ImEnabled, bool(field));
        if (field) query->setValue(Qt::ImSurroundingText, QString::fromStdString(field->text()));
        query->accept();
        return true;
    }
    if (e->type() == QEvent::InputMethod) {
        auto* im = static_cast<QInputMethodEvent*>(e);
        UncaughtErrors::guard("host::StageWindow::inputMethodEvent", [&] {
            if (!im->commitString().isEmpty()) stage_.typeText(im->commitString().toStdString());
        });
        im->accept();
        return true;
    }
    const bool handled = QRasterWindow::event(e);
    // The window's handling of a refresh paints and sends the frame to the screen.
    if (e->type() == QEvent::UpdateRequest && logLatency_) logShownPointers();
    return handled;
}

}  // namespace host
