#include "syntax/lexer.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsDigit(uint8_t b) { return b >= '0' && b <= '9'; }

// The bytes of words (letters, digits, '_' and every byte of a UTF-8
// character), as a table: the lexer asks at nearly every byte.
struct WordByteTable {
  bool Is[256] = {};
  constexpr WordByteTable() {
    for (int b = 0; b < 256; b++)
      Is[b] = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' || b >= 0x80;
  }
};
constexpr WordByteTable WordBytes;
inline bool IsWordByte(uint8_t b) { return WordBytes.Is[b]; }
bool IsBlank(uint8_t b) { return b == ' ' || b == '\t'; }

bool Matches(const uint8_t* line, int32_t length, int32_t at, const char* marker) {
  size_t n = strlen(marker);
  return n > 0 && static_cast<size_t>(length - at) >= n && memcmp(line + at, marker, n) == 0;
}

// For each language, the bytes that may begin a comment, a literal or a
// rule's token: every other byte is skipped when only the state is wanted.
struct StarterTable {
  bool Made = false;
  bool Starts[256] = {};
};

const StarterTable& StartersOf(int32_t language) {
  static StarterTable tables[MaxLanguages];
  StarterTable& t = tables[language];
  if (t.Made) return t;
  const Language& l = Languages[language];
  for (const char* c = l.LineComments; *c; c++)
    if (*c != ' ') t.Starts[static_cast<uint8_t>(*c)] = true;
  if (l.BlockOpen[0]) t.Starts[static_cast<uint8_t>(l.BlockOpen[0])] = true;
  for (const Delimiter& d : l.Strings)
    if (d.Open) t.Starts[static_cast<uint8_t>(d.Open[0])] = true;
  // A rule may start anywhere: it is asked at every byte.
  if (l.Rule) std::fill(t.Starts, t.Starts + 256, true);
  t.Made = true;
  return t;
}

// Where the block comment that is open at `at` ends (past its marker), or -1.
int32_t BlockEnd(const Language& l, const uint8_t* line, int32_t length, int32_t at) {
  uint8_t first = static_cast<uint8_t>(l.BlockClose[0]);
  for (int32_t i = at; i < length; i++)
    if (line[i] == first && Matches(line, length, i, l.BlockClose)) return i + static_cast<int32_t>(strlen(l.BlockClose));
  return -1;
}

// Where the literal that is open at `at` ends (past its delimiter), or -1.
int32_t LiteralEnd(const Delimiter& d, const uint8_t* line, int32_t length, int32_t at) {
  uint8_t first = static_cast<uint8_t>(d.Close[0]);
  for (int32_t i = at; i < length; i++) {
    if ((d.Flags & Escaped) && line[i] == '\\') {
      i++;
      continue;
    }
    if (line[i] == first && Matches(line, length, i, d.Close)) return i + static_cast<int32_t>(strlen(d.Close));
  }
  return -1;
}

// The end of a character literal opened at `at` - 1 when it closes after one
// character or one escape, else -1 (a lifetime, a lone quote).
int32_t CharLiteralEnd(const Delimiter& d, const uint8_t* line, int32_t length, int32_t at) {
  int32_t limit = std::min(length, at + 12);  // '\u{10FFFF}' is the longest
  if (at < length && line[at] == '\\' && (d.Flags & Escaped)) {
    int32_t end = LiteralEnd(d, line, limit, at);
    return end;
  }
  if (at + 1 < length && line[at + 1] == static_cast<uint8_t>(d.Close[0])) return at + 2;
  // One UTF-8 character of several bytes.
  int32_t i = at + 1;
  while (i < limit && (line[i] & 0xC0) == 0x80) i++;
  return i > at + 1 && i < length && line[i] == static_cast<uint8_t>(d.Close[0]) ? i + 1 : -1;
}

// A number: hex or decimal digits with separators, a fraction, an
// exponent, then any suffix letters.
int32_t NumberEnd(const uint8_t* line, int32_t length, int32_t at) {
  int32_t j = at;
  auto digits = [&](bool hex) {
    while (j < length && (IsDigit(line[j]) || line[j] == '_' ||
                          (hex && (line[j] | 0x20) >= 'a' && (line[j] | 0x20) <= 'f')))
      j++;
  };
  bool hex = line[j] == '0' && j + 1 < length && (line[j + 1] | 0x20) == 'x';
  if (hex) j += 2;
  digits(hex);
  if (j < length && line[j] == '.') {
    j++;
    digits(hex);
  }
  if (j < length && (line[j] | 0x20) == (hex ? 'p' : 'e')) {
    int32_t k = j + 1;
    if (k < length && (line[k] == '+' || line[k] == '-')) k++;
    if (k < length && IsDigit(line[k])) {
      j = k;
      digits(false);
    }
  }
  while (j < length && IsWordByte(line[j])) j++;
  return j;
}

// The word after the '#' of a directive line: false when the line's first
// non-blank is not '#'.
bool DirectiveWord(const uint8_t* line, int32_t length, int32_t* start, int32_t* end) {
  int32_t i = 0;
  while (i < length && IsBlank(line[i])) i++;
  if (i >= length || line[i] != '#') return false;
  i++;
  while (i < length && IsBlank(line[i])) i++;
  *start = i;
  while (i < length && IsWordByte(line[i])) i++;
  *end = i;
  return true;
}

bool WordIs(const uint8_t* line, int32_t start, int32_t end, const char* word) {
  size_t n = strlen(word);
  return static_cast<size_t>(end - start) == n && memcmp(line + start, word, n) == 0;
}

// `#if 0`, with anything after the 0 that is not part of a word.
bool IsIfZero(const uint8_t* line, int32_t length) {
  int32_t start, end;
  if (!DirectiveWord(line, length, &start, &end) || !WordIs(line, start, end, "if")) return false;
  int32_t i = end;
  while (i < length && IsBlank(line[i])) i++;
  return i < length && line[i] == '0' && (i + 1 >= length || !IsWordByte(line[i + 1]));
}

// Writes the attribute of a class over the part of [a, b) in the window.
struct Painter {
  const ClassWindow* Window;
  void operator()(int64_t a, int64_t b, SyntaxClass c) const {
    if (!Window) return;
    a = std::max(a, Window->From);
    b = std::min(b, Window->To);
    if (a < b) memset(Window->Cells + (a - Window->From), SyntaxAttributes[static_cast<int>(c)], static_cast<size_t>(b - a));
  }
};

// Inside an `#if 0` block: follows the nesting of the directives. Returns
// true when the line is part of the block (then *depth is the depth after
// it), false when it is an `#else` or `#elif` that ends the block.
bool FollowIfZero(const uint8_t* line, int32_t length, uint32_t* depth) {
  int32_t start, end;
  if (!DirectiveWord(line, length, &start, &end)) return true;
  if (WordIs(line, start, end, "if") || WordIs(line, start, end, "ifdef") || WordIs(line, start, end, "ifndef")) {
    if (*depth < MaxIfZeroDepth) ++*depth;
  } else if (WordIs(line, start, end, "endif")) {
    --*depth;
  } else if (*depth == 1 && (WordIs(line, start, end, "else") || WordIs(line, start, end, "elif"))) {
    *depth = 0;
    return false;
  }
  return true;
}

// The lexer, twice: with classes and, for the states alone, without.
template <bool Classify>
LineState Lex(int32_t language, const uint8_t* line, int32_t length, LineState state, const ClassWindow* window) {
  const Language& l = Languages[language];
  Painter paint{Classify ? window : nullptr};
  uint32_t depth = IfZeroDepthOf(state);
  if (depth > 0) {
    if (FollowIfZero(line, length, &depth)) {
      paint(0, length, SyntaxClass::Comment);
      return MakeState(InCode, 0, depth);
    }
    state = StartState;
  }
  int32_t i = 0;
  if (ModeOf(state) == InBlockComment) {
    i = BlockEnd(l, line, length, 0);
    if (i < 0) {
      paint(0, length, SyntaxClass::Comment);
      return state;
    }
    paint(0, i, SyntaxClass::Comment);
  } else if (ModeOf(state) == InString) {
    i = LiteralEnd(l.Strings[DelimiterOf(state)], line, length, 0);
    if (i < 0) {
      paint(0, length, SyntaxClass::String);
      return state;
    }
    paint(0, i, SyntaxClass::String);
  }
  // A directive line draws as one, its comments apart.
  bool directive = false;
  if (ModeOf(state) == InCode && (l.Flags & HashDirectives)) {
    int32_t start, end;
    if ((l.Flags & IfZeroBlocks) && IsIfZero(line, length)) {
      paint(0, length, SyntaxClass::Comment);
      return MakeState(InCode, 0, 1);
    }
    directive = DirectiveWord(line, length, &start, &end);
  }
  auto token = [&](int64_t a, int64_t b, SyntaxClass c) { paint(a, b, directive ? SyntaxClass::Directive : c); };
  token(i, length, SyntaxClass::Plain);
  const bool* starts = StartersOf(language).Starts;
  // A number or a word at `at` (a keyword is marked), else one plain byte:
  // where the next token may start. `dotNumbers`: ".5" is a number too;
  // `wordStartsOnly`: a word is looked at only from its first byte (rule
  // languages ask at every byte).
  auto PlainToken = [&](int32_t at, bool dotNumbers, bool wordStartsOnly) __attribute__((always_inline)) {
    uint8_t b = line[at];
    bool afterWord = at > 0 && IsWordByte(line[at - 1]);
    bool number = IsDigit(b) || (dotNumbers && b == '.' && at + 1 < length && IsDigit(line[at + 1]));
    if (number && !afterWord) {
      int32_t end = NumberEnd(line, length, at);
      token(at, end, SyntaxClass::Number);
      return end;
    }
    if (!IsWordByte(b) || (wordStartsOnly && afterWord)) return at + 1;
    int32_t end = at + 1;
    while (end < length && IsWordByte(line[end])) end++;
    if (IsKeyword(language, line + at, end - at)) token(at, end, SyntaxClass::Keyword);
    return end;
  };
  // Past the window only the state is wanted: words and numbers are skipped.
  bool classify = Classify;
  const int64_t windowEnd = Classify ? window->To : 0;
  while (i < length) {
    if (classify && i >= windowEnd) classify = false;
    uint8_t b = line[i];
    if (!starts[b]) {
      // Blanks and punctuation that start nothing go by in one run.
      if (classify && !IsWordByte(b) && b != '.') {
        do i++;
        while (i < length && !starts[line[i]] && !IsWordByte(line[i]) && line[i] != '.');
        continue;
      }
      if (!classify) {
        // Past the window only what starts something matters.
        do i++;
        while (i < length && !starts[line[i]]);
        continue;
      }
      i = PlainToken(i, true, false);
      continue;
    }
    if (l.Rule) {
      SyntaxClass c = SyntaxClass::Plain;
      int32_t n = l.Rule(line, length, i, &c);
      if (n > 0) {
        token(i, i + n, c);
        i += n;
        continue;
      }
      // A rule's language asks at every byte; what is no starter of its
      // own goes the plain way.
      bool own = false;
      for (const char* c2 = l.LineComments; *c2 && !own; c2++) own = *c2 == static_cast<char>(b);
      for (const Delimiter& d : l.Strings) own = own || (d.Open && d.Open[0] == static_cast<char>(b));
      if (!own) {
        i = classify ? PlainToken(i, false, true) : i + 1;
        continue;
      }
    }
    // A line comment.
    bool wordStart = i == 0 || IsBlank(line[i - 1]);
    for (const char* m = l.LineComments; *m;) {
      const char* blank = strchr(m, ' ');
      size_t n = blank ? static_cast<size_t>(blank - m) : strlen(m);
      if (static_cast<size_t>(length - i) >= n && memcmp(line + i, m, n) == 0 &&
          (!(l.Flags & CommentAtWordStart) || wordStart)) {
        paint(i, length, SyntaxClass::Comment);
        return StartState;
      }
      m += n + (blank ? 1 : 0);
    }
    if (Matches(line, length, i, l.BlockOpen)) {
      int32_t end = BlockEnd(l, line, length, i + static_cast<int32_t>(strlen(l.BlockOpen)));
      if (end < 0) {
        paint(i, length, SyntaxClass::Comment);
        return MakeState(InBlockComment, 0, 0);
      }
      paint(i, end, SyntaxClass::Comment);
      i = end;
      continue;
    }
    bool literal = false;
    for (uint32_t k = 0; k < MaxDelimiters && !literal; k++) {
      const Delimiter& d = l.Strings[k];
      if (!d.Open || !Matches(line, length, i, d.Open)) continue;
      int32_t open = i + static_cast<int32_t>(strlen(d.Open));
      int32_t end = (d.Flags & CharLike) ? CharLiteralEnd(d, line, length, open) : LiteralEnd(d, line, length, open);
      if (end < 0 && (d.Flags & CharLike)) break;  // not a literal: the quote is plain
      literal = true;
      if (end < 0) {
        token(i, length, SyntaxClass::String);
        return (d.Flags & MultiLine) ? MakeState(InString, k, 0) : StartState;
      }
      token(i, end, SyntaxClass::String);
      i = end;
    }
    if (!literal) i++;
  }
  return StartState;
}

}  // namespace

LineState LexLine(int32_t language, const uint8_t* line, int32_t length, LineState state, const ClassWindow* window) {
  return window ? Lex<true>(language, line, length, state, window) : Lex<false>(language, line, length, state, nullptr);
}

bool IsValidState(int32_t language, LineState state) {
  const Language& l = Languages[language];
  if (state & 0xFFF0) return false;
  uint32_t depth = IfZeroDepthOf(state);
  switch (ModeOf(state)) {
    case InCode: return DelimiterOf(state) == 0 && (depth == 0 || (l.Flags & IfZeroBlocks));
    case InBlockComment: return DelimiterOf(state) == 0 && depth == 0 && l.BlockOpen[0];
    case InString: {
      const Delimiter& d = l.Strings[DelimiterOf(state)];
      return depth == 0 && d.Open && (d.Flags & MultiLine);
    }
    default: return false;
  }
}
