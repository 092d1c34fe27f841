/*
 * Keeps a picture as a shared GDI bitmap and, for DIB formats, a pointer to its rows. Copies made
 * by Assign share one bitmap through the shared pointer, and every writing path (Dc, the writable
 * ScanLine, SetColorTable, SetDIBits) calls Unshare first, so a write gives this picture its own
 * pixels. Recreate builds every new bitmap and moves the old picture into it. The object's own DC
 * holds the bitmap only between Dc and the next Deselect, and Deselect runs before any copy or
 * replacement.
 */
#include "ui/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "ui/Blit24.h"
#include "win32/Win32Error.h"

namespace ui {

// The Device format falls to the default and gives 0, so its Stride is 0.
int BitsPerPixel(PixelFormat format) {
  switch (format) {
    case PixelFormat::Bits1: return 1;
    case PixelFormat::Bits4: return 4;
    case PixelFormat::Bits8: return 8;
    case PixelFormat::Bits16: return 16;
    case PixelFormat::Bits24: return 24;
    case PixelFormat::Bits32: return 32;
    default: return 0;
  }
}

namespace {

// BITMAPINFO with room for a full 256-entry colour table.
struct DibInfo {
  // Laid out as BITMAPINFO with the full table, so Recreate can pass it by reinterpret_cast.
  BITMAPINFOHEADER header;
  RGBQUAD colors[256];
};

DibInfo MakeInfo(int width, int height, int bitCount, const std::vector<RGBQUAD>& colors) {
  DibInfo info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width;
  info.header.biHeight = height;  // bottom-up, as most DIBs are
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(bitCount);
  info.header.biCompression = BI_RGB;
  if (bitCount <= 8) {
    // The picture's own colours when it has them; otherwise a grey ramp, since
    // converting into a palette format needs some table.
    const int entries = 1 << bitCount;
    info.header.biClrUsed = entries;
    for (int i = 0; i < entries; ++i) {
      // For 4 bits, entries is 16 and the step is 255 / 15 = 17, so the levels run 0, 17, ...,
      // 255; for 1 bit they are 0 and 255.
      const auto level = static_cast<BYTE>(i * 255 / (entries - 1));
      info.colors[i] = i < static_cast<int>(colors.size()) ? colors[i] : RGBQUAD{level, level, level, 0};
    }
  }
  return info;
}

}  // namespace

Bitmap::~Bitmap() { Deselect(); }

Bitmap::Bitmap(Bitmap&& other) noexcept { *this = std::move(other); }

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  if (this == &other) return *this;
  // Both bitmaps leave their DCs, so the moved bitmap is selected nowhere, and oldObject_ is not
  // carried over.
  Deselect();
  other.Deselect();
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  format_ = std::exchange(other.format_, PixelFormat::Device);
  bitmap_ = std::move(other.bitmap_);
  bits_ = std::exchange(other.bits_, nullptr);
  dc_ = std::move(other.dc_);
  return *this;
}

void Bitmap::Deselect() const {
  if (dc_ && oldObject_) ::SelectObject(dc_.Get(), oldObject_);
  oldObject_ = nullptr;
}

HDC Bitmap::Dc() {
  Unshare();
  if (!dc_) {
    dc_.Reset(::CreateCompatibleDC(nullptr));
    if (!dc_) win32::ThrowLastError("CreateCompatibleDC");
  }
  // With no bitmap the DC comes back empty; once selected, later calls reuse the selection.
  if (!oldObject_ && bitmap_) oldObject_ = ::SelectObject(dc_.Get(), Handle());
  return dc_.Get();
}

const uint8_t* Bitmap::ScanLine(int y) const {
  if (!bits_) return nullptr;
  // Rows lie bottom-up, so row y from the top sits height - 1 - y rows in: for height 100, row 0
  // starts 99 strides past bits_.
  return bits_ + static_cast<ptrdiff_t>(height_ - 1 - y) * Stride();
}

uint8_t* Bitmap::ScanLine(int y) {
  Unshare();
  if (!bits_) return nullptr;
  return bits_ + static_cast<ptrdiff_t>(height_ - 1 - y) * Stride();
}

void Bitmap::Unshare() {
  if (!bitmap_ || bitmap_.use_count() == 1) return;
  // This copy keeps the shared bitmap alive after bitmap_ is dropped, and the colour table is read
  // before that too.
  const std::shared_ptr<win32::GdiBitmap> shared = bitmap_;
  const uint8_t* sharedBits = bits_;
  const std::vector<RGBQUAD> colors = ColorTable();
  // With bitmap_ empty, Recreate has no old picture to copy and builds a blank one of the same
  // size and format.
  bitmap_.reset();
  bits_ = nullptr;
  const int width = std::exchange(width_, 0);
  const int height = std::exchange(height_, 0);
  Recreate(width, height, format_, colors, Fill::None);
  if (bits_ && sharedBits) {
    // Same size and format give the same stride, so the rows copy as one block; a device-format
    // bitmap has no rows and is copied by BitBlt.
    std::memcpy(bits_, sharedBits, static_cast<size_t>(Stride()) * height_);
  } else {
    win32::MemoryDc source(::CreateCompatibleDC(nullptr));
    win32::SelectGuard select(source.Get(), shared->Get());
    ::BitBlt(Dc(), 0, 0, width_, height_, source.Get(), 0, 0, SRCCOPY);
  }
  ::GdiFlush();
}

// Rows round up to whole 32-bit words: width 10 at 24 bits is (240 + 31) / 32 = 8 words, 32 bytes.
int Bitmap::Stride() const { return ((width_ * BitsPerPixel(format_) + 31) / 32) * 4; }

void Bitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  Recreate(width, height, format_, ColorTable());
}

void Bitmap::SetPixelFormat(PixelFormat format) {
  if (format == format_) return;
  // The empty table lets a palette format get the grey ramp from MakeInfo.
  Recreate(width_, height_, format, {});
}

void Bitmap::Reset(int width, int height, PixelFormat format, const std::vector<RGBQUAD>& colors) {
  Deselect();
  bitmap_.reset();
  bits_ = nullptr;
  width_ = height_ = 0;
  Recreate(std::max(width, 0), std::max(height, 0), format, colors, Fill::None);
}

std::vector<RGBQUAD> Bitmap::ColorTable() const {
  if (!bits_ || BitsPerPixel(format_) > 8) return {};
  std::vector<RGBQUAD> colors(static_cast<size_t>(1) << BitsPerPixel(format_));
  WithSelectedDc([&](HDC dc) {
    // The table shrinks to the count GDI actually returned, so a failed read gives an empty table.
    colors.resize(::GetDIBColorTable(dc, 0, static_cast<UINT>(colors.size()), colors.data()));
  });
  return colors;
}

void Bitmap::SetColorTable(const std::vector<RGBQUAD>& colors) {
  if (!bits_ || BitsPerPixel(format_) > 8 || colors.empty()) return;
  Unshare();
  ::SetDIBColorTable(Dc(), 0, static_cast<UINT>(colors.size()), colors.data());
}

void Bitmap::Recreate(int width, int height, PixelFormat format, const std::vector<RGBQUAD>& colors,
                      Fill fill) {
  auto fresh = std::make_shared<win32::GdiBitmap>();
  uint8_t* freshBits = nullptr;
  if (width > 0 && height > 0) {
    if (format == PixelFormat::Device) {
      win32::WindowDc screen(nullptr);
      fresh->Reset(::CreateCompatibleBitmap(screen.Get(), width, height));
    } else {
      DibInfo info = MakeInfo(width, height, BitsPerPixel(format), colors);
      void* bits = nullptr;
      fresh->Reset(::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                      &bits, nullptr, 0));
      freshBits = static_cast<uint8_t*>(bits);
    }
    if (!*fresh) win32::ThrowLastError("Bitmap " + std::to_string(width) + " x " + std::to_string(height));
    // Only the area past the old size stays white, because the old picture's top-left part is
    // copied over the fill next.
    if (fill == Fill::White || bitmap_) {
      win32::MemoryDc target(::CreateCompatibleDC(nullptr));
      win32::SelectGuard select(target.Get(), fresh->Get());
      if (fill == Fill::White) ::PatBlt(target.Get(), 0, 0, width, height, WHITENESS);
      if (bitmap_) {
        WithSelectedDc([&](HDC old) {
          ::BitBlt(target.Get(), 0, 0, std::min(width, width_), std::min(height, height_), old, 0, 0, SRCCOPY);
        });
      }
    }
  } else {
    // A zero width or height leaves no bitmap, so Handle gives null and Empty holds.
    fresh.reset();
  }
  // The old bitmap leaves the DC before it is released, and Dc selects the new one on next need.
  Deselect();
  bitmap_ = std::move(fresh);
  bits_ = freshBits;
  width_ = width;
  height_ = height;
  format_ = format;
  ::GdiFlush();
}

int Bitmap::SetDIBits(int startLine, int lines, const void* bits, const BITMAPINFO* info) {
  if (!bitmap_) return 0;
  Unshare();
  // The bitmap must not be selected into a device context meanwhile.
  Deselect();
  win32::WindowDc screen(nullptr);
  // Returns the number of lines copied, as GDI reports it.
  const int copied = ::SetDIBits(screen.Get(), Handle(), startLine, lines, bits, info,
                                 DIB_RGB_COLORS);
  ::GdiFlush();
  return copied;
}

void Bitmap::Assign(const Bitmap& other) {
  if (this == &other) return;
  Deselect();
  // Neither holder may keep the shared bitmap selected: the other could not draw it.
  other.Deselect();
  // Sharing raises the use count, so Shared holds for both pictures and the first write to either
  // one unshares it.
  bitmap_ = other.bitmap_;
  bits_ = other.bits_;
  width_ = other.width_;
  height_ = other.height_;
  format_ = other.format_;
}

void Bitmap::Draw(HDC dc, int x, int y) const {
  if (Empty()) return;
  DrawRect(dc, x, y, {0, 0, width_, height_});
}

void Bitmap::DrawPart(HDC dc, const RECT& area) const {
  const RECT part{std::max<int>(area.left, 0), std::max<int>(area.top, 0), std::min<int>(area.right, width_),
                  std::min<int>(area.bottom, height_)};
  if (part.left >= part.right || part.top >= part.bottom) return;
  DrawRect(dc, part.left, part.top, part);
}

void Bitmap::DrawRect(HDC dc, int x, int y, const RECT& part) const {
  const int width = part.right - part.left, height = part.bottom - part.top;
  if (format_ == PixelFormat::Bits24 && bits_) {
    const uint8_t* top = ScanLine(part.top) + part.left * 3;
    // The stride is negative because memory rows run bottom-up, so each next screen row lies one
    // stride lower in memory.
    DrawBits24(dc, x, y, width, height, top, -static_cast<ptrdiff_t>(Stride()));
    return;
  }
  WithSelectedDc([&](HDC source) { ::BitBlt(dc, x, y, width, height, source, part.left, part.top, SRCCOPY); });
}

void Bitmap::StretchDraw(HDC dc, const RECT& target) const {
  if (Empty()) return;
  // HALFTONE gives a smooth stretch instead of dropped rows and columns.
  ::SetStretchBltMode(dc, HALFTONE);
  ::SetBrushOrgEx(dc, 0, 0, nullptr);
  // The source DC is the picture's own DC while it holds the bitmap, and otherwise a temporary
  // one.
  WithSelectedDc([&](HDC source) {
    ::StretchBlt(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, source, 0,
                 0, width_, height_, SRCCOPY);
  });
}

}  // namespace ui
