// Placing a picture on screen for the current display mode.
#include <cstdlib>
#include <optional>
#include <utility>

#include "ui/Screen.h"
#include "viewer/ImgCtrlBitmap.h"
#include "viewer/LayoutMath.h"
#include "viewer/Viewer.h"

namespace {

struct WorkSize {
  int width;
  int height;
};

// Only the work area's size counts, measured from the screen's origin.
WorkSize ReadWorkArea() {
  const RECT r = ui::WorkArea();
  return {std::abs(r.left - r.right), std::abs(r.bottom - r.top)};
}

}  // namespace

void TViewerForm::LayoutPicture(ui::Bitmap& bitmap) {
  if (FullScrMenu->Checked()) {
    LayoutFullScreen(bitmap);
  } else {
    LayoutWindowed(bitmap);
  }
  if (CenterMenu->Checked()) CenterOnWorkArea();
  MouseMode = 1;
  ZoomState = 1;
  preparedFit_.reset();
}

// The window takes its new size, its scroll bars and the clamps in one move:
// every change of a window's size or frame repaints all of it, which for a
// large window costs as much as the rest of the layout together.
void TViewerForm::LayoutWindowed(ui::Bitmap& bitmap) {
  ResetScroll();
  PicImage.AssignPicture(bitmap);
  const WorkSize work = ReadWorkArea();
  // In the sizable view the control fills the client area, whose width stays.
  const int clientWidth = PicImage.Width();
  const int clientHeight =
      SizableMenu->Checked()
          ? layout::SizableClientHeight(PicImage.Picture().Width(), PicImage.Picture().Height(), clientWidth)
          : PicImage.Height();
  const LONG style = ::GetWindowLongA(Handle(), GWL_STYLE);
  const int barWidth = ::GetSystemMetrics(SM_CXVSCROLL);
  const int barHeight = ::GetSystemMetrics(SM_CYHSCROLL);
  // The frame without bars, from the system: the client area measured cannot
  // tell it when the window is too small for the bars its style names (the
  // system then leaves them out) or squeezed to nothing.
  RECT frame{};
  ::AdjustWindowRectEx(&frame, static_cast<DWORD>(style & ~(WS_HSCROLL | WS_VSCROLL)), FALSE,
                       static_cast<DWORD>(::GetWindowLongA(Handle(), GWL_EXSTYLE)));
  const int frameWidth = frame.right - frame.left;
  const int frameHeight = frame.bottom - frame.top;
  const layout::WindowedFit fit =
      layout::FitWindow(Left(), Top(), frameWidth, frameHeight, clientWidth, clientHeight, work.width, work.height,
                        barWidth, barHeight, !PicImage.AlignClient());
  // The bars are marked in the style and made by the move itself, which
  // computes the frame afresh; showing them one by one would change it each time.
  const LONG barred = (style & ~(WS_HSCROLL | WS_VSCROLL)) | (fit.horizontalBar ? WS_HSCROLL : 0) |
                      (fit.verticalBar ? WS_VSCROLL : 0);
  if (barred != style) ::SetWindowLongA(Handle(), GWL_STYLE, barred);
  MoveWindowTo(fit.box, barred != style);
  // The system may have refused the size (a window has a least width): the
  // clamps then apply to what it made of it.
  ClampToWorkArea(work.width, work.height);
  UpdateScrollBars();
}

void TViewerForm::LayoutFullScreen(ui::Bitmap& bitmap) {
  const layout::Placement fit =
      layout::FitToScreen(ui::ScreenWidth(), ui::ScreenHeight(), bitmap.Width(), bitmap.Height());
  PicImage.SetStretch(false);
  PicImage.SetBounds(fit.left, fit.top, fit.width, fit.height);
  // What the bitmap held is overwritten anyway: one of another size is made
  // afresh, nothing of the old one copied over, and one of the same size is
  // kept as it is (a zoom into the whole screen fits into the same size).
  ui::Bitmap& shown = PicImage.Picture();
  if (std::optional<ui::Bitmap> prepared = TakePreparedFit(bitmap, fit.width, fit.height)) {
    shown = std::move(*prepared);  // fitted while the last picture was looked at
  } else {
    if (shown.Width() != fit.width || shown.Height() != fit.height || shown.Format() != ui::PixelFormat::Bits24) {
      shown.Reset(fit.width, fit.height, ui::PixelFormat::Bits24);
    }
    ResampleBilinear(&shown, &bitmap);
  }
  PicImage.Repaint();
}

void TViewerForm::ClampToWorkArea(int workWidth, int workHeight) {
  layout::WindowBox box{Left(), Top(), Width(), Height(), ClientWidth(), ClientHeight()};
  layout::ClampToWorkArea(box, workWidth, workHeight, PicImage.Width(), PicImage.Height());
  MoveWindowTo(box);
}

// A move to where the window already is would still repaint it.
void TViewerForm::MoveWindowTo(const layout::WindowBox& box, bool frameChanged) {
  if (!frameChanged && box.left == Left() && box.top == Top() && box.width == Width() && box.height == Height()) {
    return;
  }
  ::SetWindowPos(Handle(), nullptr, box.left, box.top, box.width, box.height,
                 SWP_NOZORDER | SWP_NOACTIVATE | (frameChanged ? SWP_FRAMECHANGED : 0));
}

void TViewerForm::CenterOnWorkArea() {
  if (FullScrMenu->Checked()) return;
  const WorkSize work = ReadWorkArea();
  const layout::Point at = layout::CenterInWorkArea(work.width, work.height, Width(), Height());
  if (at.x != Left() || at.y != Top()) SetBounds(at.x, at.y, Width(), Height());
}

// The client area never grows beyond the picture; it may shrink (scroll bars).
void TViewerForm::FormResize() {
  if (ViewState != 1) return;
  PicImage.ParentResized();  // in the sizable view the picture fills the client area
  if (ClientWidth() > PicImage.Width()) SetClientWidth(PicImage.Width());
  if (ClientHeight() > PicImage.Height()) SetClientHeight(PicImage.Height());
  UpdateScrollBars();
}
