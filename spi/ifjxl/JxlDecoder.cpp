// JPEG XL through libjxl's event-driven decoder: the basic information first
// (sides, alpha), then the first frame as 8-bit RGBA, colours unpremultiplied
// and, unless kept as stored, turned by libjxl.
#include "spi/ifjxl/JxlDecoder.h"

#include <jxl/decode.h>
#include <jxl/thread_parallel_runner.h>

#include <memory>
#include <new>
#include <vector>

namespace spi {

namespace {

struct DecoderDeleter {
  void operator()(JxlDecoder* decoder) const { JxlDecoderDestroy(decoder); }
};
// Destroying the runner joins its threads.
struct RunnerDeleter {
  void operator()(void* runner) const { JxlThreadParallelRunnerDestroy(runner); }
};
using Decoder = std::unique_ptr<JxlDecoder, DecoderDeleter>;
using Runner = std::unique_ptr<void, RunnerDeleter>;

// Runs `decoder` on `file` up to the event `until`, reading the basic
// information on the way. Input ends with the file: a cut file is broken.
SpiResult Run(JxlDecoder* decoder, int until, JxlBasicInfo& info, std::vector<uint8_t>* rgba) {
  for (;;) {
    const JxlDecoderStatus status = JxlDecoderProcessInput(decoder);
    switch (status) {
      case JXL_DEC_BASIC_INFO: {
        // The sides of the frame as it comes out: libjxl has already
        // swapped them for a quarter turn unless it keeps the orientation.
        if (JxlDecoderGetBasicInfo(decoder, &info) != JXL_DEC_SUCCESS) return kSpiBrokenData;
        if (!FitsLimits(info.xsize, info.ysize)) return kSpiNoMemory;
        if (until == JXL_DEC_BASIC_INFO) return kSpiOk;
        break;
      }
      case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
        const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
        size_t size = 0;
        if (JxlDecoderImageOutBufferSize(decoder, &format, &size) != JXL_DEC_SUCCESS) return kSpiBrokenData;
        rgba->resize(size);
        if (JxlDecoderSetImageOutBuffer(decoder, &format, rgba->data(), size) != JXL_DEC_SUCCESS) {
          return kSpiBrokenData;
        }
        break;
      }
      case JXL_DEC_FULL_IMAGE: return kSpiOk;  // the first frame: an animation's others are not wanted
      case JXL_DEC_SUCCESS: return until == JXL_DEC_FULL_IMAGE && rgba->empty() ? kSpiBrokenData : kSpiOk;
      case JXL_DEC_ERROR:
      case JXL_DEC_NEED_MORE_INPUT: return kSpiBrokenData;
      default: break;
    }
  }
}

SpiResult Start(std::span<const uint8_t> file, int events, bool upright, Decoder& decoder) {
  if (!IsJxl(file)) return kSpiUnknownFormat;
  decoder.reset(JxlDecoderCreate(nullptr));
  if (!decoder) return kSpiNoMemory;
  if (JxlDecoderSubscribeEvents(decoder.get(), events) != JXL_DEC_SUCCESS ||
      JxlDecoderSetKeepOrientation(decoder.get(), upright ? JXL_FALSE : JXL_TRUE) != JXL_DEC_SUCCESS ||
      JxlDecoderSetUnpremultiplyAlpha(decoder.get(), JXL_TRUE) != JXL_DEC_SUCCESS ||
      JxlDecoderSetInput(decoder.get(), file.data(), file.size()) != JXL_DEC_SUCCESS) {
    return kSpiInternalError;
  }
  JxlDecoderCloseInput(decoder.get());
  return kSpiOk;
}

void PutRows(const std::vector<uint8_t>& rgba, Dib& dib) {
  std::vector<uint8_t> bgra(static_cast<size_t>(dib.width) * 4);
  const uint8_t* in = rgba.data();
  for (int32_t y = 0; y < dib.height; ++y) {
    for (size_t x = 0; x < bgra.size(); x += 4, in += 4) {
      bgra[x] = in[2];
      bgra[x + 1] = in[1];
      bgra[x + 2] = in[0];
      bgra[x + 3] = in[3];
    }
    PutBgraRow(dib, y, bgra.data());
  }
}

}  // namespace

bool IsJxl(std::span<const uint8_t> head) {
  return JxlSignatureCheck(head.data(), head.size()) >= JXL_SIG_CODESTREAM;
}

SpiResult JxlHeader(std::span<const uint8_t> file, bool upright, PictureHeader& header) {
  Decoder decoder;
  if (const SpiResult result = Start(file, JXL_DEC_BASIC_INFO, upright, decoder); result != kSpiOk) return result;
  JxlBasicInfo info{};
  if (const SpiResult result = Run(decoder.get(), JXL_DEC_BASIC_INFO, info, nullptr); result != kSpiOk) return result;
  header.width = static_cast<int32_t>(info.xsize);
  header.height = static_cast<int32_t>(info.ysize);
  const uint32_t channels = info.num_color_channels + (info.alpha_bits ? 1 : 0);
  header.bitDepth = static_cast<int16_t>(info.bits_per_sample * channels);
  return kSpiOk;
}

// libjxl decodes a frame in one call: progress is reported before and after it.
SpiResult DecodeJxl(std::span<const uint8_t> file, bool upright, const Progress& progress, Dib& dib, int threads) {
  try {
    Decoder decoder;
    if (const SpiResult result = Start(file, JXL_DEC_BASIC_INFO | JXL_DEC_FULL_IMAGE, upright, decoder);
        result != kSpiOk) {
      return result;
    }
    Runner runner;
    if (threads > 1) {
      runner.reset(JxlThreadParallelRunnerCreate(nullptr, static_cast<size_t>(threads)));
      if (!runner || JxlDecoderSetParallelRunner(decoder.get(), JxlThreadParallelRunner, runner.get()) !=
                         JXL_DEC_SUCCESS) {
        return kSpiNoMemory;
      }
    }
    if (!GoOn(progress, 0, 1)) return kSpiCancelled;
    JxlBasicInfo info{};
    std::vector<uint8_t> rgba;
    if (const SpiResult result = Run(decoder.get(), JXL_DEC_FULL_IMAGE, info, &rgba); result != kSpiOk) return result;
    if (rgba.size() != size_t{info.xsize} * info.ysize * 4) return kSpiBrokenData;
    AllocateDib(dib, static_cast<int32_t>(info.xsize), static_cast<int32_t>(info.ysize));
    PutRows(rgba, dib);
    return GoOn(progress, 1, 1) ? kSpiOk : kSpiCancelled;
  } catch (const std::bad_alloc&) {
    dib = Dib{};
    return kSpiNoMemory;
  }
}

}  // namespace spi
