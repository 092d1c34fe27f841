#pragma once
// Hands a decoded picture to the host in the local-memory blocks it frees.
#include <windows.h>

#include "spi/common/Dib.h"
#include "spi/common/SpiResult.h"

namespace spi {

// Fills `info` with a new local-memory block (BITMAPINFOHEADER, no colour
// table) and hands the picture's rows over as `bits`, leaving `dib` without
// them; both stay null unless the answer is kSpiOk.
SpiResult HandOutDib(Dib& dib, HLOCAL* info, HLOCAL* bits);

}  // namespace spi
