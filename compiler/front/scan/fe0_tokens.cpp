#include "front/scan/fe0_tokens.h"

#include <array>
#include "front/scan/characters.h"

namespace rzq::scan {

namespace {

constexpr std::array<std::uint8_t, 256> make_classes() {
    std::array<std::uint8_t, 256> t{};
    for (int c = 'A'; c <= 'Z'; ++c) t[static_cast<std::size_t>(c)] = kClassName;
    for (int c = 'a'; c <= 'z'; ++c) t[static_cast<std::size_t>(c)] = kClassName;
    t['$'] = t['_'] = kClassName;
    for (int c = '0'; c <= '9'; ++c) t[static_cast<std::size_t>(c)] = kClassDigit;
    for (char c : std::string_view("!\"%&'()*+,-./:;<=>")) t[static_cast<unsigned char>(c)] = kClassSpecial;
    t[' '] = t['\t'] = kClassBlank;
    t[0] = kClassEnd;
    for (char c : std::string_view("#?@[\\]^`{|}~")) t[static_cast<unsigned char>(c)] = kClassOther;
    return t;
}
constexpr std::array<std::uint8_t, 256> kClasses = make_classes();

}  // namespace

std::uint8_t char_class(unsigned char c) { return kClasses[c]; }

std::size_t skip_character_constant(std::string_view text, std::size_t pos,
                                    const TextOptions& options) {
    char quote = text[pos++];
    while (pos < text.size()) {
        char c = text[pos];
        if (c == quote) {
            if (pos + 1 < text.size() && text[pos + 1] == quote) {
                pos += 2;
                continue;
            }
            return pos + 1;
        }
        if ((c == '\\' && options.backslash_escapes) ||
            (options.multibyte && is_lead_byte(static_cast<unsigned char>(c)))) {
            pos += 2;
            continue;
        }
        ++pos;
    }
    return text.size();
}

std::uint32_t TokenReader::hollerith_count() const {
    if (digits_.empty()) return 0;
    if (digits_.size() >= 6) return kHollerithLimit;
    std::uint32_t v = 0;
    for (char d : digits_) v = v * 10 + static_cast<std::uint32_t>(d - '0');
    return v > kHollerithLimit ? kHollerithLimit : v;
}

std::size_t TokenReader::skip_nonblank(std::size_t pos, std::size_t n) const {
    while (n > 0 && pos < text_.size()) {
        if (char_class(static_cast<unsigned char>(text_[pos])) != kClassBlank) --n;
        ++pos;
    }
    return pos;
}

void TokenReader::next() {
    delimiter = kDelimOther;
    kind = kTokenNone;
    token.clear();
    original.clear();
    digits_.clear();
    length = 0;
    token_start = pos_;
    bool read_constant = false;   // a constant has been read: the token is complete
    auto append = [&](char c, bool fold) {
        if (token.size() < kTokenKept) {
            token.push_back(fold ? upper_char(c) : c);
            original.push_back(c);
        }
        ++length;
    };
    while (pos_ < text_.size()) {
        char c = text_[pos_];
        std::uint8_t cls = char_class(static_cast<unsigned char>(c));
        if (cls == kClassEnd) break;
        if (cls == kClassBlank) {
            ++pos_;
            continue;
        }
        if (cls == kClassName) {
            if (read_constant) return;
            if (kind == kTokenNone) {
                kind = kTokenName;
                token_start = pos_;
            } else if (kind == kTokenDigits) {
                if (c != 'H' && c != 'h') return;
                kind = kTokenConstant;
                read_constant = true;
                ++pos_;
                std::uint32_t n = hollerith_count();
                pos_ = n >= text_.size() - pos_ ? text_.size() : pos_ + n;
                continue;
            }
            append(c, !keep_case);
            ++pos_;
            continue;
        }
        if (cls == kClassDigit) {
            if (read_constant) return;
            if (kind == kTokenNone) {
                kind = kTokenDigits;
                token_start = pos_;
            }
            if (kind == kTokenDigits && digits_.size() < 6) digits_.push_back(c);
            append(c, false);
            ++pos_;
            continue;
        }
        if (c == '\'' || c == '"') {
            if (kind != kTokenNone) return;
            kind = kTokenConstant;
            token_start = pos_;
            read_constant = true;
            pos_ = skip_character_constant(text_, pos_, options_);
            continue;
        }
        ++pos_;
        switch (c) {
            case '%':
            case '.': delimiter = kDelimPeriod; return;
            case '(': delimiter = kDelimOpen; return;
            case ')': delimiter = kDelimClose; return;
            case '*': delimiter = kDelimStar; return;
            case ',': delimiter = kDelimComma; return;
            case '/': delimiter = kDelimSlash; return;
            case '=': delimiter = kDelimEquals; return;
            case ':': {
                delimiter = kDelimColon;
                std::size_t p = pos_;
                while (p < text_.size() && char_class(static_cast<unsigned char>(text_[p])) == kClassBlank) ++p;
                if (p < text_.size() && text_[p] == ':') {
                    pos_ = p + 1;
                    delimiter = kDelimDoubleColon;
                }
                return;
            }
            default: delimiter = kDelimOther; return;
        }
    }
    delimiter = kDelimEnd;
}

}  // namespace rzq::scan
