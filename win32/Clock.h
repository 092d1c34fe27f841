#pragma once
// Milliseconds from the performance counter: unlike GetTickCount, fine
// enough to time a drawing of a few milliseconds on every Windows. (<chrono>
// cannot be used in sources compiled for Shift-JIS: it holds the micro sign.)
#include <windows.h>

#include <cstdint>

namespace win32 {

inline int64_t MonotonicMilliseconds() {
  static const int64_t frequency = [] {
    LARGE_INTEGER f{};
    ::QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  LARGE_INTEGER now{};
  ::QueryPerformanceCounter(&now);
  return now.QuadPart / frequency * 1000 + now.QuadPart % frequency * 1000 / frequency;
}

}  // namespace win32
