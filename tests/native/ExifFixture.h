#pragma once
// JPEG files that carry an EXIF orientation, as cameras write them: an APP1
// segment "Exif\0\0" with a TIFF structure right after the start-of-image.
#include <cstdint>
#include <string>
#include <vector>

#include "codecs/JpegWriter.h"

namespace codec_test {

// The EXIF segment: a first image directory of three entries (a make, the
// orientation, a resolution unit), in either byte order.
inline std::string ExifSegment(uint16_t orientationValue, bool bigEndian) {
  std::string tiff = bigEndian ? std::string("MM\0*", 4) : std::string("II*\0", 4);
  auto put16 = [&](uint16_t v) {
    const char b[2] = {char(bigEndian ? v >> 8 : v), char(bigEndian ? v : v >> 8)};
    tiff.append(b, 2);
  };
  auto put32 = [&](uint32_t v) {
    bigEndian ? (put16(uint16_t(v >> 16)), put16(uint16_t(v))) : (put16(uint16_t(v)), put16(uint16_t(v >> 16)));
  };
  put32(8);  // the directory follows the header
  put16(3);
  put16(0x010F), put16(2), put32(4), tiff.append("Cam\0", 4);  // Make, ASCII, in the entry
  put16(0x0112), put16(3), put32(1), put16(orientationValue), put16(0);
  put16(0x0128), put16(3), put32(1), put16(2), put16(0);
  put32(0);  // no next directory
  const std::string payload = std::string("Exif\0\0", 6) + tiff;
  const size_t length = payload.size() + 2;
  return std::string("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + payload;
}

// `jpeg` with the EXIF segment put right after its start-of-image marker.
inline std::string WithExif(const std::string& jpeg, uint16_t orientationValue, bool bigEndian = false) {
  return jpeg.substr(0, 2) + ExifSegment(orientationValue, bigEndian) + jpeg.substr(2);
}

// A JPEG of four flat quadrants (red, green / blue, white), so that every
// turn and mirror shows and the colours survive the compression within a few
// levels (quadrants of 16 × 16 pixels or more).
inline std::string QuadrantJpeg(int32_t width = 32, int32_t height = 32) {
  const size_t stride = (size_t(width) * 3 + 3) & ~size_t{3};
  std::vector<uint8_t> rows(stride * size_t(height));
  const uint8_t bgr[4][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 255}};
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      uint8_t* p = rows.data() + y * stride + x * 3;  // B, G, R
      const int quadrant = (y >= height / 2) * 2 + (x >= width / 2);
      p[0] = bgr[quadrant][0], p[1] = bgr[quadrant][1], p[2] = bgr[quadrant][2];
    }
  }
  std::vector<uint8_t> out;
  codecs::EncodeJpeg(width, height, {rows.data(), ptrdiff_t(stride)}, out);
  return std::string(out.begin(), out.end());
}

}  // namespace codec_test
