// The headless platform: a pretend window, scripted input, answered dialogs
// and the test hooks, for the driver `yoz-headless`, the tests and the
// benchmarks, on top of the real POSIX files and processes. What the driver
// reads and sets of the pretend system is here.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/front_end.h"
#include "platform/services.h"

struct HeadlessValues {
  // Options.
  int StartWidth = 800, StartHeight = 600;
  uint64_t StoreLimit = UINT64_MAX;  // largest block the reservation gets
  std::string ProgramFolder;         // with a trailing '/'
  FILE* Errors = stderr;             // where message boxes are echoed
  // Bytes a save may write before its writes fail as on a full disk (-1: no
  // limit); the tests' stand-in for a full disk.
  int64_t SaveWriteLimit = -1;
  // Bytes of a file opened for loading that can be read before its reads
  // fail with EIO, as on a failing disk (-1: no failure).
  int64_t ReadErrorAt = -1;
  // Messages, questions and file dialogs are the editor's own panels,
  // answered by the script's keys (`--own-dialogs`), as the Linux program
  // shows them; else they are answered at once.
  bool UseOwnDialogs = false;
  const OwnDialogs* Dialogs = nullptr;  // handed over by the editor
  // New documents end their lines with CR LF, and are CP437 when the
  // settings name no encoding, as in yoz.exe.
  bool NewLinesCrLf = true;
  bool DefaultsToUtf8 = false;

  // The pretend system.
  int64_t Clock = 0;  // microseconds
  std::string Title;
  WindowShow Show = WindowShow::Maximized;
  bool QuitPosted = false;
  bool WindowExists = false;
  int PointerX = 0, PointerY = 0;
  int PointerShowCount = 0;  // ShowCursor's display counter
  bool PointerFrozen = false;
  int PointerCalls = 0;  // calls that show, hide, confine, free or move the pointer
  // The clipboard as Windows keeps it: its 8-bit text and its Unicode text
  // (UTF-8 here), each made from the other when only one was put.
  bool HasClipboard = false;
  bool ClipboardIsUnicode = false;  // put as Unicode: the 8-bit text is made from it
  std::string Clipboard;
  std::string UnicodeClipboard;
  // The form not put is made when it is first read, so that a copy costs
  // what a system clipboard's does (SyncHeadlessClipboard).
  bool OtherFormDue = false;
  std::deque<std::string> Answers;  // "" stands for cancel
  std::deque<bool> QuestionAnswers;  // true: Yes
  std::vector<std::pair<std::string, std::string>> Messages;
  std::vector<std::vector<std::string>> Spawned;
  bool ThreadIdle = false;  // a build lowered the priority
  std::vector<uint32_t> Pixels;
  // What the window shows: the framebuffer's rows as the presents copied
  // them, ScreenWidth pixels a row. Kept only when KeepScreen is set (the
  // tests that check the presents): a frame's worth of memory otherwise.
  bool KeepScreen = false;
  std::vector<uint32_t> Screen;
  int ScreenWidth = 0;
  bool NumLock = false;
  // Set by the driver while a frame runs: a pump from within the frame (F5
  // waiting for its tool) runs the script on to its next frame. False when
  // the script has ended, which closes the window.
  std::function<bool()> PumpWithinFrame;
};
extern HeadlessValues Headless;

void ResetHeadless();
// Puts `text` on the clipboard: UTF-8 text as Unicode, else 8-bit text.
void SetHeadlessClipboard(const std::string& text, bool unicode);
// Makes the clipboard's other form (8-bit or Unicode) from the one put.
void SyncHeadlessClipboard();
