#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "codecs/Picture.h"

namespace codecs {

// The largest width or height a JPEG file can describe (the library's limit).
constexpr int32_t kJpegMaxSide = 65500;

// Why a picture of this size cannot become a JPEG file, in words for the
// user; nothing when it can.
std::optional<std::string> JpegSizeRefusal(int32_t width, int32_t height);

// Encodes 24-bit B-G-R rows (row y at source.first + y*source.step) as a JPEG: RGB input, the library's defaults, float DCT, quality 90 with baseline tables, sequential. Returns the whole file in memory; false on an encoder error (nothing half-written anywhere).
bool EncodeJpeg(int32_t width, int32_t height, ConstRowSource source, std::vector<uint8_t>& out);

}  // namespace codecs
