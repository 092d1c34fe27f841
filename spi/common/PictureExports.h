#pragma once
// The bodies of a picture plug-in's Susie exports, the same for each of our
// picture plug-ins around its own decoder: input taken from a file or memory,
// no exception let out, handles handed out only on success.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <span>

#include "spi/common/Dib.h"
#include "spi/common/PictureHeader.h"
#include "spi/common/Progress.h"
#include "spi/common/SpiResult.h"
#include "spi/common/SpiTypes.h"

namespace spi {

struct PictureCodec {
  std::span<const char* const> infoTexts;  // GetPluginInfo's texts, "00IN" first
  std::function<bool(std::span<const uint8_t> head)> recognises;
  std::function<SpiResult(std::span<const uint8_t> file, PictureHeader& header)> readHeader;
  std::function<SpiResult(std::span<const uint8_t> file, const Progress& progress, Dib& dib)> decode;
};

int PluginInfoExport(const PictureCodec& codec, int infoNumber, char* buffer, int size);
// The file's content decides, not its name.
int IsSupportedExport(const PictureCodec& codec, const char* path, DWORD_PTR fileOrHead);
int PictureInfoExport(const PictureCodec& codec, const char* source, long length, unsigned flag, PictureInfo* info);
// GetPicture and GetPreview alike: our decoders are fast enough that a
// preview is the whole picture.
int PictureExport(const PictureCodec& codec, const char* source, long length, unsigned flag, HLOCAL* info,
                  HLOCAL* bits, SpiProgressCallback callback, long userValue);

}  // namespace spi

// Defines the five exports of a picture plug-in around `codec`, an expression
// that gives its PictureCodec. A macro: the exports must be plain functions
// of the plug-in's own, named as its .def file lists them.
#define SPI_PICTURE_EXPORTS(codec)                                                                            \
  extern "C" {                                                                                                \
  int __stdcall GetPluginInfo(int infoNumber, char* buffer, int size) {                                       \
    return spi::PluginInfoExport(codec, infoNumber, buffer, size);                                           \
  }                                                                                                           \
  int __stdcall IsSupported(const char* path, DWORD_PTR fileOrHead) {                                         \
    return spi::IsSupportedExport(codec, path, fileOrHead);                                                  \
  }                                                                                                           \
  int __stdcall GetPictureInfo(const char* source, long length, unsigned flag, spi::PictureInfo* info) {      \
    return spi::PictureInfoExport(codec, source, length, flag, info);                                        \
  }                                                                                                           \
  int __stdcall GetPicture(const char* source, long length, unsigned flag, HLOCAL* info, HLOCAL* bits,        \
                           spi::SpiProgressCallback callback, long userValue) {                               \
    return spi::PictureExport(codec, source, length, flag, info, bits, callback, userValue);                 \
  }                                                                                                           \
  int __stdcall GetPreview(const char* source, long length, unsigned flag, HLOCAL* info, HLOCAL* bits,        \
                           spi::SpiProgressCallback callback, long userValue) {                               \
    return spi::PictureExport(codec, source, length, flag, info, bits, callback, userValue);                 \
  }                                                                                                           \
  }
