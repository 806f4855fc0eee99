#include "app/frame.h"

#include <cstring>

#include "app/command_line.h"
#include "app/input.h"
#include "app/modes.h"
#include "app/title.h"
#include "dialogs/file_menu.h"
#include "dialogs/find.h"
#include "document/file_io.h"
#include "document/text_store.h"
#include "editing/cursor.h"
#include "editing/internal_buffer.h"
#include "editing/line_draw.h"
#include "platform/platform.h"
#include "screen/panel.h"
#include "screen/render.h"
#include "screen/viewport.h"

int32_t EditorMode = 15;
int32_t ClientWidth = 800, ClientHeight = 600;
FrameClockValues FrameClock;
char StartFolder[260];
int32_t MotionPending, PriorityLowered, PreviousMouseButtons;
bool ExitRequested;
uint8_t* StoreBlock;
uint32_t StoreSize;

static int64_t StartCounter;
static double CounterPeriod;
static bool TimerRaised, WindowCreated;

constexpr uint32_t LargestStore = 0x10000000, SmallestStore = 0x40000, StoreStep = 0x10000;

// Records the current folder with a trailing separator, or leaves it empty
// when it is empty or does not fit.
static void CaptureStartFolder() {
  StartFolder[0] = 0;
  char folder[260];
  if (!PlatformCurrentFolder(folder, sizeof folder) || !folder[0]) return;
  size_t length = strlen(folder);
  bool hasSeparator = folder[length - 1] == '\\' || folder[length - 1] == '/';
  if (length + (hasSeparator ? 0 : 1) > 259) return;
  memcpy(StartFolder, folder, length);
  if (!hasSeparator) StartFolder[length++] = '\\';
  StartFolder[length] = 0;
}

// Reserves the document block: 256 MiB, or the largest 64 KiB step below
// that the system grants, down to 256 KiB.
static bool ReserveStore() {
  for (StoreSize = LargestStore; StoreSize >= SmallestStore; StoreSize -= StoreStep) {
    StoreBlock = static_cast<uint8_t*>(PlatformAllocateBlock(StoreSize));
    if (StoreBlock) {
      AttachStore(StoreBlock, StoreSize);
      return true;
    }
  }
  StoreSize = 0;
  return false;
}

// Loads the one file the command line names, or starts an empty document.
static void LoadCommandLineFile(int argumentCount, char* firstArgument) {
  CurrentFileName[0] = PreviousFileName[0] = 0;
  if (argumentCount == 1 && PlatformFullPath(firstArgument, CurrentFileName, 260)) {
    memcpy(PreviousFileName, CurrentFileName, sizeof PreviousFileName);
    LoadDocument();
  } else {
    ResetDocument();
  }
}

int EditorStartUp(const char16_t* commandLine) {
  static char arguments[CommandLineBytes];
  static char* argumentTable[MaxArguments];
  ConvertCommandLine(commandLine, arguments, sizeof arguments);
  int argumentCount = SplitArguments(arguments, argumentTable, MaxArguments);

  ClientWidth = 800;
  ClientHeight = 600;
  CaptureStartFolder();
  PlatformTimerResolution(true);
  TimerRaised = true;
  PlatformSaveClip();
  VisibleColumns = ClientWidth / CellWidth + 1;
  VisibleRows = ClientHeight / CellHeight + 1;

  if (!ReserveStore()) {
    PlatformMessageBox("NOT ENOUGH MEMORY!", "Yoz", false);
    return -1;
  }
  if (PlatformCreateMainWindow() != 0) return -1;
  WindowCreated = true;
  StartCounter = PlatformCounter();
  CounterPeriod = 1.0 / static_cast<double>(PlatformCounterFrequency());
  SetWindowTitle("Yoz");
  BuildConnectivityTable();
  LoadCommandLineFile(argumentCount, argumentCount > 0 ? argumentTable[0] : nullptr);
  SearchText[0] = ChangeText[0] = 0;
  BuildFontTables();
  PlatformShowPointer(false);
  return 0;
}

// Step 1 of a frame: the clock.
static void ReadClock() {
  double previous = FrameClock.Seconds;
  FrameClock.Seconds = static_cast<double>(PlatformCounter() - StartCounter) * CounterPeriod;
  FrameClock.Milliseconds = static_cast<int32_t>(FrameClock.Seconds * 1000.0);
  FrameClock.Duration = FrameClock.Seconds - previous;
}

void EditorFrame() {
  ReadClock();
  UpdateViewport();
  MouseDeltaX = MouseDeltaY = WheelDelta = 0;
  DrawFrame();
  if (PriorityLowered) {
    PriorityLowered = 0;
    PlatformRestoreThreadPriority();
  }
  DispatchKeys();
  if (ExitRequested) return;
  int wait = MotionPending ? 10 : 128;
  MotionPending = 0;
  PlatformWaitForInput(wait);
  PreviousMouseButtons = MouseButtons;
}

void EditorShutdown() {
  if (TimerRaised) PlatformTimerResolution(false);
  TimerRaised = false;
  if (StoreBlock) PlatformFreeBlock(StoreBlock);
  StoreBlock = nullptr;
  AttachStore(nullptr, 0);
  DeleteFramebuffer();
  if (WindowCreated) PlatformCloseMainWindow();
  WindowCreated = false;
}

int RunEditor(const char16_t* commandLine) {
  int status = EditorStartUp(commandLine);
  if (status != 0) {
    EditorShutdown();
    return status;
  }
  if (PlatformPumpMessages()) {
    do {
      EditorFrame();
    } while (!ExitRequested && PlatformPumpMessages());
  }
  EditorShutdown();
  return 0;
}

void ResetAllState() {
  EditorMode = 15;
  ClientWidth = 800;
  ClientHeight = 600;
  FrameClock = {};
  StartFolder[0] = 0;
  MotionPending = PriorityLowered = PreviousMouseButtons = 0;
  ExitRequested = false;
  ResetInput();
  ResetTitle();
  ResetFileState();
  ResetEditingState();
  ResetInternalBuffer();
  ResetRenderState();
  ResetViewport();
  ResetPanels();
  ResetFindState();
  ResetFileMenu();
  ResetDocument();
}
