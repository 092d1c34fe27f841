// The picture plug-in's Susie exports: PNG, GIF and WebP.
#include <windows.h>

#include <array>

#include "PixoletVersion.h"
#include "spi/common/PictureExports.h"
#include "spi/ifpixolet/PictureDecoder.h"

using namespace spi;

namespace {

// After the two leading entries come pattern and name pairs, one per format.
constexpr std::array<const char*, 8> kInfoTexts = {
    "00IN",
    "ifpixolet " PIXOLET_VERSION ": PNG, GIF, WebP (libpng, giflib, libwebp)",
    "*.png", "PNG",
    "*.gif", "GIF",
    "*.webp", "WebP",
};

const PictureCodec& Codec() {
  // Built on the first call and kept. A file is claimed when DetectPicture names any format, and
  // headers and pixels go straight to the shared readers.
  static const PictureCodec codec{
      kInfoTexts,
      [](std::span<const uint8_t> head) { return DetectPicture(head) != PictureFormat::kUnknown; },
      ReadPictureHeader,
      DecodePicture,
  };
  return codec;
}

}  // namespace

SPI_PICTURE_EXPORTS(Codec())
