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

}  // namespace spi_testing
