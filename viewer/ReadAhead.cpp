/*
 * Reads a picture ahead on one worker thread and hands it to the window's thread. The worker takes
 * the waiting job, decodes it with a stop flag that can be raised at any time, puts the result in
 * done_ and posts the window's message. The window's thread moves that result into ready_ through
 * Collect or Take. Pictures the class lets go of are put in trash_ for the worker to release, and
 * it keeps a 24-bit one as spare_ to reuse its memory. mutex_ guards the job, the running path,
 * done_, trash_ and quit_, while ready_ and kept_ belong to the window's thread.
 */
#include "viewer/ReadAhead.h"

#include <utility>
#include <vector>

#include "viewer/ImgCtrlBitmap.h"
#include "viewer/LayoutMath.h"
#include "viewer/NativePicture.h"

std::optional<FileStamp> StampOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
  // Size and last write time are each built from two 32-bit halves, with the high half shifted up
  // 32 bits.
  return FileStamp{(uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
                   (uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime};
}

ReadAhead::ReadAhead(HWND window, UINT message, bool upright)
    : window_(window), message_(message), upright_(upright) {
  // worker_ is declared last, so every other member is built before Run starts.
  worker_ = std::thread([this] { Run(); });
}

ReadAhead::~ReadAhead() {
  {
    const std::lock_guard lock(mutex_);
    quit_ = true;
    // stop_ makes a running decode give up, so join does not wait for the whole picture.
    stop_ = true;
    waiting_.reset();
  }
  wake_.notify_all();
  worker_.join();
}

void ReadAhead::Start(const std::string& path, int screenWidth, int screenHeight) {
  // Moving out of an optional leaves it engaged, so ready_ is reset explicitly; the picture
  // reaches trash_ under the lock.
  std::optional<PreparedPicture> unused = std::move(ready_);
  ready_.reset();
  {
    const std::lock_guard lock(mutex_);
    AbandonLocked();
    waiting_ = Job{path, screenWidth, screenHeight, upright_};
    if (unused) trash_.push_back(std::move(*unused));
  }
  wake_.notify_all();
}

void ReadAhead::Keep(PreparedPicture shown) {
  std::optional<PreparedPicture> old = std::move(kept_);
  kept_ = std::move(shown);
  if (old) Discard(std::move(*old));
}

std::optional<PreparedPicture> ReadAhead::Take(const std::string& path) {
  {
    std::unique_lock lock(mutex_);
    // Only a job for this same path holds the caller; finished_ is signalled each time a job ends.
    finished_.wait(lock, [&] { return running_ != path && !(waiting_ && waiting_->path == path); });
    AbandonLocked();
    // A picture finished but not yet collected replaces ready_, and the older one goes to the
    // worker for release.
    if (done_) {
      if (ready_) trash_.push_back(std::move(*ready_));
      ready_ = std::move(done_);
      done_.reset();
    }
  }
  wake_.notify_all();
  // The read-ahead picture is tried before the kept one.
  if (std::optional<PreparedPicture> taken = TakeFrom(ready_, path)) return taken;
  return TakeFrom(kept_, path);
}

void ReadAhead::Drop() {
  {
    const std::lock_guard lock(mutex_);
    AbandonLocked();
    for (std::optional<PreparedPicture>* slot : {&done_, &ready_, &kept_}) {
      if (*slot) trash_.push_back(std::move(**slot));
      slot->reset();
    }
  }
  wake_.notify_all();
}

void ReadAhead::Collect() {
  std::optional<PreparedPicture> finished;
  {
    const std::lock_guard lock(mutex_);
    finished = std::move(done_);
    done_.reset();
  }
  if (!finished) return;
  // Discard takes the lock itself, so it is called only after the lock above is released;
  // std::mutex cannot be locked twice.
  if (ready_) Discard(std::move(*ready_));
  ready_ = std::move(finished);
}

bool ReadAhead::Busy() {
  const std::lock_guard lock(mutex_);
  return waiting_.has_value() || running_.has_value();
}

std::vector<std::string> ReadAhead::HeldPaths() {
  std::vector<std::string> paths;
  const std::lock_guard lock(mutex_);
  for (const std::optional<PreparedPicture>* slot : {&done_, &ready_, &kept_}) {
    if (*slot) paths.push_back((*slot)->path);
  }
  return paths;
}

std::optional<PreparedPicture> ReadAhead::TakeFrom(std::optional<PreparedPicture>& slot, const std::string& path) {
  if (!slot || slot->path != path) return std::nullopt;
  std::optional<PreparedPicture> taken = std::move(slot);
  slot.reset();
  // Changed on disk since it was read: the caller decodes it afresh.
  const std::optional<FileStamp> now = StampOf(path);
  if (!now || *now != taken->stamp) {
    Discard(std::move(*taken));
    return std::nullopt;
  }
  return taken;
}

void ReadAhead::AbandonLocked() {
  waiting_.reset();
  // Run clears stop_ when it takes up the next job, so a raised flag only stops the current one.
  if (running_) stop_ = true;
}

// Releasing a large picture takes the system a while; the worker does it.
void ReadAhead::Discard(PreparedPicture picture) {
  {
    const std::lock_guard lock(mutex_);
    trash_.push_back(std::move(picture));
  }
  wake_.notify_all();
}

void ReadAhead::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    // trash_ is emptied before quit_ is tested, so pictures still in it are released before the
    // thread ends.
    wake_.wait(lock, [&] { return quit_ || waiting_ || !trash_.empty(); });
    if (!trash_.empty()) {
      std::vector<PreparedPicture> released = std::move(trash_);
      trash_.clear();
      // The lock is released during the release, so the window's thread is not held up by it.
      lock.unlock();
      for (PreparedPicture& picture : released) {
        // The next picture is most often of the same size: its memory is used again.
        if (picture.picture.Format() == ui::PixelFormat::Bits24 && !picture.picture.Shared()) {
          // Each suitable picture overwrites spare_; only the last one is kept, and the rest are
          // freed at clear.
          spare_ = std::move(picture.picture);
        }
      }
      released.clear();
      lock.lock();
      continue;
    }
    if (quit_) break;
    const Job job = std::move(*waiting_);
    waiting_.reset();
    running_ = job.path;
    stop_ = false;
    lock.unlock();
    std::optional<PreparedPicture> result = Prepare(job, stop_, std::move(spare_));
    // spare_ was moved into Prepare, so it is reset to a known empty state.
    spare_ = ui::Bitmap();
    lock.lock();
    // A result that comes in after stop or quit is released instead of posted.
    const bool wanted = result && !stop_ && !quit_;
    if (wanted) {
      if (done_) trash_.push_back(std::move(*done_));
      done_ = std::move(result);
    } else if (result) {
      trash_.push_back(std::move(*result));
    }
    running_.reset();
    finished_.notify_all();
    if (wanted) ::PostMessageA(window_, message_, 0, 0);
  }
}

// The same decoder as the window's own load, so that the picture is the same;
// a file that changed while it was read is not used.
std::optional<PreparedPicture> ReadAhead::Prepare(const Job& job, const std::atomic<bool>& stop, ui::Bitmap spare) {
  const std::optional<FileStamp> before = StampOf(job.path);
  if (!before) return std::nullopt;
  // With reuse set, a JPEG of the spare's size and format is decoded into the spare's memory.
  PreparedPicture prepared{job.path, *before, std::move(spare), {}, 0, 0};
  if (!DecodeNativePictureOnTheSide(job.path, prepared.picture, SideDecode{kReadAheadLimit, &stop, true, job.upright})) {
    return std::nullopt;
  }
  const std::optional<FileStamp> after = StampOf(job.path);
  if (!after || *after != *before) return std::nullopt;
  // Only a 24-bit picture: the full-screen layout would convert any other in
  // place, which is the window's to do.
  if (job.screenWidth > 0 && job.screenHeight > 0 && prepared.picture.Format() == ui::PixelFormat::Bits24 &&
      !stop) {
    const layout::Placement fit = layout::FitToScreen(job.screenWidth, job.screenHeight, prepared.picture.Width(),
                                                      prepared.picture.Height());
    if (fit.width > 0 && fit.height > 0) {
      prepared.fitted.Reset(fit.width, fit.height, ui::PixelFormat::Bits24);
      ResampleBilinear(&prepared.fitted, &prepared.picture);
      prepared.screenWidth = job.screenWidth;
      prepared.screenHeight = job.screenHeight;
    }
  }
  // stop is checked again because the resample cannot be interrupted partway.
  if (stop) return std::nullopt;
  return prepared;
}
