// The driver's `dump`: the editor's state as one line of JSON. Every text
// is a byte string, each byte one code point U+0000..U+00FF.
#include <cstring>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/modes.h"
#include "buildrun/output_panel.h"
#include "dialogs/file_places.h"
#include "dialogs/find.h"
#include "document/file_io.h"
#include "document/text_format.h"
#include "document/text_store.h"
#include "document/title.h"
#include "document/utf8.h"
#include "driver/driver.h"
#include "editing/cursor.h"
#include "editing/internal_buffer.h"
#include "input/input.h"
#include "platform/headless/headless.h"
#include "screen/colouring.h"
#include "screen/gutter.h"
#include "screen/panel.h"
#include "screen/render.h"
#include "screen/viewport.h"
#include "syntax/languages.h"

namespace {

struct Json {
  std::string Text;
  bool First = true;

  void Separator() {
    if (!First) Text += ',';
    First = false;
  }
  void Key(const char* key) {
    Separator();
    Bytes(reinterpret_cast<const uint8_t*>(key), strlen(key));
    Text += ':';
  }
  void Bytes(const uint8_t* bytes, size_t length) {
    Text += '"';
    for (size_t i = 0; i < length; i++) {
      uint8_t b = bytes[i];
      if (b == '"' || b == '\\') {
        Text += '\\';
        Text += static_cast<char>(b);
      } else if (b < 0x20 || b == 0x7F) {
        char escape[8];
        snprintf(escape, sizeof escape, "\\u%04x", b);
        Text += escape;
      } else if (b < 0x80) {
        Text += static_cast<char>(b);
      } else {  // U+0080..U+00FF in UTF-8
        Text += static_cast<char>(0xC0 | (b >> 6));
        Text += static_cast<char>(0x80 | (b & 0x3F));
      }
    }
    Text += '"';
  }
  // A text of Unicode characters (not bytes): the second cell of a wide
  // character is U+0000.
  void Codes(const uint32_t* codes, size_t count) {
    Text += '"';
    for (size_t i = 0; i < count; i++) {
      uint32_t c = codes[i];
      if (c == '"' || c == '\\') {
        Text += '\\';
        Text += static_cast<char>(c);
      } else if (c < 0x20 || c == 0x7F) {
        char escape[8];
        snprintf(escape, sizeof escape, "\\u%04x", c);
        Text += escape;
      } else {
        uint8_t bytes[MaxUtf8Bytes];
        int32_t n = EncodeUtf8(c, bytes);
        if (n == 0) n = EncodeUtf8(0xFFFD, bytes);
        Text.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
      }
    }
    Text += '"';
  }
  // UTF-8 text as Unicode characters; a byte that starts no valid sequence
  // shows as U+FFFD.
  void Unicode(const std::string& text) {
    std::vector<uint32_t> codes;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    for (size_t at = 0; at < text.size();) {
      Utf8Char c = DecodeUtf8(bytes + at, static_cast<int64_t>(text.size() - at));
      codes.push_back(c.Valid ? c.Code : 0xFFFD);
      at += static_cast<size_t>(c.Length);
    }
    Codes(codes.data(), codes.size());
  }
  void String(const char* text) { Bytes(reinterpret_cast<const uint8_t*>(text), strlen(text)); }
  void String(const std::string& text) { Bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size()); }
  void Number(long long value) { Text += std::to_string(value); }
  void Bool(bool value) { Text += value ? "true" : "false"; }
  void Open(char bracket) {
    Text += bracket;
    First = true;
  }
  void Close(char bracket) {
    Text += bracket;
    First = false;
  }
  void Item() { Separator(); }

  void Member(const char* key, const char* text) { Key(key); String(text); }
  void Member(const char* key, long long value) { Key(key); Number(value); }
  void MemberBool(const char* key, bool value) { Key(key); Bool(value); }
  void Position(const char* key, const char* firstName, long long first, const char* secondName,
                long long second) {
    Key(key);
    Open('{');
    Member(firstName, first);
    Member(secondName, second);
    Close('}');
  }
};

void DumpHighlight(Json& j) {
  j.Key("highlight");
  j.Open('{');
  int state = Highlight.State >= 0 && Highlight.State <= 2 ? Highlight.State : 0;
  static const char* States[] = {"none", "extending", "fixed"};
  j.Member("state", States[state]);
  j.Position("anchor", "line", Highlight.Anchor.Line, "column", Highlight.Anchor.Column);
  j.Position("end", "line", Highlight.End.Line, "column", Highlight.End.Column);
  j.MemberBool("column_block", Highlight.ColumnBlock != 0);
  j.Close('}');
}

// The text rows as the last frame drew them.
void DumpGrid(Json& j) {
  std::vector<ShownRow> rows = ShownTextRows(Visible.Columns);
  j.Key("grid");
  j.Open('[');
  for (const ShownRow& row : rows) {
    j.Item();
    j.Codes(row.Codes.data(), row.Codes.size());
  }
  j.Close(']');
  j.Key("grid_attributes");
  j.Open('[');
  static const char Hex[] = "0123456789abcdef";
  for (const ShownRow& row : rows) {
    j.Item();
    std::string text;
    for (uint8_t a : row.Attributes) {
      text += Hex[a >> 4];
      text += Hex[a & 15];
    }
    j.String(text);
  }
  j.Close(']');
}

void DumpLines(Json& j) {
  j.Key("lines");
  j.Open('[');
  for (int32_t line = 0; line < LineCount; line++) {
    j.Item();
    j.Bytes(LineBytes(line), static_cast<size_t>(LineLength(line)));
  }
  j.Close(']');
}

void DumpInternal(Json& j) {
  j.Key("internal");
  j.Open('{');
  j.Member("rows", InternalBuffer.Rows);
  j.MemberBool("column", InternalBuffer.Column != 0);
  j.Key("rows_text");
  j.Open('[');
  for (int32_t row = 0; row < InternalBuffer.Rows && ScratchArea; row++) {
    j.Item();
    int32_t start = InternalBuffer.Offsets[row], end = InternalBuffer.Offsets[row + 1];
    j.Bytes(ScratchArea + start, static_cast<size_t>(end - start));
  }
  j.Close(']');
  j.Close('}');
}

void DumpMessagesAndSpawned(Json& j) {
  j.Key("messages");
  j.Open('[');
  for (const auto& [caption, text] : Headless.Messages) {
    j.Item();
    j.Open('[');
    j.Item();
    j.String(caption);
    j.Item();
    j.String(text);
    j.Close(']');
  }
  j.Close(']');
  j.Key("spawned");
  j.Open('[');
  for (const auto& program : Headless.Spawned) {
    j.Item();
    j.Open('[');
    for (const std::string& argument : program) {
      j.Item();
      j.String(argument);
    }
    j.Close(']');
  }
  j.Close(']');
}

// The file menu's Recent files, newest first.
void DumpRecent(Json& j) {
  j.Key("recent");
  j.Open('[');
  for (const std::string& name : RecentFiles()) {
    j.Item();
    j.String(name);
  }
  j.Close(']');
}

// The last build's messages that name a line, as [file, line, column].
void DumpBuildMessages(Json& j) {
  j.Key("build_messages");
  j.Open('[');
  for (const BuildMessage& message : BuildMessages()) {
    j.Item();
    j.Open('[');
    j.Item();
    j.String(message.File);
    j.Item();
    j.Number(message.Line);
    j.Item();
    j.Number(message.Column);
    j.Close(']');
  }
  j.Close(']');
}

// The pretend system pointer: client pixel, ShowCursor's display counter
// (shown when 0 or above), and the one-pixel confinement of a capture.
void DumpSystemPointer(Json& j) {
  j.Key("system_pointer");
  j.Open('{');
  j.Member("x", Headless.PointerX);
  j.Member("y", Headless.PointerY);
  j.Member("display_count", Headless.PointerShowCount);
  j.MemberBool("frozen", Headless.PointerFrozen);
  j.Close('}');
}

}  // namespace

std::string DumpState() {
  Json j;
  j.Open('{');
  j.Member("mode", static_cast<long long>(CurrentEditorMode()));
  j.Member("mode_name", EditorModeName(CurrentEditorMode()));
  j.Member("title", Headless.Title.c_str());
  j.MemberBool("modified", Modified != 0);
  j.Member("file", CurrentFileName);
  j.Member("previous", PreviousFileName);
  DumpRecent(j);
  DumpBuildMessages(j);
  j.Position("cursor", "line", Cursor.Line, "column", Cursor.Column);
  j.Position("view", "column", ViewOrigin.Column, "line", ViewOrigin.Line);
  j.Position("pointer", "column", PointerPos.Column, "line", PointerPos.Line);
  DumpSystemPointer(j);
  DumpHighlight(j);
  j.MemberBool("overtype", Modes.OvertypeMode != 0);
  j.Member("line_draw", Modes.LineDrawMode);
  j.Member("pending_char", Modes.PendingCharCode);
  j.Member("line_end", SaveFormat.LineEndMode ? "CRLF" : "LF");
  j.Member("tab_mode", SaveFormat.TabMode ? "SPACE" : "TAB");
  j.Member("encoding", TextFormat.Encoding == TextEncoding::Utf8 ? "UTF-8" : "CP437");
  j.Member("tab_width", TextFormat.TabWidth);
  DumpGrid(j);
  j.Member("line_count", LineCount);
  DumpLines(j);
  j.Member("status", WholeStatusLine(Input.ClientWidth).c_str());
  j.Key("panel");
  j.Bytes(reinterpret_cast<const uint8_t*>(Panel.Buffer), strnlen(Panel.Buffer, sizeof Panel.Buffer));
  j.Key("field");
  j.Open('[');
  j.Item();
  j.Number(Panel.FieldRange.Start);
  j.Item();
  j.Number(Panel.FieldRange.End);
  j.Close(']');
  j.Member("caret", Panel.Caret);
  j.Member("search", SearchText);
  j.Member("change", ChangeText);
  j.Key("clipboard");
  if (Headless.HasClipboard)
    j.String(Headless.Clipboard);
  else
    j.Text += "null";
  j.Key("clipboard_unicode");
  if (Headless.HasClipboard)
    j.Unicode(Headless.UnicodeClipboard);
  else
    j.Text += "null";
  DumpInternal(j);
  DumpMessagesAndSpawned(j);
  static const char* Shows[] = {"normal", "maximized", "minimized"};
  j.Member("window", Shows[static_cast<int>(Headless.Show)]);
  j.Key("display");
  j.Open('{');
  j.MemberBool("fps", Display.ShowFps != 0);
  j.MemberBool("line_length", Display.ShowLineLength != 0);
  j.MemberBool("spooky", Display.Spooky != 0);
  j.Close('}');
  j.MemberBool("first_hint", FirstHintShown());
  int32_t language = DocumentLanguage();
  j.Member("syntax", Colouring.On && language >= 0 ? Languages[language].Name : "");
  j.Member("gutter", GutterCells());
  j.Member("clock", Frame.Clock.Milliseconds);
  j.Close('}');
  return j.Text;
}
