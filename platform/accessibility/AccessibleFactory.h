#pragma once
// What a screen reader is told about the program's own controls: the owner-drawn ones say what
// they show (the slide list's entries, the status bar's folder, the caption bar's buttons) and the
// spin edit its value and range; windows are windows. Installed once, before the first window.

void installAccessibility();
