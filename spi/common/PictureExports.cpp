// The Susie exports of every picture plug-in, over the plug-in's own kPictureCodec.
#include <windows.h>

#include "spi/common/Guarded.h"
#include "spi/common/InfoText.h"
#include "spi/common/LocalDib.h"
#include "spi/common/PictureCodec.h"
#include "spi/common/SourceBytes.h"
#include "spi/common/SpiTypes.h"

using namespace spi;

namespace {

// Shared by GetPicture and GetPreview: the source is read or viewed, decoded whole into a local
// Dib, and only a successful decode reaches HandOutDib, which moves the rows into the host's
// handles.
int Decode(const char* source, long length, unsigned flag, HLOCAL* info, HLOCAL* bits,
           SpiProgressCallback callback, long userValue) {
  // Cleared before any step can fail, so every early return leaves the host's handle pointers
  // null; a null pointer is simply not written.
  if (info) *info = nullptr;
  if (bits) *bits = nullptr;
  SourceBytes input;
  if (const SpiResult result = input.Take(source, length, flag); result != kSpiOk) return result;
  Dib dib;
  // FromCallback turns the host's callback and its value into a Progress the decoder can poll; a
  // null callback gives an empty one.
  if (const SpiResult result = kPictureCodec.decode(input.Bytes(), FromCallback(callback, userValue), dib);
      result != kSpiOk) {
    return result;
  }
  return HandOutDib(dib, info, bits);
}

}  // namespace

extern "C" {

int __stdcall GetPluginInfo(int infoNumber, char* buffer, int size) {
  return Guarded([&] { return CopyInfoText(kPictureCodec.infoTexts, infoNumber, buffer, size); });
}

// The file's content decides, not its name.
int __stdcall IsSupported(const char* path, DWORD_PTR fileOrHead) {
  return Guarded([&] { return kPictureCodec.supports(SupportedHead(path, fileOrHead)) ? 1 : 0; });
}

int __stdcall GetPictureInfo(const char* source, long length, unsigned flag, PictureInfo* info) {
  return Guarded([&]() -> int {
    // A null info pointer is answered with kSpiMemoryError before any input is read.
    if (!info) return kSpiMemoryError;
    SourceBytes input;
    if (const SpiResult result = input.Take(source, length, flag); result != kSpiOk) return result;
    PictureHeader header;
    // Only the header is read; the reply's other fields are zero and its last pointer null.
    if (const SpiResult result = kPictureCodec.readHeader(input.Bytes(), header); result != kSpiOk) return result;
    *info = PictureInfo{0, 0, header.width, header.height, 0, 0, header.bitDepth, nullptr};
    return kSpiOk;
  });
}

int __stdcall GetPicture(const char* source, long length, unsigned flag, HLOCAL* info, HLOCAL* bits,
                         SpiProgressCallback callback, long userValue) {
  return Guarded([&] { return Decode(source, length, flag, info, bits, callback, userValue); });
}

// A preview is the whole picture: our decoders have no cheaper way to a small one.
int __stdcall GetPreview(const char* source, long length, unsigned flag, HLOCAL* info, HLOCAL* bits,
                         SpiProgressCallback callback, long userValue) {
  // Same body as GetPicture, so the preview's handles hold the full picture.
  return Guarded([&] { return Decode(source, length, flag, info, bits, callback, userValue); });
}

}  // extern "C"
