#include "ui/Blit24.h"

#include <algorithm>
#include <utility>

#include "win32/Handles.h"
#include "win32/Win32Error.h"

namespace ui {

namespace {

// Rows per copy: a band small enough to stay in the cache between the
// conversion and the copy, large enough that the copies stay few.
constexpr int kBandRows = 64;

// A top-down 32-bit DIB section of at least the asked width, kept between
// paints; paints run on the window's thread only.
class Staging {
 public:
  // Rows of `Width()` pixels, at least `width` of them.
  uint32_t* Pixels(int width) {
    if (width > width_) Make(width);
    return pixels_;
  }
  int Width() const { return width_; }
  HDC Dc() const { return dc_.Get(); }

 private:
  void Make(int width) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -kBandRows;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    win32::GdiBitmap bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap) win32::ThrowLastError("CreateDIBSection");
    if (!dc_) dc_.Reset(::CreateCompatibleDC(nullptr));
    if (!dc_) win32::ThrowLastError("CreateCompatibleDC");
    ::SelectObject(dc_.Get(), bitmap.Get());
    bitmap_ = std::move(bitmap);  // the old one is deselected by now
    pixels_ = static_cast<uint32_t*>(bits);
    width_ = width;
  }

  win32::GdiBitmap bitmap_;
  win32::MemoryDc dc_;  // goes first, so that the bitmap is no longer selected
  uint32_t* pixels_ = nullptr;
  int width_ = 0;
};

}  // namespace

void DrawBits24(HDC dc, int x, int y, int width, int height, const uint8_t* top, ptrdiff_t stride) {
  if (width <= 0 || height <= 0) return;
  static Staging staging;
  uint32_t* const pixels = staging.Pixels(width);
  ::GdiFlush();  // GDI may still be writing the source rows
  for (int band = 0; band < height; band += kBandRows) {
    const int rows = std::min(kBandRows, height - band);
    for (int r = 0; r < rows; ++r) {
      const uint8_t* in = top + (band + r) * stride;
      uint32_t* out = pixels + static_cast<size_t>(r) * static_cast<size_t>(staging.Width());
      for (int i = 0; i < width; ++i, in += 3) out[i] = in[0] | uint32_t{in[1]} << 8 | uint32_t{in[2]} << 16;
    }
    ::BitBlt(dc, x, y + band, width, rows, staging.Dc(), 0, 0, SRCCOPY);
  }
}

}  // namespace ui
