// The JPEG XL plug-in's Susie exports, on libjxl; and SetAutoRotate for
// the file's orientation.
#include <windows.h>

#include <algorithm>
#include <array>

#include "PixoletVersion.h"
#include "spi/common/AutoRotate.h"
#include "spi/common/PictureExports.h"
#include "spi/ifjxl/JxlDecoder.h"

using namespace spi;

namespace {

constexpr std::array<const char*, 4> kInfoTexts = {
    "00IN",
    "ifjxl " PIXOLET_VERSION ": JPEG XL (libjxl)",
    "*.jxl", "JPEG XL",
};

// A large picture is decoded on up to four threads, all joined before the
// call returns: hosts call plug-ins from their window's thread and wait.
SpiResult Decode(std::span<const uint8_t> file, const Progress& progress, Dib& dib) {
  SYSTEM_INFO system{};
  ::GetSystemInfo(&system);
  const int threads = std::clamp(static_cast<int>(system.dwNumberOfProcessors), 1, 4);
  return DecodeJxl(file, autoRotate, progress, dib, threads);
}

const PictureCodec& Codec() {
  static const PictureCodec codec{
      kInfoTexts,
      IsJxl,
      [](std::span<const uint8_t> file, PictureHeader& header) { return JxlHeader(file, autoRotate, header); },
      Decode,
  };
  return codec;
}

}  // namespace

SPI_PICTURE_EXPORTS(Codec())
SPI_AUTO_ROTATE_EXPORT
