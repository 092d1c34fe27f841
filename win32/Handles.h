/*
 * Each UniqueHandle owns one handle and frees it through its Traits, a struct that names the
 * handle type, the value that means none, and the call that frees it; each alias below pairs the
 * template with one such struct. Handles that are given back or undone rather than freed get their
 * own scope classes: a window's DC, a selection into a DC, and a memory lock.
 */
#pragma once
// Move-only owners for every kind of Win32 handle the program holds.
#include <windows.h>

#include <utility>

namespace win32 {

// Traits::Invalid() differs by kind: file and find handles use INVALID_HANDLE_VALUE and the rest
// use null, so emptiness is always tested against the traits' value.
template <typename Traits>
class UniqueHandle {
 public:
  using Handle = typename Traits::Handle;

  UniqueHandle() = default;
  explicit UniqueHandle(Handle h) : handle_(h) {}
  ~UniqueHandle() { Reset(); }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  // The source is left holding the invalid value, so its destructor closes nothing.
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    // The handle held before is closed before the other's is taken.
    if (this != &other) Reset(other.Release());
    return *this;
  }

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != Traits::Invalid(); }
  // Gives up ownership without closing, so the caller must free the returned handle.
  Handle Release() { return std::exchange(handle_, Traits::Invalid()); }
  void Reset(Handle h = Traits::Invalid()) {
    if (handle_ != Traits::Invalid()) Traits::Close(handle_);
    handle_ = h;
  }

 private:
  Handle handle_ = Traits::Invalid();
};

struct FileTraits {
  using Handle = HANDLE;
  // CreateFile and FindFirstFile report failure with INVALID_HANDLE_VALUE, so an owner that wraps
  // a failed result tests false.
  static Handle Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(Handle h) { ::CloseHandle(h); }
};
struct FindTraits {
  using Handle = HANDLE;
  static Handle Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(Handle h) { ::FindClose(h); }
};
struct ModuleTraits {
  using Handle = HMODULE;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { ::FreeLibrary(h); }
};
template <typename T>
struct GdiTraits {
  using Handle = T;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { ::DeleteObject(h); }
};
struct MemoryDcTraits {
  using Handle = HDC;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { ::DeleteDC(h); }
};
struct MenuTraits {
  using Handle = HMENU;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { ::DestroyMenu(h); }
};
struct HookTraits {
  using Handle = HHOOK;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { ::UnhookWindowsHookEx(h); }
};
struct LocalTraits {
  using Handle = HLOCAL;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { ::LocalFree(h); }
};

using File = UniqueHandle<FileTraits>;
using FindHandle = UniqueHandle<FindTraits>;
using Module = UniqueHandle<ModuleTraits>;
using GdiBitmap = UniqueHandle<GdiTraits<HBITMAP>>;
using GdiFont = UniqueHandle<GdiTraits<HFONT>>;
using GdiBrush = UniqueHandle<GdiTraits<HBRUSH>>;
using GdiPen = UniqueHandle<GdiTraits<HPEN>>;
using MemoryDc = UniqueHandle<MemoryDcTraits>;
using MenuHandle = UniqueHandle<MenuTraits>;
using LocalMemory = UniqueHandle<LocalTraits>;
using Hook = UniqueHandle<HookTraits>;

// A device context obtained with GetDC, released to its window.
class WindowDc {
 public:
  // The window is kept because ReleaseDC needs it; when GetDC fails, the DC is null and nothing is
  // released.
  explicit WindowDc(HWND hwnd) : hwnd_(hwnd), dc_(::GetDC(hwnd)) {}
  ~WindowDc() { if (dc_) ::ReleaseDC(hwnd_, dc_); }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_;
};

// Selects a GDI object into a DC for one scope and puts the old one back.
class SelectGuard {
 public:
  // SelectObject returns the object it replaced, or null on failure, and in that case nothing is
  // put back.
  SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), old_(::SelectObject(dc, object)) {}
  ~SelectGuard() { if (old_) ::SelectObject(dc_, old_); }
  SelectGuard(const SelectGuard&) = delete;
  SelectGuard& operator=(const SelectGuard&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// Locks a local-memory handle for one scope. Ptr() is null when the lock failed.
class LocalLockGuard {
 public:
  explicit LocalLockGuard(HLOCAL h) : handle_(h), ptr_(h ? ::LocalLock(h) : nullptr) {}
  // Unlocks only after a lock that succeeded, which keeps the lock count balanced.
  ~LocalLockGuard() { if (ptr_) ::LocalUnlock(handle_); }
  LocalLockGuard(const LocalLockGuard&) = delete;
  LocalLockGuard& operator=(const LocalLockGuard&) = delete;
  void* Ptr() const { return ptr_; }

 private:
  HLOCAL handle_;
  void* ptr_;
};

}  // namespace win32
