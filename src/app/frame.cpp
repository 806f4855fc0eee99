#include "app/frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "app/command_line.h"
#include "app/modes.h"
#include "app/own_dialogs.h"
#include "app/undo.h"
#include "buildrun/build_and_run.h"
#include "buildrun/output_panel.h"
#include "buildrun/tool_wait.h"
#include "dialogs/fields.h"
#include "dialogs/file_menu.h"
#include "dialogs/file_places.h"
#include "dialogs/recent_files.h"
#include "dialogs/find.h"
#include "document/file_io.h"
#include "document/text_format.h"
#include "document/history.h"
#include "document/line_changes.h"
#include "document/recovery.h"
#include "document/refusals.h"
#include "document/saved_text.h"
#include "document/status_message.h"
#include "document/text_store.h"
#include "document/title.h"
#include "editing/cursor.h"
#include "editing/internal_buffer.h"
#include "input/input.h"
#include "platform/front_end.h"
#include "platform/services.h"
#include "screen/canvas.h"
#include "screen/colouring.h"
#include "screen/gutter.h"
#include "screen/panel.h"
#include "screen/refusal_boxes.h"
#include "screen/render.h"
#include "screen/viewport.h"

FrameValues Frame;
FramebufferValues Framebuffer;

// What start-up acquired, for shutdown to release.
struct ResourceValues {
  uint8_t* StoreBlock = nullptr;
  bool TimerRaised = false, WindowCreated = false;
  int64_t StartCounter = 0;
  double CounterPeriod = 0;
};
static ResourceValues Resources;

// The block holds the text and the ScratchArea, each half of it: a text of
// up to 2 GiB less one step, so that every offset fits 32 bits.
constexpr uint64_t LargestStore = 0xFFFF0000, SmallestStore = 0x40000, StoreStep = 0x10000;

// Reserves the document block with its tables beside it: the largest
// 64 KiB step up to LargestStore that the system grants, down to 256 KiB.
// Only what is used is committed. The line table asks for large pages as
// the block does, loading a large file fills both; its first 2 MiB stay in
// small pages, so that a small file does not hold a large one.
static bool ReserveStore() {
  for (uint64_t size = LargestStore; size >= SmallestStore; size -= StoreStep) {
    uint64_t tables = StoreTableBytes(size);
    Resources.StoreBlock = static_cast<uint8_t*>(PlatformReserveBlock(size, tables));
    if (Resources.StoreBlock) {
      AttachStore(Resources.StoreBlock, size, reinterpret_cast<int32_t*>(Resources.StoreBlock + size));
      AdviseLargeLineTable();
      ResetInternalBuffer();  // its row starts live beside the new block
      return true;
    }
  }
  return false;
}

// "NAME:LINE[:COLUMN]" names the file NAME at that place when no file has
// the whole name; the name is cut there in place.
static bool TakeFilePosition(char* argument, FilePosition* position) {
  if (PlatformPathExists(argument) || !SplitFilePosition(argument, position)) return false;
  char kept = argument[position->NameLength];
  argument[position->NameLength] = 0;
  if (PlatformPathExists(argument)) return true;
  argument[position->NameLength] = kept;
  return false;
}

// Loads the one file the command line names, or starts an empty document.
static void LoadCommandLineFile(int argumentCount, char* firstArgument) {
  CurrentFileName[0] = PreviousFileName[0] = 0;
  FilePosition position;
  bool at = argumentCount == 1 && TakeFilePosition(firstArgument, &position);
  if (argumentCount == 1 && PlatformFullPath(firstArgument, CurrentFileName, FileNameBytes)) {
    memcpy(PreviousFileName, CurrentFileName, sizeof PreviousFileName);
    bool opened = OpenCurrentFileWhereLeft();
    // A folder (said so) leaves the empty document without a name.
    if (!opened && PlatformIsFolder(CurrentFileName)) CurrentFileName[0] = PreviousFileName[0] = 0;
    if (opened && at) GoToLineNumber(position.Line, position.Column > 0 ? position.Column - 1 : 0);
  } else {
    ResetDocument();
  }
}

static void DrawWhileBuilding();

// No settings file yet: Yoz has not run here before (it writes one at exit).
static bool FirstStartEver() {
  char folder[FileNameBytes];
  if (!PlatformSettingsFolder(folder, sizeof folder)) return false;
  return !PlatformPathExists((std::string(folder) + "yoz.ini").c_str());
}

int EditorStartUp(const char16_t* commandLine) {
  static char arguments[CommandLineBytes];
  static char* argumentTable[MaxArguments];
  ConvertCommandLine(commandLine, arguments, sizeof arguments);
  int argumentCount = SplitArguments(arguments, argumentTable, MaxArguments);
  // Only the first MaxArguments are stored; so many mean no file either way.
  return EditorStartUp(std::min(argumentCount, MaxArguments), argumentTable);
}

int EditorStartUp(int argumentCount, char** arguments) {
  RecordStartFolder();
  PlatformTimerResolution(true);
  Resources.TimerRaised = true;
  PlatformSaveClip();

  if (!ReserveStore()) {
    PlatformMessageBox("NOT ENOUGH MEMORY!", "Yoz", false);
    return -1;
  }
  PlatformSetSessionEndingHandler(EditorSessionEnding);
  SetBuildWaitDrawer(DrawWhileBuilding);
  SetMessageFileOpener(SwitchToFile);
  if (PlatformCreateMainWindow() != 0) return -1;
  Resources.WindowCreated = true;
  Resources.StartCounter = PlatformCounter();
  Resources.CounterPeriod = 1.0 / static_cast<double>(PlatformCounterFrequency());
  ShowProgramTitle();
  // What a new document is: the platform's habits and the settings file.
  SaveFormat.LineEndMode = PlatformNewLinesCrLf();
  ResetTextFormat();
  ReadTextFormatSettings();
  BuildFontTables();
  // The display settings that last from run to run (Alt+C, Alt+N).
  Colouring.On = PlatformReadSetting("syntax", 1) != 0;
  Gutter.Shown = PlatformReadSetting("numbers", 0) != 0;
  // What the load says (a folder, a file too big) is then shown in the
  // window, drawn, by a front end without system message boxes.
  EnableOwnDialogs(ModalFrame);
  bool firstEver = FirstStartEver();
  LoadCommandLineFile(argumentCount, argumentCount > 0 ? arguments[0] : nullptr);
  Display.FirstHint = 1;
  // The very first start with a file: the hint goes to the status line,
  // the file's first row keeps its text.
  if (firstEver && !FirstHintShown() && StatusMessage().empty()) ShowStatusMessage(FirstHintText);
  PlatformShowPointer(false);
  return 0;
}

// Step 1 of a frame: the clock.
static void ReadClock() {
  FrameClockValues& clock = Frame.Clock;
  double previous = clock.Seconds;
  clock.Seconds = static_cast<double>(PlatformCounter() - Resources.StartCounter) * Resources.CounterPeriod;
  clock.Milliseconds = static_cast<int32_t>(clock.Seconds * 1000.0);
  clock.Duration = clock.Seconds - previous;
}

// ---- The picture

// Makes the framebuffer match the client area; false when there is none to
// draw into.
static bool EnsureFramebuffer() {
  int32_t width = Input.ClientWidth, height = Input.ClientHeight;
  if (Framebuffer.Pixels && Framebuffer.Width == width && Framebuffer.Height == height) return true;
  Framebuffer = {};
  if (width <= 0 || height <= 0) return false;
  uint32_t* pixels = PlatformCreateFramebuffer(width, height);
  ForgetDrawnFrame();
  if (!pixels) return false;
  Framebuffer = {pixels, width, height};
  return true;
}

void DrawAndPresentFrame() {
  if (!EnsureFramebuffer()) return;
  int32_t width = Framebuffer.Width, height = Framebuffer.Height;
  FitVisibleCells(width, height);
  FrameChange change;
  if (!DrawChangedFrame({Framebuffer.Pixels, width, height, width}, {Frame.Clock.Milliseconds, Frame.Clock.Duration},
                        &change))
    return;
  PlatformPresentFramebufferBands(Framebuffer.Pixels, width, height, change.Bands, change.Count);
}

void DeleteFramebuffer() {
  ForgetDrawnFrame();
  PlatformDeleteFramebuffer();
  Framebuffer = {};
  ReleaseCellGrid();
}

// A frame drawn while F5 waits for its tool: the clock and the picture;
// keys wait for the build to end.
static void DrawWhileBuilding() {
  ReadClock();
  DrawAndPresentFrame();
}

// The program's own loop, not the scripted driver's turns (which always
// draw first): a turn that finds keys waiting leaves its picture to the
// turn after, which follows at once and shows what the keys did. A picture
// drawn in both put a present and a trip to the display before each key.
static bool KeysBeforePicture = false;
// The last turn took keys.
static bool TurnTookKeys = false;

// While something moves the turns come every 10 ms: the wait is what is
// left of that after the turn's own work (a whole frame's drawing would
// otherwise stretch every step of a glide).
static int MotionWait() {
  double now = static_cast<double>(PlatformCounter() - Resources.StartCounter) * Resources.CounterPeriod;
  // Whole milliseconds, rounded up: a turn that comes early is harmless.
  int spent = static_cast<int>(std::ceil((now - Frame.Clock.Seconds) * 1000.0));
  return std::clamp(10 - spent, 0, 10);
}

// One turn of the loop, `keys` taking its KeyEvents.
static void RunTurn(void (*keys)()) {
  ReadClock();
  AgeStatusMessage(Frame.Clock.Milliseconds);
  Frame.MotionPending = UpdateViewport();
  InputClearMouseSums();
  int32_t readBefore = Input.KeyQueue.Read;
  bool drawn = !(KeysBeforePicture && readBefore != Input.KeyQueue.ReadLimit);
  if (drawn) DrawAndPresentFrame();
  RestorePriorityAfterBuild();
  // The next key ends a status message; what this turn's keys report stays.
  if (readBefore != Input.KeyQueue.ReadLimit) {
    StatusMessageBeforeKeys(KeysToTakeThisTurn());
    Display.FirstHint = 0;
  }
  keys();
  ShowRefusals();
  if (ExitRequested()) return;
  // A key's effect is drawn at once: after taking keys the next turn does
  // not wait.
  bool tookKeys = Input.KeyQueue.Read != readBefore;
  TurnTookKeys = tookKeys;
  // Keys left waiting: the turn waits, and not before its picture is shown.
  if (!drawn && !tookKeys) DrawAndPresentFrame();
  int wait = tookKeys ? 0 : Frame.MotionPending ? MotionWait() : 128;
  Frame.MotionPending = false;
  PlatformWaitForInput(wait);
  InputEndFrame();
}

void EditorFrame() { RunTurn(DispatchKeys); }

void ModalFrame(void (*keys)()) { RunTurn(keys); }

void EditorShutdown() {
  DisableOwnDialogs();
  // Exit, the window closed, the end of the session: the text goes last.
  KeepPlacesAtExit();
  KeepRecoveryCopy(CurrentFileName);
  if (Resources.TimerRaised) PlatformTimerResolution(false);
  if (Resources.StoreBlock) PlatformFreeBlock(Resources.StoreBlock);
  AttachStore(nullptr, 0);
  DeleteFramebuffer();
  if (Resources.WindowCreated) PlatformCloseMainWindow();
  Resources = {};
}

void EditorSessionEnding() {
  KeepPlacesAtExit();
  KeepRecoveryCopy(CurrentFileName);
}

// The frames from a start-up that returned `status` until quit or Exit,
// then shutdown.
static int RunFrom(int status) {
  if (status != 0) {
    EditorShutdown();
    return status;
  }
  KeysBeforePicture = true;
  if (PlatformPumpMessages()) {
    // The turn after one that took keys follows without a pump, to show
    // them the sooner; what came meanwhile waits for the pump after it.
    do {
      EditorFrame();
    } while (!ExitRequested() && (TurnTookKeys || PlatformPumpMessages()));
  }
  KeysBeforePicture = false;
  EditorShutdown();
  return 0;
}

int RunEditor(const char16_t* commandLine) { return RunFrom(EditorStartUp(commandLine)); }

int RunEditor(int argc, char** argv) { return RunFrom(EditorStartUp(argc > 0 ? argc - 1 : 0, argv + (argc > 0))); }

void ResetAllState() {
  Frame = {};
  Framebuffer = {};  // the platform's bitmap is reset with the platform
  ResetInput();
  ResetTitle();
  ResetFileState();
  ResetTextFormat();
  ResetEditingState();
  ResetInternalBuffer();
  ResetRenderState();
  ResetColouring();
  ResetGutter();
  ResetViewport();
  ResetPanels();
  ResetFindState();
  ResetFieldState();
  ResetFileMenu();
  ResetFilePlaces();
  ResetRecentFiles();
  ResetBuildRun();
  ResetDocument();
  ResetLineChanges();
  ResetHistory();
  ResetRecovery();
  ResetStatusMessage();
  ResetRefusals();
  ForgetSavedFingerprint();
  ResetUndoKeys();
}
