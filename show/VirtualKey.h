#pragma once
// Qt key codes as the virtual-key codes the program's key handlers compare against.

#include <cstdint>

// 0 for keys that have no virtual-key code of their own.
std::uint16_t virtualKeyCode(int qtKey);
