#include "PhotoFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "PictureFixtures.h"

namespace spi_testing {

std::string PhotoFile(const std::string& name) {
  std::ifstream in(std::string(PHOTOS_DIR) + "/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("test picture missing: " + name);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

spi::Dib PhotoReference(const std::string& name) { return Decode(PhotoFile(name)); }

namespace {
// Calls `each` with the difference of every channel of every pixel.
template <typename Each>
bool ForEachDifference(const spi::Dib& a, const spi::Dib& b, Each each) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int32_t y = 0; y < a.height; ++y) {
    const uint8_t* p = a.Row(y);
    const uint8_t* q = b.Row(y);
    for (size_t i = 0; i < static_cast<size_t>(a.width) * 3; ++i) each(std::abs(p[i] - q[i]));
  }
  return true;
}
}  // namespace

int MaxDifference(const spi::Dib& a, const spi::Dib& b) {
  int largest = 0;
  return ForEachDifference(a, b, [&](int d) { largest = std::max(largest, d); }) ? largest : -1;
}

int MeanDifference(const spi::Dib& a, const spi::Dib& b) {
  int64_t total = 0;
  if (!ForEachDifference(a, b, [&](int d) { total += d; })) return -1;
  return static_cast<int>(total * 100 / (int64_t{a.width} * a.height * 3));
}

void ExpectCutsAndDamageRefused(const std::string& file, const PhotoDecoder& decode) {
  spi::Dib whole;
  ASSERT_EQ(decode(Bytes(file), whole), spi::kSpiOk);
  for (size_t length = 0; length < file.size(); length += 1 + length / 3) {
    spi::Dib dib;
    const spi::SpiResult result = decode(Bytes(file.substr(0, length)), dib);
    if (result == spi::kSpiOk) {
      EXPECT_EQ(MaxDifference(dib, whole), 0) << length;
    } else {
      EXPECT_TRUE(result == spi::kSpiBrokenData || result == spi::kSpiUnknownFormat) << length << ": " << result;
    }
  }
  for (size_t at = 0; at < file.size(); at += 23) {
    std::string damaged = file;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x5a);
    spi::Dib dib;
    if (decode(Bytes(damaged), dib) == spi::kSpiOk) {
      EXPECT_TRUE(spi::FitsLimits(dib.width, dib.height)) << at;
    }
  }
}

}  // namespace spi_testing
