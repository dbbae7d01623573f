#pragma once
// Putting the slide in Image1 on the screen: centred at natural size (cropped when larger), or
// shrunk into the screen with FitToScreen's size.

#include <QSize>

class TfrmSelector;
class TImage;
class TPicture;

void placeAtNaturalSize(TImage& image);
void placeShrunkToScreen(TfrmSelector& selector, TImage& image);

// The size the placement would give the picture now, so that it can be prepared for it; empty
// when the placement would fail (no width to fit by).
QSize placedSize(const TPicture& picture, bool shrinkToScreen);
