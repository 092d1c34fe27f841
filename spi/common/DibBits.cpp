/*
 * Owns a picture's row block, taken from LocalAlloc on Windows and from malloc elsewhere. Moves
 * pass the pointer and size along and leave the source empty; Release hands the block out without
 * freeing it.
 */
#include "spi/common/DibBits.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#endif

namespace spi {

namespace {

uint8_t* Allocate(size_t size) {
#ifdef _WIN32
  void* block = ::LocalAlloc(LMEM_FIXED, size);
#else
  void* block = std::malloc(size);
#endif
  // Because assign freed the old rows first, the object is left empty when this throws.
  if (!block) throw std::bad_alloc();
  return static_cast<uint8_t*>(block);
}

void Deallocate(uint8_t* block) {
#ifdef _WIN32
  ::LocalFree(block);
#else
  std::free(block);
#endif
}

}  // namespace

DibBits::~DibBits() { Free(); }

DibBits::DibBits(DibBits&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

DibBits& DibBits::operator=(DibBits&& other) noexcept {
  if (this != &other) {
    Free();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

// The old rows go first, so that two large pictures never share the address space.
void DibBits::assign(size_t size, uint8_t value) {
  Free();
  if (size == 0) return;
  data_ = Allocate(size);
  size_ = size;
  std::memset(data_, value, size);
}

void* DibBits::Release() {
  size_ = 0;
  return std::exchange(data_, nullptr);
}

void DibBits::Free() {
  if (data_) Deallocate(data_);
  data_ = nullptr;
  size_ = 0;
}

bool operator==(const DibBits& a, const DibBits& b) {
  // Two empty blocks compare equal without memcmp, so a null data pointer never reaches it.
  return a.size_ == b.size_ && (a.size_ == 0 || std::memcmp(a.data_, b.data_, a.size_) == 0);
}

}  // namespace spi
