/*
 * Times stepping to the next picture in the real viewer window against two references measured in
 * the same run: a bare libjpeg decode of the same JPEG and a lone bilinear fit of it to the
 * screen. TimeNextPicture makes folders of copies (the JPEG, and a BMP of the same picture), opens
 * the viewer and measures the references. It then runs TimeSteps windowed and full screen, and
 * TimeShow at two slide-show intervals. Press and WatchPaint share paintWatched and paintEnded, so
 * a WH_CALLWNDPROCRET hook can record when the picture control's WM_PAINT returned.
 * MeasureNextMemory steps back and forth and reports how far peak private bytes rose over the
 * starting figure.
 */
#include "NextPictureTimes.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "WindowBench.h"
#include "app/ProgramWindows.h"
#include "codecs/BmpWriter.h"
#include "codecs/JpegReader.h"
#include "plugins/WholeFile.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "viewer/ImgCtrlBitmap.h"
#include "viewer/LayoutMath.h"
#include "viewer/NativePicture.h"
#include "viewer/Viewer.h"
#include "win32/FileWriting.h"

namespace {

using Clock = std::chrono::steady_clock;
// With 12 copies, one pass from the first file to the last takes 11 steps, the count
// MeasureNextMemory's printout multiplies.
constexpr int kCopies = 12;
constexpr int kBackToBack = 5;
// Report's label "after a look of 1.2 s" quotes this value, so change both together.
constexpr int kLookMilliseconds = 1200;

double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes a copy and needs at least one value; with an even count it returns the upper middle one,
// e.g. index 2 of 4.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Figures {
  double median, best, worst;
};

// Same median rule as Median, plus the smallest and largest values from the sorted ends; needs at
// least one value.
Figures Summarise(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values.front(), values.back()};
}

std::string CopiesOf(const std::string& file, const std::string& folder, const char* extension, int copies) {
  ::CreateDirectoryA(folder.c_str(), nullptr);
  for (int i = 0; i < copies; ++i) {
    char name[32];
    // Names run N00 … N11 and begin with a backslash so they append straight to the folder;
    // CopyFileA with TRUE leaves copies from an earlier run in place.
    std::snprintf(name, sizeof(name), "\\N%02d.%s", i, extension);
    ::CopyFileA(file.c_str(), (folder + name).c_str(), TRUE);
  }
  return folder;
}

// A 24-bit BMP of the JPEG's picture, so that both formats show the same.
std::string BmpOf(const std::string& jpeg, const std::string& base) {
  const std::string path = base + "\\big.bmp";
  // An existing big.bmp is reused as it is, so a different JPEG under the same base would not be
  // converted again.
  if (::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return path;
  ui::Bitmap picture;
  DecodeNativePicture(jpeg, picture, true);
  const codecs::PictureShape shape{picture.Width(), picture.Height(), codecs::PixelLayout::Bits24, {}};
  std::vector<uint8_t> file;
  // Row k of the source is read at ScanLine(0) − k × Stride(), stepping backwards through the
  // bitmap's memory.
  codecs::EncodeBmp(shape, {picture.ScanLine(0), -static_cast<ptrdiff_t>(picture.Stride())}, file);
  win32::WriteWholeFile(path, file);
  return path;
}

// Lets the message loop run, as a person looking at the picture would.
void Look(int milliseconds) {
  const auto start = Clock::now();
  while (Since(start) < milliseconds) {
    ui::Application::Get().ProcessMessages();
    ::Sleep(5);
  }
  // One more pass handles whatever arrived during the last sleep.
  ui::Application::Get().ProcessMessages();
}

// When the picture control last finished a paint: a hook on this thread's
// window procedures sees each WM_PAINT return.
HWND paintWatched = nullptr;
// Press resets this to its start, so a press that no WM_PAINT followed reports 0 ms painted.
Clock::time_point paintEnded;

LRESULT CALLBACK WatchPaint(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  // Only paints of the watched control count, and each overwrites the last, so several paints in
  // one handler leave the time of the final one.
  if (code == HC_ACTION && message->message == WM_PAINT && message->hwnd == paintWatched) paintEnded = Clock::now();
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

struct Step {
  double painted;  // from the key to the new picture painted
  double done;     // to the handler's return, the captions changed too
};

// SendMessageA runs the key handler to its return on this thread, so `done` covers all of it. The
// hook is installed for this thread only, around that one call.
Step Press(TViewerForm& viewer, WORD key) {
  paintWatched = viewer.PicImage.Handle();
  const HHOOK hook = ::SetWindowsHookExA(WH_CALLWNDPROCRET, WatchPaint, nullptr, ::GetCurrentThreadId());
  const auto start = Clock::now();
  paintEnded = start;
  ::SendMessageA(viewer.Handle(), WM_KEYDOWN, key, 1);
  const double done = Since(start);
  ::UnhookWindowsHookEx(hook);
  return {std::chrono::duration<double, std::milli>(paintEnded - start).count(), done};
}

double BareDecode(const std::string& jpeg) {
  const FileBytes bytes = ReadWholeFile(jpeg);
  // This reader only reads the header to size the row buffer, keeping allocation out of the timed
  // span.
  codecs::JpegReader probe({reinterpret_cast<const uint8_t*>(bytes.buffer.data()), static_cast<size_t>(bytes.length)});
  probe.ReadHeader();
  std::vector<uint8_t> rows(static_cast<size_t>(probe.Width()) * 3 * probe.Height());
  const auto start = Clock::now();
  codecs::JpegReader reader({reinterpret_cast<const uint8_t*>(bytes.buffer.data()), static_cast<size_t>(bytes.length)});
  reader.ReadHeader();
  // Rows are packed at width × 3 bytes; the timed span covers the second header read and the
  // decode.
  reader.Decode({rows.data(), static_cast<ptrdiff_t>(reader.Width()) * 3});
  return Since(start);
}

double FitAlone(const std::string& jpeg) {
  ui::Bitmap picture;
  DecodeNativePicture(jpeg, picture, true);
  const layout::Placement fit =
      layout::FitToScreen(ui::ScreenWidth(), ui::ScreenHeight(), picture.Width(), picture.Height());
  ui::Bitmap fitted;
  fitted.Reset(fit.width, fit.height, ui::PixelFormat::Bits24);
  // An untimed first resample, so that only the second one is measured.
  ResampleBilinear(&fitted, &picture);
  const auto start = Clock::now();
  ResampleBilinear(&fitted, &picture);
  return Since(start);
}

// The ratio is the painted median over the reference: e.g. a 300 ms median against a 200 ms decode
// prints "1.50 x decode".
void Report(const char* what, const std::vector<Step>& steps, double reference, const char* against) {
  std::vector<double> painted, done;
  for (const Step& step : steps) {
    painted.push_back(step.painted);
    done.push_back(step.done);
  }
  const Figures f = Summarise(painted);
  std::printf("  %-44s painted: median %6.1f ms (best %6.1f, worst %6.1f) = %.2f x %s; captions too: %6.1f ms\n",
              what, f.median, f.best, f.worst, f.median / reference, against, Median(done));
}

// Back to back, then each step after a look, then back after a look.
void TimeSteps(TViewerForm& viewer, const std::string& folder, double reference, const char* against) {
  // Dropping the folder reopens its list, so each call starts afresh. The first steps follow each
  // other with no message loop between them.
  viewer.WMDropFiles(MakeDrop(folder));
  std::vector<Step> backToBack;
  for (int i = 0; i < kBackToBack; ++i) backToBack.push_back(Press(viewer, VK_RIGHT));
  Look(kLookMilliseconds);
  std::vector<Step> afterLook, backAfterLook;
  // Steps forward until the viewer disables its Next menu, with a look before each step.
  while (viewer.NextMenu->Enabled()) {
    Look(kLookMilliseconds);
    afterLook.push_back(Press(viewer, VK_RIGHT));
  }
  // Three rounds of back then forward again; only the back step is kept, and the forward step puts
  // the viewer where the next round expects it.
  for (int i = 0; i < 3; ++i) {
    Look(kLookMilliseconds);
    backAfterLook.push_back(Press(viewer, VK_LEFT));
    Look(kLookMilliseconds);
    Press(viewer, VK_RIGHT);
  }
  Report("next, back to back:", backToBack, reference, against);
  // The first steps decode into fresh memory; later ones reuse the memory of
  // the picture that dropped out.
  std::printf("    one by one:");
  for (const Step& step : backToBack) std::printf(" %.1f", step.painted);
  std::printf(" ms\n");
  Report("next, after a look of 1.2 s:", afterLook, reference, against);
  Report("previous after a step forward, after a look:", backAfterLook, reference, against);
}

// The gaps between pictures appearing, on the real message loop.
void TimeShow(TViewerForm& viewer, const std::string& folder, int interval) {
  // The look after the drop lets the first picture settle before the show starts.
  viewer.WMDropFiles(MakeDrop(folder));
  Look(kLookMilliseconds);
  const std::vector<double> gaps = RunSlideShow(viewer, interval).gaps;
  // n ticks give n − 1 gaps; Summarise needs at least one.
  const Figures f = Summarise(gaps);
  std::printf("  slide show at %4d ms: %zu gaps, median %.1f ms (best %.1f, worst %.1f)\n", interval, gaps.size(),
              f.median, f.best, f.worst);
}

}  // namespace

int TimeNextPicture(const std::string& base, const std::string& jpeg) {
  const std::string jpegs = CopiesOf(jpeg, base + "\\next-jpeg", "jpg", kCopies);
  // The BMP folder holds kBackToBack + 4 = 9 copies of the BMP made from the JPEG.
  const std::string bmps = CopiesOf(BmpOf(jpeg, base), base + "\\next-bmp", "bmp", kBackToBack + 4);
  auto windows = std::make_unique<ProgramWindows>();
  TViewerForm& viewer = *windows->viewer;
  viewer.Show();
  std::vector<double> decodes, fits;
  // Five interleaved rounds; each reference is the median of its five figures.
  for (int i = 0; i < 5; ++i) {
    decodes.push_back(BareDecode(jpeg));
    fits.push_back(FitAlone(jpeg));
  }
  const double decode = Median(decodes);
  const double fit = Median(fits);
  std::printf("screen %d x %d; bare decode of the 24-megapixel JPEG %.1f ms, fit alone %.1f ms\n", ui::ScreenWidth(),
              ui::ScreenHeight(), decode, fit);
  std::printf("windowed, JPEG:\n");
  TimeSteps(viewer, jpegs, decode, "decode");
  std::printf("windowed, BMP of the same picture:\n");
  // The BMP runs are also set against the JPEG decode, as the label says.
  TimeSteps(viewer, bmps, decode, "JPEG decode");
  // Full screen also fits each picture to the screen, so its reference adds the lone fit to the
  // decode.
  viewer.FullScrMenuClick();
  std::printf("full screen, JPEG:\n");
  TimeSteps(viewer, jpegs, decode + fit, "decode + fit");
  std::printf("full screen, BMP:\n");
  TimeSteps(viewer, bmps, decode + fit, "JPEG decode + fit");
  // The second click follows the full-screen runs, and the slide show is then labelled windowed.
  viewer.FullScrMenuClick();
  std::printf("slide show over %d JPEGs, windowed:\n", kCopies);
  TimeShow(viewer, jpegs, 100);
  TimeShow(viewer, jpegs, 1000);
  return 0;
}

int MeasureNextMemory(const std::string& base, const std::string& jpeg) {
  const std::string jpegs = CopiesOf(jpeg, base + "\\next-jpeg", "jpg", kCopies);
  auto windows = std::make_unique<ProgramWindows>();
  TViewerForm& viewer = *windows->viewer;
  viewer.Show();
  // Taken after the window is shown but before any picture is opened.
  const size_t before = PrivateBytes(false);
  viewer.WMDropFiles(MakeDrop(jpegs));
  // Forward and back three times, with looks long enough to read ahead and
  // steps too quick for it, in both views.
  for (int view = 0; view < 2; ++view) {
    for (int round = 0; round < 3; ++round) {
      for (WORD key : {WORD(VK_RIGHT), WORD(VK_LEFT)}) {
        for (int i = 0; i < kCopies - 1; ++i) {
          // Looks alternate 20 ms and 700 ms: i = 0 gives 20, i = 1 gives 700.
          Look(i % 2 ? 700 : 20);
          Press(viewer, key);
        }
      }
    }
    // After the first view's rounds this switches to full screen; after the second it clicks
    // again.
    viewer.FullScrMenuClick();
  }
  const size_t peak = PrivateBytes(true);
  // The 24-bit size of a 6000 × 4000 picture, 72 MB, set here rather than read from the file.
  const double picture = 6000.0 * 4000 * 3;
  std::printf("peak private bytes over %d steps through 24-megapixel JPEGs: %.1f MB over %.1f MB before; "
              "%.2f x the decoded picture (%.1f MB)\n",
              2 * 3 * 2 * (kCopies - 1), (peak - before) / 1e6, before / 1e6, (peak - before) / picture, picture / 1e6);
  return 0;
}
