#pragma once
// SetAutoRotate, an export of our photo plug-ins beside the Susie ones: a
// host that lets its user see the stored pixels (Pixolet's AutoRotate=0)
// turns the plug-in's own turning off with it; every other host never calls
// it and gets pictures upright.
#include <atomic>

namespace spi {

// Whether pictures are turned upright as the file says: true until the host
// passes 0. One flag per plug-in: each DLL has its own copy.
inline std::atomic<bool> autoRotate{true};

}  // namespace spi

// Defines SetAutoRotate(int): non-zero turns pictures upright (the default),
// zero leaves them as stored. The plug-in's .def file lists it.
#define SPI_AUTO_ROTATE_EXPORT                                                 \
  extern "C" int __stdcall SetAutoRotate(int enabled) {                        \
    spi::autoRotate = enabled != 0;                                            \
    return 0;                                                                  \
  }
