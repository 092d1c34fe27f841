#pragma once
// Copying decoded rows into a picture turned upright (see core/Orientation.h).
#include <cstddef>
#include <cstdint>

#include "codecs/JpegReader.h"
#include "codecs/Picture.h"

namespace codecs {

// Copies `height` stored rows of `width` pixels of `pixelBytes` bytes each
// (row y at rows + y * stride) into `target`, whose sides are the upright
// ones (swapped for orientations 5 … 8).
void CopyUpright(int orientation, const uint8_t* rows, size_t stride, int32_t width, int32_t height,
                 size_t pixelBytes, RowTarget target);

// Decodes the JPEG whose header `reader` has read into `target`, turned as
// orientation `turn` says; `target` has the upright sides. False on a library
// error, as JpegReader::Decode.
bool DecodeJpegUpright(JpegReader& reader, int turn, RowTarget target);

}  // namespace codecs
