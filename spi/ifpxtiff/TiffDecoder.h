#pragma once
// The TIFF plug-in's decoding, free of Win32: file bytes in, a 24-bit DIB out.
// The first page of a multi-page file; turned upright by its orientation tag
// unless the host asked for the stored pixels.
#include <cstdint>
#include <span>

#include "spi/common/Dib.h"
#include "spi/common/PictureHeader.h"
#include "spi/common/Progress.h"
#include "spi/common/SpiResult.h"

namespace spi {

// Bytes a file must begin with for IsTiff to tell.
constexpr size_t kTiffSignatureBytes = 4;

// Classic and big TIFF, either byte order.
bool IsTiff(std::span<const uint8_t> head);

// Sides as decoded: swapped when the picture is turned a quarter.
SpiResult ReadTiffHeader(std::span<const uint8_t> file, bool upright, PictureHeader& header);
SpiResult DecodeTiff(std::span<const uint8_t> file, bool upright, const Progress& progress, Dib& dib);

}  // namespace spi
