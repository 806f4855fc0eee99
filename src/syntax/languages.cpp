#include "syntax/languages.h"

#include <cstring>
#include <vector>

// ============================================================================
// Rule functions: the few tokens a table row cannot say
// ============================================================================

static bool IsWordByte(uint8_t b) {
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_';
}

// A makefile rule's targets: from the line's start to its first ':' that
// is not an assignment (`:=`, `::=`), on a line that is not a recipe.
static int32_t MakeTarget(const uint8_t* line, int32_t length, int32_t at, SyntaxClass* cls) {
  if (at != 0 || length == 0 || line[0] == '\t' || line[0] == '#') return 0;
  for (int32_t i = 0; i < length; i++) {
    uint8_t b = line[i];
    if (b == '=' || b == '#') return 0;
    if (b != ':') continue;
    int32_t end = i + 1;
    if (end < length && line[end] == ':') end++;
    if (end < length && line[end] == '=') return 0;
    *cls = SyntaxClass::Directive;
    return end;
  }
  return 0;
}

// An INI section header: `[name]` as the line's first non-blank.
static int32_t IniSection(const uint8_t* line, int32_t length, int32_t at, SyntaxClass* cls) {
  if (line[at] != '[') return 0;
  for (int32_t i = 0; i < at; i++)
    if (line[i] != ' ' && line[i] != '\t') return 0;
  int32_t end = at + 1;
  while (end < length && line[end] != ']') end++;
  *cls = SyntaxClass::Directive;
  return (end < length ? end + 1 : length) - at;
}

// A variable read `${...}`, or with `shell` also `$name` and the special
// parameters ($1, $?, $@ ...).
static int32_t DollarVariable(const uint8_t* line, int32_t length, int32_t at, bool shell, SyntaxClass* cls) {
  if (line[at] != '$' || at + 1 >= length) return 0;
  uint8_t next = line[at + 1];
  int32_t end = at + 1;
  if (next == '{') {
    while (end < length && line[end] != '}') end++;
    end = end < length ? end + 1 : length;
  } else if (!shell) {
    return 0;
  } else if (IsWordByte(next) && !(next >= '0' && next <= '9')) {
    while (end < length && IsWordByte(line[end])) end++;
  } else if (strchr("0123456789?@*#$!-", next)) {
    end = at + 2;
  } else {
    return 0;
  }
  *cls = SyntaxClass::Directive;
  return end - at;
}

static int32_t ShellVariable(const uint8_t* line, int32_t length, int32_t at, SyntaxClass* cls) {
  return DollarVariable(line, length, at, true, cls);
}

static int32_t CMakeVariable(const uint8_t* line, int32_t length, int32_t at, SyntaxClass* cls) {
  return DollarVariable(line, length, at, false, cls);
}

// ============================================================================
// The table
// ============================================================================

constexpr Delimiter CQuote{"\"", "\"", Escaped}, CApostrophe{"'", "'", Escaped};

const Language Languages[] = {
    {"C", "", ".c .h .cc .cpp .cxx .hh .hpp .hxx .inl", "",
     "alignas alignof asm auto bool break case catch char char8_t char16_t char32_t class const consteval "
     "constexpr constinit const_cast continue co_await co_return co_yield decltype default delete do double "
     "dynamic_cast else enum explicit export extern false float for friend goto if inline int long mutable "
     "namespace new noexcept nullptr operator private protected public register reinterpret_cast requires "
     "restrict return short signed sizeof static static_assert static_cast struct switch template this "
     "thread_local throw true try typedef typeid typename union unsigned using virtual void volatile "
     "wchar_t while int8_t int16_t int32_t int64_t uint8_t uint16_t uint32_t uint64_t size_t NULL",
     "//", "/*", "*/", {CQuote, CApostrophe}, HashDirectives | IfZeroBlocks, nullptr},
    {"Java", "", ".java", "",
     "abstract assert boolean break byte case catch char class const continue default do double else enum "
     "extends final finally float for goto if implements import instanceof int interface long native new "
     "package private protected public return short static strictfp super switch synchronized this throw "
     "throws transient try var void volatile while true false null record yield sealed permits",
     "//", "/*", "*/", {CQuote, CApostrophe}, 0, nullptr},
    {"C#", "", ".cs", "",
     "abstract as base bool break byte case catch char checked class const continue decimal default delegate "
     "do double else enum event explicit extern false finally fixed float for foreach goto if implicit in int "
     "interface internal is lock long namespace new null object operator out override params private "
     "protected public readonly ref return sbyte sealed short sizeof stackalloc static string struct switch "
     "this throw true try typeof uint ulong unchecked unsafe ushort using var virtual void volatile while "
     "async await get set value yield record",
     "//", "/*", "*/", {{"@\"", "\"", MultiLine}, CQuote, CApostrophe}, HashDirectives, nullptr},
    {"JavaScript/TypeScript", "", ".js .mjs .cjs .jsx .ts .tsx", "",
     "async await break case catch class const continue debugger default delete do else enum export extends "
     "false finally for function if import in instanceof let new null of return static super switch this "
     "throw true try typeof undefined var void while with yield interface type implements private protected "
     "public readonly declare namespace abstract as any boolean number string never unknown keyof",
     "//", "/*", "*/", {{"`", "`", Escaped | MultiLine}, CQuote, CApostrophe}, 0, nullptr},
    {"Go", "", ".go", "",
     "break case chan const continue default defer else fallthrough for func go goto if import interface map "
     "package range return select struct switch type var true false nil iota bool byte rune string int int8 "
     "int16 int32 int64 uint uint8 uint16 uint32 uint64 uintptr float32 float64 complex64 complex128 error any",
     "//", "/*", "*/", {{"`", "`", MultiLine}, CQuote, CApostrophe}, 0, nullptr},
    {"Rust", "", ".rs", "",
     "as async await break const continue crate dyn else enum extern false fn for if impl in let loop match "
     "mod move mut pub ref return self Self static struct super trait true type unsafe use where while "
     "bool char str i8 i16 i32 i64 i128 isize u8 u16 u32 u64 u128 usize f32 f64 String Vec Option Result "
     "Some None Ok Err",
     "//", "/*", "*/", {{"\"", "\"", Escaped | MultiLine}, {"'", "'", Escaped | CharLike}}, 0, nullptr},
    {"Python", "", ".py .pyw", "python python3",
     "False None True and as assert async await break class continue def del elif else except finally for "
     "from global if import in is lambda nonlocal not or pass raise return try while with yield match case "
     "self int float str bool list dict set tuple bytes",
     "#", "", "",
     {{"\"\"\"", "\"\"\"", Escaped | MultiLine}, {"'''", "'''", Escaped | MultiLine}, CQuote, CApostrophe}, 0,
     nullptr},
    {"Shell", "", ".sh .bash", "sh bash dash",
     "if then else elif fi case esac for while until do done in function select return local export "
     "readonly declare unset shift break continue exit eval exec source trap set echo printf read test",
     "#", "", "", {{"\"", "\"", Escaped | MultiLine}, {"'", "'", MultiLine}}, CommentAtWordStart,
     ShellVariable},
    {"Makefile", "Makefile makefile GNUmakefile", ".mk .mak", "",
     "ifeq ifneq ifdef ifndef else endif include sinclude define endef export unexport override "
     "private vpath",
     "#", "", "", {}, 0, MakeTarget},
    {"CMake", "CMakeLists.txt", ".cmake", "",
     "if elseif else endif foreach endforeach while endwhile function endfunction macro endmacro return "
     "break continue block endblock set unset option project message include add_executable add_library "
     "add_subdirectory add_test add_custom_command add_custom_target add_compile_options "
     "add_compile_definitions add_link_options add_dependencies target_link_libraries "
     "target_include_directories target_compile_definitions target_compile_options target_sources "
     "find_package find_program find_library list string file get_filename_component cmake_minimum_required "
     "install enable_testing configure_file set_property set_target_properties set_source_files_properties "
     "execute_process",
     "#", "", "", {{"\"", "\"", Escaped | MultiLine}}, CaseFreeKeywords | CommentAtWordStart, CMakeVariable},
    {"INI", "", ".ini .cfg", "", "true false yes no on off", "; #", "", "", {}, CommentAtWordStart, IniSection},
    {"JSON", "", ".json", "", "true false null", "", "", "", {CQuote}, 0, nullptr},
};
const int32_t LanguageCount = sizeof Languages / sizeof Languages[0];
static_assert(sizeof Languages / sizeof Languages[0] <= MaxLanguages);

// ============================================================================
// Detecting and keywords
// ============================================================================

// Whether `word` is one of the blank-separated words of `list`.
static bool InList(const char* list, std::string_view word) {
  std::string_view rest(list);
  while (!rest.empty()) {
    size_t blank = rest.find(' ');
    if (rest.substr(0, blank) == word) return true;
    if (blank == std::string_view::npos) break;
    rest.remove_prefix(blank + 1);
  }
  return false;
}

// The interpreter a `#!` line names: the last part of its program's path,
// or the first argument after `env`.
static std::string_view Interpreter(std::string_view line) {
  if (line.substr(0, 2) != "#!") return {};
  line.remove_prefix(2);
  auto word = [&line]() {
    while (!line.empty() && (line[0] == ' ' || line[0] == '\t')) line.remove_prefix(1);
    size_t end = line.find_first_of(" \t");
    std::string_view w = line.substr(0, end);
    line.remove_prefix(w.size());
    return w;
  };
  std::string_view program = word();
  program.remove_prefix(program.find_last_of('/') == std::string_view::npos ? 0 : program.find_last_of('/') + 1);
  return program == "env" ? word() : program;
}

int32_t DetectLanguage(std::string_view path, std::string_view firstLine) {
  size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
  for (int32_t i = 0; i < LanguageCount; i++)
    if ((!name.empty() && InList(Languages[i].FileNames, name)) ||
        (!extension.empty() && InList(Languages[i].Extensions, extension)))
      return i;
  std::string_view interpreter = Interpreter(firstLine);
  if (interpreter.empty()) return -1;
  for (int32_t i = 0; i < LanguageCount; i++)
    if (InList(Languages[i].Interpreters, interpreter)) return i;
  return -1;
}

// Each language's keywords in a small open-addressed hash table, made once:
// most words of a line are no keyword, and a probe or two says so.
constexpr int32_t KeywordSlots = 512;  // a power of two, over twice the longest list
struct KeywordTable {
  std::string_view Slots[KeywordSlots];
  // For each first byte, bit n set when a keyword of n bytes begins with
  // it: most words are turned away by this alone.
  uint64_t Lengths[256] = {};
};

static uint32_t KeywordHash(const char* word, size_t length) {
  uint32_t h = static_cast<uint32_t>(length) * 0x9E3779B1u;
  for (size_t i = 0; i < length; i++) h = (h ^ static_cast<uint8_t>(word[i])) * 0x01000193u;
  return h;
}

static const KeywordTable& KeywordsOf(int32_t language) {
  static std::vector<KeywordTable> tables;
  if (tables.empty()) {
    tables.resize(static_cast<size_t>(LanguageCount));
    for (int32_t i = 0; i < LanguageCount; i++) {
      std::string_view rest(Languages[i].Keywords);
      while (!rest.empty()) {
        size_t blank = rest.find(' ');
        std::string_view word = rest.substr(0, blank);
        uint32_t slot = KeywordHash(word.data(), word.size());
        while (!tables[static_cast<size_t>(i)].Slots[slot % KeywordSlots].empty()) slot++;
        tables[static_cast<size_t>(i)].Slots[slot % KeywordSlots] = word;
        if (!word.empty() && word.size() < 64)
          tables[static_cast<size_t>(i)].Lengths[static_cast<uint8_t>(word[0])] |= uint64_t{1} << word.size();
        if (blank == std::string_view::npos) break;
        rest.remove_prefix(blank + 1);
      }
    }
  }
  return tables[static_cast<size_t>(language)];
}

bool IsKeyword(int32_t language, const uint8_t* word, int32_t length) {
  constexpr int32_t LongestKeyword = 40;
  if (length > LongestKeyword) return false;
  char lowered[LongestKeyword];
  const char* text = reinterpret_cast<const char*>(word);
  if (Languages[language].Flags & CaseFreeKeywords) {
    for (int32_t i = 0; i < length; i++)
      lowered[i] = static_cast<char>(word[i] >= 'A' && word[i] <= 'Z' ? word[i] + 32 : word[i]);
    text = lowered;
  }
  const KeywordTable& table = KeywordsOf(language);
  if (length <= 0 || !(table.Lengths[static_cast<uint8_t>(text[0])] >> length & 1)) return false;
  std::string_view wanted(text, static_cast<size_t>(length));
  for (uint32_t slot = KeywordHash(text, static_cast<size_t>(length));; slot++) {
    std::string_view there = table.Slots[slot % KeywordSlots];
    if (there.empty()) return false;
    if (there == wanted) return true;
  }
}
