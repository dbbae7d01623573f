#pragma once
// The program's small pictures (button glyphs, list pictures, the program icon) are pixel art.
// On a scaled screen each of their pixels is drawn as a whole square of screen pixels, enlarged
// by the largest whole factor that fits, without smoothing; a blurred enlargement never shows.

#include <QIcon>
#include <QPixmap>
#include <QRect>

class QPainter;

// Draws the art (its own pixels, at a device pixel ratio of 1) centred in box (in the
// painter's logical pixels), enlarged by the largest whole factor at which it still fits the box
// in device pixels (at least 1).
void drawPixelArt(QPainter& painter, const QRect& box, const QPixmap& art);

// Draws the icon's image that suits box best on this device: the largest that fits it in device
// pixels (else the smallest), as drawPixelArt does.
void drawPixelArt(QPainter& painter, const QRect& box, const QIcon& icon);

// An icon of the art for the controls that draw icons themselves (the drive box): it holds the
// art at 1 to 4 times its size, so that a scaled screen finds its size ready.
QIcon pixelArtIcon(const QPixmap& art);
