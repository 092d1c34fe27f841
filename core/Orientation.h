#pragma once
// Turning a picture upright as its EXIF or TIFF orientation value says. The
// value tells where the stored picture's first row and first column belong:
//   1 top, left (as stored)      2 top, right (mirrored)
//   3 bottom, right (turned 180) 4 bottom, left (flipped)
//   5 left, top (transposed)     6 right, top (turned 90 clockwise to show)
//   7 right, bottom (transverse) 8 left, bottom (turned 90 anticlockwise)
// Nothing here touches pixels: the decoders ask where each stored row goes
// and write it there with their own pixel format.
#include <cstdint>

namespace orientation {

// 1 … 8; any other stored value means 1, as readers of these formats do.
int Normalised(int32_t stored);

// Whether the upright picture's width is the stored height.
bool SwapsSides(int value);

// Where stored row `y` of a `width` × `height` picture lands in the upright
// picture: its first pixel at (x, y), each next pixel one `stepX`, `stepY`
// further (one of the two is 0, the other ±1).
struct RowPlacement {
  int32_t x;
  int32_t y;
  int32_t stepX;
  int32_t stepY;
};
RowPlacement PlaceRow(int value, int32_t width, int32_t height, int32_t y);

}  // namespace orientation
