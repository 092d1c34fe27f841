#include "spi/common/PictureExports.h"

#include "spi/common/Guarded.h"
#include "spi/common/InfoText.h"
#include "spi/common/LocalDib.h"
#include "spi/common/SourceBytes.h"

namespace spi {

int PluginInfoExport(const PictureCodec& codec, int infoNumber, char* buffer, int size) {
  return Guarded([&] { return CopyInfoText(codec.infoTexts, infoNumber, buffer, size); });
}

int IsSupportedExport(const PictureCodec& codec, const char* path, DWORD_PTR fileOrHead) {
  return Guarded([&] { return codec.recognises(SupportedHead(path, fileOrHead)) ? 1 : 0; });
}

int PictureInfoExport(const PictureCodec& codec, const char* source, long length, unsigned flag,
                      PictureInfo* info) {
  return Guarded([&]() -> int {
    if (!info) return kSpiMemoryError;
    SourceBytes input;
    if (const SpiResult result = input.Take(source, length, flag); result != kSpiOk) return result;
    PictureHeader header;
    if (const SpiResult result = codec.readHeader(input.Bytes(), header); result != kSpiOk) return result;
    *info = PictureInfo{0, 0, header.width, header.height, 0, 0, header.bitDepth, nullptr};
    return kSpiOk;
  });
}

int PictureExport(const PictureCodec& codec, const char* source, long length, unsigned flag, HLOCAL* info,
                  HLOCAL* bits, SpiProgressCallback callback, long userValue) {
  return Guarded([&]() -> int {
    if (info) *info = nullptr;
    if (bits) *bits = nullptr;
    SourceBytes input;
    if (const SpiResult result = input.Take(source, length, flag); result != kSpiOk) return result;
    Dib dib;
    if (const SpiResult result = codec.decode(input.Bytes(), FromCallback(callback, userValue), dib);
        result != kSpiOk) {
      return result;
    }
    return HandOutDib(dib, info, bits);
  });
}

}  // namespace spi
