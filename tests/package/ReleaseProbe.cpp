// Looks at the released program from outside, as Windows and a user see it;
// the release tests (package/tests) drive it under Wine. Commands:
//   version FILE          the version resource: fixed numbers and strings
//   info SPI N            text N of a plug-in's GetPluginInfo
//   caption TEXT          waits (20 s at most) until the viewer's caption is TEXT
//   next                  Ctrl+N typed into the viewer window, as a user types it
//   close                 closes the viewer as its close box does
// Prints what it found; exits with 0 when it found what was asked.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "win32/UserInput.h"

namespace {

HWND Viewer() { return ::FindWindowA("TViewerForm", nullptr); }

std::string Caption(HWND window) {
  char text[512] = {};
  ::GetWindowTextA(window, text, sizeof(text));
  return text;
}

std::string VersionString(const std::vector<char>& block, const char* name) {
  char* value = nullptr;
  UINT length = 0;
  const std::string key = std::string("\\StringFileInfo\\041103a4\\") + name;
  if (!::VerQueryValueA(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &length)) return "(none)";
  return std::string(value, length ? length - 1 : 0);
}

int PrintVersion(const char* file) {
  const DWORD size = ::GetFileVersionInfoSizeA(file, nullptr);
  std::vector<char> block(size);
  if (!size || !::GetFileVersionInfoA(file, 0, size, block.data())) return 1;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!::VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length)) return 1;
  std::printf("Fixed=%u.%u.%u.%u\n", unsigned{HIWORD(fixed->dwFileVersionMS)}, unsigned{LOWORD(fixed->dwFileVersionMS)},
              unsigned{HIWORD(fixed->dwFileVersionLS)}, unsigned{LOWORD(fixed->dwFileVersionLS)});
  for (const char* name : {"FileVersion", "ProductVersion", "ProductName", "FileDescription", "LegalCopyright"}) {
    std::printf("%s=%s\n", name, VersionString(block, name).c_str());
  }
  return 0;
}

int PrintPluginInfo(const char* file, int number) {
  HMODULE plugin = ::LoadLibraryA(file);
  if (!plugin) return 1;
  using GetPluginInfo = int(__stdcall*)(int, char*, int);
  auto info = reinterpret_cast<GetPluginInfo>(reinterpret_cast<void*>(::GetProcAddress(plugin, "GetPluginInfo")));
  char text[256] = {};
  const int copied = info ? info(number, text, sizeof(text)) : 0;
  std::printf("%s\n", text);
  ::FreeLibrary(plugin);
  return copied > 0 ? 0 : 1;
}

int WaitForCaption(const std::string& wanted) {
  std::string last;
  for (int waited = 0; waited < 20000; waited += 100) {
    if (HWND viewer = Viewer()) {
      last = Caption(viewer);
      if (last == wanted) break;
    }
    ::Sleep(100);
  }
  std::printf("%s\n", last.c_str());
  return last == wanted ? 0 : 1;
}

int TypeNext() {
  HWND viewer = Viewer();
  if (!viewer) return 1;
  ::SetForegroundWindow(viewer);
  testing_support::PressChord({VK_CONTROL, 'N'});
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "version" && argc == 3) return PrintVersion(argv[2]);
  if (command == "info" && argc == 4) return PrintPluginInfo(argv[2], std::atoi(argv[3]));
  if (command == "caption" && argc == 3) return WaitForCaption(argv[2]);
  if (command == "next") return TypeNext();
  if (command == "close") return Viewer() && ::PostMessageA(Viewer(), WM_CLOSE, 0, 0) ? 0 : 1;
  std::fprintf(stderr, "release_probe: unknown command\n");
  return 2;
}
