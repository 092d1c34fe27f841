// The JPEG XL plug-in's decoder on arbitrary bytes: detection, header and full decode.
#include <cstddef>
#include <cstdint>

#include "spi/ifjxl/JxlDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  spi::IsJxl(file);
  spi::PictureHeader header;
  spi::JxlHeader(file, header);
  spi::Dib dib;
  if (spi::DecodeJxl(file, {}, dib) == spi::kSpiOk && dib.bits.size() != dib.Stride() * dib.height) {
    __builtin_trap();
  }
  return 0;
}
