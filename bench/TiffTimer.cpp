// Timer program: decoding TIFF files through ifpxtiff.spi as a host calls it
// (GetPicture on the file's path, the handles freed after). Run under Wine:
// tiff_timer.exe file.tif ...; prints the median of 5 decodes of each file in
// milliseconds, to set beside libtiff's and ImageMagick's tools run natively
// on the same files (the goal: at most as long).
#include <windows.h>

#include <cstdio>

#include "TimerMedian.h"
#include "spi/common/SpiTypes.h"

namespace {

using GetPictureFunction = int(__stdcall*)(const char*, long, unsigned, HLOCAL*, HLOCAL*, spi::SpiProgressCallback,
                                           long);

std::string PluginPath() {
  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string exe = path;
  return exe.substr(0, exe.rfind('\\')) + "\\..\\susie\\ifpxtiff.spi";
}

}  // namespace

int main(int argc, char** argv) {
  const HMODULE plugin = ::LoadLibraryA(PluginPath().c_str());
  const auto getPicture =
      plugin ? reinterpret_cast<GetPictureFunction>(reinterpret_cast<void*>(::GetProcAddress(plugin, "GetPicture")))
             : nullptr;
  if (!getPicture) {
    std::printf("cannot load %s\n", PluginPath().c_str());
    return 1;
  }
  for (int i = 1; i < argc; ++i) {
    int result = 0;
    const double ms = MedianMilliseconds(5, [&] {
      HLOCAL info = nullptr, bits = nullptr;
      result = getPicture(argv[i], 0, spi::kSourceFile, &info, &bits, nullptr, 0);
      ::LocalFree(info);
      ::LocalFree(bits);
    });
    std::printf("%s: %.1f ms (result %d)\n", argv[i], ms, result);
  }
  ::FreeLibrary(plugin);
  return 0;
}
