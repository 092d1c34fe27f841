#pragma once
// The rows of a decoded picture, held where a Susie host can take them over as
// they are: on Windows a fixed local-memory block, whose address is its
// handle, so that handing a picture out copies none of its bytes (for a large
// photo that copy was a tenth of the decode). Elsewhere plain heap memory.
#include <cstddef>
#include <cstdint>

namespace spi {

class DibBits {
 public:
  DibBits() = default;
  ~DibBits();
  DibBits(const DibBits&) = delete;
  DibBits& operator=(const DibBits&) = delete;
  DibBits(DibBits&& other) noexcept;
  DibBits& operator=(DibBits&& other) noexcept;

  // `size` bytes of `value`, in place of what was held; std::bad_alloc when
  // there is no room.
  void assign(size_t size, uint8_t value);
  uint8_t* data() { return data_; }
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Gives the block up to the caller, leaving this empty: on Windows the
  // HLOCAL of the rows, for LocalFree.
  void* Release();

  friend bool operator==(const DibBits& a, const DibBits& b);

 private:
  void Free();

  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace spi
