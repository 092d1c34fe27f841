// What ifheif.spi tells its host and how it reads: HEIC and AVIF.
#include "spi/common/PictureCodec.h"

#include <array>

#include "spi/ifheif/HeifDecoder.h"

namespace spi {

namespace {

constexpr std::array<const char*, 6> kInfoTexts = {
    "00IN",
    "ifheif: HEIF/HEIC, AVIF (libheif, libde265, dav1d)",
    "*.heic;*.heif;*.hif", "HEIF/HEIC",
    "*.avif;*.avifs", "AVIF",
};

}  // namespace

const PictureCodec kPictureCodec{kInfoTexts, IsHeif, HeifHeader, DecodeHeif};

}  // namespace spi
