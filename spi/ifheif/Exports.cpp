// The HEIF plug-in's Susie exports: HEIC and AVIF through libheif.
#include <windows.h>

#include <array>

#include "PixoletVersion.h"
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
  static const PictureCodec codec{kInfoTexts, IsHeif, HeifHeader, DecodeHeif};
  return codec;
}

}  // namespace

SPI_PICTURE_EXPORTS(Codec())
