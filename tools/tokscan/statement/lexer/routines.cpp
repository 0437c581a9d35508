#include "tools/tokscan/statement/lexer/routines.h"

#include <algorithm>
#include <span>

namespace rzq::tokscan {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

namespace {

bool equal_upper(std::string_view word, std::string_view key)
{
    return word.size() == key.size() &&
           std::equal(word.begin(), word.end(), key.begin(), [](char a, char b) { return upper(a) == b; });
}

constexpr std::array<std::string_view, 40> kIoKeywords{
    "ACCESS", "ACTION",   "ADVANCE", "BLANK",   "DELIM",     "DIRECT",     "END",      "EOR",
    "ERR",    "EXIST",    "FILE",    "FMT",     "FORM",      "FORMATTED",  "IOLENGTH", "IOSTAT",
    "KIND",   "LEN",      "NAME",    "NAMED",   "NEXTREC",   "NML",        "NUMBER",   "OPENED",
    "PAD",    "POSITION", "READ",    "READWRITE", "REC",     "RECL",       "SEQUENTIAL", "SIZE",
    "STAT",   "STATUS",   "UNFORMATTED", "UNIT", "WRITE",    "FLEN",       "CARRIAGECONTROL", "BLOCKSIZE"};

constexpr std::array<std::string_view, 15> kOperatorWords{
    ".AND.", ".EQ.", ".EQV.", ".FALSE.", ".GE.", ".GT.", ".LE.", ".LT.",
    ".NE.",  ".NEQV.", ".NOT.", ".OR.", ".TRUE.", "OPERATOR", "ASSIGNMENT"};

template <typename Equal>
int code_in(std::span<const std::string_view> table, std::string_view word, Equal equal)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        if (equal(word, table[i]))
            return static_cast<int>(i) + 1;
    return static_cast<int>(table.size()) + 1;
}

bool digits_ok(std::string_view text, bool free_form, std::string_view digits)
{
    return std::all_of(text.begin(), text.end(), [&](char c) {
        return digits.find(c) != std::string_view::npos || (c == ' ' && !free_form);
    });
}

// The value of a label's leading digits.
long label_value(std::string_view label)
{
    long value = 0;
    for (char c : label) {
        if (c < '0' || c > '9' || value > 99999999)
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

void TextPool::put(char c)
{
    if (used_ + 1 >= kSize) {   // the last byte stays for a terminator
        overflow_ = true;
        return;
    }
    bytes_[used_++] = c;
}

void TextPool::append_char(char c) { put(c); }

const char *TextPool::store(std::string_view text)
{
    std::size_t start = used_;
    for (char c : text)
        put(c);
    put('\0');
    bytes_[used_] = '\0';
    return &bytes_[start];
}

void TextPool::extend(const char *last, std::string_view text)
{
    if (used_ > 0 && bytes_[used_ - 1] == '\0' && last >= bytes_.data() && last < bytes_.data() + used_)
        --used_;
    for (char c : text)
        put(c);
    put('\0');
    bytes_[used_] = '\0';
}

void TextPool::finish_text()
{
    put('\0');
    bytes_[used_] = '\0';
    if (used_ > kLimit) {
        overflow_ = true;
        used_ = 0;
    }
}

bool TextPool::end_statement()
{
    bool overflowed = overflow_;
    overflow_ = false;
    if (used_ > kRecycleMark)
        used_ = 0;
    return overflowed;
}

void TextPool::reset()
{
    used_ = 0;
    overflow_ = false;
    bytes_[0] = '\0';
}

TextPool &text_pool()
{
    static TextPool pool;
    return pool;
}

std::string_view io_keyword_name(int code) { return kIoKeywords[static_cast<std::size_t>(code - 1)]; }

int io_keyword_code(std::string_view word) { return code_in(kIoKeywords, word, equal_upper); }

int operator_word_code(std::string_view word)
{
    return code_in(kOperatorWords, word, [](std::string_view a, std::string_view b) { return a == b; });
}

int operator_word_code_upper(std::string_view word) { return code_in(kOperatorWords, word, equal_upper); }

bool binary_digits_ok(std::string_view text, bool free_form) { return digits_ok(text, free_form, "01"); }

bool octal_digits_ok(std::string_view text, bool free_form) { return digits_ok(text, free_form, "01234567"); }

bool hex_digits_ok(char *text, bool free_form)
{
    for (char *c = text; *c; ++c)
        *c = upper(*c);
    return digits_ok(text, free_form, "0123456789ABCDEF");
}

bool operator_text_length_ok(std::string_view text) { return text.size() < 34; }

bool DoLabelStack::push(std::string_view label)
{
    if (depth_ >= kCapacity)
        return false;
    long value = label_value(label);
    int count = depth_ > 0 && entries_[static_cast<std::size_t>(depth_)].value == value
                    ? entries_[static_cast<std::size_t>(depth_)].count + 1
                    : 1;
    ++depth_;
    entries_[static_cast<std::size_t>(depth_)] = Entry{count, value};
    return depth_ < kCapacity;
}

int DoLabelStack::pop(std::string_view label)
{
    if (depth_ == 0 || entries_[static_cast<std::size_t>(depth_)].value != label_value(label))
        return 0;
    int closed = entries_[static_cast<std::size_t>(depth_)].count;
    depth_ -= closed;
    return closed;
}

DoLabelStack &do_label_stack()
{
    static DoLabelStack stack;
    return stack;
}

}  // namespace rzq::tokscan
