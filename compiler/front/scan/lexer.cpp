#include "front/scan/lexer.h"

#include <cstring>

#include "front/scan/characters.h"
#include "front/scan/scopes.h"

namespace rzq::scan {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return is_digit_char(c); }
// A-Z, a-z and '$'.
bool is_letter(char c) { return char_bits(c) & (kCharUpper | kCharLower); }
bool is_name_char(char c) { return is_letter(c) || is_digit(c) || c == '_'; }
char upper(char c) { return upper_char(c); }

// Signed class of an unsigned numeric class.
std::uint8_t signed_class(std::uint8_t c) {
    switch (c) {
    case tok::kInteger: return tok::kIntegerSigned;
    case tok::kReal: return tok::kRealSigned;
    case tok::kDouble: return tok::kDoubleSigned;
    case tok::kReal4: return tok::kReal4Signed;
    case tok::kReal8: return tok::kReal8Signed;
    case tok::kReal16: return tok::kReal16Signed;
    default: return c;
    }
}

struct DottedName {
    const char* text;
    std::uint8_t code;
};
constexpr DottedName kDotted[] = {
    {"EQ", opc::kEq},   {"NE", opc::kNe},   {"LT", opc::kLt},     {"LE", opc::kLe},
    {"GT", opc::kGt},   {"GE", opc::kGe},   {"OR", opc::kOr},     {"NOT", opc::kNot},
    {"NEQV", opc::kNeqv}, {"AND", opc::kAnd}, {"EQV", opc::kEqv}, {"XOR", opc::kXor},
    {"EOR", opc::kEor},
};

}  // namespace

void Lexer::start(const char* text, int size, const LexerOptions& options, LexerSink* sink) {
    text_ = text;
    size_ = size;
    options_ = options;
    sink_ = sink;
    pos_ = 0;
    token_start = operator_start = -1;
    length = 0;
    token[0] = written[0] = '\0';
    token_class = tok::kNone;
    op = opc::kEnd;
    sw = LexerSwitches{};
}

void Lexer::message(int number, int offset, const char* insert) {
    if (!suppress && sink_) sink_->lexer_message(number, offset, insert);
}

void Lexer::skip_blanks(int& p) {
    blank_inside_ = blank_inside_ || blank_before_;
    blank_before_ = false;
    while (p < size_ && is_blank(text_[p])) {
        ++p;
        blank_before_ = true;
    }
}

void Lexer::put(char folded, char as_written) {
    if (length < static_cast<std::uint32_t>(kTokenLimit)) {
        token[length] = folded;
        written[length] = as_written;
        ++length;
        token[length] = written[length] = '\0';
    }
}

// Blanks between characters of one token: skipped, noted as inside.
static int skip_inner(const char* text, int size, int p) {
    while (p < size && is_blank(text[p])) ++p;
    return p;
}

// Blanks inside the current token: skipped and noted.
int Lexer::skip_inside(int p) {
    const int q = skip_inner(text_, size_, p);
    if (q != p) blank_inside_ = true;
    return q;
}

void Lexer::scan_name(int& p) {
    std::uint32_t total = 0;
    char last = '\0';
    for (;;) {
        int q = skip_inner(text_, size_, p);
        if (q >= size_ || !is_name_char(text_[q])) break;
        if (q != p && total > 0) blank_inside_ = true;
        p = q;
        char c = text_[p++];
        last = c;
        if (c == '$' && options_.standard_check) message(3103, token_start);
        // Stop storing at the kept length; the rest is counted and the cut reported.
        if (total < static_cast<std::uint32_t>(kNameStored))
            put(options_.keep_case ? c : upper(c), c);
        ++total;
    }
    token_class = tok::kName;
    if (written[0] == '_') {
        message(1641, token_start, written);
        token_class = tok::kNone;
        length = 0;
        token[0] = written[0] = '\0';
        return;
    }
    char q = at(p);
    if ((q == '\'' || q == '"') && length == 1 && sw.typeless_forms) {
        char l = upper(token[0]);
        if (l == 'B' || l == 'O' || l == 'Z' || l == 'X') {
            if (l == 'X' && options_.standard_check) message(3102, token_start);
            token[0] = written[0] = l;
            scan_typeless(p, l);
            return;
        }
    }
    if ((q == '\'' || q == '"') && total > 1 && last == '_' && !sw.no_kind_suffix) {
        // Kind-prefixed character literal: the kind name must be a named
        // constant of value 1.
        std::uint32_t n = total - 1;
        long_kind_name(written, n);
        if (n > static_cast<std::uint32_t>(kNameLimitCut)) n = kNameLimitCut;
        std::int64_t value = 0;
        if (kind_constant_at(token, n, token_start, value) && value != 1) message(1379, token_start);
        length = 0;
        scan_character(p);
    }
}

bool Lexer::scan_unsuffixed_number(int& p, bool allow_sign) {
    const int start = p;
    const std::uint32_t saved = length;
    bool sign = false;
    bool had_inside = blank_inside_;
    if (allow_sign && (at(p) == '+' || at(p) == '-')) {
        put(at(p), at(p));
        sign = true;
        p = skip_inner(text_, size_, p + 1);
    }
    int digits = 0;
    bool overflow = false;
    auto take_digits = [&](int& n) {
        for (;;) {
            int q = skip_inner(text_, size_, p);
            if (q >= size_ || !is_digit(text_[q])) break;
            if (q != p && n > 0) blank_inside_ = true;
            p = q;
            if (length >= static_cast<std::uint32_t>(kTokenLimit)) overflow = true;
            put(text_[p], text_[p]);
            ++p;
            ++n;
        }
    };
    take_digits(digits);
    std::uint8_t cls = tok::kInteger;
    auto reject = [&]() {
        p = start;
        length = saved;
        token[length] = written[length] = '\0';
        blank_inside_ = had_inside;
        return false;
    };
    if (sw.integer_only) {
        if (digits == 0) return reject();
        token_class = sign ? signed_class(cls) : cls;
        return true;
    }
    int q = skip_inner(text_, size_, p);
    // A blank before the period is inside the number only when a fraction
    // or an exponent follows (2 .dot. 3 is no real constant).
    bool period_blank = false;
    if (at(q) == '.') {
        int r = q;
        bool saved_suppress = suppress;
        suppress = true;
        bool is_operator = digits > 0 && scan_dotted_operator(r) != 0;
        suppress = saved_suppress;
        if (!is_operator) {
            period_blank = q != p;
            p = q + 1;
            put('.', '.');
            const int first = skip_inner(text_, size_, p);
            if (first != p && is_digit(at(first))) blank_inside_ = true;
            int fraction = 0;
            take_digits(fraction);
            if (digits == 0 && fraction == 0) return reject();
            if (fraction > 0 && period_blank) blank_inside_ = true;
            cls = tok::kReal;
        }
    }
    if (digits == 0 && cls == tok::kInteger) return reject();
    q = skip_inner(text_, size_, p);
    char e = upper(at(q));
    if (e == 'E' || e == 'D' || e == 'Q') {
        int r = skip_inner(text_, size_, q + 1);
        char s = at(r);
        if (s == '+' || s == '-') r = skip_inner(text_, size_, r + 1);
        if (is_digit(at(r))) {
            put(e, e);
            if (period_blank) blank_inside_ = true;
            p = skip_inside(skip_inside(p) + 1);
            if (s == '+' || s == '-') {
                put(s, s);
                p = skip_inside(p + 1);
            }
            int n = 0;
            take_digits(n);
            if (e == 'E') cls = tok::kReal;
            else if (e == 'D') cls = tok::kDouble;
            else {
                cls = tok::kReal16;
                if (options_.standard_check) message(3102, token_start);
            }
        }
    }
    if (overflow) message(1100, token_start);
    token_class = sign ? signed_class(cls) : cls;
    return true;
}

// A kind name of total characters, the first of them as written: cut past
// 240 (1015), noted past 31 under the standard check (3126).
void Lexer::long_kind_name(const char* written, std::uint32_t total) {
    if (total <= 31) return;
    std::string shown(written, total < static_cast<std::uint32_t>(kNameLimitCut) ? total : kNameLimitCut);
    if (total > static_cast<std::uint32_t>(kNameLimitCut)) message(1015, token_start, shown.c_str());
    else if (options_.standard_check) message(3126, token_start, shown.c_str());
}

// A kind name's value through the scope; false after its message.
bool Lexer::kind_constant_at(const char* name, std::uint32_t length, int offset, std::int64_t& value) {
    const int status = names_ ? names_->kind_constant(name, length, offset, &value) : 1380;
    if (status == 0) return true;
    message(status, token_start);
    return false;
}

// Whether a kind's '_' follows, blanks between (inside the token) skipped;
// p is left at the '_'.
bool Lexer::kind_underscore_next(int& p) {
    const int q = skip_inner(text_, size_, p);
    if (at(q) != '_') return false;
    if (q != p) blank_inside_ = true;
    p = q;
    return true;
}

int Lexer::read_kind_suffix(int& p) {
    const bool integer = token_class == tok::kInteger || token_class == tok::kIntegerSigned;
    p = skip_inside(p + 1);   // past '_'
    // The next character of the suffix, blanks before it noted as inside.
    auto next_of = [&](auto is_part) {
        const int q = skip_inner(text_, size_, p + 1);
        if (q != p + 1 && is_part(at(q))) blank_inside_ = true;
        p = q;
    };
    if (is_digit(at(p))) {
        long value = 0;
        while (is_digit(at(p))) {
            if (value < 100000) value = value * 10 + (at(p) - '0');
            next_of(is_digit);
        }
        return static_cast<int>(value);
    }
    if (at(p) == '\'' || at(p) == '"') {
        if (!integer) {
            message(1380, token_start);
            return -1;
        }
        // 1_'text': a character literal of kind 1.
        if (std::strcmp(token, "1") != 0) message(1379, token_start);
        length = 0;
        scan_character(p);
        return -1;
    }
    if (!is_letter(at(p)) && at(p) != '_') {
        message(1380, token_start);
        return -1;
    }
    char name[kNameLimitCut + 1], as_written[kNameLimitCut + 1];
    std::uint32_t n = 0, total = 0;
    while (is_name_char(at(p))) {
        if (n < static_cast<std::uint32_t>(kNameLimitCut)) {
            as_written[n] = at(p);
            name[n++] = options_.keep_case ? at(p) : upper(at(p));
        }
        ++total;
        next_of(is_name_char);
    }
    name[n] = as_written[n] = '\0';
    long_kind_name(as_written, total);
    std::int64_t value = 0;
    if (!kind_constant_at(name, n, token_start, value)) return -1;
    return value < 0 || value > 100000 ? 100000 : static_cast<int>(value);
}

bool Lexer::scan_number(int& p, bool allow_sign) {
    if (!scan_unsuffixed_number(p, allow_sign)) return false;
    if (sw.no_kind_suffix || !kind_underscore_next(p)) return true;
    int kind = read_kind_suffix(p);
    if (kind < 0) return true;
    std::uint8_t c = token_class;
    bool is_signed = c == tok::kIntegerSigned || c == tok::kRealSigned;
    if (c == tok::kInteger || c == tok::kIntegerSigned) {
        std::uint8_t base = is_signed ? tok::kIntegerKindSigned : tok::kIntegerKind;
        switch (kind) {
        case 1: token_class = base; break;
        case 2: token_class = static_cast<std::uint8_t>(base + 1); break;
        case 4: token_class = static_cast<std::uint8_t>(base + 2); break;
        case 8: token_class = static_cast<std::uint8_t>(base + 3); break;
        default: message(1379, token_start); break;
        }
    } else if (c == tok::kReal || c == tok::kRealSigned) {
        switch (kind) {
        case 4: token_class = is_signed ? tok::kReal4Signed : tok::kReal4; break;
        case 8: token_class = is_signed ? tok::kReal8Signed : tok::kReal8; break;
        case 16: token_class = is_signed ? tok::kReal16Signed : tok::kReal16; break;
        default: message(1379, token_start); break;
        }
    } else {
        message(1378, token_start);
    }
    return true;
}

bool Lexer::scan_complex(int& p) {
    const int start = p;
    const std::uint32_t saved = length;
    auto part_class = [](std::uint8_t c) -> int {
        if (c == tok::kIntegerSigned || c == tok::kInteger || (c >= 23 && c <= 30) ||
            c == tok::kRealSigned)
            return tok::kReal;
        if (c == tok::kReal4Signed) return tok::kReal4;
        if (c == tok::kReal8Signed) return tok::kReal8;
        if (c == tok::kReal16Signed) return tok::kReal16;
        if (c == tok::kDoubleSigned) return tok::kDouble;
        if (c == tok::kReal || c == tok::kReal4 || c == tok::kReal8 || c == tok::kReal16 ||
            c == tok::kDouble)
            return c;
        return -1;
    };
    auto fail = [&]() {
        p = start;
        length = saved;
        token[length] = written[length] = '\0';
        return false;
    };
    bool saved_suppress = suppress;
    suppress = true;   // a rejected try says nothing
    int q = skip_inner(text_, size_, p + 1);
    bool ok = scan_number(q, true);
    int first = ok ? part_class(token_class) : -1;
    q = skip_inner(text_, size_, q);
    if (first < 0 || at(q) != ',') {
        suppress = saved_suppress;
        return fail();
    }
    put(',', ',');
    q = skip_inner(text_, size_, q + 1);
    ok = scan_number(q, true);
    int second = ok ? part_class(token_class) : -1;
    q = skip_inner(text_, size_, q);
    suppress = saved_suppress;
    if (second < 0 || at(q) != ')') return fail();
    p = q + 1;
    std::uint8_t cls;
    auto either = [&](int c) { return first == c || second == c; };
    if (first == second) {
        cls = first == tok::kReal4 ? tok::kComplex4
            : first == tok::kReal8 ? tok::kComplex8
            : first == tok::kReal16 ? tok::kComplex16
            : first == tok::kDouble ? tok::kComplexDouble : tok::kComplexDefault;
    } else {
        cls = either(tok::kReal16) ? tok::kComplex16
            : either(tok::kReal8) ? tok::kComplex8
            : either(tok::kDouble) ? tok::kComplexDouble
            : either(tok::kReal4) ? tok::kComplex4 : tok::kComplexDefault;
        if (options_.language_level != '9') message(1008, token_start);
    }
    token_class = cls;
    return true;
}

void Lexer::scan_character(int& p) {
    const char quote = at(p);
    ++p;
    std::uint32_t count = 0;
    long_text.clear();
    auto store = [&](char c) {
        if (count < kLiteralBuffered) put(c, c);
        else if (count < static_cast<std::uint32_t>(kLiteralLimit)) long_text.push_back(c);
        ++count;
    };
    for (;;) {
        if (p >= size_) {
            message(1003, token_start);
            break;
        }
        char c = text_[p];
        if (c == quote) {
            if (at(p + 1) == quote) {
                store(quote);
                p += 2;
                continue;
            }
            ++p;
            break;
        }
        if (c == '\\' && options_.escapes && p + 1 < size_) {
            if (options_.standard_check) message(3115, token_start);
            store(escaped_char(text_[p + 1]));
            p += 2;
            continue;
        }
        if (options_.multibyte && is_lead_byte(static_cast<unsigned char>(c)) && p + 1 < size_) {
            store(c);
            store(text_[p + 1]);
            p += 2;
            continue;
        }
        store(c);
        ++p;
    }
    if (count > static_cast<std::uint32_t>(kLiteralLimit)) {
        message(1407, token_start);
        count = kLiteralLimit;
    }
    token_class = tok::kCharacter;
    length = count;
}

bool Lexer::scan_typeless(int& p, char letter) {
    const char quote = at(p);
    ++p;
    int base = letter == 'B' ? 2 : letter == 'O' ? 8 : 16;
    int bad = base == 2 ? 1406 : base == 8 ? 1405 : 1404;
    length = 1;
    token[0] = written[0] = (letter == 'X' ? 'X' : letter);
    for (;;) {
        if (p >= size_) {
            message(1003, token_start);
            break;
        }
        char c = text_[p];
        if (is_blank(c)) {
            ++p;
            continue;
        }
        if (c == quote) {
            if (at(p + 1) == quote) {
                message(bad, token_start);
                put('0', '0');
                p += 2;
                continue;
            }
            ++p;
            break;
        }
        char u = upper(c);
        bool ok = base == 16 ? (is_digit(c) || (u >= 'A' && u <= 'F'))
                             : (c >= '0' && c < static_cast<char>('0' + base));
        if (ok) put(u, u);
        else {
            message(bad, token_start);
            put('0', '0');
        }
        ++p;
    }
    token_class = base == 2 ? tok::kBinary : base == 8 ? tok::kOctal : tok::kHex;
    return true;
}

bool Lexer::scan_logical(int& p) {
    int q = skip_inner(text_, size_, p + 1);
    bool blanks = q != p + 1;
    char first = upper(at(q));
    if (first != 'T' && first != 'F') return false;
    // The first letter chooses; every further letter must match up to the period.
    const char* word = first == 'T' ? "TRUE" : "FALSE";
    char user[6];
    std::uint32_t n = 0;
    const char* w = word;
    for (; at(q) != '.'; ++w) {
        if (!*w || upper(at(q)) != *w) return false;
        user[n++] = options_.keep_case ? at(q) : *w;
        const int r = skip_inner(text_, size_, q + 1);
        blanks = blanks || r != q + 1;
        q = r;
    }
    // An abbreviation (.T., .FA.) that names a defined operator in the
    // scope, or stands in a generic specification, is that operator.
    if (*w && (sw.period_token || (names_ && names_->defined_operator(user, n)))) return false;
    p = q + 1;
    if (blanks) blank_inside_ = true;
    const char* text = first == 'T' ? ".TRUE." : ".FALSE.";
    length = 0;
    for (const char* t = text; *t; ++t) put(*t, *t);
    bool is_true = first == 'T';
    token_class = is_true ? tok::kTrue : tok::kFalse;
    if (!sw.no_kind_suffix && kind_underscore_next(p)) {
        int kind = read_kind_suffix(p);
        switch (kind) {
        case -1: break;
        case 1: token_class = is_true ? tok::kTrue1 : tok::kFalse1; break;
        case 2: token_class = is_true ? tok::kTrue2 : tok::kFalse2; break;
        case 4: token_class = is_true ? tok::kTrue4 : tok::kFalse4; break;
        case 8: token_class = is_true ? tok::kTrue8 : tok::kFalse8; break;
        default: message(1379, token_start); break;
        }
    }
    return true;
}

int Lexer::scan_dotted_operator(int& p) {
    char name[241], user[241], raw[241];
    int n = 0;
    int q = p + 1;
    int first_word = -1;   // letters before the first blank
    dotted_blank_ = false;
    dotted_word = false;
    unclosed_operator = false;
    // A word of intrinsic operator or logical constant form up to the first
    // blank or other character, closed by no period: marked, for the parser
    // to name when the period makes no sense as a selector.
    auto unclosed = [&] {
        std::string word(name, static_cast<std::size_t>(first_word >= 0 ? first_word : n));
        bool known = word == "TRUE" || word == "FALSE";
        for (const auto& d : kDotted) known = known || word == d.text;
        if (known) {
            unclosed_operator = true;
            unclosed_start = p;
            unclosed_text = word;
        }
        return known;
    };
    for (;;) {
        const int before = q;
        q = skip_inner(text_, size_, q);
        if (q != before) {
            dotted_blank_ = true;
            if (first_word < 0 && n > 0) first_word = n;
        }
        char c = at(q);
        if (c == '.' || q >= size_ || n >= 240) break;
        if (!is_letter(c)) {
            unclosed();
            return 0;
        }
        name[n] = upper(c);
        user[n] = options_.keep_case ? c : upper(c);
        raw[n] = c;
        ++n;
        ++q;
    }
    if (n == 0) return 0;
    if (at(q) != '.') {
        unclosed();
        return 0;
    }
    name[n] = user[n] = '\0';
    const std::uint32_t count = static_cast<std::uint32_t>(n);
    for (const auto& d : kDotted) {
        if (std::strcmp(d.text, name) != 0) continue;
        if (d.code == opc::kXor || d.code == opc::kEor) {
            // A defined operator of that name in the scope wins.
            if (sw.user_xor) break;
            if (void* entry = names_ ? names_->defined_operator(user, count) : nullptr) {
                user_operator = entry;
                p = skip_inner(text_, size_, q + 1);
                return opc::kUserOperator;
            }
        }
        p = skip_inner(text_, size_, q + 1);
        return d.code;
    }
    if (void* entry = names_ ? names_->defined_operator(user, count) : nullptr) {
        user_operator = entry;
        p = skip_inner(text_, size_, q + 1);
        return opc::kUserOperator;
    }
    if (first_word >= 0 && first_word < n && unclosed()) return 0;
    dotted_word = true;
    dotted_text.assign(raw, count);
    return 0;
}

void Lexer::selector_period_message(int offset) {
    if (options_.standard_check) message(3105, offset);
}

void Lexer::scan_hollerith(int& p) {
    if (options_.standard_check) message(3102, token_start);
    long count = 0;
    for (std::uint32_t i = 0; i < length; ++i) {
        if (count <= kLiteralLimit) count = count * 10 + (token[i] - '0');
    }
    if (count > kLiteralLimit) {
        message(1007, token_start);
        count = kLiteralLimit;
    }
    ++p;   // the H
    length = 0;
    long_text.clear();
    // Past the end of the statement the missing characters are blanks.
    hollerith_padded = count > size_ - p;
    for (long i = 0; i < count; ++i) {
        char c = p < size_ ? text_[p++] : ' ';
        if (i < kLiteralBuffered) put(c, c);
        else long_text.push_back(c);
    }
    length = static_cast<std::uint32_t>(count);
    token_class = tok::kHollerith;
    skip_blanks(p);
}

void Lexer::two_char_blank_check(bool blank) {
    if (blank && options_.free_form && options_.standard_check) message(3136, operator_start);
}

void Lexer::classify_delimiter(int& p) {
    operator_start = p;
    char c = at(p);
    auto pair = [&](char second) {
        int q = skip_inner(text_, size_, p + 1);
        if (at(q) == second) {
            two_char_blank_check(q != p + 1);
            p = q + 1;
            return true;
        }
        return false;
    };
    if (p >= size_) {
        op = opc::kEnd;
        return;
    }
    switch (c) {
    // A NUL inside the statement is a character like any other invalid one.
    case '\0': message(1006, operator_start); op = opc::kInvalid; ++p; return;
    case '!': op = opc::kBang; ++p; return;
    case '"':
    case '\'':
        if (sw.quote_as_delimiter) {
            op = c == '"' ? opc::kDoubleQuote : opc::kQuote;
            ++p;
        } else {
            op = opc::kPrimaryFollows;
        }
        return;
    case '%': op = opc::kPercent; selector_period = false; ++p; return;
    case '&': op = opc::kAmpersand; ++p; return;
    case '(':
        if (!sw.no_array_brackets && pair('/')) op = opc::kArrayOpen;
        else { op = opc::kLeftParen; ++p; }
        return;
    case ')': op = opc::kRightParen; ++p; return;
    case '*':
        if (pair('*')) op = opc::kPower;
        else { op = opc::kStar; ++p; }
        return;
    case '+': op = opc::kPlus; ++p; return;
    case '-': op = opc::kMinus; ++p; return;
    case ',': op = opc::kComma; ++p; return;
    case '.': {
        int q = p;
        int code = scan_dotted_operator(q);
        if (code) {
            two_char_blank_check(dotted_blank_);
            op = static_cast<std::uint8_t>(code);
            p = q;
            return;
        }
        if (sw.period_token) {
            op = opc::kPeriod;
            if (token_class == tok::kName && blank_before_delimiter_ && options_.free_form &&
                options_.standard_check)
                message(3136, token_start);
        } else {
            op = opc::kPercent;
        }
        p = skip_inner(text_, size_, p + 1);
        if (at(p) == '.') {
            int r = skip_inner(text_, size_, p + 1);
            if (at(r) == '.') {
                op = opc::kEllipsis;
                p = r + 1;
            }
        }
        if (op == opc::kPercent) {
            selector_period = true;
            // Before an operator word no period closes, the parser tells
            // whether the period selects a component.
            if (!unclosed_operator) selector_period_message(operator_start);
        }
        return;
    }
    case '/':
        if (!sw.no_array_brackets && pair(')')) op = opc::kArrayClose;
        else if (!sw.no_concatenation && pair('/')) op = opc::kConcat;
        else if (pair('=')) op = opc::kNe;
        else { op = opc::kSlash; ++p; }
        return;
    case ':':
        if (!sw.no_double_colon && pair(':')) op = opc::kDoubleColon;
        else { op = opc::kColon; ++p; }
        return;
    case ';': message(1006, operator_start); op = opc::kInvalid; ++p; return;
    case '<':
        if (pair('=')) op = opc::kLe;
        else if (pair('>')) {
            op = opc::kNe;
            if (options_.standard_check) message(3130, operator_start);
        } else { op = opc::kLt; ++p; }
        return;
    case '=':
        if (pair('=')) op = opc::kEq;
        else if (pair('>')) op = opc::kPointsTo;
        else { op = opc::kAssign; ++p; }
        return;
    case '>':
        if (pair('=')) op = opc::kGe;
        else { op = opc::kGt; ++p; }
        return;
    case '?':
        if (sw.question_mark) { op = opc::kQuestion; ++p; return; }
        break;
    default:
        if (is_letter(c) || is_digit(c) || c == '_') {
            op = opc::kPrimaryFollows;
            return;
        }
        break;
    }
    message(1006, operator_start);
    op = opc::kInvalid;
    ++p;
}

void Lexer::next_token() {
    user_operator = nullptr;
    unclosed_operator = false;
    length = 0;
    token[0] = written[0] = '\0';
    long_text.clear();
    token_class = tok::kNone;
    int p = pos_;
    skip_blanks(p);
    token_start = p;
    operator_start = -1;
    blank_before_ = blank_inside_ = false;
    name_blank = false;
    char c = at(p);
    if (p >= size_) {
        operator_start = p;
        op = opc::kEnd;
        pos_ = p;
        return;
    }
    if (is_letter(c) || c == '_') {
        scan_name(p);
        name_blank = options_.free_form && token_class == tok::kName && blank_inside_;
    } else if (is_digit(c)) {
        scan_number(p, false);
        if (!sw.no_hollerith && token_class == tok::kInteger && upper(at(p)) == 'H')
            scan_hollerith(p);
    } else if (c == '+' || c == '-') {
        std::uint8_t code = c == '+' ? opc::kPlus : opc::kMinus;
        if (sw.signs_are_operators || !scan_number(p, true)) {
            operator_start = p;
            op = code;
            ++p;
            if (!sw.signs_are_operators) p = skip_inner(text_, size_, p);
            pos_ = p;
            return;
        }
    } else if (c == '(') {
        if (sw.no_complex || !scan_complex(p)) token_class = tok::kNone;
    } else if ((c == '\'' || c == '"') && !sw.quote_as_delimiter) {
        scan_character(p);
        char s = upper(at(p));
        if (sw.typeless_forms && (s == 'O' || s == 'X')) {
            int q = token_start;
            int end = p;
            scan_typeless(q, s);
            p = end + 1;
            if (options_.standard_check) message(3102, token_start);
        }
        p = skip_inner(text_, size_, p);
    } else if (c == '.') {
        if (!scan_number(p, false) && !scan_logical(p)) {
            int q = p;
            int code = scan_dotted_operator(q);
            if (code) {
                operator_start = p;
                two_char_blank_check(dotted_blank_);
                op = static_cast<std::uint8_t>(code);
                pos_ = q;
                return;
            }
            blank_before_ = blank_inside_ = false;
        }
    }
    // A constant with a blank inside is reported in free form whatever the
    // check; a name only under it (1302 comes where it is used as a name).
    if (token_class != tok::kNone && blank_inside_ && options_.free_form &&
        (options_.standard_check || token_class != tok::kName))
        message(3136, token_start);
    const int primary_end = p;
    p = skip_inner(text_, size_, p);
    blank_before_delimiter_ = p != primary_end;
    classify_delimiter(p);
    pos_ = p;
}

void Lexer::read_keyword_text(int count) {
    int p = pos_;
    skip_blanks(p);
    token_start = p;
    blank_before_ = blank_inside_ = false;
    name_blank = false;
    length = 0;
    token[0] = written[0] = '\0';
    for (int n = 0; n < count; ++n) {
        int q = skip_inner(text_, size_, p);
        if (q >= size_) break;
        if (q != p && n > 0) blank_inside_ = true;
        p = q;
        char ch = text_[p++];
        put(options_.keep_case ? ch : upper(ch), ch);
    }
    if (blank_inside_ && options_.free_form && options_.standard_check) message(3136, token_start);
    operator_start = p;
    pos_ = p;
}

std::uint32_t Lexer::hash_token_name() {
    if (name_blank && !suppress) {
        name_blank = false;
        message(1302, token_start);
    }
    if (length > 31) {
        if (length > static_cast<std::uint32_t>(kNameLimitCut)) {
            // Cut whether or not messages are on, so quiet look-aheads hash alike.
            length = kNameLimitCut;
            token[length] = written[length] = '\0';
            message(1015, token_start, written);
        } else if (options_.standard_check) {
            message(3126, token_start, written);
        }
    }
    hash = hash_name(token, length);
    return hash;
}

void Lexer::skip_to_delimiter(int mode) {
    int paren = 0, bracket = 0;
    bool found_paren = false;   // mode 1: the ')' has been passed
    for (;;) {
        const bool top = paren == 0 && bracket == 0;
        if (op == opc::kEnd) return;
        if (top) {
            bool stop = false;
            switch (mode) {
            case 1:
                if (!found_paren && op == opc::kRightParen) found_paren = true;
                else if (found_paren && op == opc::kComma) stop = true;
                break;
            case 2: stop = op == opc::kRightParen || op == opc::kComma; break;
            case 3: stop = op == opc::kComma; break;
            case 4: stop = op == opc::kRightParen; break;
            case 5: stop = op == opc::kSlash; break;
            case 6: stop = op == opc::kSlash || op == opc::kComma; break;
            default: return;
            }
            if (stop) return;
        }
        if (op == opc::kLeftParen) ++paren;
        else if (op == opc::kRightParen && paren > 0) --paren;
        else if (op == opc::kArrayOpen) ++bracket;
        else if (op == opc::kArrayClose && bracket > 0) --bracket;
        next_token();
    }
}

void Lexer::fold_token_case() {
    for (std::uint32_t i = 0; i < length; ++i) token[i] = upper(token[i]);
}

}  // namespace rzq::scan
