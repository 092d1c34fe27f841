// The TIFF plug-in's Susie exports, and SetAutoRotate: hosts that let the
// user see the stored pixels (Pixolet's AutoRotate=0) turn the orientation
// tag off with it; every other host gets pictures upright.
#include <windows.h>

#include <array>
#include <atomic>

#include "PixoletVersion.h"
#include "spi/common/PictureExports.h"
#include "spi/ifpxtiff/TiffDecoder.h"

using namespace spi;

namespace {

constexpr std::array<const char*, 4> kInfoTexts = {
    "00IN",
    "ifpxtiff " PIXOLET_VERSION ": TIFF (libtiff)",
    "*.tif;*.tiff", "TIFF",
};

std::atomic<bool> upright{true};

const PictureCodec& Codec() {
  static const PictureCodec codec{
      kInfoTexts,
      [](std::span<const uint8_t> head) { return IsTiff(head); },
      [](std::span<const uint8_t> file, PictureHeader& header) { return ReadTiffHeader(file, upright, header); },
      [](std::span<const uint8_t> file, const Progress& progress, Dib& dib) {
        return DecodeTiff(file, upright, progress, dib);
      },
  };
  return codec;
}

}  // namespace

SPI_PICTURE_EXPORTS(Codec())

extern "C" {

// Non-zero: pictures upright by their orientation tag (the default); zero: as stored.
int __stdcall SetAutoRotate(int enabled) {
  upright = enabled != 0;
  return 0;
}

}  // extern "C"
