// Token records, position words and the kind numbering of every interface
// between tokscan's phases.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace rzq::tokscan {

// A record word; wide enough for a text pointer on the host.
using Word = std::uintptr_t;

// kind 1..N in the producer's numbering; 0 pending, -1 end of queue,
// -2 dropped (queue states, never delivered).
struct TokenRecord {
    std::int32_t kind = -1;
    Word w1 = 0;   // bracket attribute
    Word w2 = 0;   // first paren attribute
    Word w3 = 0;   // second paren attribute
};

using PullFn = const TokenRecord *(*)();

inline constexpr std::int32_t kPendingKind = 0;
inline constexpr std::int32_t kFreeSlotKind = -1;
inline constexpr std::int32_t kDroppedKind = -2;

// Position word: include level 31..24, line 23..8, column 7..0.
inline constexpr std::uint32_t kMissingColumn = 255;
constexpr std::uint32_t make_position(std::uint32_t level, std::uint32_t line, std::uint32_t column)
{
    return (level & 0xFFu) << 24 | (line & 0xFFFFu) << 8 | (column & 0xFFu);
}
constexpr std::uint32_t position_level(std::uint32_t p) { return p >> 24; }
constexpr std::uint32_t position_line(std::uint32_t p) { return (p >> 8) & 0xFFFFu; }
constexpr std::uint32_t position_column(std::uint32_t p) { return p & 0xFFu; }
// The column as printed: 255 stands for a missing column.
constexpr int printed_column(std::uint32_t p)
{
    return position_column(p) == kMissingColumn ? -1 : static_cast<int>(position_column(p));
}

enum Severity : int { kZero = 0, kWarning = 1, kFatal = 2, kAbort = 3 };
// Seven characters wide.
std::string_view severity_name(int severity);

// Attribute types of kind descriptors and message parameters.
enum AttrType : int {
    kUnknownType = 0, kDefinedType, kUndefinedType, kIntegerType, kCharacterType, kLogicalType,
    kAtpType, kCharPtrType, kUliType, kUiType, kWcharType, kWcharPtrType, kCharType,
    kFileNameType, kLineNumType, kPosNumType, kSymTabType, kIlType, kAstType, kErrorType,
    kPositionType, kUcWcharPtrType,
};
inline constexpr int kLastAttrType = kUcWcharPtrType;

struct KindDescriptor {
    std::uint8_t bracket_count = 0;
    std::uint8_t paren_count = 1;
    std::uint8_t bracket_type = kUnknownType;
    std::array<std::uint8_t, 2> paren_types{kPositionType, kUnknownType};
};

// One interface: names[0] is empty (kind 0 names no kind), then kinds 1..N
// in ascending byte order of their names; kinds added later (the record
// mark of u'r, DEFINE FILE, FIND, the ELEMENTAL and PURE prefixes, the
// record forms, ENUM blocks and VOLATILE) follow them.
struct Interface {
    std::span<const std::string_view> names;
    std::span<const KindDescriptor> descriptors;
    std::int32_t end_marker;
    std::int32_t error_terminal;
    std::int32_t count() const { return static_cast<std::int32_t>(names.size()) - 1; }
    std::string_view name(std::int32_t kind) const
    {
        return kind > 0 && kind <= count() ? names[static_cast<std::size_t>(kind)] : std::string_view{};
    }
};

// The number of a name in a name table, 0 when absent.
constexpr std::int32_t kind_of(std::span<const std::string_view> names, std::string_view name)
{
    for (std::size_t i = 1; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<std::int32_t>(i);
    return 0;
}

// A set of kinds, indexed by kind, of the members named in a name table.
template <std::size_t N>
using KindSetOf = std::array<bool, N>;
template <std::size_t N>
constexpr KindSetOf<N> kind_set(const std::array<std::string_view, N> &names,
                                std::initializer_list<std::string_view> members)
{
    KindSetOf<N> s{};
    for (std::string_view m : members)
        s[static_cast<std::size_t>(kind_of(names, m))] = true;
    return s;
}

// ---- the name tables ------------------------------------------------------

inline constexpr std::array<std::string_view, 96> kCharacterNames{
    "", "!", "\"", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",
    "A", "B", "BEGIN-MARKER", "BLANK", "C", "D", "E", "END-MARKER", "ERROR_TERMINAL",
    "F", "G", "H", "I", "INCLUDE-BEGIN-FILE", "INCLUDE-END-FILE", "J", "K", "L", "M", "N",
    "NUL", "O", "OTHER", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "\\", "\\n", "\\r", "\\t", "_",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q",
    "r", "s", "t", "u", "v", "w", "x", "y", "z"};

inline constexpr std::array<std::string_view, 44> kFixedColumnNames{
    "", "!", "!HPF$-continuation", "!HPF$-directive", "\"", "$", "$-directive", "%", "&", "'",
    "(", ")", "*", "+", ",", "-", ".", "/", ":", ";", "<", "=", ">", "?", "BEGIN-MARKER",
    "BLANK", "END-MARKER", "ERROR_TERMINAL", "INCLUDE-BEGIN-FILE", "INCLUDE-END-FILE", "NUL",
    "OTHER", "WAITER", "\\", "\\t", "_", "comment_line_!", "continuation", "digit",
    "end_of_default_line", "end_of_line", "letter", "no_stmt_label", "stmt_label"};

inline constexpr std::array<std::string_view, 39> kFixedLineNames{
    "", "!", "!HPF$-directive", "\"", "$", "$-directive", "%", "&", "'", "(", ")", "*", "+",
    ",", "-", ".", "/", ":", ";", "<", "=", ">", "?", "BLANK", "END-MARKER", "ERROR_TERMINAL",
    "NUL", "OTHER", "WAITER", "\\", "\\t", "_", "digit", "end_of_default_line", "end_of_line",
    "end_of_statements", "letter", "no_stmt_label", "stmt_label"};

inline constexpr std::array<std::string_view, 38> kFreeLineNames{
    "", "!", "!HPF$-directive", "\"", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".",
    "/", ":", ";", "<", "=", ">", "?", "BLANK", "END-MARKER", "ERROR_TERMINAL",
    "INCLUDE-BEGIN-FILE", "INCLUDE-END-FILE", "NUL", "OTHER", "WAITER", "\\", "\\t", "_",
    "comment_line", "digit", "end_of_default_line", "end_of_line", "letter"};

// "'" (added): the apostrophe between unit and record of u'r.
inline constexpr std::array<std::string_view, 38> kStatementNames{
    "", "!HPF$-directive", "$", "$-directive", "%", "(", ")", "*", "+", ",", "-", ".",
    "._99.", "._99.9", "._defop", "._expon", "/", ":", ";", "<", "=", ">", "BLANK",
    "END-MARKER", "ERROR_TERMINAL", "WAITER", "\\", "_", "_kind", "char_string",
    "char_string_holl", "digit", "end_of_statement", "int_const_txt", "letter",
    "no_stmt_label", "stmt_label", "'"};

inline constexpr std::array<std::string_view, 50> kClassifiedNames{
    "", "!HPF$-directive", "$", "$-directive", "%", "(", ")", "*", "+", ",", ",_char*", "-",
    ".", "._99.", "._99.9", "._defop", "._expon", "/", ":", ";", "<", "=", ">", "BLANK",
    "END-MARKER", "ERROR_TERMINAL", "WAITER", "\\", "_", "_kind", "assign_stmt",
    "char_string", "char_string_holl", "constr_name", "digit", "do=,", "end_of_statement",
    "int_const_txt", "keyword", "keyword_()", "letter", "maybe_(/", "maybe_/)",
    "maybe_complex_lit", "maybe_func", "maybe_if()a=", "maybe_if()where()a=",
    "no_stmt_label", "stmt_label", "'"};

// Printed names of the final tokens.
extern const std::array<std::string_view, 263> kFinalNames;

extern const Interface kCharacterKinds;
extern const Interface kFixedColumnTokens;
extern const Interface kFixedLineTokens;
extern const Interface kFreeLineTokens;
extern const Interface kStatementTokens;
extern const Interface kClassifiedTokens;
extern const Interface kFinalTokens;

// Kinds the framework and the fixed-form phases name.
namespace ck {
inline constexpr std::int32_t kBeginMarker = kind_of(kCharacterNames, "BEGIN-MARKER");
inline constexpr std::int32_t kBlank = kind_of(kCharacterNames, "BLANK");
inline constexpr std::int32_t kEndMarker = kind_of(kCharacterNames, "END-MARKER");
inline constexpr std::int32_t kErrorTerminal = kind_of(kCharacterNames, "ERROR_TERMINAL");
inline constexpr std::int32_t kIncludeBegin = kind_of(kCharacterNames, "INCLUDE-BEGIN-FILE");
inline constexpr std::int32_t kIncludeEnd = kind_of(kCharacterNames, "INCLUDE-END-FILE");
inline constexpr std::int32_t kNul = kind_of(kCharacterNames, "NUL");
inline constexpr std::int32_t kOther = kind_of(kCharacterNames, "OTHER");
inline constexpr std::int32_t kNewline = kind_of(kCharacterNames, "\\n");
inline constexpr std::int32_t kReturn = kind_of(kCharacterNames, "\\r");
inline constexpr std::int32_t kTab = kind_of(kCharacterNames, "\\t");
}  // namespace ck

namespace fc {
#define RZQ_TOKSCAN_FC(id, text) inline constexpr std::int32_t id = kind_of(kFixedColumnNames, text)
RZQ_TOKSCAN_FC(kBang, "!");
RZQ_TOKSCAN_FC(kHpfContinuation, "!HPF$-continuation");
RZQ_TOKSCAN_FC(kHpfDirective, "!HPF$-directive");
RZQ_TOKSCAN_FC(kDollar, "$");
RZQ_TOKSCAN_FC(kDollarDirective, "$-directive");
RZQ_TOKSCAN_FC(kStar, "*");
RZQ_TOKSCAN_FC(kBeginMarker, "BEGIN-MARKER");
RZQ_TOKSCAN_FC(kBlank, "BLANK");
RZQ_TOKSCAN_FC(kEndMarker, "END-MARKER");
RZQ_TOKSCAN_FC(kErrorTerminal, "ERROR_TERMINAL");
RZQ_TOKSCAN_FC(kIncludeBegin, "INCLUDE-BEGIN-FILE");
RZQ_TOKSCAN_FC(kIncludeEnd, "INCLUDE-END-FILE");
RZQ_TOKSCAN_FC(kWaiter, "WAITER");
RZQ_TOKSCAN_FC(kCommentLine, "comment_line_!");
RZQ_TOKSCAN_FC(kContinuation, "continuation");
RZQ_TOKSCAN_FC(kDigit, "digit");
RZQ_TOKSCAN_FC(kEndOfDefaultLine, "end_of_default_line");
RZQ_TOKSCAN_FC(kEndOfLine, "end_of_line");
RZQ_TOKSCAN_FC(kLetter, "letter");
RZQ_TOKSCAN_FC(kNoStmtLabel, "no_stmt_label");
RZQ_TOKSCAN_FC(kStmtLabel, "stmt_label");
#undef RZQ_TOKSCAN_FC
}  // namespace fc

namespace fl {
#define RZQ_TOKSCAN_FL(id, text) inline constexpr std::int32_t id = kind_of(kFixedLineNames, text)
RZQ_TOKSCAN_FL(kBang, "!");
RZQ_TOKSCAN_FL(kHpfDirective, "!HPF$-directive");
RZQ_TOKSCAN_FL(kQuote, "\"");
RZQ_TOKSCAN_FL(kDollar, "$");
RZQ_TOKSCAN_FL(kDollarDirective, "$-directive");
RZQ_TOKSCAN_FL(kAmpersand, "&");
RZQ_TOKSCAN_FL(kApostrophe, "'");
RZQ_TOKSCAN_FL(kStar, "*");
RZQ_TOKSCAN_FL(kDot, ".");
RZQ_TOKSCAN_FL(kSemicolon, ";");
RZQ_TOKSCAN_FL(kQuestion, "?");
RZQ_TOKSCAN_FL(kBlank, "BLANK");
RZQ_TOKSCAN_FL(kEndMarker, "END-MARKER");
RZQ_TOKSCAN_FL(kErrorTerminal, "ERROR_TERMINAL");
RZQ_TOKSCAN_FL(kNul, "NUL");
RZQ_TOKSCAN_FL(kOther, "OTHER");
RZQ_TOKSCAN_FL(kWaiter, "WAITER");
RZQ_TOKSCAN_FL(kTab, "\\t");
RZQ_TOKSCAN_FL(kUnderscore, "_");
RZQ_TOKSCAN_FL(kDigit, "digit");
RZQ_TOKSCAN_FL(kEndOfDefaultLine, "end_of_default_line");
RZQ_TOKSCAN_FL(kEndOfLine, "end_of_line");
RZQ_TOKSCAN_FL(kEndOfStatements, "end_of_statements");
RZQ_TOKSCAN_FL(kLetter, "letter");
RZQ_TOKSCAN_FL(kNoStmtLabel, "no_stmt_label");
RZQ_TOKSCAN_FL(kStmtLabel, "stmt_label");
#undef RZQ_TOKSCAN_FL
}  // namespace fl

namespace st {
#define RZQ_TOKSCAN_ST(id, text) inline constexpr std::int32_t id = kind_of(kStatementNames, text)
RZQ_TOKSCAN_ST(kHpfDirective, "!HPF$-directive");
RZQ_TOKSCAN_ST(kDollar, "$");
RZQ_TOKSCAN_ST(kDollarDirective, "$-directive");
RZQ_TOKSCAN_ST(kStar, "*");
RZQ_TOKSCAN_ST(kDot, ".");
RZQ_TOKSCAN_ST(kDot99, "._99.");
RZQ_TOKSCAN_ST(kDot99Digit, "._99.9");
RZQ_TOKSCAN_ST(kDotDefop, "._defop");
RZQ_TOKSCAN_ST(kDotExpon, "._expon");
RZQ_TOKSCAN_ST(kSemicolon, ";");
RZQ_TOKSCAN_ST(kBlank, "BLANK");
RZQ_TOKSCAN_ST(kEndMarker, "END-MARKER");
RZQ_TOKSCAN_ST(kErrorTerminal, "ERROR_TERMINAL");
RZQ_TOKSCAN_ST(kWaiter, "WAITER");
RZQ_TOKSCAN_ST(kUnderscore, "_");
RZQ_TOKSCAN_ST(kKind, "_kind");
RZQ_TOKSCAN_ST(kCharString, "char_string");
RZQ_TOKSCAN_ST(kCharStringHoll, "char_string_holl");
RZQ_TOKSCAN_ST(kDigit, "digit");
RZQ_TOKSCAN_ST(kEndOfStatement, "end_of_statement");
RZQ_TOKSCAN_ST(kIntConstTxt, "int_const_txt");
RZQ_TOKSCAN_ST(kLetter, "letter");
RZQ_TOKSCAN_ST(kNoStmtLabel, "no_stmt_label");
RZQ_TOKSCAN_ST(kStmtLabel, "stmt_label");
RZQ_TOKSCAN_ST(kRecordMark, "'");
#undef RZQ_TOKSCAN_ST
}  // namespace st

namespace fin {
inline constexpr std::int32_t kEndMarker = 96;
inline constexpr std::int32_t kErrorTerminal = 114;
inline constexpr std::int32_t kOp = 161;
inline constexpr std::int32_t kEndOfStatement = 228;
}  // namespace fin

// The written form of an operator code (word 1 of OP): "%" 81 .. ">=" 124,
// "defined" for 126, a defined operator; empty for any other code.
std::string_view operator_symbol(Word code);

// The generator's character numbering of letters and digits.
inline constexpr Word kLetterCodeA = 39;
inline constexpr Word kLetterCodeZ = 64;
inline constexpr Word kDigitCode0 = 25;
inline constexpr Word kDigitCode9 = 34;

}  // namespace rzq::tokscan
