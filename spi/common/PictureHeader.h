#pragma once
// What GetPictureInfo tells of a picture without decoding its pixels.
#include <cstdint>

namespace spi {

struct PictureHeader {
  int32_t width = 0;   // as the decoded picture will be
  int32_t height = 0;
  int16_t bitDepth = 0;  // bits per pixel of the stored picture
};

}  // namespace spi
