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

void PutRgbRow(Dib& dib, int32_t y, const uint8_t* rgb) {
  uint8_t* out = dib.Row(y);
  for (int32_t x = 0; x < dib.width; ++x, rgb += 3, out += 3) {
    out[0] = rgb[2];
    out[1] = rgb[1];
    out[2] = rgb[0];
  }
}

// RGBA to straight-alpha BGRA; premultiplied colours are divided by alpha first.
void ToBgra(const uint8_t* rgba, int32_t width, bool premultiplied, uint8_t* bgra) {
  for (int32_t x = 0; x < width; ++x, rgba += 4, bgra += 4) {
    const unsigned alpha = rgba[3];
    for (int c = 0; c < 3; ++c) {
      unsigned value = rgba[2 - c];
      if (premultiplied && alpha != 0 && alpha != 255) value = std::min(255u, (value * 255 + alpha / 2) / alpha);
      bgra[c] = static_cast<uint8_t>(value);
    }
    bgra[3] = static_cast<uint8_t>(alpha);
  }
}

SpiResult CopyPixels(const heif_image* image, bool alpha, bool premultiplied, Dib& dib) {
  const int width = heif_image_get_width(image, heif_channel_interleaved);
  const int height = heif_image_get_height(image, heif_channel_interleaved);
  int stride = 0;
  const uint8_t* plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
  if (!plane || !FitsLimits(width, height)) return kSpiBrokenData;
  AllocateDib(dib, width, height);
  std::vector<uint8_t> bgra(alpha ? static_cast<size_t>(width) * 4 : 0);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = plane + static_cast<size_t>(y) * static_cast<size_t>(stride);
    if (!alpha) {
      PutRgbRow(dib, y, row);
      continue;
    }
    ToBgra(row, width, premultiplied, bgra.data());
    PutBgraRow(dib, y, bgra.data());
  }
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
    heif_image* decoded = nullptr;
    const heif_error error = heif_decode_image(primary.handle.get(), &decoded, heif_colorspace_RGB,
                                               alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                                               options.get());
    Image image(decoded);
    if (error.code != heif_error_Ok) return FromError(error);
    const bool premultiplied = alpha && heif_image_is_premultiplied_alpha(image.get());
    if (const SpiResult result = CopyPixels(image.get(), alpha, premultiplied, dib); result != kSpiOk) return result;
    return GoOn(progress, 1, 1) ? kSpiOk : kSpiCancelled;
  } catch (const std::bad_alloc&) {
    dib = Dib{};
    return kSpiNoMemory;
  }
}

}  // namespace spi
