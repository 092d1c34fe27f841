#pragma once
// Draws 24-bit rows onto a device through a small 32-bit staging bitmap. The
// screen's pixels are 32 bits: GDI converts a 24-bit source on every copy, and
// Wine's engine does it about four times slower than this plain loop, which
// left the windowed view's paint costing more than one frame.
#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace ui {

// Copies `width` x `height` pixels whose top row starts at `top` (each next
// row `stride` bytes further, negative for bottom-up rows) to (x, y) of `dc`.
void DrawBits24(HDC dc, int x, int y, int width, int height, const uint8_t* top, ptrdiff_t stride);

}  // namespace ui
