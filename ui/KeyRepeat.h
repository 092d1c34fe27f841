#pragma once
// A held key repeats while a long command runs; its repeats then wait in the
// queue and would each run the command again long after the key was let go.
#include <windows.h>

namespace ui {

// Removes the auto-repeats of `key` (key-downs with the previous-state bit)
// that wait at the head of the thread's key-downs, so that what a held key
// does catches up with the hand instead of queueing behind it. A fresh press
// of the key, or any other key, ends the removal: no deliberate press is lost.
// Returns how many were removed.
int DropQueuedRepeats(WORD key);

// Our window procedures note each key-down before its handlers run; a handler
// asks whether the key it is given is an auto-repeat of a held key. A key that
// arrives inside a plug-in's own message loop has no queue to drop from: its
// handler merges the repeats itself.
void NoteKeyDown(LPARAM lParam);
bool KeyIsRepeat();

}  // namespace ui
