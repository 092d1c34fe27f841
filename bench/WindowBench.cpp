/*
 * Helpers for the benches that drive the viewer: a shell drop block naming one path, a folder
 * under the temporary folder, the process's private byte counts, and a slide-show runner. The
 * runner wraps the viewer's timer handler to record when each tick's handler returns, and pumps a
 * real GetMessage loop.
 */
#include "WindowBench.h"

#include <psapi.h>
#include <shlobj.h>

#include <chrono>
#include <cstring>

#include "ui/Application.h"
#include "viewer/Viewer.h"

HDROP MakeDrop(const std::string& path) {
  // The path list ends with an empty path: two zero bytes after the text.
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + path.size() + 2);
  auto* drop = static_cast<DROPFILES*>(::GlobalLock(block));
  drop->pFiles = sizeof(DROPFILES);
  std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), path.c_str(), path.size());
  ::GlobalUnlock(block);
  return static_cast<HDROP>(block);
}

std::string BenchFolder(const std::string& name) {
  char temp[MAX_PATH] = {};
  ::GetTempPathA(MAX_PATH, temp);
  // GetTempPathA's result ends with a backslash, so the name is appended directly.
  const std::string folder = std::string(temp) + name;
  ::CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

size_t PrivateBytes(bool peak) {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof(counters);
  ::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                         sizeof(counters));
  // Wine leaves PrivateUsage at 0; the page-file figures are the private bytes.
  return peak ? counters.PeakPagefileUsage : counters.PagefileUsage;
}

ShowTimes RunSlideShow(TViewerForm& viewer, int interval) {
  using Clock = std::chrono::steady_clock;
  std::vector<Clock::time_point> shown;
  ShowTimes times;
  // The wrapper records each tick's end after TimerTimer returns and adds its span to `drawing`.
  viewer.Timer.onTimer = [&viewer, &shown, &times] {
    const auto start = Clock::now();
    viewer.TimerTimer();
    shown.push_back(Clock::now());
    times.drawing += std::chrono::duration<double, std::milli>(shown.back() - start).count();
  };
  viewer.Timer.SetInterval(interval);
  viewer.SlideShowMenuClick();
  MSG msg;
  // Ends when the slide-show menu is unchecked, or when GetMessageA returns 0 or −1.
  while (viewer.SlideShowMenu->Checked() && ::GetMessageA(&msg, nullptr, 0, 0) > 0) {
    ui::Application::Get().HandleMessage(msg);
  }
  // Gaps are between the ends of consecutive tick handlers, so they include each tick's drawing.
  for (size_t i = 1; i < shown.size(); ++i) {
    times.gaps.push_back(std::chrono::duration<double, std::milli>(shown[i] - shown[i - 1]).count());
  }
  times.ticks = shown.size();
  return times;
}
