// HEIF and AVIF through libheif. libheif applies the file's rotation,
// mirroring and clean aperture itself (unless told to leave them out),
// assembles grids of tiles and decodes the alpha picture; here the primary
// picture is asked for as 8-bit RGB(A).
#include "spi/ifheif/HeifDecoder.h"

#include <libheif/heif.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace spi {

namespace {

uint32_t BigEndian32(const uint8_t* at) {
  return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
}

// Brands of HEVC and AV1 pictures and sequences, and the general HEIF brands
// ("mif1", "msf1") that some writers give as their main brand.
bool IsHeifBrand(const uint8_t* brand) {
  static constexpr std::array<const char*, 10> kBrands = {"heic", "heix", "heim", "heis", "hevc",
                                                          "hevx", "mif1", "msf1", "avif", "avis"};
  return std::any_of(kBrands.begin(), kBrands.end(),
                     [&](const char* known) { return std::memcmp(brand, known, 4) == 0; });
}

template <typename T, void (*Release)(T*)>
struct Releaser {
  void operator()(T* object) const { Release(object); }
};
void ReleaseHandle(heif_image_handle* handle) { heif_image_handle_release(handle); }
void ReleaseImage(heif_image* image) { heif_image_release(image); }
using Context = std::unique_ptr<heif_context, Releaser<heif_context, heif_context_free>>;
using Handle = std::unique_ptr<heif_image_handle, Releaser<heif_image_handle, ReleaseHandle>>;
using Image = std::unique_ptr<heif_image, Releaser<heif_image, ReleaseImage>>;
using Options = std::unique_ptr<heif_decoding_options, Releaser<heif_decoding_options, heif_decoding_options_free>>;

SpiResult FromError(const heif_error& error) {
  switch (error.code) {
    case heif_error_Ok: return kSpiOk;
    // Also what libheif answers when a side is beyond its limit.
    case heif_error_Memory_allocation_error: return kSpiNoMemory;
    case heif_error_Unsupported_filetype:
    case heif_error_Unsupported_feature: return kSpiUnknownFormat;
    default: return kSpiBrokenData;
  }
}

// The file's primary picture. The context is kept by the handle.
struct Primary {
  Context context;
  Handle handle;
  int width = 0, height = 0;  // as it will be decoded
};

// libheif gives a handle the sides after rotation and clean aperture. Left
// out, the picture is decoded at its coded sides, those of its `ispe` box,
// which every picture item carries (libheif reads no sides without one).
void DecodedSides(const heif_image_handle* handle, bool upright, int& width, int& height) {
  width = heif_image_handle_get_width(handle);
  height = heif_image_handle_get_height(handle);
  if (upright) return;
  width = heif_image_handle_get_ispe_width(handle);
  height = heif_image_handle_get_ispe_height(handle);
}

SpiResult OpenPrimary(std::span<const uint8_t> file, bool upright, Primary& primary) {
  if (!IsHeif(file)) return kSpiUnknownFormat;
  primary.context.reset(heif_context_alloc());
  if (!primary.context) return kSpiNoMemory;
  heif_context* context = primary.context.get();
  // Grid tiles on the caller's thread: a plug-in returns with no thread of
  // its own left running, and hosts call it one picture at a time anyway.
  heif_context_set_max_decoding_threads(context, 0);
  heif_context_set_maximum_image_size_limit(context, kHeifMaxSide);
  const heif_error read = heif_context_read_from_memory_without_copy(context, file.data(), file.size(), nullptr);
  if (read.code != heif_error_Ok) return FromError(read);
  heif_image_handle* handle = nullptr;
  const heif_error found = heif_context_get_primary_image_handle(context, &handle);
  primary.handle.reset(handle);
  if (found.code != heif_error_Ok) return FromError(found);
  DecodedSides(handle, upright, primary.width, primary.height);
  return FitsLimits(primary.width, primary.height) ? kSpiOk : kSpiNoMemory;
}

// Where a decoded picture's samples are: one interleaved plane (RGB or RGBA)
// or a plane per channel; `step` bytes from one pixel to the next.
struct Samples {
  int width = 0, height = 0;
  std::array<const uint8_t*, 4> channel{};  // R, G, B, A (null without alpha)
  std::array<int, 4> stride{};
  int step = 1;

  const uint8_t* Row(int c, int32_t y) const {
    return channel[c] + static_cast<size_t>(y) * static_cast<size_t>(stride[c]);
  }
};

const uint8_t* EightBitPlane(const heif_image* image, heif_channel channel, int& stride) {
  if (heif_image_get_bits_per_pixel_range(image, channel) != 8) return nullptr;
  return heif_image_get_plane_readonly(image, channel, &stride);
}

heif_chroma Interleaved(bool alpha) { return alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB; }

// False when the picture is not 8-bit RGB(A), interleaved or planar.
bool FindSamples(const heif_image* image, bool alpha, Samples& samples) {
  const heif_chroma format = heif_image_get_chroma_format(image);
  if (format == Interleaved(alpha)) {
    int stride = 0;
    const uint8_t* plane = EightBitPlane(image, heif_channel_interleaved, stride);
    if (!plane) return false;
    samples.width = heif_image_get_width(image, heif_channel_interleaved);
    samples.height = heif_image_get_height(image, heif_channel_interleaved);
    samples.step = alpha ? 4 : 3;
    for (int c = 0; c < samples.step; ++c) {
      samples.channel[c] = plane + c;
      samples.stride[c] = stride;
    }
    return true;
  }
  if (format != heif_chroma_444) return false;
  constexpr heif_channel kChannels[] = {heif_channel_R, heif_channel_G, heif_channel_B, heif_channel_Alpha};
  for (int c = 0; c < (alpha ? 4 : 3); ++c) {
    samples.channel[c] = EightBitPlane(image, kChannels[c], samples.stride[c]);
    if (!samples.channel[c]) return false;
  }
  samples.width = heif_image_get_width(image, heif_channel_R);
  samples.height = heif_image_get_height(image, heif_channel_R);
  for (int c = 1; c < (alpha ? 4 : 3); ++c) {
    if (heif_image_get_width(image, kChannels[c]) != samples.width ||
        heif_image_get_height(image, kChannels[c]) != samples.height) {
      return false;
    }
  }
  return true;
}

void PutRgbRow(const Samples& samples, int32_t y, Dib& dib) {
  const uint8_t* r = samples.Row(0, y);
  const uint8_t* g = samples.Row(1, y);
  const uint8_t* b = samples.Row(2, y);
  uint8_t* out = dib.Row(y);
  const int step = samples.step;
  for (int32_t x = 0; x < dib.width; ++x, r += step, g += step, b += step, out += 3) {
    out[0] = *b;
    out[1] = *g;
    out[2] = *r;
  }
}

// A row to straight-alpha BGRA; premultiplied colours are divided by alpha first.
void ToBgra(const Samples& samples, int32_t y, bool premultiplied, uint8_t* bgra) {
  const uint8_t* rgba[4] = {samples.Row(0, y), samples.Row(1, y), samples.Row(2, y), samples.Row(3, y)};
  for (int32_t x = 0; x < samples.width; ++x, bgra += 4) {
    const size_t at = static_cast<size_t>(x) * static_cast<size_t>(samples.step);
    const unsigned alpha = rgba[3][at];
    for (int c = 0; c < 3; ++c) {
      unsigned value = rgba[2 - c][at];
      if (premultiplied && alpha != 0 && alpha != 255) value = std::min(255u, (value * 255 + alpha / 2) / alpha);
      bgra[c] = static_cast<uint8_t>(value);
    }
    bgra[3] = static_cast<uint8_t>(alpha);
  }
}

SpiResult CopyPixels(const Samples& samples, bool premultiplied, Dib& dib) {
  if (!FitsLimits(samples.width, samples.height)) return kSpiBrokenData;
  AllocateDib(dib, samples.width, samples.height);
  const bool alpha = samples.channel[3] != nullptr;
  std::vector<uint8_t> bgra(alpha ? static_cast<size_t>(samples.width) * 4 : 0);
  for (int32_t y = 0; y < samples.height; ++y) {
    if (!alpha) {
      PutRgbRow(samples, y, dib);
      continue;
    }
    ToBgra(samples, y, premultiplied, bgra.data());
    PutBgraRow(dib, y, bgra.data());
  }
  return kSpiOk;
}

// libheif turns every coded picture into planar RGB first. An 8-bit one is
// taken as it stands, its planes read straight into the DIB; asking for
// interleaved RGB would cost one more pass and one more picture-sized
// buffer. Deeper ones are asked for interleaved, the only form in which
// libheif reduces them to 8 bits.
heif_chroma ChromaToAsk(const heif_image_handle* handle, bool alpha) {
  if (heif_image_handle_get_luma_bits_per_pixel(handle) == 8 &&
      heif_image_handle_get_chroma_bits_per_pixel(handle) == 8) {
    return heif_chroma_444;
  }
  return Interleaved(alpha);
}

// Decodes the picture as `chroma` and finds its samples; `found` is false
// when they are not 8-bit RGB(A).
SpiResult DecodeSamples(const heif_image_handle* handle, heif_chroma chroma, const heif_decoding_options* options,
                        bool alpha, Image& image, Samples& samples, bool& found) {
  image.reset();
  heif_image* decoded = nullptr;
  const heif_error error = heif_decode_image(handle, &decoded, heif_colorspace_RGB, chroma, options);
  image.reset(decoded);
  if (error.code != heif_error_Ok) return FromError(error);
  samples = Samples{};
  found = FindSamples(image.get(), alpha, samples);
  return kSpiOk;
}

}  // namespace

bool IsHeif(std::span<const uint8_t> head) {
  if (head.size() < 16 || std::memcmp(head.data() + 4, "ftyp", 4) != 0) return false;
  const size_t boxSize = std::min<size_t>(BigEndian32(head.data()), head.size());
  if (IsHeifBrand(head.data() + 8)) return true;
  for (size_t at = 16; at + 4 <= boxSize; at += 4) {
    if (IsHeifBrand(head.data() + at)) return true;
  }
  return false;
}

SpiResult HeifHeader(std::span<const uint8_t> file, bool upright, PictureHeader& header) {
  Primary primary;
  if (const SpiResult result = OpenPrimary(file, upright, primary); result != kSpiOk) return result;
  heif_image_handle* handle = primary.handle.get();
  header.width = primary.width;
  header.height = primary.height;
  const int bits = std::max(8, heif_image_handle_get_luma_bits_per_pixel(handle));
  header.bitDepth = static_cast<int16_t>(bits * (heif_image_handle_has_alpha_channel(handle) ? 4 : 3));
  return kSpiOk;
}

// libheif decodes a picture in one call: progress is reported before and after it.
SpiResult DecodeHeif(std::span<const uint8_t> file, bool upright, const Progress& progress, Dib& dib) {
  try {
    Primary primary;
    if (const SpiResult result = OpenPrimary(file, upright, primary); result != kSpiOk) return result;
    if (!GoOn(progress, 0, 1)) return kSpiCancelled;
    const bool alpha = heif_image_handle_has_alpha_channel(primary.handle.get()) != 0;
    Options options(heif_decoding_options_alloc());
    if (!options) return kSpiNoMemory;
    options->convert_hdr_to_8bit = 1;
    // One switch in libheif for the rotation, the mirroring and the clean
    // aperture: as stored means uncropped too.
    options->ignore_transformations = upright ? 0 : 1;
    heif_image_handle* handle = primary.handle.get();
    const heif_chroma chroma = ChromaToAsk(handle, alpha);
    Image image;
    Samples samples;
    bool found = false;
    SpiResult result = DecodeSamples(handle, chroma, options.get(), alpha, image, samples, found);
    if (result == kSpiOk && !found && chroma != Interleaved(alpha)) {
      // Deeper samples than the file's header said (an alpha picture deeper
      // than the colours, for one): libheif reduces them as it interleaves.
      result = DecodeSamples(handle, Interleaved(alpha), options.get(), alpha, image, samples, found);
    }
    if (result != kSpiOk) return result;
    if (!found) return kSpiBrokenData;
    const bool premultiplied = alpha && heif_image_is_premultiplied_alpha(image.get());
    if (result = CopyPixels(samples, premultiplied, dib); result != kSpiOk) return result;
    return GoOn(progress, 1, 1) ? kSpiOk : kSpiCancelled;
  } catch (const std::bad_alloc&) {
    dib = Dib{};
    return kSpiNoMemory;
  }
}

}  // namespace spi
