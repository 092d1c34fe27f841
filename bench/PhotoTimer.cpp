// Timer program: decoding one picture through one of our photo plug-ins
// (ifheif.spi, ifjxl.spi) as hosts call it, the file given in memory.
// Run under Wine: photo_timer.exe PLUGIN FILE [RUNS]; prints the median
// milliseconds of RUNS calls (5 by default) after one untimed call. Compare
// with the format's Debian tool decoding the same file natively.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "TimerMedian.h"
#include "spi/common/SpiTypes.h"

namespace {

using GetPictureFunction = int(__stdcall*)(const char*, long, unsigned, HLOCAL*, HLOCAL*, spi::SpiProgressCallback,
                                           long);

std::string SusieFolder() {
  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string exe = path;
  const std::string bench = exe.substr(0, exe.rfind('\\'));
  return bench.substr(0, bench.rfind('\\')) + "\\susie\\";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: photo_timer PLUGIN FILE [RUNS]\n");
    return 2;
  }
  const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
  std::ifstream in(argv[2], std::ios::binary);
  const std::string file(std::istreambuf_iterator<char>(in), {});
  const HMODULE plugin = ::LoadLibraryA((SusieFolder() + argv[1]).c_str());
  const auto getPicture =
      plugin ? reinterpret_cast<GetPictureFunction>(reinterpret_cast<void*>(::GetProcAddress(plugin, "GetPicture")))
             : nullptr;
  if (file.empty() || !getPicture) {
    std::fprintf(stderr, "cannot read %s or load %s\n", argv[2], argv[1]);
    return 1;
  }
  int result = 0;
  const double ms = MedianMilliseconds(runs, [&] {
    HLOCAL info = nullptr, bits = nullptr;
    result = getPicture(file.data(), static_cast<long>(file.size()), spi::kSourceMemory, &info, &bits, nullptr, 0);
    ::LocalFree(info);
    ::LocalFree(bits);
  });
  std::printf("%s %s: %.0f ms (median of %d), result %d\n", argv[1], argv[2], ms, runs, result);
  ::FreeLibrary(plugin);
  return result;
}
