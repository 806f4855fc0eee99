// The mouse through the headless driver: the virtual pointer of a held
// button, the view that glides after it, the wheel, the system pointer's
// visibility and confinement, and highlighting with the left button.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"

namespace {

// A file of `count` lines "line 1", "line 2", ...
std::string NumberedFile(int count) {
  std::string path = FreshFolder() + "lines.txt";
  WriteFile(path, NumberedText(count));
  return path;
}

TEST(ViewportMouse, RightButtonHeldStillGlidesThePointedCellToTheMiddleAndReleasesThere) {
  // 800 x 600: 89 columns and 38 rows visible. Pixel (700, 500) is
  // 700*256/9 = 19911 and 500*16 = 8000 in 1/256 cells: column 77, line 31.
  RunResult r = RunScript({NumberedFile(300)},
                          "pointer 700 500\nframe\nbutton right down\nframe\ndump\n"
                          "frame 200\ndump\nbutton right up\nframe\ndump\nframe 5\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  ASSERT_EQ(r.Dumps.size(), 4u);
  const Json &first = r.Dumps[0], &held = r.Dumps[1], &released = r.Dumps[2];
  EXPECT_EQ(first["cursor"], At(31, 77));
  EXPECT_EQ(first["system_pointer"]["frozen"], true);
  EXPECT_EQ(first["system_pointer"]["display_count"], -1);
  // The first turn covers an eighth of the way plus 1/256.
  EXPECT_EQ(first["view"], View(((19911 - 89 * 128) >> 3) + 1, ((8000 - 38 * 128) >> 3) + 1));
  // The view settles with the pointed cell in the middle; the cursor stays.
  EXPECT_EQ(held["view"], View(19911 - 89 * 128, 8000 - 38 * 128));
  EXPECT_EQ(held["pointer"], View(89 * 128, 38 * 128));
  EXPECT_EQ(held["cursor"], At(31, 77));
  // On release the system pointer comes back at the red cell's pixel,
  // (11392*9)>>8 = 400 and (4864*16)>>8 = 304, and stays hidden over the window.
  EXPECT_EQ(released["system_pointer"],
            Json({{"x", 400}, {"y", 304}, {"display_count", -1}, {"frozen", false}}));
  EXPECT_EQ(released["pointer"], View(400 * 256 / 9, 304 * 16));
  EXPECT_EQ(released["cursor"], At(31, 77));
  EXPECT_EQ(r.Dumps[3]["view"], held["view"]);  // the margins hold already
}

TEST(ViewportMouse, RawCountsMoveAnEighthOfACellAndAJerkAtMostFourCells) {
  struct Case {
    int Dx, Dy, Line, Column;
  } cases[] = {
      {7, 0, 0, 0},  {8, 0, 0, 1},   {100, 0, 0, 4}, {0, 8, 1, 0},
      {0, 100, 4, 0}, {16, 23, 2, 2}, {-100, -100, 0, 0},
  };
  std::string file = NumberedFile(20);
  for (const Case& c : cases) {
    std::string script = "button right down\nframe\nmouse " + std::to_string(c.Dx) + " " +
                         std::to_string(c.Dy) + "\nframe\ndump\n";
    RunResult r = RunScript({file}, script);
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Last()["cursor"], At(c.Line, c.Column)) << c.Dx << " " << c.Dy;
  }
}

TEST(ViewportMouse, DraggingStopsAtTheLastLineAndAtTheTop) {
  RunResult r = RunScript({NumberedFile(300)}, "button right down\n" + Repeat("mouse 0 1000\nframe\n", 200) +
                                                   "dump\n" + Repeat("mouse -3 -1000\nframe\n", 200) + "dump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  const Json &bottom = r.Dumps[0], &top = r.Dumps[1];
  EXPECT_EQ(bottom["cursor"]["line"], 299);
  int viewLine = bottom["view"]["line"], pointerLine = bottom["pointer"]["line"];
  EXPECT_EQ(viewLine + pointerLine, 300 * 256 - 1);
  EXPECT_EQ(viewLine, 300 * 256 - 1 - 38 * 128);  // the last line centred
  EXPECT_EQ(top["cursor"], At(0, 0));
  EXPECT_EQ(top["view"], View(0, 0));
  EXPECT_EQ(top["pointer"], View(0, 0));
}

TEST(ViewportMouse, WheelNotchesGlideTheViewAwayFromTheCursorUntilAKeyMovesItOrEdits) {
  // Three lines (768/256) a notch towards the user; the Cursor stays on line
  // 1 and off the screen. 11 notches: 33 lines down.
  const int read = 11 * 768;
  struct Case {
    const char* Keys;
    int View;  // the view line once it has settled after the keys
    const char* Why;
  } cases[] = {
      {"Down", 0, "the Cursor moved: the view follows it back"},
      {"Delete", 0, "an edit where the Cursor stands brings it back"},
      {"Insert", read, "overtype switched: neither a move nor an edit"},
      {"Ctrl+Down", read + 256, "while reading a scroll key moves the line read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    RunResult r = RunScript({NumberedFile(100)}, "frame\n" + Repeat("wheel -120\n", 11) +
                                                     "frame\nframe\ndump\nframe 60\ndump\n"
                                                     "key " + std::string(c.Keys) + "\nframe 60\ndump\n");
    ASSERT_EQ(r.Status, 0) << r.Err;
    const Json &gliding = r.Dumps[0], &settled = r.Dumps[1], &after = r.Dumps[2];
    int glidingLine = gliding["view"]["line"];
    EXPECT_GT(glidingLine, 0);
    EXPECT_LT(glidingLine, read);
    EXPECT_EQ(settled["view"], View(0, read));
    EXPECT_EQ(settled["cursor"], At(0, 0));
    EXPECT_EQ(after["view"], View(0, c.View));
  }
}

TEST(ViewportMouse, TheWheelStopsAtTheTopAndWithTheLastFourLinesShown) {
  RunResult r = RunScript({NumberedFile(100)}, "wheel 360\nframe 60\ndump\n" + Repeat("wheel -120\n", 50) +
                                                   "frame 60\ndump\nwheel 120\nframe 60\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Dumps[0]["view"]["line"], 0);
  EXPECT_EQ(r.Dumps[1]["view"]["line"], 96 * 256);
  EXPECT_EQ(r.Dumps[2]["view"]["line"], 96 * 256 - 768);  // back from the end, not from past it
  EXPECT_EQ(r.Dumps[2]["cursor"], At(0, 0));
}

TEST(ViewportMouse, TheWheelUnderAHeldButtonCarriesTheCursorWithTheView) {
  RunResult r = RunScript({NumberedFile(100)},
                          "pointer 0 304\nframe\nbutton right down\nframe\nwheel -120\nframe\ndump\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Dumps[0]["view"]["line"], 768);
  EXPECT_EQ(r.Dumps[0]["cursor"]["line"], (768 + 19 * 256) >> 8);
  EXPECT_EQ(r.Dumps[1]["view"]["line"], 768);  // the pointer is centred there
}

// A press is taken where the pointer stands at it, also when the pointer's
// move and the press arrive in the same turn (as from tablets, remote
// desktops and virtual machines).
TEST(ViewportMouse, APressWithItsPointerMoveInTheSameTurnLandsAtTheNewPlace) {
  // Pixel (94, 107) is column 94*256/9 >> 8 = 10, line 107/16 = 6.
  for (const char* button : {"left", "right"}) {
    SCOPED_TRACE(button);
    RunResult r = RunScript({NumberedFile(100)}, "pointer 700 500\nframe\npointer 94 107\nbutton " +
                                                     std::string(button) + " down\nframe\ndump\nbutton " +
                                                     std::string(button) + " up\nframe\ndump\n");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Dumps[0]["cursor"], At(6, 10));
    EXPECT_EQ(r.Dumps[1]["cursor"], At(6, 10));
  }
}

TEST(ViewportMouse, AnInactiveApplicationShowsThePointerAndNeitherCapturesNorScrolls) {
  RunResult r = RunScript({NumberedFile(100)},
                          "pointer 100 100\nframe\nactivate 0\nbutton right down\nmouse 50 50\nwheel -120\n"
                          "frame\ndump\nactivate 1\nframe\ndump\nbutton right up\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  const Json &inactive = r.Dumps[0], &active = r.Dumps[1];
  EXPECT_EQ(inactive["cursor"], At(0, 0));
  EXPECT_EQ(inactive["view"], View(0, 0));
  EXPECT_EQ(inactive["pointer"], View(100 * 256 / 9, 100 * 16));
  EXPECT_EQ(inactive["system_pointer"]["display_count"], 0);
  EXPECT_EQ(inactive["system_pointer"]["frozen"], false);
  // Active again with the button still held: the press was another
  // window's, so nothing starts; the pointer is hidden over the window again.
  EXPECT_EQ(active["cursor"], At(0, 0));
  EXPECT_EQ(active["system_pointer"]["display_count"], -1);
  EXPECT_EQ(active["system_pointer"]["frozen"], false);
  EXPECT_EQ(r.Dumps[2]["cursor"], At(0, 0));
}

// A left press in another window (the editor inactive) or outside the client
// area starts no highlight, no Cursor move and no glide; its release after
// activation changes nothing either. A press inside afterwards works.
TEST(ViewportMouse, PressesMeantForAnotherWindowStartNothing) {
  const char* cases[][2] = {
      {"inactive", "pointer 90 96\nframe\nactivate 0\nbutton left down\nframe\nmouse 40 48\nframe\nactivate 1\n"
                   "frame\nmouse 20 0\nframe 3\nbutton left up\nframe\ndump\n"},
      {"clicked while inactive", "pointer 90 96\nframe\nactivate 0\nbutton left down\nbutton left up\nactivate 1\n"
                                 "frame 3\ndump\n"},
      {"outside the client area", "pointer 900 96\nframe\nbutton left down\nframe\npointer 90 96\nmouse -90 0\n"
                                  "frame 3\nbutton left up\nframe\ndump\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    RunResult r = RunScript({NumberedFile(100)}, c[1]);
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Last()["cursor"], At(0, 0));
    EXPECT_EQ(r.Last()["highlight"]["state"], "none");
    EXPECT_EQ(r.Last()["view"], View(0, 0));
  }
  RunResult inside = RunScript({NumberedFile(100)}, "pointer 90 96\nframe\nactivate 0\nactivate 1\nbutton left down\n"
                                                    "frame\nmouse 40 48\nframe\nbutton left up\nframe\ndump\n");
  ASSERT_EQ(inside.Status, 0) << inside.Err;
  EXPECT_EQ(inside.Last()["highlight"]["state"], "fixed");
}

TEST(ViewportMouse, LosingTheActivationMidDragFreesThePointerAtTheRedCell) {
  RunResult r = RunScript({NumberedFile(100)},
                          "pointer 90 160\nframe\nbutton right down\nframe\nmouse 16 0\nframe\nactivate 0\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  const Json& d = r.Last();
  EXPECT_EQ(d["system_pointer"], Json({{"x", 108}, {"y", 160}, {"display_count", 0}, {"frozen", false}}));
  EXPECT_EQ(d["cursor"], At(10, 12));
}

TEST(ViewportMouse, TheSystemPointerIsHiddenExactlyWhileOverTheWindow) {
  struct Step {
    int X, Y, DisplayCount;
  } steps[] = {{10, 10, -1}, {-1, 10, 0}, {-5, 10, 0}, {799, 599, -1}, {10, 10, -1},
               {800, 10, 0}, {10, 600, 0}, {10, -1, 0}, {0, 0, -1}};
  std::string script = "dump\n";
  for (const Step& s : steps) script += "pointer " + std::to_string(s.X) + " " + std::to_string(s.Y) + "\nframe\ndump\n";
  RunResult r = RunScript({}, script);
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Dumps[0]["system_pointer"]["display_count"], -1);  // start-up hid it once
  for (size_t i = 0; i < std::size(steps); i++)
    EXPECT_EQ(r.Dumps[i + 1]["system_pointer"]["display_count"], steps[i].DisplayCount) << steps[i].X << "," << steps[i].Y;
}

TEST(ViewportMouse, LeftDragHighlightsAndARightClickMakesItAColumnBlock) {
  // Cell (column 2, line 1) is pixel (18, 16); 32 counts are 4 columns, 16 two lines.
  std::string drag = "pointer 18 16\nframe\nbutton left down\nframe\nmouse 32 16\nframe\ndump\n";
  RunResult r = RunScript({NumberedFile(20)}, drag +
                                                  "button right down\nframe\nbutton right up\nframe\ndump\n"
                                                  "button left up\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  Json extending = {{"state", "extending"}, {"anchor", At(1, 2)}, {"end", At(3, 6)}, {"column_block", false}};
  EXPECT_EQ(r.Dumps[0]["highlight"], extending);
  EXPECT_EQ(r.Dumps[1]["highlight"]["column_block"], true);
  EXPECT_EQ(r.Dumps[1]["highlight"]["state"], "extending");
  Json fixed = {{"state", "fixed"}, {"anchor", At(1, 2)}, {"end", At(3, 6)}, {"column_block", true}};
  EXPECT_EQ(r.Dumps[2]["highlight"], fixed);

  // Two right clicks switch back; a click without motion leaves an empty highlight.
  r = RunScript({NumberedFile(20)}, drag + Repeat("button right down\nframe\nbutton right up\nframe\n", 2) +
                                        "dump\nbutton left up\nframe\npointer 27 32\nframe\nbutton left down\nframe\n"
                                        "button left up\nframe\ndump\n");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Dumps[1]["highlight"]["column_block"], false);
  Json click = {{"state", "fixed"}, {"anchor", At(2, 3)}, {"end", At(2, 3)}, {"column_block", false}};
  EXPECT_EQ(r.Dumps[2]["highlight"], click);
}

}  // namespace
