// The HEIF plug-in's decoder on arbitrary bytes: detection, header and full
// decode, both upright and as stored.
#include <cstddef>
#include <cstdint>

#include "spi/ifheif/HeifDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  spi::IsHeif(file);
  const bool upright = size > 0 && (data[size - 1] & 1);
  spi::PictureHeader header;
  spi::HeifHeader(file, upright, header);
  // The header's sides come from the file's boxes and the picture's from the
  // coded stream: a damaged file may make them differ. Every row is there.
  spi::Dib dib;
  if (spi::DecodeHeif(file, upright, {}, dib) == spi::kSpiOk && dib.bits.size() != dib.Stride() * dib.height) {
    __builtin_trap();
  }
  return 0;
}
