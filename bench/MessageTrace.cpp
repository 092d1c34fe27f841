/*
 * While an instance lives, it hooks the current thread's window procedure calls and appends each
 * message sent to its windows, with the time it arrived, to a list reserved up front. Print then
 * walks that list. Only the most recently constructed instance records, through the static active_
 * pointer.
 */
#include "MessageTrace.h"

MessageTrace* MessageTrace::active_ = nullptr;

MessageTrace::MessageTrace() {
  entries_.reserve(4096);
  active_ = this;
  hook_ = ::SetWindowsHookExA(WH_CALLWNDPROC, Hook, nullptr, ::GetCurrentThreadId());
}

MessageTrace::~MessageTrace() {
  if (hook_) ::UnhookWindowsHookEx(hook_);
  active_ = nullptr;
}

LRESULT CALLBACK MessageTrace::Hook(int code, WPARAM wParam, LPARAM lParam) {
  // Recording stops at the 4096 reserved entries, so push_back never reallocates inside the hook.
  if (code == HC_ACTION && active_ && active_->entries_.size() < active_->entries_.capacity()) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    active_->entries_.push_back({std::chrono::steady_clock::now(), call->hwnd, call->message});
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

void MessageTrace::Print(std::chrono::steady_clock::time_point start, std::FILE* out) const {
  auto last = start;
  for (const Entry& e : entries_) {
    char name[64] = {};
    ::GetClassNameA(e.hwnd, name, sizeof(name));
    std::fprintf(out, "  %8.2f ms (+%6.2f)  %-14s msg 0x%04X\n",
                 std::chrono::duration<double, std::milli>(e.at - start).count(),
                 std::chrono::duration<double, std::milli>(e.at - last).count(), name, e.msg);
    last = e.at;
  }
}
