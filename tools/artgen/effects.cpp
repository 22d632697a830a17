// Marks around a pet that make an action readable at a glance: the chart it
// reviews, tears, sweat, sparkles, a rain cloud, dizzy stars, speed lines.
#include "tools/artgen/painters.h"
#include "tools/artgen/style_kit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {

using namespace style;

namespace {

constexpr double kTau = 2 * std::numbers::pi;
constexpr double kSwingOffset = 0.4;
const QColor kRise{255, 70, 80};  // the product's "up" red
const QColor kWater{130, 196, 255};

void paintPuff(QPainter& p, QPointF c, double r, int alpha) {
    paintShape(p, circle(c, r), QColor(255, 255, 255, alpha), Finish::Flat, 2.0);
}

}  // namespace

void paintChart(QPainter& p, const Rig& rig) {
    if (!rig.pose.holdsChart) return;
    const double half = std::abs(rig.handLeft.x()) - 2;
    const QRectF board(-half, rig.handLeft.y() - 26, half * 2, 46);
    paintShape(p, roundedRect(board, 6), QColor(255, 253, 246));
    // Faint grid, then the price line drawn as far as this frame has got.
    QPainterPath grid;
    for (int i = 1; i < 3; ++i) {
        grid.moveTo(board.left() + 6, board.top() + board.height() * i / 3);
        grid.lineTo(board.right() - 6, board.top() + board.height() * i / 3);
    }
    inkLine(p, grid, 1.2, QColor(200, 200, 215));
    static constexpr double kPrices[] = {0.25, 0.4, 0.3, 0.55, 0.45, 0.7, 0.62, 0.85};
    const int shown = 2 + static_cast<int>(std::lround(rig.pose.chart * 6.0 / 0.84));
    QPainterPath line;
    QPointF tip;
    for (int i = 0; i < std::min(shown, 8); ++i) {
        tip = QPointF(board.left() + 8 + (board.width() - 16) * i / 7.0, board.bottom() - 7 - (board.height() - 14) * kPrices[i]);
        if (i == 0) line.moveTo(tip);
        else line.lineTo(tip);
    }
    inkLine(p, line, 3.2, kRise);
    fillOnly(p, circle(tip, 3.6), kRise);
}

void paintHeadEffects(QPainter& p, const Rig& rig) {
    const Pose& pose = rig.pose;
    if (pose.tears >= 0) {
        for (double side : {-1.0, 1.0}) {
            const QPointF eye = rig.faceCentre + QPointF(side * (rig.eyeSpacing + 2), rig.eyeSize * 0.9);
            const double fall = std::fmod(pose.tears + (side > 0 ? 0.5 : 0.0), 1.0);
            paintShape(p, drop(eye + QPointF(side * 3, fall * 22), 3.6), kWater, Finish::Flat, 1.8);
        }
    }
    if (pose.sweat >= 0) {
        const QPointF at = rig.headCentre + QPointF(rig.headRx * 0.78, -rig.headRy * 0.45 + pose.sweat * 8);
        paintShape(p, drop(at, 4.2), kWater, Finish::Flat, 2.0);
    }
}

void paintFigureEffects(QPainter& p, const Rig& rig) {
    const Pose& pose = rig.pose;
    if (pose.waveMarks >= 0) {
        const QPointF hand = rig.handRight;
        const double grow = 0.8 + 0.4 * std::sin(kTau * pose.waveMarks);
        QPainterPath marks;
        for (int i = 1; i <= 2; ++i) {
            const double r = (8 + i * 7) * grow;
            marks.moveTo(hand + QPointF(r * 0.55, -r * 0.85));
            marks.quadTo(hand + QPointF(r * 1.1, -r * 0.2), hand + QPointF(r * 0.7, r * 0.55));
        }
        inkLine(p, marks, 2.4, QColor(120, 100, 120));
    }
}

void paintSceneEffects(QPainter& p, const Pose& pose, QPointF head, QPointF feet) {
    if (pose.sparkles >= 0) {
        // Around the figure, in the frame's corners where they never hide the pet.
        static constexpr QPointF kSpots[] = {{22, 46}, {170, 38}, {18, 118}, {174, 112}, {44, 16}, {150, 14}};
        for (int i = 0; i < 6; ++i) {
            const double twinkle = 0.5 + 0.5 * std::sin(kTau * (pose.sparkles + i / 6.0) + kSwingOffset);
            const QColor colour = i % 2 ? QColor(255, 206, 70) : QColor(255, 120, 150);
            paintShape(p, sparkle(kSpots[i] + QPointF(0, 3 - 4 * twinkle), 3 + 6 * twinkle), colour, Finish::Flat, 1.8);
        }
    }
    if (pose.rainCloud >= 0) {
        const QPointF c(head.x() - 34, std::max(20.0, head.y() - 22));
        for (int i = 0; i < 3; ++i) {
            const double fall = std::fmod(pose.rainCloud + i / 3.0, 1.0);
            const QPointF drop = c + QPointF(-14 + i * 14, 14 + fall * 26);
            inkLine(p, [&] { QPainterPath s(drop); s.lineTo(drop + QPointF(-2, 7)); return s; }(), 3.0, withAlpha(kWater, 230));
        }
        QPainterPath cloud;
        cloud.setFillRule(Qt::WindingFill);
        for (QPointF puff : {QPointF(-16, 2), QPointF(0, -6), QPointF(16, 1), QPointF(4, 6), QPointF(-8, 6)}) cloud.addEllipse(c + puff, 13, 10);
        paintShape(p, cloud.simplified(), QColor(150, 162, 190));
    }
    if (pose.dizzyStars >= 0) {
        for (int i = 0; i < 3; ++i) {
            const double a = kTau * (pose.dizzyStars + i / 3.0);
            const QPointF centre(std::clamp(head.x(), 46.0, 146.0), std::max(24.0, head.y() - 30));
            const QPointF at = centre + QPointF(std::cos(a) * 32, std::sin(a) * 9);
            paintShape(p, star(at, 8, 3.6, -90 + i * 20 + pose.dizzyStars * 72), QColor(255, 210, 70), Finish::Flat, 2.0);
        }
    }
    if (pose.thinking >= 0) {
        const QPointF bubble(158, 30);
        paintShape(p, circle(head + QPointF(44, -26), 3.5), Qt::white, Finish::Flat, 2.0);
        paintShape(p, ellipse(bubble, 24, 15), Qt::white, Finish::Flat, 2.4);
        const int dots = 1 + pose.thinking;
        for (int i = 0; i < dots; ++i) fillOnly(p, circle(bubble + QPointF(-10 + i * 10, 0), 3.2), QColor(110, 96, 116));
    }
    if (pose.speedLines >= 0) {
        for (int i = 0; i < 3; ++i) {
            const double shift = std::fmod(pose.speedLines * 2 + i * 0.37, 1.0) * 14;
            const double y = feet.y() - 40 - i * 30;
            const double x = feet.x() - 50 - shift - (i == 1 ? 6 : 0);
            inkLine(p, [&] { QPainterPath s(QPointF(x, y)); s.lineTo(x - 18 + (i == 1 ? -6 : 0), y); return s; }(), 3.0, QColor(150, 140, 160, 200));
        }
        const double puff = std::fmod(pose.speedLines * 2, 1.0);
        paintPuff(p, feet + QPointF(-38 - puff * 10, -8 - puff * 4), 5 + puff * 4, static_cast<int>(230 - puff * 120));
    }
    if (pose.landingDust >= 0) {
        const double spread = 30 + pose.landingDust * 20;
        paintPuff(p, feet + QPointF(-spread, -7), 5 + pose.landingDust * 3, 220);
        paintPuff(p, feet + QPointF(spread, -7), 5 + pose.landingDust * 3, 220);
    }
}

}  // namespace artgen
