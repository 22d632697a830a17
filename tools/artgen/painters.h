// The painters a figure is assembled from. Each draws one kind of part for any
// design, in figure space (see rig.h), in the layer order pet_renderer.cpp uses.
#pragma once

#include "tools/artgen/rig.h"

#include <QPainter>

namespace artgen {

// body_parts.cpp
void paintTail(QPainter& p, const Rig& rig);
void paintLegs(QPainter& p, const Rig& rig);
void paintBody(QPainter& p, const Rig& rig);
void paintArm(QPainter& p, const Rig& rig, bool left);
void paintEarsBehind(QPainter& p, const Rig& rig);
void paintEarsInFront(QPainter& p, const Rig& rig);
void paintHead(QPainter& p, const Rig& rig);
void paintHairBehind(QPainter& p, const Rig& rig);
void paintHairInFront(QPainter& p, const Rig& rig);

// face.cpp
void paintFace(QPainter& p, const Rig& rig);

// accessories.cpp
void paintAccessoriesBehind(QPainter& p, const Rig& rig);
void paintAccessoriesOnBody(QPainter& p, const Rig& rig);
void paintAccessoriesOnFace(QPainter& p, const Rig& rig);
void paintAccessoriesOnHead(QPainter& p, const Rig& rig);
void paintAccessoriesInFront(QPainter& p, const Rig& rig);
void paintProp(QPainter& p, const Rig& rig);

// effects.cpp: things around the figure that tell the action at a glance.
void paintChart(QPainter& p, const Rig& rig);
void paintHeadEffects(QPainter& p, const Rig& rig);    // tears, sweat
void paintFigureEffects(QPainter& p, const Rig& rig);  // dizzy stars, wave marks
// In canvas space (192 x 208), around wherever the figure stands.
void paintSceneEffects(QPainter& p, const Pose& pose, QPointF headOnCanvas, QPointF feetOnCanvas);

}  // namespace artgen
