// Run-length BMP files decoded by our reader and by the system's own decoder
// (SetDIBits from the compressed rows into a blank DIB section), colour for
// colour: the reader clips runs and rows as the system does.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "../native/CodecSupport.h"
#include "TestSupport.h"
#include "win32/Handles.h"

using namespace testing_support;

namespace {

// Views the string's bytes as the unsigned span the reader's decode function takes, without
// copying them.
std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// The colours (0x00RRGGBB) of the system's rendering, top row first.
std::vector<uint32_t> SystemColours(const std::string& file) {
  BITMAPFILEHEADER head;
  std::memcpy(&head, file.data(), sizeof head);
  // The info header and palette follow the file header directly, so `info` points `sizeof head`
  // bytes into the file.
  const auto* info = reinterpret_cast<const BITMAPINFO*>(file.data() + sizeof head);
  const BITMAPINFOHEADER& header = info->bmiHeader;
  // The same picture uncompressed: the file's palette, every index 0.
  std::vector<char> blankInfo(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  // Copies the info header and palette: `biClrUsed` entries, or 1 << `biBitCount` when that is
  // zero (256 for 8 bits, 16 for 4), four bytes each. The buffer has room for 256.
  std::memcpy(blankInfo.data(), info, header.biSize + 4 * (header.biClrUsed ? header.biClrUsed : 1u << header.biBitCount));
  auto* blank = reinterpret_cast<BITMAPINFO*>(blankInfo.data());
  // With BI_RGB and no image size, the copy describes a plain uncompressed bitmap of the same
  // width, height and depth, which SetDIBits fills by expanding the runs.
  blank->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  blank->bmiHeader.biCompression = BI_RGB;
  blank->bmiHeader.biSizeImage = 0;
  void* bits = nullptr;
  const win32::GdiBitmap dib(::CreateDIBSection(nullptr, blank, DIB_RGB_COLORS, &bits, nullptr, 0));
  EXPECT_TRUE(dib);
  if (!dib) return {};
  const int width = header.biWidth, height = header.biHeight, depth = header.biBitCount;
  // Rows are padded to four bytes: a width of 5 at 8 bits gives (40 + 31) / 32 * 4 = 8 bytes.
  const int stride = (width * depth + 31) / 32 * 4;
  // Zeroed first, so any pixel the runs never reach reads as palette index 0.
  std::memset(bits, 0, size_t(stride) * height);
  const HDC screen = ::GetDC(nullptr);
  // SetDIBits gets the file's own compressed header, so the system decodes the runs itself. It
  // must report every row as converted.
  EXPECT_EQ(::SetDIBits(screen, dib.Get(), 0, height, file.data() + head.bfOffBits, info, DIB_RGB_COLORS), height);
  ::ReleaseDC(nullptr, screen);
  ::GdiFlush();
  const auto* table = reinterpret_cast<const RGBQUAD*>(blankInfo.data() + sizeof(BITMAPINFOHEADER));
  std::vector<uint32_t> colours;
  for (int y = 0; y < height; ++y) {
    // The DIB is bottom-up, so the top row y is stored at row height - 1 - y. With a height of 3,
    // y 0 reads the third stored row.
    const auto* row = static_cast<const uint8_t*>(bits) + size_t(height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      // At 4 bits two pixels share a byte, and the even x takes the high nibble: x 3 reads the low
      // four bits of byte 1.
      const unsigned index = depth == 8 ? row[x] : (x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 15);
      const RGBQUAD& c = table[index];
      colours.push_back(uint32_t(c.rgbRed) << 16 | uint32_t(c.rgbGreen) << 8 | c.rgbBlue);
    }
  }
  return colours;
}

// Turns the reader's decoded rows into the same top-first list of colours through the reader's own
// palette, so the two lists compare index by index.
std::vector<uint32_t> ReaderColours(const codec_test::DecodedBmp& d) {
  std::vector<uint32_t> colours;
  // The layout's value serves as the bit depth, 8 or 4, and is unpacked exactly as the system's
  // rows are.
  const int depth = int(d.shape.layout);
  for (int y = 0; y < d.shape.height; ++y) {
    for (int x = 0; x < d.shape.width; ++x) {
      const uint8_t* row = d.Row(y);
      const unsigned index = depth == 8 ? row[x] : (x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 15);
      // `at` throws if an index lies past the reader's palette, instead of reading beyond it.
      colours.push_back(d.shape.palette.at(index));
    }
  }
  return colours;
}

// ImageMagick's 5 x 3 file of odd width: every row's last run covers the row padding.
std::string OddWidthFile() {
  // In field order: header size, 5 wide, 3 high (bottom-up), one plane, 8 bits, BI_RLE8, 24 bytes
  // of image, no resolution, 5 colours used.
  BITMAPINFOHEADER info{sizeof info, 5, 3, 1, 8, BI_RLE8, 24, 0, 0, 5, 0};
  const uint32_t palette[5] = {0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0x00FFFF};
  const uint8_t stream[24] = {4, 4, 4, 0, 0, 0, 3, 3, 2, 2, 3, 0, 0, 0, 2, 0, 3, 1, 3, 0, 0, 0, 0, 1};
  // BmpFile puts the file header in front and sets the pixel offset just past the info header and
  // palette.
  return BmpFile(std::string(reinterpret_cast<const char*>(&info), sizeof info) +
                     std::string(reinterpret_cast<const char*>(palette), sizeof palette),
                 std::string(reinterpret_cast<const char*>(stream), sizeof stream));
}

TEST(RunLength, TheReaderShowsWhatTheSystemShows) {
  struct Case {
    std::string what;
    std::string file;
  };
  std::vector<Case> cases = {{"ImageMagick's odd width", OddWidthFile()}};
  for (const char* name : {"g/pal8rle.bmp", "g/pal4rle.bmp", "q/pal8rletrns.bmp", "q/pal4rletrns.bmp", "b/badrle.bmp"}) {
    cases.push_back({name, ReadFileBytes(HostPath(std::string(PIXOLET_CORPUS_DIR "/bmpsuite/") + name))});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each file must hold at least a 14-byte file header and a 40-byte info header, because
    // SystemColours reads both.
    ASSERT_GT(c.file.size(), 54u);
    const std::optional<codec_test::DecodedBmp> d = codec_test::DecodeBmp(Bytes(c.file));
    ASSERT_TRUE(d);
    const std::vector<uint32_t> ours = ReaderColours(*d), system = SystemColours(c.file);
    ASSERT_EQ(ours.size(), system.size());
    int wrong = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
      // Only the first three mismatches are reported with their position, so a bad file does not
      // flood the log. `wrong` still counts every one.
      if (ours[i] != system[i] && ++wrong <= 3) {
        // Dividing the flat index by the width gives back x (the remainder) and y (the quotient).
        ADD_FAILURE() << "pixel " << i % d->shape.width << "," << i / d->shape.width << ": " << std::hex << ours[i]
                      << " instead of " << system[i];
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
