#pragma once
// Our own plug-ins as built beside pixolet.exe, for the tests through our host.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/SpiFunc.h"
#include "spi/common/SpiTypes.h"

namespace spi_testing {

// The "susie" folder of the build, where the plug-ins land beside pixolet.exe.
inline std::string SusieFolder() {
  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string exe = path;
  return exe.substr(0, exe.rfind('\\')) + "\\" + SUSIE_FROM_TESTS + "\\";
}

// The row of PluginTable that holds the plug-in of this file name, or -1.
inline int RowOf(const std::string& fileName) {
  for (int row = 0; row < PluginCount; ++row) {
    if (PluginTable[row].fileName == fileName) return row;
  }
  return -1;
}

// An export of the plug-in in `row`, as a function of the given type.
template <typename Function>
Function Export(int row, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(PluginTable[row].handle, name)));
}

// A progress callback that counts its calls in the int at `userValue` and
// asks to stop at once.
inline int __stdcall StopAtOnce(int, int, long userValue) {
  ++*reinterpret_cast<int*>(userValue);
  return 1;
}

// A GetPicture call that must fail: the file, the answer it must give, and the
// progress callback to pass (called with the address of a counter).
struct RefusedPicture {
  const char* what;
  std::string path;
  int result;
  spi::SpiProgressCallback progress = nullptr;
};

// Calls GetPicture of the plug-in in `row` on each file: each answers its code,
// hands out no handle, and calls its callback at most once.
inline void ExpectRefusedWithoutHandles(int row, const std::vector<RefusedPicture>& cases) {
  using GetPictureFunction = int(__stdcall*)(const char*, long, unsigned, HLOCAL*, HLOCAL*,
                                             spi::SpiProgressCallback, long);
  const auto getPicture = Export<GetPictureFunction>(row, "GetPicture");
  for (const RefusedPicture& c : cases) {
    HLOCAL info = reinterpret_cast<HLOCAL>(1), bits = reinterpret_cast<HLOCAL>(1);
    int calls = 0;
    EXPECT_EQ(getPicture(c.path.c_str(), 0, spi::kSourceFile, &info, &bits, c.progress,
                         reinterpret_cast<long>(&calls)),
              c.result)
        << c.what;
    EXPECT_EQ(info, nullptr) << c.what;
    EXPECT_EQ(bits, nullptr) << c.what;
    EXPECT_EQ(calls, c.progress ? 1 : 0) << c.what;
  }
}

}  // namespace spi_testing
