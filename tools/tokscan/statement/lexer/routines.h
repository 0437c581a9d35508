// The statement lexer's data and semantic routines: the text pool its
// lexeme texts are built in, the I/O specifier and operator word tables,
// the digit checks of binary, octal and hexadecimal constants, the length
// check of defined operators and the stack of open labelled DO loops.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rzq::tokscan {

// Texts are appended one after another and recycled at statement ends.
// Every stored byte is checked: a text that would pass the pool's end is
// cut there (the overflow flag is set), never written beyond.
class TextPool {
public:
    static constexpr std::size_t kSize = 12000;
    static constexpr std::size_t kLimit = 11488;       // tested when a text is finished
    static constexpr std::size_t kRecycleMark = 6000;  // in use beyond this: recycled at the statement end

    // The address where the next text begins (an empty text there).
    const char *next() const { return &bytes_[used_]; }
    // Appends one character to the text being built; no terminator moves.
    void append_char(char c);
    // Copies a text with its terminator; the copy's address.
    const char *store(std::string_view text);
    // Appends text to last, the text stored last; its terminator moves.
    void extend(const char *last, std::string_view text);
    // Ends the text being built with its terminator and tests the limit:
    // beyond it the overflow flag is set and the next text starts the pool.
    void finish_text();
    // At a statement end: whether the pool overflowed during it (the flag is
    // cleared), the pool recycled when more than kRecycleMark bytes are used.
    bool end_statement();
    void reset();

    bool overflow() const { return overflow_; }
    std::size_t used() const { return used_; }

private:
    void put(char c);
    std::array<char, kSize> bytes_{};
    std::size_t used_ = 0;
    bool overflow_ = false;
};

TextPool &text_pool();

// The letter upper-cased (ASCII letters only).
char upper(char c);
// The I/O specifier keyword code of a word in either case: 1 ACCESS .. 40
// BLOCKSIZE, 41 for any other word.
int io_keyword_code(std::string_view word);
// The specifier word of a code 1 .. 40.
std::string_view io_keyword_name(int code);
// The operator word code: 1 .AND. .. 15 ASSIGNMENT, 16 for any other word;
// compared as written or upper-cased.
int operator_word_code(std::string_view word);
int operator_word_code_upper(std::string_view word);

// Digit checks of the text of a constant: false at a character outside the
// digits of the base; a blank passes in fixed form only. The hexadecimal
// check upper-cases the text in place.
bool binary_digits_ok(std::string_view text, bool free_form);
bool octal_digits_ok(std::string_view text, bool free_form);
bool hex_digits_ok(char *text, bool free_form);
// A defined operator, periods included, has at most 33 characters.
bool operator_text_length_ok(std::string_view text);

// The terminal labels of the open labelled DO loops, innermost on top;
// loops sharing a label form one group.
class DoLabelStack {
public:
    static constexpr int kCapacity = 40;
    // Pushes a loop ending at label; false when the stack is full: at the
    // 40th loop (still pushed) and beyond (not pushed).
    bool push(std::string_view label);
    // The number of loops the label closes: the whole top group when the
    // label is its label, else none.
    int pop(std::string_view label);
    int depth() const { return depth_; }
    void reset() { depth_ = 0; }

private:
    struct Entry {
        int count;
        long value;
    };
    std::array<Entry, kCapacity + 1> entries_{};
    int depth_ = 0;
};

DoLabelStack &do_label_stack();

}  // namespace rzq::tokscan
