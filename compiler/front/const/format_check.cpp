#include "front/const/format_check.h"

#include <cstring>
#include <string>
#include <vector>

#include "driver/base/option_block.h"
#include "front/const/constant_nodes.h"
#include "front/const/diagnostic_api.h"
#include "front/const/init_expression.h"
#include "front/const/literals.h"

namespace rzq::front {

namespace {

// Token codes.
enum : int {
    kTokOther = 0, kTokError = 1, kTokInteger = 3, kTokCharacter = 6, kTokHollerith = 7, kTokPlus = 9,
    kTokMinus = 10, kTokOpen = 11, kTokClose = 12, kTokComma = 13, kTokPeriod = 14, kTokSlash = 15,
    kTokColon = 16, kTokEnd = 17, kTokA = 18, kTokDollar = 44, kTokStar = 45, kTokBackslash = 46,
    kTokExpression = 47,
};
constexpr int letter(char c) { return kTokA + (c - 'A'); }

inline constexpr std::size_t kStreamPiece = 32699;

struct Token {
    int code = kTokEnd;
    std::int32_t value = 0;
    std::string text;
    const char* expression_begin = nullptr;
    const char* expression_end = nullptr;
};

enum class State { kStart, kPlus, kMinus, kCount, kSignedCount, kExpressionCount, kItem };

class Checker {
public:
    Checker(const char* begin, const char* end, const void* position)
        : cursor_(begin), end_(end), position_(position), options_(driver::ctx().current_options) {}

    FormatStream* run(FormatExpressionItem** expressions);

private:
    const char* cursor_;
    const char* end_;
    const void* position_;
    const driver::OptionBlock* options_;
    Token token_;
    std::vector<unsigned char> bytes_;
    std::vector<std::pair<std::size_t, std::uint8_t>> flag_marks_;   // (offset, flag)
    FormatExpressionItem* first_expression_ = nullptr;
    FormatExpressionItem* last_expression_ = nullptr;
    int depth_ = 0;
    State state_ = State::kStart;
    std::int64_t count_ = 0;
    const char* count_begin_ = nullptr;
    const char* count_end_ = nullptr;
    // The separator check.
    bool separator_ = true;
    bool count_seen_ = false;
    int previous_class_ = 0;

    bool conformance() const { return options_ && options_->f95_standard_level == 4; }
    char level() const { return options_ ? options_->language_level : '9'; }

    void message(int number, const char* insert = nullptr) {
        if (position_) init_message_text(number, position_, insert);
    }

    // ---- lexer ----
    void next();
    void skip_blanks() {
        while (cursor_ < end_ && (*cursor_ == ' ' || *cursor_ == '\t')) ++cursor_;
    }
    const char* scan_expression(const char* p, int* number);

    // ---- stream ----
    // An item with operands read as variable format expressions becomes
    // code 127 with its expression item (constants of the other operands).
    void emit(std::initializer_list<int> item) {
        if (variables_) {
            std::uint8_t constants[3] = {};
            int k = 0;
            for (auto b = item.begin() + 1; b != item.end() && k < 3; ++b, ++k) constants[k] = static_cast<std::uint8_t>(*b);
            variable_item(*item.begin(), constants);
            return;
        }
        for (int b : item) bytes_.push_back(static_cast<unsigned char>(b));
    }
    void emit2(int code, std::int64_t v) {
        if (variables_) {
            const std::uint8_t none[3] = {};
            variable_item(code, none);
            return;
        }
        const auto u = static_cast<std::uint16_t>(v);
        emit({code, u >> 8, u & 0xFF});
    }
    void flag(std::uint8_t f) {
        if (!variables_) flag_marks_.emplace_back(bytes_.size(), f);
    }
    void expression_item(int code, const char* b, const char* e, int operand = 0) {
        clear_variables();
        variable_begin_[operand] = b;
        variable_end_[operand] = e;
        variables_ |= 1u << operand;
        const std::uint8_t none[3] = {};
        variable_item(code, none);
    }
    void variable_item(int code, const std::uint8_t* constants) {
        auto* x = static_cast<FormatExpressionItem*>(alloc_general(static_cast<std::uint32_t>(sizeof(FormatExpressionItem))));
        x->kind = kFormatExpressionKind;
        x->code = static_cast<std::uint8_t>(code);
        for (int k = 0; k < 3; ++k) {
            if (variables_ & (1u << k)) {
                x->begin[k] = variable_begin_[k];
                x->end[k] = variable_end_[k];
                x->is_expression[k] = 1;
            } else {
                x->constant[k] = constants[k];
            }
        }
        if (last_expression_) last_expression_->next = x;
        else first_expression_ = x;
        last_expression_ = x;
        clear_variables();
        bytes_.push_back(127);
    }
    // The operands of the item being read: which are expressions.
    unsigned variables_ = 0;
    int operand_ = 0;
    const char* variable_begin_[3] = {};
    const char* variable_end_[3] = {};
    void clear_variables() {
        variables_ = 0;
        operand_ = 0;
    }

    // The prefix letters C (and, after F, W) of the older dialects; answers
    // the prefix codes read.
    std::vector<int> read_prefixes(bool w_allowed) {
        std::vector<int> codes;
        if (level() == '9') return codes;
        auto take = [&](char upper) {
            skip_blanks();
            if (cursor_ < end_ && (*cursor_ == upper || *cursor_ == upper - 'A' + 'a')) {
                ++cursor_;
                return true;
            }
            return false;
        };
        if (take('C')) {
            codes.push_back(53);
            if (w_allowed && take('W')) codes.push_back(54);
        }
        return codes;
    }
    void emit_prefixed(const std::vector<int>& prefixes, std::initializer_list<int> item) {
        // The run time takes no prefix codes: each is dropped.
        for (int p : prefixes) message(1511, p == 53 ? "C" : "W");
        emit(item);
    }
    // The second code of a B, O or Z pair under the F dialect of the older levels.
    bool second_codes() const { return options_ && level() != '9' && options_->source_dialect == 'F'; }

    // ---- checks ----
    void separator(int item_class);
    bool clamp(std::int64_t low, std::int64_t high, std::int64_t& v) {
        if (v < low) v = low;
        else if (v > high) v = high;
        else return false;
        return true;
    }

    // The edit descriptors; each leaves the token after the descriptor
    // read, and answers true when that token is to be dispatched again.
    bool integer_edit(int letter_code);
    bool real_edit(int letter_code);
    bool width_edit(int letter_code);
    bool b_o_edit(int letter_code);
    bool tab_edit();
    bool sign_edit();

    // A width, digit count or exponent that follows: 0 none, 1 constant or
    // variable format expression (then v is 1, inside every operand's
    // bounds, and the item's emit makes it code 127).
    int read_number(std::int64_t& v) {
        next();
        const int operand = operand_++;
        if (token_.code == kTokInteger) {
            v = token_.value;
            return 1;
        }
        if (token_.code == kTokExpression && operand < 3) {
            variable_begin_[operand] = token_.expression_begin;
            variable_end_[operand] = token_.expression_end;
            variables_ |= 1u << operand;
            v = 1;
            return 1;
        }
        return 0;
    }
};

void Checker::next() {
    token_ = Token{};
    skip_blanks();
    if (cursor_ >= end_) {
        token_.code = kTokEnd;
        return;
    }
    const char c = *cursor_;
    if (c >= '0' && c <= '9') {
        std::string digits;
        // Blanks and tabs between digits are skipped.
        while (cursor_ < end_) {
            if (*cursor_ >= '0' && *cursor_ <= '9') {
                digits.push_back(*cursor_++);
                continue;
            }
            const char* p = cursor_;
            while (p < end_ && (*p == ' ' || *p == '\t')) ++p;
            if (p > cursor_ && p < end_ && *p >= '0' && *p <= '9') {
                cursor_ = p;
                continue;
            }
            break;
        }
        std::uint32_t slot = 0;
        numeric_literal_value(&slot, digits.data(), static_cast<int>(digits.size()), kInteger4);
        token_.value = static_cast<std::int32_t>(slot);
        token_.text = digits;
        if (cursor_ < end_ && (*cursor_ == 'H' || *cursor_ == 'h')) {
            ++cursor_;
            token_.code = kTokHollerith;
            if (token_.value < 1 || token_.value > 65000) {
                message(1502, "H");
                token_.code = kTokError;
                return;
            }
            if (end_ - cursor_ < token_.value) {
                message(1501);
                cursor_ = end_;
                token_.code = kTokError;
                return;
            }
            token_.text.assign(cursor_, static_cast<std::size_t>(token_.value));
            cursor_ += token_.value;
            return;
        }
        token_.code = kTokInteger;
        return;
    }
    if (c == '\'' || c == '"') {
        const char delimiter = c;
        ++cursor_;
        const bool escapes = options_ && !options_->a_E;
        while (cursor_ < end_) {
            char ch = *cursor_++;
            if (ch == delimiter) {
                if (cursor_ < end_ && *cursor_ == delimiter) {
                    token_.text.push_back(delimiter);
                    ++cursor_;
                    continue;
                }
                token_.code = kTokCharacter;
                token_.value = static_cast<std::int32_t>(token_.text.size());
                return;
            }
            if (ch == '\\' && escapes && cursor_ < end_) {
                const char e = *cursor_++;
                ch = e == '0' ? '\0' : e == 'b' ? '\b' : e == 'f' ? '\f' : e == 'n' ? '\n' : e == 'r' ? '\r'
                   : e == 't' ? '\t' : e == 'v' ? '\v' : e;
                if (conformance()) message(3115);
            } else if (options_ && options_->multibyte && cursor_ < end_ &&
                       ((static_cast<unsigned char>(ch) >= 0x81 && static_cast<unsigned char>(ch) <= 0x9F) ||
                        (static_cast<unsigned char>(ch) >= 0xE0 && static_cast<unsigned char>(ch) <= 0xFC))) {
                token_.text.push_back(ch);
                ch = *cursor_++;
            }
            token_.text.push_back(ch);
        }
        message(1500);
        token_.code = kTokError;
        return;
    }
    if (c == '<') {
        if (options_ && options_->managed_target) {
            message(1511, "<");
            ++cursor_;
            token_.code = kTokError;
            return;
        }
        int number = 0;
        const char* close = scan_expression(cursor_ + 1, &number);
        if (!close) {
            message(number, "<");
            cursor_ = end_;
            token_.code = kTokError;
            return;
        }
        token_.code = kTokExpression;
        token_.expression_begin = cursor_;
        token_.expression_end = close;
        if (conformance()) message(3135);
        cursor_ = close + 1;
        return;
    }
    if (c == '>') {
        message(1511, ">");
        ++cursor_;
        token_.code = kTokError;
        return;
    }
    ++cursor_;
    token_.text = std::string(1, c);
    const char u = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (u >= 'A' && u <= 'Z') {
        token_.code = letter(u);
        return;
    }
    switch (c) {
        case '+': token_.code = kTokPlus; break;
        case '-': token_.code = kTokMinus; break;
        case '(': token_.code = kTokOpen; break;
        case ')': token_.code = kTokClose; break;
        case ',': token_.code = kTokComma; break;
        case '.': token_.code = kTokPeriod; break;
        case '/': token_.code = kTokSlash; break;
        case ':': case '#': token_.code = kTokColon; break;
        case '$': token_.code = kTokDollar; break;
        case '*': token_.code = kTokStar; break;
        case '\\': token_.code = kTokBackslash; break;
        default: token_.code = kTokOther; break;
    }
}

const char* Checker::scan_expression(const char* p, int* number) {
    int depth = 0;
    while (p < end_) {
        const char c = *p;
        if (c == '\0') break;
        if (c == '<') {
            *number = 1569;
            return nullptr;
        }
        if (c == '>' && depth == 0) return p;
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == '\'' || c == '"') {
            ++p;
            while (p < end_ && *p != c) p += (*p == '\\' && p + 1 < end_) ? 2 : 1;
            if (p >= end_) break;
        } else if (c >= '0' && c <= '9') {
            int n = 0;
            const char* q = p;
            // Only a count of up to five digits is a Hollerith count.
            for (; q < end_ && *q >= '0' && *q <= '9'; ++q)
                if (q - p < 5) n = n * 10 + (*q - '0');
            if (q < end_ && (*q == 'H' || *q == 'h') && (q - p) <= 5) {
                if (n > 65000) n = 65000;
                p = q + 1 + n;
                continue;
            }
            p = q;
            continue;
        }
        ++p;
    }
    *number = 1511;
    return nullptr;
}

// The descriptor names of the separator classes.
const char* const kClassNames[] = {"",  "I", "B",  "O", "Z",  "F",  "E", "EN", "ES", "G",  "L", "A",
                                   "D", "Qw.d", "/", ":", "P", "$", "\\", "R", "T", "TL", "TR", "X",
                                   "S", "SP", "SS", "BN", "BZ", "Q", "(", ")", "string"};

void Checker::separator(int item_class) {
    if (!conformance()) return;
    if (!separator_) {
        bool needed = true;
        if (previous_class_ == 16 && !count_seen_ &&
            ((item_class >= 5 && item_class <= 9) || item_class == 12 || item_class == 13))
            needed = false;
        if (previous_class_ == 14 || previous_class_ == 15 || item_class == 15 || (item_class == 14 && !count_seen_))
            needed = false;
        if (needed) {
            if (previous_class_ == 31) message(3132);
            else if (previous_class_ == 32) message(3134);
            else if (previous_class_ > 0) message(3133, kClassNames[previous_class_]);
        }
    }
    previous_class_ = item_class == 30 ? 0 : item_class;
    separator_ = item_class == 30;
    count_seen_ = false;
}

bool Checker::integer_edit(int) {
    separator(1);
    const std::vector<int> prefixes = read_prefixes(false);
    std::int64_t w = 0, m = 0;
    if (!prefixes.empty()) {
        if (!read_number(w)) {
            message(1518, "I");
            return true;
        }
        if (clamp(0, 255, w)) message(1567, "I");
        emit_prefixed(prefixes, {6, static_cast<int>(w)});
        next();
        return true;
    }
    if (!read_number(w)) {
        if (conformance()) message(3111);
        emit({78});
        return true;
    }
    if (clamp(0, 255, w)) message(1567, "I");
    if (w == 0 && options_ && options_->f95_extension_check) message(3612, "I");
    next();
    if (token_.code != kTokPeriod) {
        emit({6, static_cast<int>(w)});
        return true;
    }
    if (!read_number(m)) {
        message(1519, "I");
        emit({6, static_cast<int>(w)});
        return true;
    }
    if (clamp(0, 255, m)) message(1522);
    emit({7, static_cast<int>(w), static_cast<int>(m)});
    return false;
}

bool Checker::real_edit(int code) {
    const char l = static_cast<char>('A' + code - kTokA);
    std::string name(1, l);
    int item_class = l == 'F' ? 5 : l == 'E' ? 6 : l == 'G' ? 9 : l == 'D' ? 12 : 13;
    // EN and ES.
    if (l == 'E') {
        const char* save = cursor_;
        skip_blanks();
        if (cursor_ < end_ && (*cursor_ == 'N' || *cursor_ == 'n' || *cursor_ == 'S' || *cursor_ == 's')) {
            name += static_cast<char>(*cursor_ == 'n' || *cursor_ == 'N' ? 'N' : 'S');
            item_class = name == "EN" ? 7 : 8;
            ++cursor_;
        } else {
            cursor_ = save;
        }
    }
    if (l == 'Q' && conformance()) message(3111);
    separator(l == 'Q' ? 13 : item_class);
    std::int64_t w = 0, d = 0, e = 0;
    const std::vector<int> prefixes = l == 'F' ? read_prefixes(true) : std::vector<int>{};
    if (!prefixes.empty()) {
        if (!read_number(w)) {
            message(1518, "F");
            return true;
        }
        if (clamp(0, 255, w)) message(1567, "F");
        next();
        if (token_.code != kTokPeriod) {
            message(1516, "F");
            return true;
        }
        if (!read_number(d)) {
            message(1520, "F");
            return true;
        }
        if (clamp(0, 255, d)) message(1524, "F");
        emit_prefixed(prefixes, {8, static_cast<int>(w), static_cast<int>(d)});
        return false;
    }
    if (!read_number(w)) {
        if (name.size() == 2) {
            message(1518, name.c_str());
            return true;
        }
        if (conformance() && l != 'Q') message(3111);
        emit({l == 'F' ? 80 : l == 'E' ? 82 : l == 'D' ? 84 : l == 'G' ? 86 : 89});
        return true;
    }
    const std::int64_t low = l == 'F' ? 0 : 1;
    if (clamp(low, 255, w)) message(l == 'F' ? 1567 : 1523, name.c_str());
    if (w == 0 && l == 'F' && options_ && options_->f95_extension_check) message(3612, "F");
    next();
    if (token_.code != kTokPeriod) {
        if (name.size() == 2 || l == 'Q') {
            message(1516, name.c_str());
            return true;
        }
        if (conformance()) message(3111);
        if (l == 'G') emit({17, static_cast<int>(w), 0});
        else emit({l == 'F' ? 81 : l == 'E' ? 83 : 85, static_cast<int>(w)});
        return true;
    }
    if (!read_number(d)) {
        message(l == 'F' ? 1520 : 1524, name.c_str());
        return true;
    }
    if (clamp(0, 255, d)) message(1524, name.c_str());
    // An exponent: E (or D after E).
    next();
    const bool exponent_letter = token_.code == letter('E') || (token_.code == letter('D') && l == 'E' && name.size() == 1);
    if (exponent_letter && (l == 'E' || l == 'G')) {
        const bool after_d = token_.code == letter('D');
        if (!read_number(e)) {
            message(after_d ? 1536 : 1521, name.c_str());
            return true;
        }
        if (clamp(1, 255, e)) {
            message(1525, name.c_str());
            return false;
        }
        const int c = name == "EN" ? 12 : name == "ES" ? 74 : l == 'G' ? 19 : 10;
        if (c == 10 && w < d + e + 5) flag(fmd_flag::kNarrowEe);
        emit({c, static_cast<int>(w), static_cast<int>(d), static_cast<int>(e)});
        return false;
    }
    const int c = name == "EN" ? 11 : name == "ES" ? 73 : l == 'F' ? 8 : l == 'E' ? 9 : l == 'D' ? 13 : l == 'G' ? 18 : 14;
    if (c == 8 && w && w < d + 3) flag(fmd_flag::kNarrowF);
    if ((c == 9 || c == 13 || c == 14) && w < d + 7) flag(fmd_flag::kNarrowE);
    emit({c, static_cast<int>(w), static_cast<int>(d)});
    return true;
}

bool Checker::width_edit(int code) {
    const char l = static_cast<char>('A' + code - kTokA);
    const std::string name(1, l);
    separator(l == 'A' ? 11 : l == 'L' ? 10 : l == 'R' ? 19 : 4);
    std::int64_t w = 0;
    if (!read_number(w)) {
        if (conformance() && l != 'A') message(3111);
        if (l == 'A') emit({22, 0});
        else emit({l == 'L' ? 79 : l == 'R' ? 87 : 77});
        return true;
    }
    if (l == 'A') {
        if (w < 1 || w > 65000) message(1565, "A");
        else emit2(59, w);
        return false;
    }
    if (l == 'Z') {
        if (w < 0 || w > 255) {
            message(1567, "Z");
            return false;
        }
        if (w == 0 && options_ && options_->f95_extension_check) message(3612, "Z");
        next();
        if (token_.code != kTokPeriod) {
            emit({second_codes() ? 20 : 68, static_cast<int>(w)});
            return true;
        }
        std::int64_t m = 0;
        if (!read_number(m)) {
            message(1519, "Z");
            return true;
        }
        if (clamp(0, 255, m)) message(1522);
        emit({second_codes() ? 69 : 58, static_cast<int>(w), static_cast<int>(m)});
        return false;
    }
    if (w < 1 || w > 255) {
        message(1523, name.c_str());
        return false;
    }
    if (l == 'R') message(1040);
    emit({l == 'L' ? 15 : 24, static_cast<int>(w)});
    return false;
}

bool Checker::b_o_edit(int code) {
    const char l = static_cast<char>('A' + code - kTokA);
    skip_blanks();
    if (l == 'B' && cursor_ < end_ && (*cursor_ == 'N' || *cursor_ == 'n' || *cursor_ == 'Z' || *cursor_ == 'z')) {
        const bool zero = *cursor_ == 'Z' || *cursor_ == 'z';
        ++cursor_;
        separator(zero ? 28 : 27);
        emit({zero ? 50 : 49});
        return false;
    }
    separator(l == 'B' ? 2 : 3);
    std::int64_t w = 0;
    if (!read_number(w)) {
        if (conformance()) message(3111);
        emit({l == 'B' ? 75 : 76});
        return true;
    }
    if (w < 0 || w > 255) {
        message(1567, l == 'B' ? "B" : "O");
        return false;
    }
    if (w == 0 && options_ && options_->f95_extension_check) message(3612, l == 'B' ? "B" : "O");
    next();
    if (token_.code != kTokPeriod) {
        emit({l == 'B' ? (second_codes() ? 21 : 66) : (second_codes() ? 71 : 67), static_cast<int>(w)});
        return true;
    }
    std::int64_t m = 0;
    if (!read_number(m)) {
        message(1519, l == 'B' ? "B" : "O");
        return true;
    }
    if (clamp(0, 255, m)) message(1522);
    emit({l == 'B' ? (second_codes() ? 70 : 56) : (second_codes() ? 72 : 57), static_cast<int>(w),
          static_cast<int>(m)});
    return false;
}

bool Checker::tab_edit() {
    skip_blanks();
    int code = 36;
    const char* name = "T";
    if (cursor_ < end_ && (*cursor_ == 'L' || *cursor_ == 'l' || *cursor_ == 'R' || *cursor_ == 'r')) {
        const bool left = *cursor_ == 'L' || *cursor_ == 'l';
        code = left ? 38 : 39;
        name = left ? "TL" : "TR";
        ++cursor_;
    }
    separator(code == 36 ? 20 : code == 38 ? 21 : 22);
    std::int64_t n = 0;
    if (!read_number(n)) {
        message(1517, name);
        return true;
    }
    if (n < 1 || n > 32760) message(1527, name);
    else emit2(code, n);
    return false;
}

bool Checker::sign_edit() {
    skip_blanks();
    if (cursor_ < end_ && (*cursor_ == 'P' || *cursor_ == 'p' || *cursor_ == 'S' || *cursor_ == 's')) {
        const bool plus = *cursor_ == 'P' || *cursor_ == 'p';
        ++cursor_;
        separator(plus ? 25 : 26);
        emit({plus ? 45 : 46});
        return false;
    }
    separator(24);
    emit({44});
    return false;
}

int token_class(int code) {
    switch (code) {
        case kTokError: return 1;
        case kTokInteger: return 2;
        case kTokCharacter: case kTokHollerith: return 3;
        case kTokPlus: case kTokMinus: return 4;
        case kTokOpen: return 5;
        case kTokClose: return 6;
        case kTokComma: return 7;
        case kTokPeriod: return 19;
        case kTokSlash: return 17;
        case kTokColon: case kTokDollar: case kTokBackslash: return 20;
        case kTokEnd: return 18;
        case kTokStar: return 21;
        case kTokExpression: return 24;
        default: break;
    }
    if (code < kTokA || code > letter('Z')) return 0;
    switch (static_cast<char>('A' + code - kTokA)) {
        case 'I': return 8;
        case 'D': case 'E': case 'F': case 'G': return 9;
        case 'A': case 'L': case 'Z': return 10;
        case 'P': return 11;
        case 'S': return 12;
        case 'B': case 'O': return 13;
        case 'T': return 14;
        case 'X': return 15;
        case 'N': return 16;
        case 'Q': return 22;
        case 'R': return 23;
        default: return 0;
    }
}

FormatStream* Checker::run(FormatExpressionItem** expressions) {
    bool redispatch = false;
    for (;;) {
        clear_variables();
        if (!redispatch) next();
        redispatch = false;
        const int tc = token_class(token_.code);
        const bool after_count =
            state_ == State::kCount || state_ == State::kSignedCount || state_ == State::kExpressionCount;
        if (state_ == State::kStart) {
            if (tc == 5) {
                emit({1});
                depth_ = 1;
                state_ = State::kItem;
                continue;
            }
            message(1507);
            emit({1});
            depth_ = 1;
            state_ = State::kItem;
            redispatch = true;
            continue;
        }
        if (state_ == State::kPlus || state_ == State::kMinus) {
            if (tc == 2) {
                count_ = state_ == State::kMinus ? -std::int64_t{token_.value} : token_.value;
                state_ = State::kSignedCount;
                continue;
            }
            message(1512);
            state_ = State::kItem;
            redispatch = tc != 4;
            continue;
        }
        if (after_count) {
            const State counted = state_;
            state_ = State::kItem;
            auto repeat = [&]() {
                if (counted == State::kSignedCount) message(1514);
                else if (counted == State::kExpressionCount) expression_item(61, count_begin_, count_end_);
                else if (count_ < 1 || count_ > 32767) message(1514);
                else emit2(61, count_);
                count_seen_ = true;
                redispatch = true;
            };
            switch (tc) {
                case 5:
                    separator(30);
                    if (counted == State::kSignedCount) message(1514);
                    else if (counted == State::kExpressionCount) expression_item(60, count_begin_, count_end_);
                    else if (count_ < 1 || count_ > 32767) message(1514);
                    else emit2(60, count_);
                    ++depth_;
                    continue;
                case 8: case 9: case 10: case 17: case 21: repeat(); continue;
                case 13: {
                    // BN and BZ take no count.
                    const char* p = cursor_;
                    while (p < end_ && (*p == ' ' || *p == '\t')) ++p;
                    if (token_.code == letter('B') && p < end_ && std::strchr("NnZz", *p)) {
                        message(1513);
                        cursor_ = p + 1;
                        continue;
                    }
                    repeat();
                    continue;
                }
                case 11:
                    if (counted == State::kExpressionCount) {
                        expression_item(47, count_begin_, count_end_);
                    } else if (count_ < -127 || count_ > 127) {
                        message(1528);
                    } else {
                        separator(16);
                        emit2(47, count_);
                    }
                    continue;
                case 15:
                    separator(23);
                    if (counted == State::kExpressionCount) expression_item(level() == '6' ? 40 : 41, count_begin_, count_end_);
                    else if (counted == State::kSignedCount || count_ < 1 || count_ > 32760) message(1526);
                    else emit2(level() == '6' ? 40 : 41, count_);
                    continue;
                case 22: {
                    // Qw.d after a count is a repeat count; otherwise a Q count.
                    const char* p = cursor_;
                    while (p < end_ && (*p == ' ' || *p == '\t')) ++p;
                    const char* q = p;
                    while (q < end_ && *q >= '0' && *q <= '9') ++q;
                    if (q > p && q < end_ && *q == '.') {
                        repeat();
                        continue;
                    }
                    if (conformance()) {
                        separator(29);
                        message(3111);
                    }
                    if (counted == State::kExpressionCount) expression_item(48, count_begin_, count_end_);
                    else if (count_ < -127) message(1528);
                    else if (count_ > 32767) message(1514);
                    else emit2(48, count_);
                    continue;
                }
                case 23: {
                    const char* p = cursor_;
                    while (p < end_ && (*p == ' ' || *p == '\t')) ++p;
                    if (p < end_ && ((*p >= '0' && *p <= '9') || *p == '<')) {
                        repeat();
                        continue;
                    }
                    if (conformance()) {
                        separator(19);
                        message(3111);
                    }
                    if (counted == State::kExpressionCount) expression_item(88, count_begin_, count_end_);
                    else if (count_ < 2 || count_ > 36) message(1566);
                    else emit({88, static_cast<int>(count_)});
                    continue;
                }
                case 3: case 12: case 14: case 20: message(1513); redispatch = true; continue;
                case 16: message(1511, token_.text.c_str()); continue;
                default:
                    if (counted == State::kSignedCount) message(1514);
                    message(1515);
                    redispatch = true;
                    continue;
            }
        }
        // The item state.
        switch (tc) {
            case 0: case 16: case 19: message(1511, token_.text.c_str()); continue;
            case 1: continue;
            case 2:
                count_ = token_.value;
                state_ = State::kCount;
                continue;
            case 4: state_ = token_.code == kTokPlus ? State::kPlus : State::kMinus; continue;
            case 24:
                count_begin_ = token_.expression_begin;
                count_end_ = token_.expression_end;
                state_ = State::kExpressionCount;
                continue;
            case 3: {
                separator(32);
                const bool hollerith = token_.code == kTokHollerith;
                if (hollerith && options_ && options_->f95_deleted_check) message(3804);
                else if (hollerith && options_ && options_->f90_obsolescent_check) message(3906);
                emit2(hollerith ? 31 : 32, static_cast<std::int64_t>(token_.text.size()));
                bytes_.insert(bytes_.end(), token_.text.begin(), token_.text.end());
                continue;
            }
            case 5:
                separator(30);
                emit({60, 0, 1});
                ++depth_;
                continue;
            case 6:
                previous_class_ = 31;
                separator_ = false;
                count_seen_ = false;
                --depth_;
                if (depth_ >= 1) {
                    emit({3});
                    continue;
                }
                emit({4});
                next();
                if (token_.code != kTokEnd) message(1509);
                break;
            case 7: separator_ = true; continue;
            case 8: redispatch = integer_edit(token_.code); continue;
            case 9: case 22: redispatch = real_edit(token_.code); continue;
            case 10: case 23: redispatch = width_edit(token_.code); continue;
            case 11: message(1517, "P"); continue;
            case 12: sign_edit(); continue;
            case 13: redispatch = b_o_edit(token_.code); continue;
            case 14: redispatch = tab_edit(); continue;
            case 15:
                separator(23);
                if (conformance()) message(3111);
                emit2(level() == '6' ? 40 : 41, 1);
                continue;
            case 17:
                separator(14);
                emit({42});
                continue;
            case 18: message(1508); break;
            case 20:
                separator(token_.code == kTokColon ? 15 : token_.code == kTokDollar ? 17 : 18);
                if (token_.code != kTokColon && conformance()) message(3111);
                emit({token_.code == kTokColon ? 43 : token_.code == kTokDollar ? 55 : 90});
                continue;
            case 21:
                // No level passes the "*" prefix to the run time.
                message(1511, "*");
                continue;
            default: message(1511, token_.text.c_str()); continue;
        }
        break;
    }
    *expressions = first_expression_;
    // The stream in FMD pieces, each with the width flags raised in it.
    FormatStream* head = nullptr;
    FormatStream* tail = nullptr;
    std::size_t at = 0;
    do {
        const std::size_t n = bytes_.size() - at < kStreamPiece ? bytes_.size() - at : kStreamPiece;
        auto* piece = static_cast<FormatStream*>(alloc_general(static_cast<std::uint32_t>(sizeof(FormatStream) + n)));
        piece->kind = kFormatStreamKind;
        piece->length = static_cast<std::uint16_t>(n);
        std::memcpy(piece->bytes(), bytes_.data() + at, n);
        for (const auto& f : flag_marks_)
            if (f.first >= at && f.first < at + n + (at + n == bytes_.size() ? 1 : 0)) piece->flags |= f.second;
        if (tail) tail->next = piece;
        else head = piece;
        tail = piece;
        at += n;
    } while (at < bytes_.size());
    return head;
}

}  // namespace

FormatStream* check_format(const char* begin, const char* end, driver::WorkArea* area, const void* position,
                           FormatExpressionItem** expressions) {
    (void)area;
    *expressions = nullptr;
    Checker checker(begin, end, position);
    return checker.run(expressions);
}

}  // namespace rzq::front
