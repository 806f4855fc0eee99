// The window procedure's translation and its calls into the core at the
// session's end, message-box owners and the clipboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/frame.h"
#include "document/edit.h"
#include "document/text_store.h"
#include "document/title.h"
#include "input/input.h"
#include "fixture.h"
#include "platform/front_end.h"
#include "platform/win32/shell.h"

// A window of a test class with the editor's window procedure, standing in
// for the main window.
class ShellWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "YozTest";
    RegisterClassA(&windowClass);
    MainWindow = CreateWindowExA(0, "YozTest", "test", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                 windowClass.hInstance, nullptr);
    ASSERT_NE(MainWindow, nullptr);
    ResetInput();
    InputSnapshotReadLimit();
  }
  void TearDown() override {
    // The test window must not write settings or end the test's loop.
    SetWindowLongPtrA(MainWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcA));
    DestroyWindow(MainWindow);
    MainWindow = nullptr;
  }
  static LPARAM KeyLParam(int scanCode, bool extended, bool up) {
    return static_cast<LPARAM>(1 | (scanCode << 16) | (extended ? 1 << 24 : 0) | (up ? 0xC0000000u : 0));
  }
  std::vector<uint32_t> TakeAll() {
    InputSnapshotReadLimit();
    std::vector<uint32_t> events;
    uint32_t event;
    while (TakeKeyEvent(&event)) events.push_back(event);
    return events;
  }
};

TEST_F(ShellWindow, KeyMessagesBecomeKeyEvents) {
  // Shift+A: the modifier queues nothing, the letter carries both.
  SendMessageA(MainWindow, WM_KEYDOWN, VK_SHIFT, KeyLParam(0x2A, false, false));
  SendMessageA(MainWindow, WM_KEYDOWN, 'A', KeyLParam(0x1E, false, false));
  SendMessageA(MainWindow, WM_CHAR, 'A', KeyLParam(0x1E, false, false));
  SendMessageA(MainWindow, WM_KEYUP, 'A', KeyLParam(0x1E, false, true));
  SendMessageA(MainWindow, WM_KEYUP, VK_SHIFT, KeyLParam(0x2A, false, true));
  // Up is extended (key code 0xC8); Alt+S arrives as system messages.
  SendMessageA(MainWindow, WM_KEYDOWN, VK_UP, KeyLParam(0x48, true, false));
  SendMessageA(MainWindow, WM_SYSKEYDOWN, VK_MENU, KeyLParam(0x38, false, false));
  SendMessageA(MainWindow, WM_SYSKEYDOWN, 'S', KeyLParam(0x1F, false, false));
  SendMessageA(MainWindow, WM_SYSCHAR, 's', KeyLParam(0x1F, false, false));
  EXPECT_EQ(Input.KeyDownState[0xC8] & 1, 1);
  EXPECT_EQ(Input.KeyDownState[0x1E] & 1, 0);
  std::vector<uint32_t> expected = {0x1E41 | KeyLeftShift, 0xC800, 0x1F73 | KeyLeftAlt};
  EXPECT_EQ(TakeAll(), expected);
  // A virtual key of 0xFF is left to the system and queues nothing.
  SendMessageA(MainWindow, WM_KEYDOWN, 0xFF, KeyLParam(0x70, false, false));
  EXPECT_TRUE(TakeAll().empty());
}

TEST_F(ShellWindow, WheelActivationAndSize) {
  SendMessageA(MainWindow, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  SendMessageA(MainWindow, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  EXPECT_EQ(Input.WheelDelta, -240);
  SendMessageA(MainWindow, WM_SYSKEYDOWN, VK_MENU, KeyLParam(0x38, false, false));
  SendMessageA(MainWindow, WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_EQ(Input.AppActive, 0);
  EXPECT_EQ(Input.ModifierFlags, 0u);
  EXPECT_EQ(Input.KeyDownState[0x38], 0);
  SendMessageA(MainWindow, WM_SIZE, SIZE_RESTORED, MAKELPARAM(1234, 567));
  EXPECT_EQ(Input.ClientWidth, 1234);
  EXPECT_EQ(Input.ClientHeight, 567);
  RECT r;
  GetWindowRect(MainWindow, &r);
  EXPECT_EQ(WindowRect.Width, r.right - r.left);
  // A maximised size changes the client size but not the normal rectangle.
  WindowRect = {1, 2, 3, 4};
  SendMessageA(MainWindow, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(1600, 900));
  EXPECT_EQ(Input.ClientWidth, 1600);
  EXPECT_EQ(WindowRect.Width, 3);
}

// The files in `folder` (ending in a backslash), by name, listed without
// the code under test.
static std::vector<std::wstring> FilesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW((folder + L"*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(entry.cFileName);
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  return names;
}

// The end of the session reaches the core before the process may be ended:
// a modified document is kept in the settings folder's recovery folder
// (here one whose name needs the wide calls), once for each text.
TEST_F(ShellWindow, TheSessionEndKeepsTheDocumentOnceForEachText) {
  std::wstring settings = FreshFolderW(), recovery = settings + L"recovery\\";
  snprintf(SettingsFolder, sizeof SettingsFolder, "%s", Utf8(settings).c_str());
  std::vector<uint8_t> block(1 << 16);
  ResetAllState();
  AttachStore(block.data(), static_cast<uint32_t>(block.size()));
  PlatformSetSessionEndingHandler(EditorSessionEnding);
  auto setText = [](const char* text) {
    ByteRun line = {reinterpret_cast<const uint8_t*>(text), static_cast<int32_t>(strlen(text))};
    ASSERT_TRUE(SetDocumentText(&line, 1));
    UpdateTitle(true);
  };
  setText("kept");
  EXPECT_EQ(SendMessageA(MainWindow, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
  std::vector<std::wstring> names = FilesIn(recovery);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].size(), 24u) << Utf8(names[0]);  // YYYYMMDD-HHMMSS-untitled
  EXPECT_EQ(names[0].substr(8, 1) + names[0].substr(15), L"--untitled");
  EXPECT_EQ(ReadFileW(recovery + names[0]), "kept\r\n");
  SendMessageA(MainWindow, WM_ENDSESSION, TRUE, 0);  // the same text: no second copy
  EXPECT_EQ(FilesIn(recovery).size(), 1u);

  setText("changed");
  SendMessageA(MainWindow, WM_ENDSESSION, FALSE, 0);  // the session goes on
  EXPECT_EQ(FilesIn(recovery).size(), 1u);
  SendMessageA(MainWindow, WM_ENDSESSION, TRUE, 0);
  names = FilesIn(recovery);
  ASSERT_EQ(names.size(), 2u);
  std::vector<std::string> texts = {ReadFileW(recovery + names[0]), ReadFileW(recovery + names[1])};
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"changed\r\n", "kept\r\n"}));

  AttachStore(nullptr, 0);
  ResetAllState();
  SettingsFolder[0] = 0;
}

// Message boxes are answered at once; their owners are recorded.
static HWND SeenOwner;
static std::wstring SeenCaption;
static LRESULT CALLBACK AnswerMessageBox(int code, WPARAM wParam, LPARAM lParam) {
  char className[16] = "";
  if (code == HCBT_ACTIVATE) GetClassNameA(reinterpret_cast<HWND>(wParam), className, sizeof className);
  if (strcmp(className, "#32770") == 0) {
    HWND box = reinterpret_cast<HWND>(wParam);
    SeenOwner = GetWindow(box, GW_OWNER);
    wchar_t caption[64];
    InternalGetWindowText(box, caption, 64);
    SeenCaption = caption;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(ShellWindow, MessageBoxesAreOwnedOnlyWhenAsked) {
  HHOOK hook = SetWindowsHookExW(WH_CBT, AnswerMessageBox, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  SeenOwner = reinterpret_cast<HWND>(1);
  PlatformMessageBox("ERROR: Could not save file!", "Yoz", true);
  EXPECT_EQ(SeenOwner, MainWindow);
  EXPECT_EQ(SeenCaption, L"Yoz");
  PlatformMessageBox("NOT ENOUGH MEMORY!", "Yoz", false);
  EXPECT_EQ(SeenOwner, nullptr);
  PlatformMessageBox("text", "Yoz \xC3\xA4\xE2\x82\xAC", true);  // a UTF-8 caption arrives whole
  EXPECT_EQ(SeenCaption, L"Yoz \u00e4\u20ac");
  UnhookWindowsHookEx(hook);
}

// The stored window text, as the caption and other programs see it.
TEST_F(ShellWindow, TitleIsSetAsUtf8) {
  PlatformSetWindowTitle("Yoz - *f\xC3\xBCr \xD0\x96.c");
  wchar_t title[64];
  InternalGetWindowText(MainWindow, title, 64);
  EXPECT_STREQ(title, L"Yoz - *f\u00fcr \u0416.c");
  PlatformSetWindowTitle("Yoz - \xE9t\xE9.c");  // not UTF-8: the code page's letters
  wchar_t expected[64];
  MultiByteToWideChar(CP_ACP, 0, "Yoz - \xE9t\xE9.c", -1, expected, 64);
  InternalGetWindowText(MainWindow, title, 64);
  EXPECT_STREQ(title, expected);
}

TEST_F(ShellWindow, ClipboardKeepsEightBitTextExactly) {
  const uint8_t text[] = "line \x80\xB0\xDB\xFF\r\nnext\ttab";
  ASSERT_TRUE(PlatformClipboardSet(text, sizeof text - 1));
  size_t length = 0;
  const uint8_t* read = PlatformClipboardGet(&length);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(read), length),
            std::string(reinterpret_cast<const char*>(text), sizeof text - 1));
  PlatformClipboardRelease();
  // An empty clipboard offers nothing.
  ASSERT_TRUE(OpenClipboard(MainWindow));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(PlatformClipboardGet(&length), nullptr);
}

// Other programs get the characters the bytes show as (CF_UNICODETEXT); a
// Unicode text comes in as CP437, '?' for what CP437 lacks; every byte
// but zero survives a copy and paste here.
TEST_F(ShellWindow, ClipboardSpeaksUnicodeToOtherPrograms) {
  const uint8_t box[] = "\xDA\xC4\xBF caf\x82\r\n";
  ASSERT_TRUE(PlatformClipboardSet(box, sizeof box - 1));
  ASSERT_TRUE(OpenClipboard(MainWindow));
  HANDLE handle = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(handle, nullptr);
  EXPECT_STREQ(static_cast<const wchar_t*>(GlobalLock(handle)), L"\u250C\u2500\u2510 caf\u00E9\r\n");
  GlobalUnlock(handle);
  CloseClipboard();

  const wchar_t in[] = L"caf\u00E9 \u2013 na\u00EFve \u2192 \u20AC5";
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof in);
  memcpy(GlobalLock(memory), in, sizeof in);
  GlobalUnlock(memory);
  ASSERT_TRUE(OpenClipboard(MainWindow));
  EmptyClipboard();
  ASSERT_NE(SetClipboardData(CF_UNICODETEXT, memory), nullptr);
  CloseClipboard();
  size_t length = 0;
  const uint8_t* read = PlatformClipboardGet(&length);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(read), length), "caf\x82 ? na\x8Bve \x1A ?5");
  PlatformClipboardRelease();

  uint8_t all[255];
  for (int b = 1; b < 256; b++) all[b - 1] = static_cast<uint8_t>(b);
  ASSERT_TRUE(PlatformClipboardSet(all, sizeof all));
  read = PlatformClipboardGet(&length);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(read), length),
            std::string(reinterpret_cast<const char*>(all), sizeof all));
  PlatformClipboardRelease();
}

TEST_F(ShellWindow, FramebufferIsTopDownAndPresents) {
  uint32_t* pixels = PlatformCreateFramebuffer(40, 30);
  ASSERT_NE(pixels, nullptr);
  for (int i = 0; i < 40 * 30; i++) pixels[i] = i < 40 ? 0x00FF0000 : 0x000000FF;  // top row red
  ShowWindow(MainWindow, SW_SHOWNORMAL);
  PixelBand all{0, 30, 0, 40};
  PlatformPresentFramebufferBands(pixels, 40, 30, &all, 1);
  HDC dc = GetDC(MainWindow);
  COLORREF top = GetPixel(dc, 5, 0), below = GetPixel(dc, 5, 10);
  ReleaseDC(MainWindow, dc);
  EXPECT_EQ(top, RGB(255, 0, 0));
  EXPECT_EQ(below, RGB(0, 0, 255));
  EXPECT_EQ(PlatformCreateFramebuffer(0, 30), nullptr);
  PlatformDeleteFramebuffer();
}

// Bands far apart are sent on to the screen one by one (under Wine the
// drawing left unsent goes as one rectangle around all of it), bands close
// together as one; every band reaches the window either way.
TEST_F(ShellWindow, BandsFarApartAreSentOneByOne) {
  constexpr int Width = 40, Height = 120;
  uint32_t* pixels = PlatformCreateFramebuffer(Width, Height);
  ASSERT_NE(pixels, nullptr);
  ShowWindow(MainWindow, SW_SHOWNORMAL);
  std::fill(pixels, pixels + Width * Height, 0x000000FF);
  PixelBand whole{0, Height, 0, Width};
  PlatformPresentFramebufferBands(pixels, Width, Height, &whole, 1);
  PlatformWaitForInput(0);
  EXPECT_GE(UnsentRows.Top, UnsentRows.Bottom) << "the wait sent the whole frame";

  struct Case {
    const char* name;
    PixelBand bands[2];
    UnsentRowsValues left;  // what the present leaves to the next wait
  };
  const Case cases[] = {
      {"far apart", {{0, 4, 0, Width}, {100, 110, 0, Width}}, {100, 110}},
      {"close together", {{20, 24, 0, Width}, {40, 44, 0, Width}}, {20, 44}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const PixelBand& band : c.bands)
      std::fill(pixels + band.Top * Width, pixels + band.Bottom * Width, 0x00FF0000);
    PlatformPresentFramebufferBands(pixels, Width, Height, c.bands, 2);
    EXPECT_EQ(UnsentRows.Top, c.left.Top);
    EXPECT_EQ(UnsentRows.Bottom, c.left.Bottom);
    HDC dc = GetDC(MainWindow);
    for (const PixelBand& band : c.bands) EXPECT_EQ(GetPixel(dc, 5, band.Top + 1), RGB(255, 0, 0));
    ReleaseDC(MainWindow, dc);
    PlatformWaitForInput(0);
    EXPECT_GE(UnsentRows.Top, UnsentRows.Bottom);
  }
  PlatformDeleteFramebuffer();
}

// The pointer is asked of the system only when something may have moved
// it since the last read: the test moves the real pointer behind the
// code's back, so an answer that did not change shows that no call was made.
TEST_F(ShellWindow, PointerIsReadAgainOnlyWhenItMayHaveMoved) {
  ShowWindow(MainWindow, SW_SHOWNORMAL);
  auto moveTo = [](int x, int y) {
    POINT p = {x, y};
    ClientToScreen(MainWindow, &p);
    ASSERT_TRUE(SetCursorPos(p.x, p.y));
  };
  auto pointer = [] {
    int x = -1, y = -1;
    PlatformGetPointer(&x, &y);
    return std::make_pair(x, y);
  };
  moveTo(7, 5);
  SendMessageA(MainWindow, WM_MOUSEMOVE, 0, MAKELPARAM(7, 5));
  EXPECT_EQ(pointer(), std::make_pair(7, 5));
  struct Case {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  const Case cases[] = {
      {"WM_MOUSEMOVE", WM_MOUSEMOVE, 0, 0},           {"WM_NCMOUSEMOVE", WM_NCMOUSEMOVE, HTCAPTION, 0},
      {"WM_MOUSELEAVE", WM_MOUSELEAVE, 0, 0},         {"WM_MOVE", WM_MOVE, 0, MAKELPARAM(0, 0)},
      {"WM_SIZE", WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200)},
      {"WM_ACTIVATEAPP", WM_ACTIVATEAPP, TRUE, 0},    {"WM_CAPTURECHANGED", WM_CAPTURECHANGED, 0, 0},
      {"WM_ENABLE", WM_ENABLE, TRUE, 0},              {"WM_MOUSEWHEEL", WM_MOUSEWHEEL, 0, 0},
  };
  int step = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto before = pointer();
    step++;
    moveTo(20 + step, 10 + step);
    EXPECT_EQ(pointer(), before);
    SendMessageA(MainWindow, c.message, c.wParam, c.lParam);
    EXPECT_EQ(pointer(), std::make_pair(20 + step, 10 + step));
  }
  // The editor moving the pointer itself.
  PlatformSetPointer(30, 20);
  EXPECT_EQ(pointer(), std::make_pair(30, 20));
  // A wait that runs out with nothing to say: the pointer may have moved
  // over other windows. The wait of the turn after keys does not wait.
  // (The messages of this move go past the editor's procedure, so that
  // only the waits can tell it.)
  moveTo(40, 25);
  auto procedure = SetWindowLongPtrA(MainWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcA));
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  SetWindowLongPtrA(MainWindow, GWLP_WNDPROC, procedure);
  PlatformWaitForInput(0);
  EXPECT_EQ(pointer(), std::make_pair(30, 20));
  PlatformWaitForInput(20);
  EXPECT_EQ(pointer(), std::make_pair(40, 25));
}

TEST(Dialogs, FilterListHasTwentyFourPairsAndEndsWithTwoZeros) {
  size_t bytes = 0;
  const char* list = DialogFilterList(&bytes);
  ASSERT_GE(bytes, 2u);
  EXPECT_EQ(list[bytes - 1], 0);
  EXPECT_EQ(list[bytes - 2], 0);
  int strings = 0;
  std::string first, last;
  for (const char* p = list; *p; p += strlen(p) + 1) {
    if (strings == 0) first = p;
    last = p;
    strings++;
  }
  EXPECT_EQ(strings, 48);
  EXPECT_EQ(first, "All supported files");
  EXPECT_EQ(last, "*.*");
}
