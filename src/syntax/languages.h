// The languages the colourer knows: one row each, with what a file of it is
// called, its keywords and the markers of its comments, strings, numbers
// and directives. A new language is a row, and at most one rule function.
#pragma once

#include <cstdint>
#include <string_view>

// What a run of bytes is, and the attribute it is drawn in.
enum class SyntaxClass : uint8_t { Plain, Keyword, Comment, String, Number, Directive };
constexpr uint8_t SyntaxClassCount = 6;
constexpr uint8_t SyntaxAttributes[SyntaxClassCount] = {0x07, 0x0F, 0x03, 0x0E, 0x0D, 0x0A};

// A string or character literal's delimiters.
enum DelimiterFlags : uint8_t {
  Escaped = 1,    // a backslash takes the next byte into the literal
  MultiLine = 2,  // an unclosed literal goes on into the next line
  CharLike = 4,   // only a literal when it closes after one character (Rust's lifetimes are not)
};
struct Delimiter {
  const char* Open = nullptr;
  const char* Close = nullptr;
  uint8_t Flags = 0;
};
constexpr int MaxDelimiters = 4;

enum LanguageFlags : uint8_t {
  CaseFreeKeywords = 1,   // keywords match in any case
  CommentAtWordStart = 2, // a line comment marker counts only after a blank or at the line's start
  HashDirectives = 4,     // a line whose first non-blank is '#' is a directive
  IfZeroBlocks = 8,       // `#if 0` to its `#endif` (or `#else`) is a comment
};

// A language's own token, tried where a token may start in plain text.
// Returns the token's length (0: none here) and sets its class.
using TokenRule = int32_t (*)(const uint8_t* line, int32_t length, int32_t at, SyntaxClass* cls);

struct Language {
  const char* Name;
  const char* FileNames;     // whole names, blank-separated
  const char* Extensions;    // with their dots, blank-separated
  const char* Interpreters;  // names a first line `#!` may end in
  const char* Keywords;      // blank-separated
  const char* LineComments;  // markers, blank-separated
  const char* BlockOpen;
  const char* BlockClose;
  Delimiter Strings[MaxDelimiters];  // longest openers first
  uint8_t Flags;
  TokenRule Rule;
};

extern const Language Languages[];
extern const int32_t LanguageCount;
// The most rows the table may have (the lexer keeps a table per language).
constexpr int32_t MaxLanguages = 32;

// The language of a file by its name (a full path, either separator), or
// failing that by a first line `#!`. -1 when none.
int32_t DetectLanguage(std::string_view path, std::string_view firstLine);

// True when the identifier is a keyword of `language`.
bool IsKeyword(int32_t language, const uint8_t* word, int32_t length);
