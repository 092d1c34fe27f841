/*
 * Drives the program through real input: mouse and keyboard events go through SendInput into the
 * thread's queue, and most helpers then handle messages for a fixed time so the program's handlers
 * have run before a test checks anything. The Queue variants only send, leaving the input for the
 * next message loop. A menu is caught by a thread timer whose callback runs inside the menu's
 * modal loop; seenMenu is the state that callback shares with MenuOpenedBy. PressKey skips the
 * queue and hands WM_KEYDOWN to the application directly.
 */
#include "UserInput.h"

#include <shlobj.h>

#include <vector>

#include "TestSupport.h"
#include "ui/Application.h"

namespace testing_support {

namespace {

// Reset and read by MenuOpenedBy, set by CloseOpenMenu; null means no visible menu has been seen
// yet.
HMENU seenMenu = nullptr;

// Runs inside the menu's own modal loop: notes the menu on screen and ends it.
void CALLBACK CloseOpenMenu(HWND, UINT, UINT_PTR, DWORD) {
  HWND menuWindow = ::FindWindowA("#32768", nullptr);
  // A menu window may exist while hidden; then this tick does nothing and the next one, 30 ms
  // later, tries again.
  if (!menuWindow || !::IsWindowVisible(menuWindow)) return;
  seenMenu = reinterpret_cast<HMENU>(::SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
  ::EndMenu();
}

// Input from SendInput is queued; give it time to arrive and be handled.
void HandleInputFor(int milliseconds, const bool* done = nullptr) {
  // Steps of 10 ms: 150 ms gives at most 15 rounds, fewer once *done is true; the last pump
  // handles what arrived during the final sleep.
  for (int waited = 0; waited < milliseconds && !(done && *done); waited += 10) {
    PumpMessages();
    ::Sleep(10);
  }
  PumpMessages();
}

}  // namespace

POINT CentreOf(HWND window) {
  RECT r{};
  ::GetWindowRect(window, &r);
  // Integer halves: a rectangle from 0 to 101 gives 50.
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

namespace {

void SendClick(POINT screen, bool rightButton) {
  ::SetCursorPos(screen.x, screen.y);
  // Zeroed moves with no absolute flag, so each event lands where SetCursorPos left the pointer.
  INPUT inputs[2] = {};
  inputs[0].type = inputs[1].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = rightButton ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
  inputs[1].mi.dwFlags = rightButton ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
  ::SendInput(2, inputs, sizeof(INPUT));
}

}  // namespace

void ClickAt(POINT screen, bool rightButton) {
  SendClick(screen, rightButton);
  HandleInputFor(150);
}

void QueueClickAt(POINT screen) { SendClick(screen, false); }

namespace {

void SendMouseAt(POINT screen, DWORD flags) {
  ::SetCursorPos(screen.x, screen.y);
  INPUT input{INPUT_MOUSE};
  input.mi.dwFlags = flags;  // relative and zero: the event happens where the pointer is
  ::SendInput(1, &input, sizeof(INPUT));
  HandleInputFor(40);
}

}  // namespace

void MoveMouseTo(POINT screen) { SendMouseAt(screen, MOUSEEVENTF_MOVE); }

void PressButtonAt(POINT screen, bool rightButton) {
  SendMouseAt(screen, rightButton ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
}

void ReleaseButtonAt(POINT screen, bool rightButton) {
  SendMouseAt(screen, rightButton ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
}

POINT ScreenPoint(HWND window, int x, int y) {
  POINT p{x, y};
  ::ClientToScreen(window, &p);
  return p;
}

HMENU MenuOpenedBy(const std::function<void()>& action) {
  seenMenu = nullptr;
  // A timer without a window; its callback is dispatched by the menu's own loop as well as by
  // PumpMessages.
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 30, CloseOpenMenu);
  action();
  bool seen = false;
  // Up to 50 rounds of about 10 ms each, about half a second, for the menu to show.
  for (int waited = 0; waited < 500 && !seen; waited += 10) {
    HandleInputFor(10);
    seen = seenMenu != nullptr;
  }
  ::KillTimer(nullptr, timer);
  return seenMenu;
}

void PressKey(HWND target, WORD key, bool ctrl) {
  // The high bit 0x80 marks a key as down; the state is cleared afterwards so later keys do not
  // see Ctrl.
  BYTE state[256] = {};
  if (ctrl) state[VK_CONTROL] = 0x80;
  ::SetKeyboardState(state);
  MSG msg{target, WM_KEYDOWN, key, 0};
  ui::Application::Get().HandleMessage(msg);
  BYTE none[256] = {};
  ::SetKeyboardState(none);
}

void PressChord(std::initializer_list<WORD> keys) {
  QueueChord(keys);
  HandleInputFor(200);
}

void QueueChord(std::initializer_list<WORD> keys) {
  std::vector<INPUT> inputs;
  for (WORD key : keys) {
    INPUT down{INPUT_KEYBOARD};
    down.ki.wVk = key;
    inputs.push_back(down);
  }
  // Released in reverse: {VK_CONTROL, 'S'} gives Ctrl down, S down, S up, Ctrl up.
  for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
    INPUT up{INPUT_KEYBOARD};
    up.ki.wVk = *key;
    up.ki.dwFlags = KEYEVENTF_KEYUP;
    inputs.push_back(up);
  }
  ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

HDROP QueueDropAt(POINT screen, const std::vector<std::string>& paths) {
  HWND target = ::WindowFromPoint(screen);
  while (target && !(::GetWindowLongA(target, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)) target = ::GetParent(target);
  HDROP drop = MakeDrop(paths);
  // The caller gets the drop only when a window takes it; otherwise it is freed here.
  if (!target) {
    ::DragFinish(drop);
    return nullptr;
  }
  auto* files = static_cast<DROPFILES*>(::GlobalLock(drop));
  // DROPFILES holds the point in the target's client coordinates, converted on the next line.
  files->pt = screen;
  ::ScreenToClient(target, &files->pt);
  ::GlobalUnlock(drop);
  ::PostMessageA(target, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
  return drop;
}

void QueueKeys(std::initializer_list<WORD> keys) {
  std::vector<INPUT> inputs;
  for (WORD key : keys) {
    INPUT down{INPUT_KEYBOARD};
    down.ki.wVk = key;
    // Each key is released before the next is pressed: {'A', 'B'} gives A down, A up, B down, B
    // up.
    INPUT up = down;
    up.ki.dwFlags = KEYEVENTF_KEYUP;
    inputs.push_back(down);
    inputs.push_back(up);
  }
  ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void TypeKeys(std::initializer_list<WORD> keys) {
  QueueKeys(keys);
  HandleInputFor(300);
}

}  // namespace testing_support
