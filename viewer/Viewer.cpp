/*
 * Builds the viewer window and its popup menu and routes its messages. The constructor creates the
 * form, then the children that need its handle, then the menu items and their handlers, then
 * decodes the built-in error picture and notes the command line; only FormCreate's failure is
 * caught and reported. WndProc offers each message to the put-off and read-ahead handlers before
 * the base form. The menu handlers here flip a check mark or forward to another window or the
 * plug-in folder choice.
 */
#include "viewer/Viewer.h"

#include <stdexcept>

#include "control/Control.h"
#include "ui/Application.h"
#include "plugins/SpiFunc.h"
#include "viewer/NativePicture.h"

// BMP bytes of the error picture and their count, which LoadErrorPicture decodes into ErrImage.
extern const unsigned char kErrorPictureBmp[];
extern const unsigned kErrorPictureBmp_size;

// The file list starts empty, with index 0 and no mouse moves counted.
int32_t CurrentIndex = 0;
int32_t FileCount = 0;
int32_t CursorHideCounter = 0;
TViewerForm* ViewerForm = nullptr;

TViewerForm::TViewerForm() {
  CreateForm({"TViewerForm", "Pixolet",
              WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
              0, 6, 515, 217, 220, ::GetSysColorBrush(COLOR_BTNFACE)});
  SetFont(ui::GetFont("ＭＳ Ｐゴシック", 12));
  // The picture control and the hidden list box are children of the form, so they come after
  // CreateForm.
  PicImage.Create(Handle(), {0, 0, 209, 186});
  FNameListBox.Create(Handle(), {0, 0, 0, 0}, nullptr, 0, false);
  // BindEvents attaches handlers through the item pointers that this fills; they are null before
  // it runs.
  CreateMenus();
  SetPopupMenu(&PopupMenu);
  BindEvents();
  SetUpOpenDialog();
  // This throws outside the try below, so a picture that does not decode ends the constructor
  // instead of being reported.
  LoadErrorPicture();
  NoteCommandLine();
  // A failure here is reported and start-up goes on with the other windows.
  try {
    FormCreate();
  } catch (...) {
    ui::Application::Get().ReportException(std::current_exception());
  }
}

// The window is destroyed here, before the members it holds go away.
TViewerForm::~TViewerForm() { DestroyHandle(); }

void TViewerForm::CreateMenus() {
  using ui::Shortcut;
  NextMenu = &PopupMenu.AddItem(nullptr, "次の画像", Shortcut::Ctrl('N'));
  PrevMenu = &PopupMenu.AddItem(nullptr, "前の画像", Shortcut::Ctrl('B'));
  PopupMenu.AddSeparator(nullptr);
  OpenMenu = &PopupMenu.AddItem(nullptr, "開く", Shortcut::Ctrl('O'));
  SaveBmpMenu = &PopupMenu.AddItem(nullptr, "保存(BMP)", Shortcut::Ctrl('W'));
  SaveJpgMenu = &PopupMenu.AddItem(nullptr, "保存(JPG)", Shortcut::Alt('W'));
  PopupMenu.AddSeparator(nullptr);
  FullScrMenu = &PopupMenu.AddItem(nullptr, "フルスクリーン表示", Shortcut::Ctrl('F'));
  SizableMenu = &PopupMenu.AddItem(nullptr, "サイズ可変表示", Shortcut::Ctrl('G'));
  CenterMenu = &PopupMenu.AddItem(nullptr, "画面中央に表示", Shortcut::Ctrl('C'));
  PopupMenu.AddSeparator(nullptr);
  OptionMenu = &PopupMenu.AddSubmenu(nullptr, "オプション");
  ControlMenu = &PopupMenu.AddItem(OptionMenu, "コントロールウィンドウを表示");
  PopupMenu.AddSeparator(OptionMenu);
  AddAllFiles = &PopupMenu.AddItem(OptionMenu, "フォルダ内のファイルを全て追加");
  SearchSubDir = &PopupMenu.AddItem(OptionMenu, "サブディレクトリのファイルも検索");
  PopupMenu.AddSeparator(OptionMenu);
  PlugInDirMenu = &PopupMenu.AddItem(OptionMenu, "Plug-In ディレクトリを設定");
  CreateMoveAndSlideShowMenus();
  // These begin disabled. Open, Center, the options, the folder items and Exit are enabled from
  // the start.
  for (ui::MenuItem* item : {NextMenu, PrevMenu, SaveBmpMenu, SaveJpgMenu, FullScrMenu, SizableMenu,
                             MoveMenu, SlideShowMenu}) {
    item->SetEnabled(false);
  }
  // ControlMenuClick flips this check and the control window's visibility separately, so the two
  // agree only if they start out alike.
  ControlMenu->SetChecked(true);
}

void TViewerForm::CreateMoveAndSlideShowMenus() {
  MoveMenu = &PopupMenu.AddSubmenu(nullptr, "移動");
  // Item n has the digit key n as its shortcut, and FolderSubMenu[n] is the folder of digit n for
  // SetSortingFolder and FileMove.
  for (int n = 0; n < 10; ++n) {
    const char digit = static_cast<char>('0' + n);
    FolderSubMenu[n] = &PopupMenu.AddItem(MoveMenu, std::string("ﾌｫﾙﾀﾞ") + digit, ui::Shortcut::Key(digit));
  }
  PopupMenu.AddSeparator(MoveMenu);
  UndoMoveMenu = &PopupMenu.AddItem(MoveMenu, "移動を元に戻す", ui::Shortcut::Ctrl('Z'));
  UndoMoveMenu->SetEnabled(false);
  PopupMenu.AddSeparator(nullptr);
  SlideShowSubMenu = &PopupMenu.AddSubmenu(nullptr, "スライドショウ");
  SlideShowMenu = &PopupMenu.AddItem(SlideShowSubMenu, "開始／終了");
  LoopMenu = &PopupMenu.AddItem(SlideShowSubMenu, "エンドレスで繰り返す");
  PopupMenu.AddSeparator(nullptr);
  ExitMenu = &PopupMenu.AddItem(nullptr, "Pixoletを終了", ui::Shortcut::Ctrl('Q'));
}

void TViewerForm::BindEvents() {
  NextMenu->onClick = [this] { NextMenuClick(); };
  PrevMenu->onClick = [this] { PrevMenuClick(); };
  OpenMenu->onClick = [this] { OpenMenuClick(); };
  FullScrMenu->onClick = [this] { FullScrMenuClick(); };
  SizableMenu->onClick = [this] { SizableMenuClick(); };
  CenterMenu->onClick = [this] { CenterMenuClick(); };
  PicImage.onDblClick = [this] { PicImageDblClick(); };
  PicImage.onMouseDown = [this](int button, int x, int y) { PicImageMouseDown(button, x, y); };
  PicImage.onDragOver = [this](int x, int y) { PicImageDragOver(x, y); };
  PicImage.onMouseMove = [this](int x, int y) { PicImageMouseMove(x, y); };
  PicImage.onMouseUp = [this](int button, int x, int y) { PicImageMouseUp(button, x, y); };
  PicImage.onCaptureLost = [this] { PicImageCaptureLost(); };
  ExitMenu->onClick = [this] { ExitMenuClick(); };
  ControlMenu->onClick = [this] { ControlMenuClick(); };
  AddAllFiles->onClick = [this] { AddAllFilesClick(); };
  SearchSubDir->onClick = [this] { SearchSubDirClick(); };
  PlugInDirMenu->onClick = [this] { PlugInDirMenuClick(); };
  // Both save items share one handler, which tells BMP from JPEG by comparing its sender with
  // SaveBmpMenu.
  SaveBmpMenu->onClick = [this] { SaveBmpMenuClick(SaveBmpMenu); };
  SaveJpgMenu->onClick = [this] { SaveBmpMenuClick(SaveJpgMenu); };
  // The lambda copies n, so each item moves the file to its own digit's folder.
  for (int n = 0; n < 10; ++n) FolderSubMenu[n]->onClick = [this, n] { FileMove(n); };
  UndoMoveMenu->onClick = [this] { UndoMoveMenuClick(); };
  SlideShowMenu->onClick = [this] { SlideShowMenuClick(); };
  LoopMenu->onClick = [this] { LoopMenuClick(); };
  Timer.onTimer = [this] { TimerTimer(); };
}

LRESULT TViewerForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // A message that either handler takes ends here with 0; the second handler is asked only if the
  // first declines.
  if (HandlePutOffMessage(msg) || HandleReadAheadMessage(msg)) return 0;
  return ui::Form::WndProc(msg, wParam, lParam);
}

void TViewerForm::ExitMenuClick() { Close(); }

void TViewerForm::ControlMenuClick() {
  ControlMenu->SetChecked(!ControlMenu->Checked());
  ControlForm->SetVisible(!ControlForm->Visible());
}

void TViewerForm::AddAllFilesClick() { AddAllFiles->SetChecked(!AddAllFiles->Checked()); }

void TViewerForm::SearchSubDirClick() { SearchSubDir->SetChecked(!SearchSubDir->Checked()); }

void TViewerForm::PlugInDirMenuClick() { ChangePluginFolder(Handle()); }

// The error picture is carried in the program as the bytes of a BMP file.
void TViewerForm::LoadErrorPicture() {
  // The bytes are part of the program, so a failure here is a logic error rather than a load
  // error.
  if (!DecodeBmpBytes({kErrorPictureBmp, kErrorPictureBmp_size}, ErrImage)) {
    throw std::logic_error("the built-in error picture does not decode");
  }
}
