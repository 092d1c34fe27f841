#pragma once
// Reading the next picture ahead while the current one is looked at, on a
// worker thread with our own BMP and JPEG decoders, so that "next" becomes a
// swap. The worker works on its own copies (a path and a screen size), never
// touches a window, the file list or a global, posts a message to the window
// when it has finished, and can be told to drop its work at any moment.
// Third-party plug-ins are never called from it.
#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ui/Bitmap.h"

// What tells one state of a file from another: its size and its last write.
struct FileStamp {
  uint64_t size = 0;
  uint64_t written = 0;
  bool operator==(const FileStamp&) const = default;
};
// Nothing when the file cannot be found.
std::optional<FileStamp> StampOf(const std::string& path);

// A decoded picture of a file as it was when read, and, when the full-screen
// view was asked for, the same picture fitted to the screen.
struct PreparedPicture {
  std::string path;
  FileStamp stamp;
  ui::Bitmap picture;
  ui::Bitmap fitted;
  int screenWidth = 0;  // of the screen `fitted` was made for
  int screenHeight = 0;
};

// Pictures larger than this are neither read ahead nor kept: three of them
// beside each other must fit into a 32-bit process with room to spare.
constexpr size_t kReadAheadLimit = size_t{192} << 20;

class ReadAhead {
 public:
  // `window` receives `message` when a picture has been read ahead; its
  // handler calls Collect. JPEGs are turned as their EXIF orientation says
  // when `upright` (the settings' choice, fixed for the run).
  ReadAhead(HWND window, UINT message, bool upright);
  ~ReadAhead();  // stops the worker at once and waits for it
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // Reads `path` ahead (fitted to a screenWidth x screenHeight screen too,
  // unless they are 0), in place of whatever was read ahead before.
  void Start(const std::string& path, int screenWidth, int screenHeight);
  // Keeps the picture just shown, to go back to it at once.
  void Keep(PreparedPicture shown);
  // The picture of `path` read ahead or kept, if its file has not changed
  // since it was read. A read-ahead of this path under way is waited for; one
  // of another path is abandoned, since the caller now decodes itself.
  std::optional<PreparedPicture> Take(const std::string& path);
  // Forgets everything read ahead or kept, and abandons the work under way.
  void Drop();
  // Takes over what the worker finished; for the window's message.
  void Collect();
  // Whether a read-ahead is under way or waiting to start.
  bool Busy();
  // The paths of the pictures held: read ahead, finished or kept.
  std::vector<std::string> HeldPaths();

 private:
  struct Job {
    std::string path;
    int screenWidth = 0;
    int screenHeight = 0;
    bool upright = true;
  };
  void Run();
  // `spare` is a released picture whose memory the decode may use again.
  static std::optional<PreparedPicture> Prepare(const Job& job, const std::atomic<bool>& stop, ui::Bitmap spare);
  // The slot's picture, if it is of `path` and its file is unchanged.
  std::optional<PreparedPicture> TakeFrom(std::optional<PreparedPicture>& slot, const std::string& path);
  void AbandonLocked();
  void Discard(PreparedPicture picture);

  HWND window_;
  UINT message_;
  bool upright_;
  std::mutex mutex_;
  std::condition_variable wake_;      // to the worker: a job or the end
  std::condition_variable finished_;  // from the worker: the job under way is over
  std::optional<Job> waiting_;        // not yet taken up by the worker
  std::optional<std::string> running_;  // path of the job under way
  std::optional<PreparedPicture> done_;  // finished by the worker, not yet collected
  std::atomic<bool> stop_{false};     // abandon the job under way
  bool quit_ = false;
  std::vector<PreparedPicture> trash_;  // for the worker to release
  ui::Bitmap spare_;                    // the worker's alone: released, to be used again
  // The window's thread alone touches these two.
  std::optional<PreparedPicture> ready_;
  std::optional<PreparedPicture> kept_;
  std::thread worker_;
};
