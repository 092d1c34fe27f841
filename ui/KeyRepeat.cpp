#include "ui/KeyRepeat.h"

#include "ui/Application.h"

namespace ui {

namespace {
constexpr LPARAM kPreviouslyDown = LPARAM{1} << 30;
}

namespace {
bool keyIsRepeat = false;  // of the key-down being handled; the window's thread alone
}

void NoteKeyDown(LPARAM lParam) { keyIsRepeat = (lParam & kPreviouslyDown) != 0; }

bool KeyIsRepeat() { return keyIsRepeat; }

int DropQueuedRepeats(WORD key) {
  int dropped = 0;
  MSG msg;
  const Application::OwnLoop own;  // the repeats taken out are dropped, not routed
  while (::PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE | PM_NOYIELD)) {
    if (msg.wParam != key || (msg.lParam & kPreviouslyDown) == 0) break;
    ::PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE | PM_NOYIELD);
    ++dropped;
  }
  return dropped;
}

}  // namespace ui
