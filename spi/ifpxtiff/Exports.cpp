// The TIFF plug-in's Susie exports, and SetAutoRotate for its orientation tag.
#include <windows.h>

#include <array>

#include "PixoletVersion.h"
#include "spi/common/AutoRotate.h"
#include "spi/common/PictureExports.h"
#include "spi/ifpxtiff/TiffDecoder.h"

using namespace spi;

namespace {

// One pattern and name pair follows the two leading entries, with both suffixes in one pattern
// split by a semicolon.
constexpr std::array<const char*, 4> kInfoTexts = {
    "00IN",
    "ifpxtiff " PIXOLET_VERSION ": TIFF (libtiff)",
    "*.tif;*.tiff", "TIFF",
};

const PictureCodec& Codec() {
  // Built once on first use. The lambdas capture nothing, so autoRotate is read each time one
  // runs. Its value at each call decides whether sides and pixels follow the orientation tag.
  static const PictureCodec codec{
      kInfoTexts,
      [](std::span<const uint8_t> head) { return IsTiff(head); },
      [](std::span<const uint8_t> file, PictureHeader& header) { return ReadTiffHeader(file, autoRotate, header); },
      [](std::span<const uint8_t> file, const Progress& progress, Dib& dib) {
        return DecodeTiff(file, autoRotate, progress, dib);
      },
  };
  return codec;
}

}  // namespace

SPI_PICTURE_EXPORTS(Codec())
SPI_AUTO_ROTATE_EXPORT
