#pragma once
// Records the window messages that this thread's windows receive, with the
// time each arrived, to see where a command's time goes between them.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <vector>

class MessageTrace {
 public:
  MessageTrace();
  ~MessageTrace();
  MessageTrace(const MessageTrace&) = delete;
  MessageTrace& operator=(const MessageTrace&) = delete;

  // Prints each recorded message with its time since `start`, and the gap before it.
  void Print(std::chrono::steady_clock::time_point start, std::FILE* out) const;

 private:
  struct Entry {
    std::chrono::steady_clock::time_point at;
    HWND hwnd;
    UINT msg;
  };
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);

  HHOOK hook_ = nullptr;
  std::vector<Entry> entries_;
  static MessageTrace* active_;
};
