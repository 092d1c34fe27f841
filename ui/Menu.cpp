/*
 * Builds Win32 menus from MenuItem objects owned by a PopupMenu, each inserted at the end of the
 * root menu or of a submenu's handle under a new command id. Enabled and checked state are read
 * from and written to the menu handle itself. A menu choice, whether from ExecuteCommand or Popup,
 * and a keyboard shortcut both check the item's enabled chain before running onClick. Items are
 * searched in the order they were added.
 */
#include "ui/Menu.h"

#include <stdexcept>

#include "ui/Application.h"
#include "win32/Win32Error.h"

namespace ui {

namespace {

// The counter is one static for the whole process, so ids start at 1000 and no two items in any
// menu share one.
UINT NextCommandId() {
  static UINT next = 1000;
  return next++;
}

std::string KeyName(WORD key) {
  // Digits and capital letters are their own virtual-key codes. Keys other than the four arrows
  // show as their number, e.g. VK_F1 (112) becomes "#112".
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key));
  switch (key) {
    case VK_UP: return "Up";
    case VK_DOWN: return "Down";
    case VK_LEFT: return "Left";
    case VK_RIGHT: return "Right";
    default: return "#" + std::to_string(key);
  }
}

}  // namespace

// Modifiers are always written Shift, Ctrl, Alt in that order, so Shortcut::Ctrl('N') gives
// "Ctrl+N".
std::string Shortcut::Text() const {
  if (!key) return {};
  std::string text;
  if (shift) text += "Shift+";
  if (ctrl) text += "Ctrl+";
  if (alt) text += "Alt+";
  return text + KeyName(key);
}

UINT MenuItem::State() const {
  // If GetMenuItemInfoA fails, fState stays zero, which reads as enabled and unchecked.
  MENUITEMINFOA info{sizeof(info)};
  info.fMask = MIIM_STATE;
  ::GetMenuItemInfoA(owner_, position_, TRUE, &info);
  return info.fState;
}

void MenuItem::SetState(UINT mask, bool on) {
  MENUITEMINFOA info{sizeof(info)};
  info.fMask = MIIM_STATE;
  // The current state is read first so that only the bits in mask change; disabling an item keeps
  // its check mark.
  info.fState = on ? (State() | mask) : (State() & ~mask);
  ::SetMenuItemInfoA(owner_, position_, TRUE, &info);
}

std::string MenuItem::MenuText() const {
  return shortcut_.key ? caption_ + "\t" + shortcut_.Text() : caption_;
}

void MenuItem::SetCaption(const std::string& caption) {
  // caption_ is updated before the menu call, so it keeps the new caption even if that call
  // throws.
  caption_ = caption;
  std::string text = MenuText();
  MENUITEMINFOA info{sizeof(info)};
  info.fMask = MIIM_STRING;
  info.dwTypeData = text.data();
  if (!::SetMenuItemInfoA(owner_, position_, TRUE, &info)) win32::ThrowLastError("SetMenuItemInfo");
}

bool MenuItem::Enabled() const { return (State() & MFS_DISABLED) == 0; }
void MenuItem::SetEnabled(bool enabled) { SetState(MFS_DISABLED, !enabled); }
bool MenuItem::Checked() const { return (State() & MFS_CHECKED) != 0; }
void MenuItem::SetChecked(bool checked) { SetState(MFS_CHECKED, checked); }

bool MenuItem::EnabledChain() const {
  // Walks parent_ up to the root, so a disabled submenu item disables everything under it,
  // whatever their own state.
  for (const MenuItem* item = this; item; item = item->parent_) {
    if (!item->Enabled()) return false;
  }
  return true;
}

// A choice cannot be made in a disabled item, nor in a disabled submenu's items.
void MenuItem::Click() {
  if (EnabledChain() && onClick) onClick();
}

PopupMenu::PopupMenu() : PopupMenu(::CreatePopupMenu()) {}

PopupMenu::PopupMenu(HMENU root) : root_(root) {
  if (!root_) win32::ThrowLastError("CreateMenu");
}

MainMenu::MainMenu() : PopupMenu(::CreateMenu()) {}

MenuItem& PopupMenu::Append(MenuItem* parent, const std::string& caption, Shortcut shortcut,
                            HMENU submenu) {
  auto item = std::make_unique<MenuItem>();
  item->caption_ = caption;
  item->shortcut_ = shortcut;
  item->parent_ = parent;
  item->owner_ = MenuOf(parent);
  // The position comes from the menu's own count because separators take positions too but are not
  // in items_.
  item->position_ = static_cast<UINT>(::GetMenuItemCount(item->owner_));
  item->id_ = NextCommandId();
  item->submenu_ = submenu;
  std::string text = item->MenuText();
  MENUITEMINFOA info{sizeof(info)};
  // MIIM_STATE with a zero fState inserts the item enabled and unchecked.
  info.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE | (submenu ? MIIM_SUBMENU : 0);
  info.wID = item->id_;
  info.dwTypeData = text.data();
  info.hSubMenu = submenu;
  if (!::InsertMenuItemA(item->owner_, item->position_, TRUE, &info)) win32::ThrowLastError("InsertMenuItem");
  items_.push_back(std::move(item));
  return *items_.back();
}

MenuItem& PopupMenu::AddItem(MenuItem* parent, const std::string& caption, Shortcut shortcut) {
  return Append(parent, caption, shortcut, nullptr);
}

MenuItem& PopupMenu::AddSubmenu(MenuItem* parent, const std::string& caption) {
  // The submenu is destroyed with the root menu that holds it.
  return Append(parent, caption, {}, ::CreatePopupMenu());
}

void PopupMenu::AddSeparator(MenuItem* parent) {
  ::AppendMenuA(MenuOf(parent), MF_SEPARATOR, 0, nullptr);
}

bool PopupMenu::DispatchShortcut(WORD key, bool ctrl, bool alt, bool shift) {
  for (const auto& item : items_) {
    if (!item->shortcut_.Matches(key, ctrl, alt, shift)) continue;
    // Only the first matching item counts: if its chain is disabled, false is returned even when a
    // later item has the same shortcut.
    if (!item->EnabledChain()) return false;
    if (item->onClick) item->onClick();
    return true;
  }
  return false;
}

void PopupMenu::Popup(HWND owner, int x, int y) {
  // TPM_RETURNCMD: the choice comes back here instead of as a WM_COMMAND.
  // The menu's keys choose its items, whoever's loop opened it.
  const Application::OwnLoop own;
  const UINT id = static_cast<UINT>(::TrackPopupMenu(
      root_.Get(), TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, x, y, 0, owner, nullptr));
  // Zero means the menu closed without a choice.
  if (id) ExecuteCommand(id);
}

void PopupMenu::ExecuteCommand(UINT id) {
  // An id that no item has changes nothing.
  for (const auto& item : items_) {
    if (item->id_ == id) {
      item->Click();
      return;
    }
  }
}

}  // namespace ui
