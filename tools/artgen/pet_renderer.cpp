#include "tools/artgen/pet_renderer.h"

#include "tools/artgen/painters.h"
#include "tools/artgen/rig.h"
#include "tools/artgen/style_kit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>

namespace artgen {

namespace {

constexpr double kGroundY = 200;
constexpr double kTopMargin = 5;
// Tallest a standing figure may be, so a jump's peak still fits the frame.
constexpr double kMaxStandingHeight = 160;
// Furthest a figure may reach to either side, leaving room to lean and run.
constexpr double kMaxHalfWidth = 80;
// Longest a figure lying on its side may be, so it stays inside the frame.
constexpr double kMaxLyingLength = 172;

// How far a standing figure reaches up and to either side of the middle of its
// feet, in figure units. Measured from a drawing rather than added up from
// parts, so hats, hair and held things all count.
struct Extent {
    double up = 0, left = 0, right = 0;
};

void paintFigure(QPainter& p, const Rig& rig, QPointF& headOnCanvas);

Extent measureExtent(const PetDesign& design) {
    static std::mutex mutex;
    static std::map<std::string_view, Extent> measured;
    {
        std::lock_guard lock(mutex);
        if (auto found = measured.find(design.id); found != measured.end()) return found->second;
    }
    const QPoint feet(300, 440);
    QImage probe(600, 480, QImage::Format_ARGB32_Premultiplied);
    probe.fill(Qt::transparent);
    {
        QPainter p(&probe);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(feet);
        // The desk is left out: it is narrower than the frame and is not part
        // of the figure that leans, jumps and falls.
        Pose standing = poseFor(Action::Idle, 0, 6);
        standing.showDesk = false;
        QPointF unused;
        paintFigure(p, makeRig(design, standing), unused);
    }
    int top = probe.height(), left = probe.width(), right = 0;
    for (int y = 0; y < probe.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(probe.constScanLine(y));
        for (int x = 0; x < probe.width(); ++x) {
            if (qAlpha(row[x]) == 0) continue;
            top = std::min(top, y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    const Extent extent{double(feet.y() - top), double(feet.x() - left), double(right - feet.x())};
    std::lock_guard lock(mutex);
    measured.emplace(design.id, extent);
    return extent;
}

// Head-relative layers turn with the head.
void applyHeadTransform(QPainter& p, const Rig& rig) {
    const double weight = rig.design.plan == BodyPlan::Blob ? 0.5 : 1.0;
    const QPointF neck = rig.neck();
    p.translate(0, rig.pose.headDrop * weight);
    p.translate(neck);
    p.rotate(rig.pose.headTilt * weight);
    p.translate(-neck);
}

void paintArmWithProp(QPainter& p, const Rig& rig, bool left) {
    paintArm(p, rig, left);
    if (left) paintProp(p, rig);
}

void paintFigure(QPainter& p, const Rig& rig, QPointF& headOnCanvas) {
    const Pose& pose = rig.pose;
    paintAccessoriesBehind(p, rig);
    {
        style::Saved head(p);
        applyHeadTransform(p, rig);
        paintHairBehind(p, rig);
    }
    paintTail(p, rig);
    paintLegs(p, rig);
    paintBody(p, rig);
    paintAccessoriesOnBody(p, rig);
    for (bool left : {true, false}) {
        const bool raised = left ? rig.raisedLeft() : rig.raisedRight();
        if (!raised) paintArmWithProp(p, rig, left);
    }
    if (pose.holdsChart) {
        paintChart(p, rig);
        for (QPointF hand : {rig.handLeft, rig.handRight})
            style::paintShape(p, style::circle(hand, rig.design.plan == BodyPlan::Kid ? 6.8 : rig.armWidth * 0.62), rig.design.colours.main,
                              style::Finish::Flat);
    }
    {
        style::Saved head(p);
        applyHeadTransform(p, rig);
        paintEarsBehind(p, rig);
        paintHead(p, rig);
        paintFace(p, rig);
        paintAccessoriesOnFace(p, rig);
        paintEarsInFront(p, rig);
        paintHairInFront(p, rig);
        paintAccessoriesOnHead(p, rig);
        paintHeadEffects(p, rig);
        headOnCanvas = p.worldTransform().map(QPointF(rig.headCentre.x(), rig.topOfHead));
    }
    for (bool left : {true, false}) {
        const bool raised = left ? rig.raisedLeft() : rig.raisedRight();
        if (raised) paintArmWithProp(p, rig, left);
    }
    paintAccessoriesInFront(p, rig);
    paintFigureEffects(p, rig);
}

}  // namespace

QImage renderPose(const PetDesign& design, const Pose& pose, int density) {
    QImage image(kFrameSize * density, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(density, density);

    const Rig rig = makeRig(design, pose);
    const Extent extent = measureExtent(design);
    const double height = extent.up;
    const double scale =
        std::min({1.0, kMaxStandingHeight / height, kMaxHalfWidth / std::max(extent.left, extent.right)}) * design.figureScale;
    QPointF headOnCanvas;
    {
        style::Saved figure(p);
        // Short pets jump as high as the pose says; tall ones as high as the frame allows.
        const double room = kGroundY - kTopMargin - height * scale;
        const double rise = pose.rise * std::min(1.0, room / 34.0);
        p.translate(kFrameSize.width() / 2.0, kGroundY - rise);
        if (pose.fall > 0) {
            // Topple about the figure's middle, held just high enough that the
            // figure's box never dips below the ground; lying down it rests
            // on its left side.
            const double eased = pose.fall * pose.fall * (3 - 2 * pose.fall);
            const double angle = pose.lean - 86 * eased;
            const double radians = angle * std::numbers::pi / 180;
            const double side = angle < 0 ? extent.left : extent.right;
            // Shrink a little while tipping so the corners of a tall, wide
            // figure never sweep out of the frame.
            const double sweep = (height / 2) * std::abs(std::sin(radians)) + std::max(extent.left, extent.right) * std::abs(std::cos(radians));
            const double fit = std::min(1 - eased * (1 - std::min(1.0, kMaxLyingLength / (height * scale))), kMaxLyingLength / 2 / (sweep * scale));
            const double size = scale * fit;
            const double pivotHeight = (height / 2) * std::abs(std::cos(radians)) + side * std::abs(std::sin(radians));
            p.translate(0, -pivotHeight * size);
            p.rotate(angle);
            p.scale(size, size);
            p.translate(0, height / 2);
        } else {
            // Lean about the feet, sliding the feet back so the leaning figure stays centred.
            p.translate(-std::sin(pose.lean * std::numbers::pi / 180) * height * scale * 0.45, 0);
            p.rotate(pose.lean);
            p.scale(scale / std::sqrt(pose.squash), scale * pose.squash);
        }
        paintFigure(p, rig, headOnCanvas);
    }
    // Measured through the whole transform; the effects draw in frame units.
    headOnCanvas /= density;
    const QPointF feetOnCanvas(kFrameSize.width() / 2.0, kGroundY);
    paintSceneEffects(p, pose, headOnCanvas, feetOnCanvas);
    p.end();
    return image;
}

QImage renderFrame(const PetDesign& design, Action action, int frame, int frameCount, int density) {
    const Pose pose = poseFor(action, frame, frameCount);
    QImage image = renderPose(design, pose, density);
    if (action == Action::RunLeft) return image.mirrored(true, false);
    return image;
}

}  // namespace artgen
