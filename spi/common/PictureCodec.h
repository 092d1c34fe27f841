#pragma once
// What a picture plug-in's Susie exports need of its decoders, free of Win32.
// Each picture plug-in defines `kPictureCodec`; spi/common/PictureExports.cpp
// turns it into the five exports every picture plug-in shares.
#include <cstddef>
#include <cstdint>
#include <span>

#include "spi/common/Dib.h"
#include "spi/common/Progress.h"
#include "spi/common/SpiResult.h"

namespace spi {

struct PictureHeader {
  int32_t width = 0;
  int32_t height = 0;
  int16_t bitDepth = 0;  // bits per pixel of the stored picture
};

struct PictureCodec {
  std::span<const char* const> infoTexts;  // GetPluginInfo's texts, "00IN" first
  // True when the file's first bytes (up to 2048) are of a format this plug-in reads.
  bool (*supports)(std::span<const uint8_t> head);
  // Sides and depth, without decoding the pixels.
  SpiResult (*readHeader)(std::span<const uint8_t> file, PictureHeader& header);
  // The whole picture into `dib`.
  SpiResult (*decode)(std::span<const uint8_t> file, const Progress& progress, Dib& dib);
};

extern const PictureCodec kPictureCodec;

}  // namespace spi
