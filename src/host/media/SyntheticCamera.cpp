#include "host/media/SyntheticCamera.h"

#include "display/BitmapData.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QImage>
#include <QPainter>

namespace host {
namespace {

// Warm stripes for the front camera, cool ones for the back one, grey for any other.
std::vector<QColor> stripesFor(CameraPosition position) {
    switch (position) {
        case CameraPosition::Front:
            return {QColor(0xF9, 0x7F, 0x53), QColor(0xFF, 0xD1, 0x3B), QColor(0xE8, 0x3A, 0x8C)};
        case CameraPosition::Back:
            return {QColor(0x2E, 0x86, 0xDE), QColor(0x3B, 0xC4, 0x8A), QColor(0x6C, 0x4C, 0xC9)};
        case CameraPosition::Unknown:
            break;
    }
    return {QColor(0x80, 0x80, 0x80), QColor(0xB0, 0xB0, 0xB0), QColor(0x50, 0x50, 0x50)};
}

}  // namespace

SyntheticCamera::SyntheticCamera(CameraDevice device) : device_(std::move(device)) {}

void SyntheticCamera::setQuality(int, int) {
    // A made-up picture has no bandwidth to save and loses nothing: every frame is exact.
}

void SyntheticCamera::setMode(int width, int height, double framesPerSecond) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    framesPerSecond_ = framesPerSecond > 0 ? framesPerSecond : 24;
    if (timer_) start();
}

void SyntheticCamera::start() {
    timer_ = std::make_unique<motion::Timer>(1000.0 / framesPerSecond_);
    timer_->tick.subscribe([this] { film(); });
    timer_->start();
    film();
}

void SyntheticCamera::stop() { timer_.reset(); }

void SyntheticCamera::film() {
    QImage image(width_, height_, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    auto stripes = stripesFor(device_.position);
    // Diagonal stripes that travel one stripe's width every second.
    double stripe = std::max(width_, height_) / 8.0;
    double shift =
        std::fmod(double(frameNumber_) * stripe / framesPerSecond_, stripe * double(stripes.size()));
    painter.fillRect(image.rect(), stripes[0]);
    painter.rotate(-20);
    for (int i = -16; i < 32; ++i) {
        QColor color = stripes[std::size_t((i % 3 + 3) % 3)];
        painter.fillRect(QRectF(i * stripe + shift - stripe * 3, -height_, stripe, height_ * 3.0), color);
    }
    painter.resetTransform();
    // A disc that circles the middle, so a still shows the moment it was taken.
    double turn = double(frameNumber_) / framesPerSecond_;
    QPointF centre(width_ / 2.0 + std::cos(turn) * width_ / 4.0,
                   height_ / 2.0 + std::sin(turn) * height_ / 4.0);
    double radius = std::min(width_, height_) / 10.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, radius, radius);

    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setPixelSize(std::max(8, height_ / 6));
    painter.setFont(font);
    painter.setPen(Qt::white);
    QRectF box(0, 0, width_, height_);
    painter.drawText(box, Qt::AlignCenter, QString::fromStdString(cameraPositionName(device_.position)));
    font.setPixelSize(std::max(8, height_ / 14));
    painter.setFont(font);
    // Top left, clear of the buttons a camera view lays over the picture.
    double margin = height_ / 30.0;
    painter.drawText(box.adjusted(margin, margin, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                     QString("frame %1").arg(frameNumber_));
    painter.end();

    frame_ = display::BitmapData::fromImage(image, false);
    ++frameNumber_;
    frameChanged.dispatch();
}

}  // namespace host
