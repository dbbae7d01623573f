#pragma once
// The warning beep, behind a seam so that tests can hear it.

#include <functional>

void Beep();

// Installs a listener that replaces the real beep (tests); an empty function puts it back.
void setBeepSeam(std::function<void()> seam);
