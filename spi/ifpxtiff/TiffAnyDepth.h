#pragma once
// Grey and RGB TIFF of the sample depths that libtiff's RGBA interface does
// not take (3, 5, 6, 7 and 9 to 15 bits: scanners' 10, 12 and 14 bits among
// them), read row by row and scaled to 8 bits here.
#include <tiffio.h>

#include "spi/common/Dib.h"
#include "spi/common/Progress.h"
#include "spi/common/SpiResult.h"

namespace spi {

// Whether the open file's first page is one ReadAnyDepth reads: unsigned
// integer samples of 1 to 16 bits, grey or RGB, maybe with alpha, in strips of
// interleaved samples.
bool IsAnyDepthGreyOrRgb(TIFF* tiff);

// Decodes it into `dib`, already sized upright, turned by orientation `turn`.
SpiResult ReadAnyDepth(TIFF* tiff, int turn, const Progress& progress, Dib& dib);

}  // namespace spi
