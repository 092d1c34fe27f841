#include "spi/common/LocalDib.h"

#include <cstring>

#include "win32/Handles.h"

namespace spi {

namespace {
// Fixed memory: the handle is the address, and hosts that lock it get it back.
win32::LocalMemory CopyToLocal(const void* bytes, size_t size) {
  win32::LocalMemory block(::LocalAlloc(LMEM_FIXED, size));
  if (block) std::memcpy(block.Get(), bytes, size);
  return block;
}
}  // namespace

// The rows are a fixed local block already (DibBits): the host takes them over.
SpiResult HandOutDib(Dib& dib, HLOCAL* info, HLOCAL* bits) {
  if (!info || !bits) return kSpiMemoryError;
  *info = nullptr;
  *bits = nullptr;
  const auto header = InfoHeader(dib);
  win32::LocalMemory infoBlock = CopyToLocal(header.data(), header.size());
  if (!infoBlock || dib.bits.empty()) return kSpiNoMemory;
  *info = infoBlock.Release();
  *bits = static_cast<HLOCAL>(dib.bits.Release());
  return kSpiOk;
}

}  // namespace spi
