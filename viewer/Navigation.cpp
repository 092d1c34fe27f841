// Stepping through the file list: the menu commands, double clicks and the
// arrow keys.
#include "control/Control.h"
#include "ui/Application.h"
#include "ui/KeyRepeat.h"
#include "viewer/Viewer.h"

// The bound is not tested here: the command is only enabled while a next
// entry exists, and the slide show restarts from -1. Put off during a load,
// it runs later as a menu choice, which tests the enabled state again.
void TViewerForm::NextMenuClick() {
  if (PutOffDuringLoad([this] { NextMenu->Click(); })) return;
  ShowEntry(CurrentIndex + 1);
}

void TViewerForm::PrevMenuClick() {
  if (PutOffDuringLoad([this] { PrevMenu->Click(); })) return;
  ShowEntry(CurrentIndex - 1);
}

// Once the picture is on screen, the next one in the same direction is read ahead.
void TViewerForm::ShowEntry(int32_t index) {
  const int32_t step = index - CurrentIndex;
  {
    const DrawingScope drawing(*this);
    if (step != 1 && step != -1) DropReadAhead();  // jumped elsewhere: nothing near is of use
    CurrentIndex = index;
    LoadPicture(FNameListBox.Item(CurrentIndex));
    LayoutPicture(SourceBitmap);
  }
  ReadNextAhead(step);
}

// A double click steps forward but never wraps, and never while a selection
// rectangle is being dragged.
void TViewerForm::PicImageDblClick() {
  if (PutOffDuringLoad([this] { PicImageDblClick(); })) return;
  if (FileCount != 0 && CurrentIndex != FileCount - 1 && MouseMode != 2) ShowEntry(CurrentIndex + 1);
}

// The list may be changing under a choice made during a load: it is refused,
// and the list shows the current entry again.
void TViewerForm::ShowChosenEntry(int32_t index) {
  if (RefuseDuringLoad()) {
    ControlForm->FNameCmbBox.SetItemIndex(CurrentIndex);
    return;
  }
  ShowEntry(index);
}

void TViewerForm::FormDblClick() { PicImageDblClick(); }

void TViewerForm::FormKeyDown(WORD key) { ArrowKeyPressed(key); }

void TViewerForm::ArrowKeyPressed(WORD key) {
  // During a load a held key's repeats merge into the step already put off
  // for it, so that afterwards the viewer steps once, not once per repeat.
  if (LoadInProgress() && ui::KeyIsRepeat() && heldKeyPutOff_ == key) return;
  if (PutOffDuringLoad([this, key] {
        heldKeyPutOff_ = 0;
        ArrowKeyPressed(key);
      })) {
    heldKeyPutOff_ = key;
    return;
  }
  bool stepped = false;
  if (NextMenu->Enabled() && (key == VK_UP || key == VK_RIGHT)) {
    NextMenuClick();
    stepped = true;
  }
  if (PrevMenu->Enabled() && (key == VK_DOWN || key == VK_LEFT)) {
    PrevMenuClick();
    stepped = true;
  }
  ui::Application::Get().SetCursor(ui::CursorOverride::Hidden);
  // A held key steps once per picture shown: the repeats that came in while
  // this one loaded are merged into it, and the next repeat steps again.
  if (stepped) ui::DropQueuedRepeats(key);
}
