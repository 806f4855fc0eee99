// The main window: class, creation and placement, title, message boxes,
// show state and the release at shutdown.
#include <cstring>

#include "input/input.h"
#include "platform/front_end.h"
#include "platform/win32/boundary.h"
#include "platform/win32/shell.h"

// Creates, places and releases the main window and serves the calls that change its title, show
// state or ask it to close. PlatformCreateMainWindow fixes the order: class, hidden window,
// settings path, display scale, placement, client size, raw mouse. MainWindow is shared with the
// window procedure, which clears it when the window is destroyed, so the title, show-state and
// close calls test it first.
HINSTANCE Instance;
HWND MainWindow;

static const char ClassName[] = "Yoz";
constexpr int IconResource = 102;

void PlatformMessageBox(const char* text, const char* caption, bool owned) {
  MessageBoxUtf8(owned ? MainWindow : nullptr, text, caption, MB_OK);
}

bool PlatformAskYesNo(const char* text, const char* caption) {
  // The second button, No, is the default, so a hasty Enter does not agree. Any result other than
  // IDYES counts as no.
  return MessageBoxUtf8(MainWindow, text, caption, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

static bool RegisterWindowClass() {
  WNDCLASSA windowClass = {};
  // A change of width or height repaints the whole client area, and the window keeps one device
  // context of its own.
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = Instance;
  windowClass.hIcon = LoadIconA(Instance, MAKEINTRESOURCEA(IconResource));
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = ClassName;
  return RegisterClassA(&windowClass) != 0;
}

// Half of `value`, rounded down (also when negative).
static int FloorHalf(int value) { return value >= 0 ? value / 2 : -((1 - value) / 2); }

// Creates the hidden window for the client area ClientWidth x ClientHeight,
// centred in the work area.
static bool CreateCentredWindow() {
  int width = Input.ClientWidth + 2 * GetSystemMetrics(SM_CXFRAME);
  int height = Input.ClientHeight + 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
  // Preset to the window's own size: if the query fails, both margins are 0 and the window goes to
  // 0, 0.
  RECT work = {0, 0, width, height};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // A work area 1920 wide and a window of 800 give an offset of 560; a window of 1925 gives -3, so
  // it overhangs both sides.
  int x = work.left + FloorHalf(work.right - work.left - width);
  int y = work.top + FloorHalf(work.bottom - work.top - height);
  // Messages sent during creation reach WindowProcedure while MainWindow is still null, so its
  // tests against MainWindow fail until this returns. Without WS_VISIBLE the window stays hidden.
  MainWindow = CreateWindowExA(0, ClassName, ClassName, WS_OVERLAPPEDWINDOW, x, y, width, height, nullptr, nullptr,
                               Instance, nullptr);
  return MainWindow != nullptr;
}

// Finds the settings folder and forms SettingsPath; ends the process with
// exit code 1 when there is no roaming folder.
static void LocateSettings() {
  char programFolder[SettingsPathBytes], folder[SettingsPathBytes];
  // Emptied first, so that every way of failing below leaves both empty, which means no settings
  // file.
  SettingsPath[0] = SettingsFolder[0] = 0;
  if (!PlatformProgramFolder(programFolder, sizeof programFolder)) programFolder[0] = 0;
  if (!FindSettingsFolder(programFolder, folder, sizeof folder)) {
    MessageBoxUtf8(nullptr, "Yoz cannot retrieve user's roaming directory. Press OK to exit Yoz.", "Yoz error",
                   MB_OK);
    ExitProcess(1);
  }
  size_t length = strlen(folder);
  // The sizeof counts the terminator, 8 bytes in all, so a folder of up to 2040 characters fits
  // the 2048. The name then brings the path's terminator with it.
  if (length && length + sizeof "yoz.ini" <= sizeof SettingsPath) {
    memcpy(SettingsFolder, folder, length + 1);
    memcpy(SettingsPath, folder, length);
    memcpy(SettingsPath + length, "yoz.ini", sizeof "yoz.ini");
  }
}

// Places the window as the settings say and shows it.
static void PlaceAndShowWindow() {
  WindowRect.Left = ReadSetting("wndx", 20);
  WindowRect.Top = ReadSetting("wndy", 20);
  WindowRect.Width = ReadSetting("wndw", 800);
  WindowRect.Height = ReadSetting("wndh", 600);
  // The normal rectangle is set before the window is shown, so that a maximised window has it to
  // return to. OnSize does not record the maximised size, which keeps WindowRect at the normal
  // one.
  SetWindowPos(MainWindow, HWND_TOP, WindowRect.Left, WindowRect.Top, WindowRect.Width, WindowRect.Height,
               SWP_NOACTIVATE);
  // With no "maxi" key yet, the window opens maximised.
  ShowWindow(MainWindow, ReadSetting("maxi", 1) ? SW_MAXIMIZE : SW_SHOWNORMAL);
  UpdateWindow(MainWindow);
}

// Returns 0 on success and -1 on failure. A failure of the last step, the raw mouse, leaves the
// window created and shown.
int PlatformCreateMainWindow() {
  Instance = GetModuleHandleA(nullptr);
  if (!RegisterWindowClass()) return -1;
  if (!CreateCentredWindow()) return -1;
  // LR_SHARED leaves the icon to the system, so it is not destroyed here.
  HANDLE icon = LoadImageA(Instance, MAKEINTRESOURCEA(IconResource), IMAGE_ICON, 128, 128, LR_SHARED);
  SetClassLongPtrA(MainWindow, GCLP_HICON, reinterpret_cast<LONG_PTR>(icon));
  LocateSettings();
  LoadDisplayScale();
  PlaceAndShowWindow();
  ReportClientSize();
  memset(Input.KeyDownState, 0, sizeof Input.KeyDownState);
  return RegisterRawMouse();
}

void PlatformCloseMainWindow() {
  // Comes first, so that a WM_INPUT arriving during the destruction finds no call to make and
  // ReadRawInput returns at once.
  ReleaseRawMouse();
  // Destroying the window writes the settings (WM_DESTROY).
  if (MainWindow) DestroyWindow(MainWindow);
  MainWindow = nullptr;
  // A class can be unregistered only once its windows are gone, hence after DestroyWindow.
  UnregisterClassA(ClassName, Instance);
}

void PlatformSetWindowTitle(const char* text) {
  if (MainWindow) SetWindowTextUtf8(MainWindow, text);
}

WindowShow PlatformGetWindowShow() {
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof placement;
  if (!MainWindow || !GetWindowPlacement(MainWindow, &placement)) return WindowShow::Normal;
  if (placement.showCmd == SW_SHOWMAXIMIZED) return WindowShow::Maximized;
  if (placement.showCmd == SW_SHOWNORMAL) return WindowShow::Normal;
  // Any other show command, such as SW_SHOWMINIMIZED, counts as minimised.
  return WindowShow::Minimized;
}

void PlatformSetWindowShow(WindowShow show) {
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof placement;
  // The current placement is read first, so that only the show command changes and the normal
  // rectangle is written back as it was.
  if (!MainWindow || !GetWindowPlacement(MainWindow, &placement)) return;
  placement.showCmd = show == WindowShow::Maximized   ? SW_SHOWMAXIMIZED
                      : show == WindowShow::Minimized ? SW_SHOWMINIMIZED
                                                      : SW_SHOWNORMAL;
  SetWindowPlacement(MainWindow, &placement);
}

void PlatformPostClose() {
  // Posted rather than sent: the call returns at once, and the message loop later runs the
  // WM_CLOSE handling.
  if (MainWindow) PostMessageA(MainWindow, WM_CLOSE, 0, 0);
}
