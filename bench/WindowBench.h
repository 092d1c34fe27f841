#pragma once
// What the i686 timer programs that drive the viewer share.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

// Files dropped from the shell: one path in a DROPFILES block, as the
// viewer's WM_DROPFILES receives it. The receiver releases it.
HDROP MakeDrop(const std::string& path);

// A folder of this name under the system's temporary folder, made when missing.
std::string BenchFolder(const std::string& name);

// The process's private bytes now, or at their peak so far.
size_t PrivateBytes(bool peak);

class TViewerForm;
// Runs the viewer's slide show at `interval` on the real message loop until it
// stops at the end of the list: the gaps between pictures appearing (each
// tick's handler returns once its picture is painted), in milliseconds, and
// the time spent inside the ticks' handlers in all.
struct ShowTimes {
  std::vector<double> gaps;
  double drawing = 0;
  size_t ticks = 0;
};
ShowTimes RunSlideShow(TViewerForm& viewer, int interval);
