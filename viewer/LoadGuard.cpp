// One load at a time. A plug-in with a progress or password dialog runs a
// message loop of its own, in which keys, clicks, drops and ticks arrive while
// the load is still on the stack; a second load started there would change
// the list and the current entry under the first. So every load runs inside a
// DrawingScope, and every command that changes the list or the current entry
// checks it at its entry: it is put off until the load is over, or refused.
#include "ui/Application.h"
#include "viewer/Viewer.h"

namespace {

// Posted to the viewer when a load that put commands off is over.
constexpr UINT kRunPutOffCommands = WM_APP + 1;

}  // namespace

bool TViewerForm::PutOffDuringLoad(std::function<void()> retry) {
  if (!LoadInProgress()) return false;
  putOff_.push_back(std::move(retry));
  return true;
}

bool TViewerForm::RefuseDuringLoad() const {
  if (!LoadInProgress()) return false;
  ::MessageBeep(MB_ICONWARNING);
  return true;
}

// In their order; what is put off during a load that one of them starts joins
// the queue behind them. A command that fails does not hold up the others.
void TViewerForm::RunPutOffCommands() {
  while (!LoadInProgress() && !putOff_.empty()) {
    const std::function<void()> command = std::move(putOff_.front());
    putOff_.pop_front();
    try {
      command();
    } catch (...) {
      ui::Application::Get().ReportException(std::current_exception());
    }
  }
}

bool TViewerForm::HandlePutOffMessage(UINT msg) {
  if (msg != kRunPutOffCommands) return false;
  RunPutOffCommands();
  return true;
}

TViewerForm::DrawingScope::DrawingScope(TViewerForm& viewer) : viewer_(viewer) {
  if (viewer_.drawingDepth_++ == 0) viewer_.PicImageProgress(DrawStage::Start);
}

// The picture is painted before the slide show's timer runs again, so the
// painting counts as part of the drawing. The commands put off run from
// the message loop, after the messages already waiting and before new input,
// so that they keep their order and none runs inside this scope's caller.
TViewerForm::DrawingScope::~DrawingScope() {
  if (--viewer_.drawingDepth_ != 0) return;
  try {
    ::UpdateWindow(viewer_.Handle());
    viewer_.ShowPendingCaptions();
    viewer_.PicImageProgress(DrawStage::End);
  } catch (...) {
    ui::Application::Get().ReportException(std::current_exception());
  }
  if (!viewer_.putOff_.empty()) ::PostMessageA(viewer_.Handle(), kRunPutOffCommands, 0, 0);
}
