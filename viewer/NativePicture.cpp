#include "viewer/NativePicture.h"

#include <vector>

#include "codecs/BmpReader.h"
#include "codecs/ExifOrientation.h"
#include "codecs/JpegReader.h"
#include "codecs/Upright.h"
#include "core/Orientation.h"
#include "core/SjisText.h"
#include "plugins/WholeFile.h"
#include "win32/Win32Error.h"

namespace {

enum class NativeKind { None, Bmp, Jpeg };

NativeKind KindOf(const std::string& path) {
  const std::string extension = sjis::ExtensionPart(path);
  if (sjis::SameText(extension, ".bmp")) return NativeKind::Bmp;
  if (sjis::SameText(extension, ".jpg") || sjis::SameText(extension, ".jpeg")) return NativeKind::Jpeg;
  return NativeKind::None;
}

ui::PixelFormat FormatOf(codecs::PixelLayout layout) {
  switch (layout) {
    case codecs::PixelLayout::Bits1: return ui::PixelFormat::Bits1;
    case codecs::PixelLayout::Bits4: return ui::PixelFormat::Bits4;
    case codecs::PixelLayout::Bits8: return ui::PixelFormat::Bits8;
    case codecs::PixelLayout::Bits16: return ui::PixelFormat::Bits16;
    case codecs::PixelLayout::Bits32: return ui::PixelFormat::Bits32;
    default: return ui::PixelFormat::Bits24;
  }
}

std::vector<RGBQUAD> ColorsOf(const std::vector<uint32_t>& palette) {
  std::vector<RGBQUAD> colors;
  colors.reserve(palette.size());
  for (const uint32_t rgb : palette) {
    colors.push_back(RGBQUAD{static_cast<BYTE>(rgb), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb >> 16), 0});
  }
  return colors;
}

// The picture's rows from the top: a bottom-up DIB section starts with its last row.
codecs::RowTarget RowsOf(ui::Bitmap& picture) {
  return {picture.ScanLine(0), -static_cast<ptrdiff_t>(picture.Stride())};
}

// No limit and no stop: the decode of the picture to be shown now.
SideDecode Foreground(bool upright) { return SideDecode{SIZE_MAX, nullptr, false, upright}; }

bool Fits(int width, int height, ui::PixelFormat format, const SideDecode& side) {
  const uint64_t stride = (uint64_t(width) * ui::BitsPerPixel(format) + 31) / 32 * 4;
  return stride * uint64_t(height) <= side.maxBytes;
}

bool DecodeJpegBytes(std::span<const uint8_t> file, ui::Bitmap& picture, const SideDecode& side) {
  codecs::JpegReader reader(file);
  if (!reader.ReadHeader()) return false;
  const int turn = side.upright ? codecs::ExifOrientation(file) : 1;
  const bool swap = orientation::SwapsSides(turn);
  const int width = swap ? reader.Height() : reader.Width();
  const int height = swap ? reader.Width() : reader.Height();
  if (!Fits(width, height, ui::PixelFormat::Bits24, side)) return false;
  // Every row and its padding is written, so old pixels may stay until then.
  const bool reuse = side.reuse && picture.Width() == width && picture.Height() == height &&
                     picture.Format() == ui::PixelFormat::Bits24 && !picture.Shared();
  if (!reuse) {
    // The old picture goes before the new one is made, so that two large
    // pictures never share the address space.
    picture = ui::Bitmap();
    picture.Reset(width, height, ui::PixelFormat::Bits24);
  }
  // A turned picture is decoded whole before it is placed: only a plain one can be stopped.
  if (turn == 1 ? reader.Decode(RowsOf(picture), side.stop) : codecs::DecodeJpegUpright(reader, turn, RowsOf(picture))) {
    return true;
  }
  picture = ui::Bitmap();
  return false;
}

std::span<const uint8_t> BytesOf(const FileBytes& bytes) {
  return {reinterpret_cast<const uint8_t*>(bytes.buffer.data()), static_cast<size_t>(bytes.length)};
}

}  // namespace

bool HasNativeReader(const std::string& path) { return KindOf(path) != NativeKind::None; }

namespace {

bool DecodeBmpBytes(std::span<const uint8_t> file, ui::Bitmap& picture, const SideDecode& side) {
  const std::optional<codecs::PictureShape> shape = codecs::ReadBmpShape(file);
  if (!shape) return false;
  if (!Fits(shape->width, shape->height, FormatOf(shape->layout), side)) return false;
  picture = ui::Bitmap();
  picture.Reset(shape->width, shape->height, FormatOf(shape->layout), ColorsOf(shape->palette));
  if (codecs::DecodeBmp(file, *shape, RowsOf(picture))) return true;
  picture = ui::Bitmap();
  return false;
}

bool DecodeFile(const std::string& path, ui::Bitmap& picture, const SideDecode& side) {
  const NativeKind kind = KindOf(path);
  if (kind == NativeKind::None) return false;
  FileBytes bytes;
  try {
    // Only a decode on the side can be stopped, and only it leaves the file free.
    bytes = side.stop ? ReadWholeFileLeavingItFree(path) : ReadWholeFile(path);
  } catch (const win32::Win32Error&) {
    return false;  // missing, locked or unreadable: the plug-ins may still open it
  }
  return kind == NativeKind::Bmp ? DecodeBmpBytes(BytesOf(bytes), picture, side)
                                 : DecodeJpegBytes(BytesOf(bytes), picture, side);
}

}  // namespace

bool DecodeBmpBytes(std::span<const uint8_t> file, ui::Bitmap& picture) {
  return DecodeBmpBytes(file, picture, Foreground(false));
}

bool DecodeNativePicture(const std::string& path, ui::Bitmap& picture, bool upright) {
  return DecodeFile(path, picture, Foreground(upright));
}

bool DecodeNativePictureOnTheSide(const std::string& path, ui::Bitmap& picture, const SideDecode& side) {
  try {
    return DecodeFile(path, picture, side);
  } catch (const std::exception&) {
    return false;  // no room for the picture: the foreground decode will say so in its own way
  }
}
