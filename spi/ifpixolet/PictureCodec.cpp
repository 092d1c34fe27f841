// What ifpixolet.spi tells its host and how it reads: PNG, GIF and WebP.
#include "spi/common/PictureCodec.h"

#include <array>

#include "spi/ifpixolet/PictureDecoder.h"

namespace spi {

namespace {

constexpr std::array<const char*, 8> kInfoTexts = {
    "00IN",
    "ifpixolet: PNG, GIF, WebP (libpng, giflib, libwebp)",
    "*.png", "PNG",
    "*.gif", "GIF",
    "*.webp", "WebP",
};

bool Supports(std::span<const uint8_t> head) { return DetectPicture(head) != PictureFormat::kUnknown; }

}  // namespace

const PictureCodec kPictureCodec{kInfoTexts, Supports, ReadPictureHeader, DecodePicture};

}  // namespace spi
