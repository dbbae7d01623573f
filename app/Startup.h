#pragma once
// Creates the program's three windows in their fixed order.

class TApplication;

void createProgramWindows(TApplication& app);
