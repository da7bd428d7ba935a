/*
 * Records drawing calls as a list of commands and turns them into Qt paths only when someone asks
 * for them. Each recorded call goes through push, which warns the owner, drops the compiled result
 * and raises the version. The next call to compiled, bounds or hitTest on a drawing with commands
 * replays the list in order through the Compiler and keeps the outcome, so these three share one
 * result until the next change.
 */
#include "display/Graphics.h"

#include "display/GraphicsCompiled.h"

#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <optional>

namespace display {

// One recorded call. The meaning of v depends on the kind: x, y, width and height for Rect and
// Ellipse, the control point and then the end point for CurveTo, thickness and miter limit for
// LineStyle.
struct Graphics::Command {
    enum class Kind { BeginFill, EndFill, LineStyle, NoLine, MoveTo, LineTo, CurveTo, Rect, Ellipse };
    Kind kind;
    double v[6] = {0, 0, 0, 0, 0, 0};
    std::uint32_t argb = 0;
    CapsStyle caps = CapsStyle::Round;
    JointStyle joints = JointStyle::Round;
};

namespace {
std::uint32_t argbOf(std::uint32_t rgb, double alpha) {
    // Alpha is clamped and rounded to a byte, so 0.5 becomes 128; anything above the low 24 bits
    // of rgb is dropped.
    auto a = static_cast<std::uint32_t>(std::clamp(alpha, 0.0, 1.0) * 255 + 0.5);
    return (a << 24) | (rgb & 0xFFFFFF);
}
}  // namespace

// The constructor and destructor are defined here because the header only declares Command and
// Compiled, and the members that own them need the full types.
Graphics::Graphics() = default;
Graphics::~Graphics() = default;

void Graphics::push(Command c) {
    // The owner is told first, while bounds still describe the old drawing.
    if (ownerChanged_) ownerChanged_();
    commands_.push_back(c);
    // This ends the life of any reference that compiled() returned earlier.
    compiled_.reset();
    ++version_;
}

void Graphics::clear() {
    // Clearing an empty drawing changes nothing, so the owner is not called and the version stays.
    if (commands_.empty()) return;
    if (ownerChanged_) ownerChanged_();
    commands_.clear();
    compiled_.reset();
    ++version_;
}

void Graphics::beginFill(std::uint32_t rgb, double alpha) {
    Command c{Command::Kind::BeginFill};
    c.argb = argbOf(rgb, alpha);
    push(c);
}
void Graphics::endFill() { push({Command::Kind::EndFill}); }
void Graphics::lineStyle(double thickness, std::uint32_t rgb, double alpha, CapsStyle caps, JointStyle joints,
                         double miterLimit) {
    Command c{Command::Kind::LineStyle};
    c.v[0] = thickness;
    c.v[1] = miterLimit;
    c.argb = argbOf(rgb, alpha);
    c.caps = caps;
    c.joints = joints;
    push(c);
}
void Graphics::lineStyle() { push({Command::Kind::NoLine}); }
void Graphics::moveTo(double x, double y) { push({Command::Kind::MoveTo, {x, y}}); }
void Graphics::lineTo(double x, double y) { push({Command::Kind::LineTo, {x, y}}); }
void Graphics::curveTo(double cx, double cy, double ax, double ay) {
    push({Command::Kind::CurveTo, {cx, cy, ax, ay}});
}
void Graphics::drawRect(double x, double y, double w, double h) { push({Command::Kind::Rect, {x, y, w, h}}); }
void Graphics::drawCircle(double x, double y, double r) {
    // Circles are stored as their enclosing box: centre 10, 10 with radius 5 becomes 5, 5, 10, 10.
    push({Command::Kind::Ellipse, {x - r, y - r, 2 * r, 2 * r}});
}
void Graphics::drawEllipse(double x, double y, double w, double h) {
    push({Command::Kind::Ellipse, {x, y, w, h}});
}

bool Graphics::empty() const { return commands_.empty(); }

// Turns the commands into filled and stroked paths, one item each: a fill ends where the next
// fill begins or at endFill, a stroke where the line style changes or a fill begins or ends.
class Graphics::Compiler {
public:
    // With the odd-even rule, a shape drawn inside another in the same fill cuts a hole.
    Compiler() { fillPath_.setFillRule(Qt::OddEvenFill); }

    void add(const Command& c) {
        using Kind = Command::Kind;
        // Only a fill of one rectangle, after nothing but moves, is a rectangle.
        if (c.kind == Kind::Rect)
            fillRect_ = fillShapes_ == 0 ? std::optional<QRectF>(boxOf(c).normalized()) : std::nullopt;
        // Counting comes after the rectangle check: the first drawRect sees 0 and is remembered, a
        // second sees 1 and cancels it. Moves are not counted, so they leave a lone rectangle
        // valid.
        if (c.kind == Kind::Rect || c.kind == Kind::Ellipse || c.kind == Kind::LineTo ||
            c.kind == Kind::CurveTo) {
            if (c.kind != Kind::Rect) fillRect_.reset();
            ++fillShapes_;
        }
        switch (c.kind) {
            case Kind::BeginFill:
                return startFill(c.argb);
            case Kind::EndFill:
                return startFill(std::nullopt);
            case Kind::LineStyle:
                return startStroke(penOf(c.v[0], c.v[1], c.caps, c.joints), c.argb);
            case Kind::NoLine:
                return startStroke(std::nullopt, 0);
            case Kind::MoveTo:
                return goTo({c.v[0], c.v[1]}, [&](QPainterPath& p) { p.moveTo(cursor_); });
            case Kind::LineTo:
                return goTo({c.v[0], c.v[1]}, [&](QPainterPath& p) { p.lineTo(cursor_); });
            case Kind::CurveTo:
                return goTo({c.v[2], c.v[3]}, [&](QPainterPath& p) { p.quadTo({c.v[0], c.v[1]}, cursor_); });
            case Kind::Rect:
                // Rectangles and ellipses leave cursor_ alone, so after a flush the path resumes
                // from the last move, line or curve end.
                return addToBoth([&](QPainterPath& p) { p.addRect(boxOf(c)); });
            case Kind::Ellipse:
                return addToBoth([&](QPainterPath& p) { p.addEllipse(boxOf(c)); });
        }
    }

    // Emits what is still pending, fill before stroke, and gives the result away, so a Compiler
    // can finish only once.
    std::unique_ptr<Compiled> finish() {
        flushFill();
        flushStroke();
        QRectF b;
        for (auto& item : out_->items) {
            // A stroke is measured by its outline, so the bounds include the line's width.
            QRectF r = item.isFill ? item.path.boundingRect() : item.outline.boundingRect();
            b = b.isNull() ? r : b.united(r);
        }
        out_->bounds = {b.x(), b.y(), b.width(), b.height()};
        return std::move(out_);
    }

private:
    static QPen penOf(double width, double miterLimit, CapsStyle caps, JointStyle joints) {
        QPen p;
        p.setWidthF(width);
        p.setMiterLimit(miterLimit);
        p.setCapStyle(caps == CapsStyle::Round  ? Qt::RoundCap
                      : caps == CapsStyle::None ? Qt::FlatCap
                                                : Qt::SquareCap);
        p.setJoinStyle(joints == JointStyle::Round   ? Qt::RoundJoin
                       : joints == JointStyle::Miter ? Qt::MiterJoin
                                                     : Qt::BevelJoin);
        return p;
    }
    static QRectF boxOf(const Command& c) { return QRectF(c.v[0], c.v[1], c.v[2], c.v[3]); }

    void startFill(std::optional<std::uint32_t> argb) {
        // Items are drawn in list order, so the fill goes out before its stroke and the line lies
        // on top. The pen is kept and carries on into the next fill.
        flushFill();
        flushStroke();
        fill_ = argb;
    }
    void startStroke(std::optional<QPen> pen, std::uint32_t argb) {
        // The pending path belongs to the old pen and must go out before the pen is replaced. The
        // fill is untouched, so one fill can have edges in several line styles.
        flushStroke();
        pen_ = std::move(pen);
        penArgb_ = argb;
    }
    // A path command goes into the fill and the stroke alike.
    template <class Add>
    void addToBoth(const Add& add) {
        add(fillPath_);
        add(strokePath_);
    }
    template <class Add>
    void goTo(QPointF end, const Add& add) {
        // Set before add runs, because the callers' lambdas read cursor_ as the end point.
        cursor_ = end;
        addToBoth(add);
    }

    void flushStroke() {
        // A path holding only its starting move counts as empty, so a change of style with nothing
        // drawn yields no item.
        if (pen_ && !strokePath_.isEmpty()) {
            QPainterPathStroker stroker(*pen_);
            // A hairline has no width of its own; the outline for hit tests and bounds takes 1
            // instead.
            if (pen_->widthF() == 0) stroker.setWidth(1);
            out_->items.push_back(
                {strokePath_, false, penArgb_, *pen_, stroker.createStroke(strokePath_), std::nullopt});
        }
        strokePath_ = QPainterPath();
        // Starting the new path at the cursor lets a line continue in the new style from where the
        // last one ended.
        strokePath_.moveTo(cursor_);
    }
    void flushFill() {
        if (fill_ && !fillPath_.isEmpty()) {
            // Joins an open shape back to its start: lines from 0, 0 to 10, 0 and 10, 10 fill a
            // triangle.
            fillPath_.closeSubpath();
            out_->items.push_back({fillPath_, true, *fill_, QPen(), QPainterPath(), fillRect_});
        }
        fillShapes_ = 0;
        fillRect_.reset();
        fillPath_ = QPainterPath();
        // A new path starts with Qt's default fill rule, the same as in the constructor, so the
        // rule is set again for each fill.
        fillPath_.setFillRule(Qt::OddEvenFill);
        fillPath_.moveTo(cursor_);
    }

    std::unique_ptr<Compiled> out_ = std::make_unique<Compiled>();
    std::optional<std::uint32_t> fill_;
    std::optional<QPen> pen_;
    std::uint32_t penArgb_ = 0;
    int fillShapes_ = 0;              // rectangles, ellipses and lines in the fill so far
    std::optional<QRectF> fillRect_;  // the fill's one rectangle, while it is one
    QPainterPath fillPath_, strokePath_;
    QPointF cursor_{0, 0};
};

// Const, yet it fills the cache on first use. The reference holds until the next drawing call or
// clear.
const Graphics::Compiled& Graphics::compiled() const {
    if (!compiled_) {
        Compiler compiler;
        for (const Command& c : commands_) compiler.add(c);
        compiled_ = compiler.finish();
    }
    return *compiled_;
}

Rect Graphics::bounds() const { return commands_.empty() ? Rect{} : compiled().bounds; }

// A point hits when it lies in any fill or stroke outline. Alpha plays no part, so a fill with
// alpha 0 still takes hits.
bool Graphics::hitTest(Point local) const {
    if (commands_.empty()) return false;
    QPointF p(local.x, local.y);
    for (auto& item : compiled().items) {
        if (item.isFill ? item.path.contains(p) : item.outline.contains(p)) return true;
    }
    return false;
}

}  // namespace display
