// The viewer's side of reading ahead: what it hands the worker, what it takes
// back when a picture is to be shown, and when it throws it all away. Only
// plain list entries with a native reader are read ahead; archive members and
// plug-in pictures are loaded as they always were, on this thread.
#include <memory>
#include <utility>

#include "core/ArchiveEntryPath.h"
#include "ui/Screen.h"
#include "viewer/NativePicture.h"
#include "viewer/ReadAhead.h"
#include "viewer/Viewer.h"
#include "win32/ProcessGlobals.h"

namespace {
constexpr UINT kReadAheadDone = WM_APP + 15;
}

ReadAhead& TViewerForm::Ahead() {
  if (!readAhead_) readAhead_ = std::make_unique<ReadAhead>(Handle(), kReadAheadDone, AutoRotateEnabled);
  return *readAhead_;
}

bool TViewerForm::DecodeShownPicture(const std::string& path) {
  preparedFit_.reset();
  // An extracted member is deleted as soon as it is shown: nothing to keep.
  if (loadingMember_) {
    shown_.reset();
    return DecodeNativePicture(path, SourceBitmap, AutoRotateEnabled);
  }
  // Taken before the shown picture is kept, which takes the keeping place:
  // going back one step finds the picture kept at the step before.
  std::optional<PreparedPicture> prepared = Ahead().Take(path);
  KeepShownPicture();
  if (prepared) {
    SourceBitmap = std::move(prepared->picture);
    if (!prepared->fitted.Empty()) {
      preparedFit_ = PreparedFit{std::move(prepared->fitted), prepared->screenWidth, prepared->screenHeight};
    }
    shown_ = ShownFile{path, prepared->stamp, SourceBitmap.Handle()};
    return true;
  }
  // The stamp goes before the read: a file changed in between is told by a
  // stamp that no longer matches, never by a picture that looks current.
  const std::optional<FileStamp> stamp = StampOf(path);
  const bool decoded = DecodeNativePicture(path, SourceBitmap, AutoRotateEnabled);
  shown_.reset();
  if (decoded && stamp) shown_ = ShownFile{path, *stamp, SourceBitmap.Handle()};
  return decoded;
}

// The picture on screen goes aside (its pixels shared, not copied), so that
// going back to it is a swap; in full screen with its fitted picture.
void TViewerForm::KeepShownPicture() {
  if (!shown_ || SourceBitmap.Empty() || SourceBitmap.Handle() != shown_->bitmap ||
      static_cast<size_t>(SourceBitmap.Stride()) * SourceBitmap.Height() > kReadAheadLimit) {
    return;
  }
  PreparedPicture kept{shown_->path, shown_->stamp, {}, {}, 0, 0};
  kept.picture.Assign(SourceBitmap);
  if (FullScrMenu->Checked() && ZoomState == 1 && SourceBitmap.Format() == ui::PixelFormat::Bits24) {
    kept.fitted.Assign(PicImage.Picture());
    kept.screenWidth = ui::ScreenWidth();
    kept.screenHeight = ui::ScreenHeight();
  }
  Ahead().Keep(std::move(kept));
  shown_.reset();
}

void TViewerForm::ForgetShownPicture() { shown_.reset(); }

std::optional<ui::Bitmap> TViewerForm::TakePreparedFit(const ui::Bitmap& bitmap, int width, int height) {
  std::optional<PreparedFit> fit = std::move(preparedFit_);
  preparedFit_.reset();
  if (!fit || &bitmap != &SourceBitmap || fit->screenWidth != ui::ScreenWidth() ||
      fit->screenHeight != ui::ScreenHeight() || fit->picture.Width() != width || fit->picture.Height() != height) {
    return std::nullopt;
  }
  return std::move(fit->picture);
}

// Ahead in the direction of the last step; a jump reads forward.
void TViewerForm::ReadNextAhead(int32_t step) {
  const int32_t next = CurrentIndex + (step == -1 ? -1 : 1);
  if (next < 0 || next >= FNameListBox.Count()) return;
  const std::string entry = FNameListBox.Item(next);
  if (archive_entry::IsMemberEntry(entry) || !HasNativeReader(entry)) return;
  const bool fullScreen = FullScrMenu->Checked();
  Ahead().Start(entry, fullScreen ? ui::ScreenWidth() : 0, fullScreen ? ui::ScreenHeight() : 0);
}

void TViewerForm::DropReadAhead() {
  preparedFit_.reset();
  shown_.reset();
  if (readAhead_) readAhead_->Drop();
}

void TViewerForm::StopReadingAhead() { readAhead_.reset(); }

bool TViewerForm::HandleReadAheadMessage(UINT msg) {
  if (msg != kReadAheadDone) return false;
  if (readAhead_) readAhead_->Collect();
  return true;
}
