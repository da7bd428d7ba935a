#include "display/Graphics.h"

#include "display/GraphicsCompiled.h"

#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <optional>

namespace display {

struct Graphics::Command {
    enum class Kind { BeginFill, EndFill, LineStyle, NoLine, MoveTo, LineTo, CurveTo, CubicTo, Rect, RoundRect, Ellipse };
    Kind kind;
    double v[6] = {0, 0, 0, 0, 0, 0};
    std::uint32_t argb = 0;
    CapsStyle caps = CapsStyle::Round;
    JointStyle joints = JointStyle::Round;
};

namespace {
std::uint32_t argbOf(std::uint32_t rgb, double alpha) {
    auto a = static_cast<std::uint32_t>(std::clamp(alpha, 0.0, 1.0) * 255 + 0.5);
    return (a << 24) | (rgb & 0xFFFFFF);
}
}  // namespace

Graphics::Graphics() = default;
Graphics::~Graphics() = default;

void Graphics::push(Command c) {
    if (ownerChanged_) ownerChanged_();
    commands_.push_back(c);
    compiled_.reset();
    ++version_;
}

void Graphics::clear() {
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
void Graphics::curveTo(double cx, double cy, double ax, double ay) { push({Command::Kind::CurveTo, {cx, cy, ax, ay}}); }
void Graphics::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double ax, double ay) {
    push({Command::Kind::CubicTo, {c1x, c1y, c2x, c2y, ax, ay}});
}
void Graphics::drawRect(double x, double y, double w, double h) { push({Command::Kind::Rect, {x, y, w, h}}); }
void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    push({Command::Kind::RoundRect, {x, y, w, h, ew, eh}});
}
void Graphics::drawCircle(double x, double y, double r) {
    push({Command::Kind::Ellipse, {x - r, y - r, 2 * r, 2 * r}});
}
void Graphics::drawEllipse(double x, double y, double w, double h) { push({Command::Kind::Ellipse, {x, y, w, h}}); }

bool Graphics::empty() const { return commands_.empty(); }

const Graphics::Compiled& Graphics::compiled() const {
    if (compiled_) return *compiled_;
    auto out = std::make_unique<Compiled>();
    std::optional<std::uint32_t> fill;
    std::optional<QPen> pen;
    std::uint32_t penArgb = 0;
    QPainterPath fillPath, strokePath;
    QPointF cursor(0, 0);

    auto flushStroke = [&] {
        if (pen && !strokePath.isEmpty()) {
            QPainterPathStroker stroker(*pen);
            if (pen->widthF() == 0) stroker.setWidth(1);
            out->items.push_back({strokePath, false, penArgb, *pen, stroker.createStroke(strokePath)});
        }
        strokePath = QPainterPath();
        strokePath.moveTo(cursor);
    };
    auto flushFill = [&] {
        if (fill && !fillPath.isEmpty()) {
            fillPath.closeSubpath();
            out->items.push_back({fillPath, true, *fill, QPen(), QPainterPath()});
        }
        fillPath = QPainterPath();
        fillPath.setFillRule(Qt::OddEvenFill);
        fillPath.moveTo(cursor);
    };
    fillPath.setFillRule(Qt::OddEvenFill);

    for (const Command& c : commands_) {
        switch (c.kind) {
            case Command::Kind::BeginFill:
                flushFill();
                flushStroke();
                fill = c.argb;
                break;
            case Command::Kind::EndFill:
                flushFill();
                flushStroke();
                fill.reset();
                break;
            case Command::Kind::LineStyle: {
                flushStroke();
                QPen p;
                p.setWidthF(c.v[0]);
                p.setMiterLimit(c.v[1]);
                p.setCapStyle(c.caps == CapsStyle::Round ? Qt::RoundCap
                              : c.caps == CapsStyle::None ? Qt::FlatCap
                                                          : Qt::SquareCap);
                p.setJoinStyle(c.joints == JointStyle::Round ? Qt::RoundJoin
                               : c.joints == JointStyle::Miter ? Qt::MiterJoin
                                                               : Qt::BevelJoin);
                pen = p;
                penArgb = c.argb;
                break;
            }
            case Command::Kind::NoLine:
                flushStroke();
                pen.reset();
                break;
            case Command::Kind::MoveTo:
                cursor = {c.v[0], c.v[1]};
                fillPath.moveTo(cursor);
                strokePath.moveTo(cursor);
                break;
            case Command::Kind::LineTo:
                cursor = {c.v[0], c.v[1]};
                fillPath.lineTo(cursor);
                strokePath.lineTo(cursor);
                break;
            case Command::Kind::CurveTo:
                cursor = {c.v[2], c.v[3]};
                fillPath.quadTo({c.v[0], c.v[1]}, cursor);
                strokePath.quadTo({c.v[0], c.v[1]}, cursor);
                break;
            case Command::Kind::CubicTo:
                cursor = {c.v[4], c.v[5]};
                fillPath.cubicTo({c.v[0], c.v[1]}, {c.v[2], c.v[3]}, cursor);
                strokePath.cubicTo({c.v[0], c.v[1]}, {c.v[2], c.v[3]}, cursor);
                break;
            case Command::Kind::Rect: {
                QRectF r(c.v[0], c.v[1], c.v[2], c.v[3]);
                fillPath.addRect(r);
                strokePath.addRect(r);
                break;
            }
            case Command::Kind::RoundRect: {
                QRectF r(c.v[0], c.v[1], c.v[2], c.v[3]);
                fillPath.addRoundedRect(r, c.v[4] / 2, c.v[5] / 2);
                strokePath.addRoundedRect(r, c.v[4] / 2, c.v[5] / 2);
                break;
            }
            case Command::Kind::Ellipse: {
                QRectF r(c.v[0], c.v[1], c.v[2], c.v[3]);
                fillPath.addEllipse(r);
                strokePath.addEllipse(r);
                break;
            }
        }
    }
    flushFill();
    flushStroke();

    QRectF b;
    for (auto& item : out->items) {
        QRectF r = item.isFill ? item.path.boundingRect() : item.outline.boundingRect();
        b = b.isNull() ? r : b.united(r);
    }
    out->bounds = {b.x(), b.y(), b.width(), b.height()};
    compiled_ = std::move(out);
    return *compiled_;
}

Rect Graphics::bounds() const { return commands_.empty() ? Rect{} : compiled().bounds; }

bool Graphics::hitTest(Point local) const {
    if (commands_.empty()) return false;
    QPointF p(local.x, local.y);
    for (auto& item : compiled().items) {
        if (item.isFill ? item.path.contains(p) : item.outline.contains(p)) return true;
    }
    return false;
}

}  // namespace display
