// The FE1 statement lexer: tokens of one assembled statement on demand. A
// token is a primary (name or literal) with the operator or delimiter that
// ends it, or an operator or delimiter alone.
#pragma once

#include <cstdint>
#include <string>

namespace rzq::scan {

// Token classes (the primary of the current token).
namespace tok {
inline constexpr std::uint8_t kNone = 1;
inline constexpr std::uint8_t kName = 2;
inline constexpr std::uint8_t kIntegerSigned = 4;
inline constexpr std::uint8_t kInteger = 5;
inline constexpr std::uint8_t kReal4Signed = 6, kReal4 = 7;
inline constexpr std::uint8_t kReal8Signed = 8, kReal8 = 9;
inline constexpr std::uint8_t kReal16Signed = 10, kReal16 = 11;
inline constexpr std::uint8_t kComplex4 = 12, kComplex8 = 13, kComplex16 = 14;
inline constexpr std::uint8_t kTrue = 15, kFalse = 16;
inline constexpr std::uint8_t kCharacter = 17;
inline constexpr std::uint8_t kHollerith = 18;
inline constexpr std::uint8_t kBinary = 20, kOctal = 21, kHex = 22;
// integer kinds 1, 2, 4, 8: signed 23-26, unsigned 27-30
inline constexpr std::uint8_t kIntegerKindSigned = 23, kIntegerKind = 27;
inline constexpr std::uint8_t kTrue1 = 31, kTrue4 = 32, kFalse1 = 33, kFalse4 = 34;
inline constexpr std::uint8_t kRealSigned = 35, kReal = 36;
inline constexpr std::uint8_t kTrue2 = 37, kTrue8 = 38, kFalse2 = 39, kFalse8 = 40;
inline constexpr std::uint8_t kDoubleSigned = 41, kDouble = 42;
inline constexpr std::uint8_t kComplexDefault = 43, kComplexDouble = 44;
}  // namespace tok

// Operator codes that end a token.
namespace opc {
inline constexpr std::uint8_t kPlus = 3, kMinus = 4, kStar = 5, kSlash = 6, kPower = 7;
inline constexpr std::uint8_t kEq = 8, kNe = 9, kLt = 10, kLe = 11, kGt = 12, kGe = 13;
inline constexpr std::uint8_t kNot = 14, kOr = 15, kAnd = 16, kEqv = 17, kNeqv = 18, kXor = 19;
inline constexpr std::uint8_t kConcat = 20, kComma = 21, kColon = 22, kDoubleColon = 23;
inline constexpr std::uint8_t kQuote = 24, kPeriod = 25, kDoubleQuote = 26, kAssign = 27;
inline constexpr std::uint8_t kLeftParen = 32, kEor = 34, kRightParen = 37;
inline constexpr std::uint8_t kArrayOpen = 40, kArrayClose = 41;
inline constexpr std::uint8_t kPrimaryFollows = 47, kEnd = 48, kInvalid = 49, kUserOperator = 50;
inline constexpr std::uint8_t kPercent = 51, kAmpersand = 53, kBang = 54, kPointsTo = 55;
inline constexpr std::uint8_t kEllipsis = 59, kQuestion = 62;
}  // namespace opc

// Switches the handlers set around their calls.
struct LexerSwitches {
    bool no_hollerith = false;
    bool integer_only = false;
    bool no_complex = false;
    bool no_concatenation = false;
    bool quote_as_delimiter = false;
    bool no_array_brackets = false;
    bool signs_are_operators = false;
    bool no_double_colon = false;
    bool question_mark = false;
    bool period_token = false;
    bool no_kind_suffix = false;
    bool typeless_forms = false;
    bool user_xor = false;   // .XOR. and .EOR. only as defined-operator names
};

struct LexerOptions {
    bool keep_case = false;          // -AU
    bool standard_check = false;     // -v95s
    bool free_form = false;
    bool escapes = true;             // backslash escapes (-Ae clears)
    bool multibyte = false;
    char language_level = '7';       // -X6, -X7, -X9
};

// Receives the lexer's messages: number, text offset of the position,
// optional text insert.
class LexerSink {
public:
    virtual void lexer_message(int number, int offset, const char* insert) = 0;
protected:
    ~LexerSink() = default;
};

// The scope's names the lexer needs: kind names and defined operators.
class LexerNames {
public:
    // The value of the kind name (folded unless names keep their case), a
    // named constant of an INTEGER type: 0 with *value; 1380 when the name is
    // no named constant with a value; 1379 for another type. offset: the
    // text offset of the name, for its use record.
    virtual int kind_constant(const char* name, std::uint32_t length, int offset, std::int64_t* value) = 0;
    // The defined-operator entry of the name (without its periods), or null.
    virtual void* defined_operator(const char* name, std::uint32_t length) = 0;
protected:
    ~LexerNames() = default;
};

class Lexer {
public:
    static constexpr int kTokenLimit = 7000;   // bytes of each token text buffer
    static constexpr int kNameStored = 241;    // name characters kept; the cut makes 1015
    static constexpr int kLiteralLimit = 65000;

    void start(const char* text, int size, const LexerOptions& options, LexerSink* sink);
    void rewind() { pos_ = 0; token_start = operator_start = -1; }

    void next_token();
    // Takes count significant characters (a statement keyword).
    void read_keyword_text(int count);
    void fold_token_case();
    // Reads tokens up to the delimiter of the mode (1-6) at parenthesis depth
    // zero, or the end of the statement; the stopping token is not consumed.
    void skip_to_delimiter(int mode);
    // Cuts a long name token to 240 characters (1015; 3126 past 31 under the
    // standard check) and returns its bucket (0-502), also kept in `hash`.
    std::uint32_t hash_token_name();
    std::uint32_t hash = 0;
    static constexpr int kNameLimitCut = 240;

    // Current token.
    char token[kTokenLimit + 1] = {};
    char written[kTokenLimit + 1] = {};
    std::uint32_t length = 0;
    std::uint8_t token_class = tok::kNone;
    std::uint8_t op = opc::kEnd;
    int token_start = -1;       // text offset of the token (mode 1)
    int operator_start = -1;    // text offset of its operator (mode 2)
    // A free-form name token with a blank between its characters: refused
    // (1302) when it is used as a name.
    bool name_blank = false;
    bool selector_period = false;
    // The period selector began a word of defined-operator form (".name.")
    // that names no defined operator here: its name as written.
    bool dotted_word = false;
    std::string dotted_text;
    // A period before an intrinsic operator word (or TRUE, FALSE) that no
    // period closes: the period's offset and the word upper-cased.
    bool unclosed_operator = false;
    int unclosed_start = -1;
    std::string unclosed_text;
    std::string long_text;      // characters of a literal beyond the buffer
    static constexpr std::uint32_t kLiteralBuffered = 4000;   // literal characters in the buffer
    bool hollerith_padded = false;   // the last Hollerith constant ran past the statement
    // The whole text of the current character or Hollerith literal.
    std::string literal_text() const {
        std::string text(token, length < kLiteralBuffered ? length : kLiteralBuffered);
        text += long_text;
        text.resize(length, ' ');
        return text;
    }
    void* user_operator = nullptr;   // entry of the defined operator (code 50)
    void set_names(LexerNames* names) { names_ = names; }

    LexerSwitches sw;
    bool suppress = false;
    int position() const { return pos_; }
    // A message at a text offset, unless messages are suppressed.
    void message(int number, int offset, const char* insert = nullptr);
    // 3105 for a period taken as component selector, under the standard check.
    void selector_period_message(int offset);
    void set_position(int p) { pos_ = p; }

private:
    const char* text_ = "";
    int size_ = 0;
    int pos_ = 0;
    LexerOptions options_;
    LexerSink* sink_ = nullptr;
    LexerNames* names_ = nullptr;
    bool blank_before_ = false;
    bool blank_inside_ = false;
    bool blank_before_delimiter_ = false;   // blanks between the primary and its delimiter
    bool dotted_blank_ = false;             // blanks inside the last dotted operator

    char at(int p) const { return p < size_ ? text_[p] : '\0'; }
    void skip_blanks(int& p);
    void put(char folded, char as_written);
    int skip_inside(int p);
    void scan_name(int& p);
    bool scan_number(int& p, bool allow_sign);
    bool scan_unsuffixed_number(int& p, bool allow_sign);
    bool kind_underscore_next(int& p);
    int read_kind_suffix(int& p);
    void long_kind_name(const char* written, std::uint32_t total);
    bool kind_constant_at(const char* name, std::uint32_t length, int offset, std::int64_t& value);
    bool scan_complex(int& p);
    void scan_character(int& p);
    bool scan_typeless(int& p, char letter);
    bool scan_logical(int& p);
    int scan_dotted_operator(int& p);
    void scan_hollerith(int& p);
    void classify_delimiter(int& p);
    void two_char_blank_check(bool blank);
};

}  // namespace rzq::scan
