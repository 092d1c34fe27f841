// The HEIF plug-in's Susie exports: HEIC and AVIF through libheif; and
// SetAutoRotate for the files' own rotation, mirroring and crop.
#include <windows.h>

#include <array>

#include "PixoletVersion.h"
#include "spi/common/AutoRotate.h"
#include "spi/common/PictureExports.h"
#include "spi/ifheif/HeifDecoder.h"

using namespace spi;

namespace {

constexpr std::array<const char*, 6> kInfoTexts = {
    "00IN",
    "ifheif " PIXOLET_VERSION ": HEIF/HEIC, AVIF (libheif, libde265, dav1d)",
    "*.heic;*.heif;*.hif", "HEIF/HEIC",
    "*.avif;*.avifs", "AVIF",
};

const PictureCodec& Codec() {
  static const PictureCodec codec{
      kInfoTexts,
      IsHeif,
      [](std::span<const uint8_t> file, PictureHeader& header) { return HeifHeader(file, autoRotate, header); },
      [](std::span<const uint8_t> file, const Progress& progress, Dib& dib) {
        return DecodeHeif(file, autoRotate, progress, dib);
      },
  };
  return codec;
}

}  // namespace

SPI_PICTURE_EXPORTS(Codec())
SPI_AUTO_ROTATE_EXPORT
