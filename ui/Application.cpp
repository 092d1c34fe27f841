#include "ui/Application.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "ui/ApplicationWindow.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"

namespace ui {

Application& Application::Get() {
  static Application app;
  return app;
}

// The hook sees every message that any loop of this thread takes out of the
// queue; it acts only while foreign code runs.
Application::Application()
    : queueHook_(::SetWindowsHookExA(WH_GETMESSAGE, TakenFromQueue, nullptr, ::GetCurrentThreadId())) {}
Application::~Application() = default;

LRESULT CALLBACK Application::TakenFromQueue(int code, WPARAM wParam, LPARAM lParam) {
  Application& app = Get();
  if (code == HC_ACTION && wParam == PM_REMOVE && app.routeTakenKeys_) {
    MSG& msg = *reinterpret_cast<MSG*>(lParam);
    // Routed here, the key goes no further: the loop dispatches a null message.
    if (app.RouteKey(msg)) msg.message = WM_NULL;
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

void Application::SetTitle(std::string title) {
  title_ = std::move(title);
  if (window_) window_->SetCaption(title_);
}

HWND Application::Handle() {
  if (!window_) window_ = std::make_unique<ApplicationWindow>(title_);
  return window_->Handle();
}

// SW_SHOWNA: showing the entry must not take the activation from the form.
void Application::ShowTaskbarEntry(bool show) { ::ShowWindow(Handle(), show ? SW_SHOWNA : SW_HIDE); }

void Application::Minimize() { ::ShowWindow(Handle(), SW_MINIMIZE); }

int Application::Run() {
  terminated_ = false;
  if (mainForm_) mainForm_->Show();
  MSG msg;
  const OwnLoop own;
  while (!terminated_ && ::GetMessageA(&msg, nullptr, 0, 0) > 0) HandleMessage(msg);
  return 0;
}

void Application::Terminate() {
  terminated_ = true;
  ::PostQuitMessage(0);
}

void Application::ProcessMessages() {
  MSG msg;
  const OwnLoop own;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      terminated_ = true;
      break;
    }
    HandleMessage(msg);
  }
}

void Application::HandleMessage(MSG& msg) {
  if (RouteKey(msg)) return;
  ::TranslateMessage(&msg);
  ::DispatchMessageA(&msg);
}

// Keys go to the form that holds the focused window before that window sees
// them: first the shortcuts of the form's popup menu, then the form's own
// focus moves (arrow keys on a push button, Tab).
bool Application::RouteKey(const MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  Form* form = Form::Containing(msg.hwnd);
  if (!form) return false;
  bool handled = false;
  try {
    handled = form->PreviewKey(static_cast<WORD>(msg.wParam), msg.hwnd);
  } catch (...) {
    ReportException(std::current_exception());
    handled = true;
  }
  return handled;
}

void Application::SetCursor(CursorOverride cursor) {
  cursor_ = cursor;
  if (cursor_ != CursorOverride::None) ApplyCursorOverride();
}

bool Application::ApplyCursorOverride() const {
  switch (cursor_) {
    case CursorOverride::Hidden:
      ::SetCursor(nullptr);
      return true;
    case CursorOverride::Arrow:
      ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
      return true;
    default:
      return false;
  }
}

std::string Application::ErrorText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

// A failure reported while the box is open (in its message loop: a slide-show
// tick, a command that reached a window) waits until the box is closed, then
// gets a box of its own. A text already open or waiting is not added again,
// so a paint that fails on every repaint cannot pile boxes up.
void Application::ReportException(std::exception_ptr error) {
  const std::string text = ErrorText(error);
  if (std::find(pendingReports_.begin(), pendingReports_.end(), text) == pendingReports_.end()) {
    pendingReports_.push_back(text);
  }
  if (reporting_) return;
  reporting_ = true;
  while (!pendingReports_.empty()) {
    HWND owner = mainForm_ ? mainForm_->Handle() : nullptr;
    try {
      CurrentDialogs().ShowMessage(owner, pendingReports_.front(), title_, MB_OK | MB_ICONERROR);
    } catch (...) {
      // The box itself failed; there is nobody left to tell.
    }
    pendingReports_.pop_front();
  }
  reporting_ = false;
}

}  // namespace ui
