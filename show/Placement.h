#pragma once
// Putting the slide in Image1 on the screen: centred at natural size (cropped when larger), or
// shrunk into the screen with FitToScreen's size.

class TfrmSelector;
class TImage;

void placeAtNaturalSize(TImage& image);
void placeShrunkToScreen(TfrmSelector& selector, TImage& image);
