#include "codecs/Upright.h"

#include <cstring>
#include <vector>

#include "core/Orientation.h"

namespace codecs {

void CopyUpright(int value, const uint8_t* rows, size_t stride, int32_t width, int32_t height, size_t pixelBytes,
                 RowTarget target) {
  for (int32_t y = 0; y < height; ++y) {
    const orientation::RowPlacement place = orientation::PlaceRow(value, width, height, y);
    const uint8_t* from = rows + size_t(y) * stride;
    uint8_t* to = target.first + place.y * target.step + ptrdiff_t(place.x) * ptrdiff_t(pixelBytes);
    const ptrdiff_t step = place.stepY * target.step + ptrdiff_t(place.stepX) * ptrdiff_t(pixelBytes);
    if (step == ptrdiff_t(pixelBytes)) {  // orientations 1 and 4: whole rows at once
      std::memcpy(to, from, size_t(width) * pixelBytes);
      continue;
    }
    if (pixelBytes == 3) {  // the JPEG decoder's B-G-R: byte by byte beats a call per pixel
      for (int32_t x = 0; x < width; ++x, from += 3, to += step) to[0] = from[0], to[1] = from[1], to[2] = from[2];
      continue;
    }
    for (int32_t x = 0; x < width; ++x, from += pixelBytes, to += step) std::memcpy(to, from, pixelBytes);
  }
}

bool DecodeJpegUpright(JpegReader& reader, int turn, RowTarget target) {
  if (orientation::Normalised(turn) == 1) return reader.Decode(target);
  // A turned photo is decoded into rows of its own, then placed upright.
  const int32_t width = reader.Width(), height = reader.Height();
  const size_t stride = DibStride(width, PixelLayout::Bits24);
  std::vector<uint8_t> stored(stride * size_t(height));
  if (!reader.Decode({stored.data(), ptrdiff_t(stride)})) return false;
  CopyUpright(turn, stored.data(), stride, width, height, 3, target);
  return true;
}

}  // namespace codecs
