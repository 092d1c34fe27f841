#include "core/Orientation.h"

namespace orientation {

int Normalised(int32_t stored) { return stored >= 1 && stored <= 8 ? static_cast<int>(stored) : 1; }

bool SwapsSides(int value) { return Normalised(value) >= 5; }

RowPlacement PlaceRow(int value, int32_t width, int32_t height, int32_t y) {
  // For 5 … 8 a stored row becomes a column of the upright picture, whose
  // width is the stored height.
  switch (Normalised(value)) {
    case 2: return {width - 1, y, -1, 0};
    case 3: return {width - 1, height - 1 - y, -1, 0};
    case 4: return {0, height - 1 - y, 1, 0};
    case 5: return {y, 0, 0, 1};
    case 6: return {height - 1 - y, 0, 0, 1};
    case 7: return {height - 1 - y, width - 1, 0, -1};
    case 8: return {y, width - 1, 0, -1};
    default: return {0, y, 1, 0};
  }
}

}  // namespace orientation
