#pragma once
// TIFF files for the TIFF plug-in's tests: written by libtiff itself here
// (natively and under Wine), and by ImageMagick and tiffcp in the native tests.
#include <cstdint>
#include <string>

#include "PictureFixtures.h"
#include "spi/common/Dib.h"

namespace spi_testing {

struct TiffLayout {
  uint16_t orientation = 1;
  bool tiled = false;
  bool planar = false;  // one plane per channel
  uint16_t compression = 1;  // COMPRESSION_NONE
  uint32_t rowsPerStrip = 3;
};

// An 8-bit RGB TIFF of `pixels` (their alpha ignored) stored as `layout`
// says. Each orientation stores the rows so that the upright picture is
// `pixels` itself.
std::string EncodeTiff(const Pixels& pixels, const TiffLayout& layout);

// Sets the value of `tag` in the first directory of a little-endian TIFF
// written by libtiff (SHORT or LONG, one value held in the entry itself).
void PatchTag(std::string& file, uint16_t tag, uint32_t value);

// The largest difference of any channel between `dib` and `pixels`, or 999
// when their sides differ.
int LargestDifference(const spi::Dib& dib, const Pixels& pixels);

// Decodes with the TIFF decoder, upright, expecting success.
spi::Dib DecodeTiffFile(const std::string& file);

}  // namespace spi_testing
