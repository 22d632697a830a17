// The application and tray icon: a round little whale blowing bubbles on a
// sky-blue tile. Drawn as vectors so every size is crisp.
#pragma once

#include <QPainter>

namespace artgen {

// Draws the icon filling a size x size square at the painter's origin. Small
// sizes leave out the details that would turn to mush.
void paintAppIcon(QPainter& p, double size);

}  // namespace artgen
