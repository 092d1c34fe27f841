// The slide show: a window timer that runs the next command at each tick,
// started and stopped from the menu or the control window's button.
#include <cstdint>

#include "control/Control.h"
#include "ui/Application.h"
#include "viewer/Viewer.h"
#include "win32/Clock.h"

// The check mark is the show's running state. A list of fewer than two
// entries has nothing to show in turn: starting is refused without a word.
void TViewerForm::SlideShowMenuClick() {
  if (SlideShowMenu->Checked()) {
    StopSlideShow();
  } else {
    StartSlideShow();
  }
}

void TViewerForm::StartSlideShow() {
  if (FileCount < 2) return;
  SlideShowMenu->SetChecked(true);
  ControlForm->SlideShowBtn.SetCaption("Stop");
  // Started during a load, the timer waits for its end (the load's scope
  // enables it then), so that no tick falls inside the load; its period runs
  // from now all the same.
  if (LoadInProgress()) drawingStarted_ = win32::MonotonicMilliseconds();
  Timer.SetEnabled(!LoadInProgress());
}

void TViewerForm::StopSlideShow() {
  SlideShowMenu->SetChecked(false);
  ControlForm->SlideShowBtn.SetCaption("Start");
  Timer.SetEnabled(false);
}

// At the end of the list the show stops; the endless option starts it again
// from before the first entry, so that the last picture keeps its full
// interval and the next tick shows the first. Both are explicit: a show that
// the user stopped while the tick's own load ran stays stopped.
void TViewerForm::TimerTimer() {
  if (LoadInProgress()) return;  // the load's end starts the period over
  if (NextMenu->Enabled()) NextMenuClick();
  if (!SlideShowMenu->Checked() || NextMenu->Enabled()) return;
  StopSlideShow();
  // A list that shrank to one entry or none while the show ran cannot restart.
  if (!LoopMenu->Checked() || FileCount < 2) return;
  SetNextEnabled(true);
  SetPrevEnabled(false);
  CurrentIndex = -1;
  StartSlideShow();
}

void TViewerForm::LoopMenuClick() { LoopMenu->SetChecked(!LoopMenu->Checked()); }

// No tick comes while a picture is drawn. The period runs on from the start
// of the drawing, though, so that pictures appear the interval apart rather
// than the interval plus the drawing; one that took longer than the interval
// stays on screen for a full one.
void TViewerForm::PicImageProgress(DrawStage stage) {
  if (stage == DrawStage::Start) drawingStarted_ = win32::MonotonicMilliseconds();
  if (!SlideShowMenu->Checked()) return;
  if (stage == DrawStage::Start) Timer.SetEnabled(false);
  if (stage == DrawStage::End) {
    Timer.Resume(static_cast<int>(win32::MonotonicMilliseconds() - drawingStarted_));
  }
}

// The position is a 16-bit value of the control; typed text reaches the timer
// only through a click.
void TViewerForm::UpDownClick() { Timer.SetInterval(static_cast<int16_t>(ControlForm->UpDown.Position())); }
