#pragma once
// The orientation that a JPEG file's EXIF block records (tag 0x0112 of its
// first image directory), read from the file's bytes before the picture data.
#include <cstdint>
#include <span>

namespace codecs {

// 1 … 8; 1 when the file has no EXIF block, no orientation tag, or a block
// too damaged to read (the stored pixels are then shown as they are).
int ExifOrientation(std::span<const uint8_t> jpegFile);

}  // namespace codecs
