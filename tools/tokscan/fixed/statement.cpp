#include "tools/tokscan/fixed/statement.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <utility>

#include "tools/tokscan/fixed/column.h"
#include "tools/tokscan/fixed/line.h"
#include "tools/tokscan/framework/engine.h"
#include "tools/tokscan/framework/options.h"
#include "tools/tokscan/framework/reader.h"

namespace rzq::tokscan {

namespace {

enum State : int {
    kQuoteBody = 1,
    kQuoteEol,
    kQuoteBodyNd,
    kApostropheBody,
    kApostropheEol,
    kApostropheBodyNd,
    kDotLetter,
    kDotLetterNd,
    kFirstQuote,
    kFirstQuoteNd,
    kFirstApostrophe,
    kFirstApostropheNd,
    kGetIntConst,
    kHollerith,
    kHollerithEol,
    kHollerithNd,
    kIntConstNoH,
    kIntDot,
    kIntDotNd,
    kIntConst,
    kIntConstNd,
    kMaybeIntConst,
    kMaybeIntConstNd,
    kMaybeKind,
    kMaybeKindNd,
    kNoHollerith,
    kNoIntConst,
    kNoIntConstNd,
    kSkipToEndOfLine,
    kStatements,
    kAfterSemicolon,
    kAfterSemicolonNd,
    kStmt,
    kTrailingComment,
    kReinitiate,
    kBottom,
};

constexpr std::array<std::string_view, 37> kSymbols{
    "", "<\"_char_const>", "<\"_char_const_eol>", "<\"_char_const_nd>", "<'_char_const>", "<'_char_const_eol>",
    "<'_char_const_nd>", "<.L>", "<.L_nd>", "<first_\">", "<first_\"_nd>", "<first_'>", "<first_'_nd>",
    "<get_int_const>", "<h_char_const>", "<h_char_const_eol>", "<h_char_const_nd>", "<int_const-h>",
    "<int_const.>", "<int_const._nd>", "<int_const>", "<int_const_nd>", "<maybe_int_const>",
    "<maybe_int_const_nd>", "<maybe_nondefault_char>", "<maybe_nondefault_char_nd>", "<no_hollerith>",
    "<no_int_const>", "<no_int_const_nd>", "<skip_to_end_of_line>", "<statements>", "<stmt;>", "<stmt;_nd>",
    "<stmt>", "<tr_comment>", "<{reinitiate_statement_temp_storages}>", "BOTTOM-MARKER"};
constexpr std::array<std::uint8_t, 37> kFrames{1, 2, 3, 2, 2, 3, 2, 3, 3, 2, 2, 2, 2, 1, 4, 5, 4, 2, 3, 3,
                                               2, 2, 1, 1, 3, 3, 1, 1, 1, 1, 2, 1, 1, 1, 1, 2, 1};
const SyncState kSync[] = {{kStatements, {fl::kEndOfStatements}}};
const EngineConfig kConfig{'h', kSymbols, kFrames, kBottom, &kFixedLineTokens, &kStatementTokens,
                           96, 16, 20, kSync};

constexpr std::size_t kReuseThreshold = 6000;
constexpr std::size_t kOverflowThreshold = 11488;
constexpr Word kBlankFillMax = 132;

// Statement kind of each fixed line character kind of the same name.
const std::array<std::int32_t, 39> kStatementKind = [] {
    std::array<std::int32_t, 39> t{};
    for (std::size_t k = 1; k < kFixedLineNames.size(); ++k)
        t[k] = kind_of(kStatementNames, kFixedLineNames[k]);
    return t;
}();

bool is_special(std::int32_t k)
{
    static constexpr std::string_view kSpecial = "%()+,-/:<=>\\";
    std::string_view n = kFixedLineNames[static_cast<std::size_t>(k)];
    return n.size() == 1 && kSpecial.find(n[0]) != std::string_view::npos;
}

// The character kinds a constant may hold (the delimiters apart).
bool is_constant_char(std::int32_t k)
{
    if (k == fl::kQuote || k == fl::kApostrophe || k == fl::kHpfDirective || k == fl::kDollarDirective)
        return false;
    return (k >= fl::kBang && k <= fl::kBlank) || k == fl::kNul || k == fl::kOther ||
           (k >= kind_of(kFixedLineNames, "\\") && k <= fl::kDigit) || k == fl::kLetter;
}

bool is_character(std::int32_t k) { return is_constant_char(k) || k == fl::kQuote || k == fl::kApostrophe; }

Word signed_fill(Word column, int limit)
{
    int c = column == kMissingColumn ? -1 : static_cast<int>(column);
    int fill = limit - c;
    return fill < 0 ? 0 : static_cast<Word>(fill) > kBlankFillMax ? kBlankFillMax : static_cast<Word>(fill);
}

class StatementPhase final : public Engine {
public:
    StatementPhase() : Engine(kConfig) { set_lower(0, fixed_line_phase_next); }

protected:
    int start() override
    {
        reset_level_name();
        write_ = 0;
        text_start_ = 0;
        overflow_ = false;
        hpf_ = false;
        options().free_form = false;
        push(kStatements, {0});
        return started();
    }
    int run(int state) override;

private:
    Word w2() const { return in()->w2; }
    Word pos() const { return in()->w3; }
    void emit_as(std::int32_t k) { emit(k, 0, in()->w2, in()->w3); }
    void emit_same() { emit(kStatementKind[static_cast<std::size_t>(kind())], in()->w1, in()->w2, in()->w3); }
    bool code_ok() const
    {
        auto c = static_cast<std::int32_t>(static_cast<std::uint32_t>(in()->w1));
        auto [lo, hi] = kind() == fl::kLetter ? std::pair{39, 64} : std::pair{25, 34};
        return (c >= lo && c <= hi) || (c < 0 && (-c < lo || -c > hi));
    }
    bool coded() const { return kind() == fl::kLetter || kind() == fl::kDigit; }

    // ---- the text store ----
    void start_text()
    {
        if (write_ + 1 >= kTextStoreSize) {
            overflow_ = true;
            write_ = 0;
        }
        text_start_ = write_;
    }
    void put(char c)
    {
        if (write_ + 1 >= kTextStoreSize) {
            // No room: the store restarts with the open constant at its start.
            overflow_ = true;
            std::size_t length = write_ - text_start_;
            std::memmove(store_.data(), store_.data() + text_start_, length);
            text_start_ = 0;
            write_ = length;
            if (write_ + 1 >= kTextStoreSize)
                return;   // longer than the store: the rest is lost
        }
        store_[write_++] = c;
    }
    void put_nul()
    {
        store_[write_ < kTextStoreSize ? write_ : kTextStoreSize - 1] = 0;
        if (write_ < kTextStoreSize)
            ++write_;
    }
    void put_blanks(Word n)
    {
        for (Word i = 0; i < n; ++i)
            put(' ');
        if (write_ < kTextStoreSize)
            store_[write_] = 0;
    }
    Word text() const { return reinterpret_cast<Word>(store_.data() + text_start_); }
    void check_overflow()
    {
        if (write_ > kOverflowThreshold) {
            overflow_ = true;
            write_ = 0;
        }
    }

    // A tab: counted, the first noted with -n; consumed.
    int tab()
    {
        if (++statement_tab_count() == 1 && options().optional_diagnostics) {
            report("0019", {pos()});
            if (recovered_after_report())
                return kRecovered;
        }
        return done(true);
    }
    // The ';' that ends a statement; the next one starts behind it.
    int semicolon(bool nd)
    {
        emit_same();
        emit(st::kEndOfStatement, 0, pos(), 0);
        replace(nd ? kAfterSemicolonNd : kAfterSemicolon);
        return done(true);
    }
    // The statement ends here.
    int end_statement()
    {
        emit(st::kEndOfStatement, 0, w2(), 0);
        pop();
        return done(true);
    }
    // The input passed on as the token of its name; next takes the place.
    int pass_then(int next)
    {
        note_group(kind());
        emit_same();
        replace(next);
        return done(true);
    }
    int letter_then(int next)
    {
        if (kind() == fl::kLetter && !code_ok())
            return fail("A003");
        emit_same();
        replace(next);
        return done(true);
    }
    // The rows every body symbol shares: blanks, tabs, comments, line ends.
    // Gives -1 when the input is none of them.
    int common(int default_twin, bool nd)
    {
        std::int32_t k = kind();
        if (k == fl::kBlank)
            return done(true);
        if (k == fl::kTab)
            return tab();
        if (k == fl::kBang) {
            if (nd)
                become(default_twin);
            push(kTrailingComment);
            return done(true);
        }
        if (k == fl::kEndOfDefaultLine) {
            if (!nd)
                push(kSkipToEndOfLine);
            return done(true);
        }
        if (k == fl::kEndOfLine) {
            if (nd && top_state() != kNoIntConstNd)
                become(default_twin);
            return done(true);
        }
        return -1;
    }
    void end_int_const()
    {
        put_nul();
        emit(st::kIntConstTxt, 0, text(), int_pos_);
        check_overflow();
    }
    void end_char_const(Word p)
    {
        put_nul();
        emit(st::kCharString, 0, text(), p);
        check_overflow();
    }
    void start_int(int state)
    {
        start_text();
        unit_digits_ = last_emitted() == kind_of(kStatementNames, "(");
        int_pos_ = pos();
        put(static_cast<char>(w2()));
        replace(state, {pos()});
    }

    int context(int state);
    int statements();
    int stmt(bool after_semicolon, bool nd);
    int char_body(char delimiter, bool nd);
    int char_eol(char delimiter);
    int first(char delimiter, bool nd);
    int hollerith(bool nd);
    int hollerith_eol();
    int int_const(int state);
    int int_dot(bool nd);
    int dot_letter(bool nd);
    int maybe_kind(bool nd);
    int skip(bool comment);
    int reinitiate(Word p);

    std::array<char, kTextStoreSize> store_{};
    std::size_t write_ = 0;
    std::size_t text_start_ = 0;
    bool overflow_ = false;
    bool hpf_ = false;
    Word int_pos_ = 0;
    // The digit string being read follows "(".
    bool unit_digits_ = false;
    // The run of name characters that follows "(" and the statement's first
    // word: the count of records emitted before each, their lengths, the
    // unit name's first letter and the first word's letters.
    static constexpr std::uint64_t kNoName = ~std::uint64_t{0};
    std::uint64_t unit_name_at_ = kNoName, unit_name_length_ = 0;
    std::uint64_t first_word_at_ = kNoName, first_word_length_ = 0;
    char unit_name_first_ = 0;
    std::array<char, 6> first_word_{};
    bool format_statement_ = false;
    // Before a character of a name is emitted: a run of name characters
    // goes on while nothing else was emitted since its start.
    void note_name_character()
    {
        auto ch = static_cast<char>(std::toupper(static_cast<unsigned char>(w2() & 0xFF)));
        std::int32_t last = last_emitted();
        if (last == kind_of(kStatementNames, "(")) {
            unit_name_at_ = emitted();
            unit_name_length_ = 0;
            unit_name_first_ = ch;
        } else if (last == st::kNoStmtLabel || last == st::kStmtLabel) {
            first_word_at_ = emitted();
            first_word_length_ = 0;
        }
        if (unit_name_at_ != kNoName && unit_name_at_ + unit_name_length_ == emitted())
            ++unit_name_length_;
        else
            unit_name_at_ = kNoName;
        if (first_word_at_ != kNoName && first_word_at_ + first_word_length_ == emitted() &&
            first_word_length_ < first_word_.size())
            first_word_[first_word_length_++] = ch;
        else
            first_word_at_ = kNoName;
        if (name_at_ == kNoName || name_at_ + name_length_ != emitted()) {
            name_at_ = emitted();
            name_length_ = 0;
            name_first_ = ch;
        }
        ++name_length_;
    }
    // Before a "(" is emitted: FORMAT before it makes a format specification.
    void note_open()
    {
        if (first_word_at_ != kNoName && first_word_at_ + first_word_length_ == emitted() &&
            std::string_view(first_word_.data(), first_word_length_) == "FORMAT")
            format_statement_ = true;
    }
    // The records since "(" are one name, no B, O or Z of a typeless
    // constant, outside a format specification.
    bool record_unit_name() const
    {
        if (format_statement_ || unit_name_at_ == kNoName || unit_name_at_ + unit_name_length_ != emitted())
            return false;
        return unit_name_length_ > 1 || (unit_name_first_ != 'B' && unit_name_first_ != 'O' && unit_name_first_ != 'Z');
    }
    // The parenthesis depth of the statement; the group opened at depth 0
    // holds no comma at its own level yet (a unit expression may stand).
    int depth_ = 0;
    bool unit_group_ = false;
    // The last run of name characters: the count of records before it, its
    // length and its first letter.
    std::uint64_t name_at_ = kNoName, name_length_ = 0;
    char name_first_ = 0;
    void new_statement()
    {
        format_statement_ = false;
        depth_ = 0;
        unit_group_ = false;
    }
    // Before a "(", ")" or "," is emitted.
    void note_group(std::int32_t k)
    {
        std::string_view n = kFixedLineNames[static_cast<std::size_t>(k)];
        if (n == "(") {
            note_open();
            if (depth_++ == 0)
                unit_group_ = true;
        } else if (n == ")" && depth_ > 0) {
            --depth_;
        } else if (n == "," && depth_ == 1) {
            unit_group_ = false;
        }
        if (depth_ == 0)
            unit_group_ = false;
    }
    // An operand (a name that begins no typeless constant, a digit string,
    // a ")") has just ended at the level of a unit expression: an apostrophe
    // is the record mark of u'r.
    bool record_after_operand(bool digits) const
    {
        if (format_statement_ || !unit_group_ || depth_ != 1)
            return false;
        if (digits || last_emitted() == kind_of(kStatementNames, ")"))
            return true;
        if (name_at_ == kNoName || name_at_ + name_length_ != emitted())
            return false;
        return name_length_ > 1 || (name_first_ != 'B' && name_first_ != 'O' && name_first_ != 'Z');
    }
};

int StatementPhase::run(int state)
{
    switch (state) {
    case kBottom:
        if (kind() != fl::kEndMarker)
            return fail("A001");
        emit(st::kEndMarker, 0, w2(), 0);
        return done(false);
    case kStatements: return statements();
    case kReinitiate: return reinitiate(attr(0));
    case kStmt: return stmt(false, false);
    case kAfterSemicolon: return stmt(true, false);
    case kAfterSemicolonNd: return stmt(true, true);
    case kTrailingComment: return skip(true);
    case kSkipToEndOfLine: return skip(false);
    case kNoHollerith:
    case kGetIntConst:
    case kMaybeIntConst:
    case kMaybeIntConstNd:
    case kNoIntConst:
    case kNoIntConstNd: return context(state);
    case kQuoteBody: return char_body('"', false);
    case kQuoteBodyNd: return char_body('"', true);
    case kApostropheBody: return char_body('\'', false);
    case kApostropheBodyNd: return char_body('\'', true);
    case kQuoteEol: return char_eol('"');
    case kApostropheEol: return char_eol('\'');
    case kFirstQuote: return first('"', false);
    case kFirstQuoteNd: return first('"', true);
    case kFirstApostrophe: return first('\'', false);
    case kFirstApostropheNd: return first('\'', true);
    case kHollerith: return hollerith(false);
    case kHollerithNd: return hollerith(true);
    case kHollerithEol: return hollerith_eol();
    case kIntConst:
    case kIntConstNd:
    case kIntConstNoH: return int_const(state);
    case kIntDot: return int_dot(false);
    case kIntDotNd: return int_dot(true);
    case kDotLetter: return dot_letter(false);
    case kDotLetterNd: return dot_letter(true);
    case kMaybeKind: return maybe_kind(false);
    case kMaybeKindNd: return maybe_kind(true);
    default: return fail("A002");
    }
}

int StatementPhase::statements()
{
    std::int32_t k = kind();
    if (k == fl::kStmtLabel || k == fl::kNoStmtLabel) {
        emit_same();
        new_statement();
        set_attr(0, pos());
        push(kStmt);
        push(kReinitiate, {pos()});
        return done(true);
    }
    if (k == fl::kBlank || k == fl::kWaiter) {
        emit_same();
        return done(true);
    }
    if (k == fl::kEndOfStatements) {
        emit(st::kEndOfStatement, 0, w2(), 0);
        set_attr(0, w2());
        return done(true);
    }
    if (k == fl::kEndMarker) {
        Word p = attr(0);
        replace(kReinitiate, {p});
        return done(false);
    }
    return fail("A001");
}

int StatementPhase::reinitiate(Word p)
{
    std::int32_t k = kind();
    bool fits = k == fl::kBang || k == fl::kHpfDirective || k == fl::kDollar || k == fl::kDollarDirective ||
                k == fl::kSemicolon || k == fl::kBlank || k == fl::kEndMarker || k == fl::kTab ||
                k == fl::kEndOfDefaultLine || k == fl::kEndOfLine || k == fl::kEndOfStatements || k == fl::kLetter;
    if (!fits)
        return fail("A001");
    bool overflowed = overflow_;
    overflow_ = false;
    if (write_ > kReuseThreshold)
        write_ = 0;
    hpf_ = false;
    pop();
    if (overflowed) {
        report("0007", {p});
        if (recovered_after_report())
            return kRecovered;
    }
    return done(false);
}

int StatementPhase::stmt(bool after_semicolon, bool nd)
{
    std::int32_t k = kind();
    if (k == fl::kBang) {
        push(kTrailingComment);
        return done(true);
    }
    if (k == fl::kTab)
        return tab();
    if (k == fl::kEndOfDefaultLine) {
        if (!nd)
            push(kSkipToEndOfLine);
        return done(true);
    }
    if (k == fl::kBlank)
        return done(true);
    if (k == fl::kEndOfLine) {
        if (nd)
            replace(kAfterSemicolon);
        return done(true);
    }
    if (k == fl::kSemicolon && !after_semicolon)
        return semicolon(false);
    if (k == fl::kEndOfStatements) {
        if (!after_semicolon)
            return end_statement();
        pop();   // the end was given with the ';'
        return done(true);
    }
    if (after_semicolon) {
        if (k == fl::kSemicolon)
            return done(true);
        if (k == fl::kLetter) {
            if (!code_ok())
                return fail("A003");
            emit(st::kNoStmtLabel, 0, w2(), pos());
            new_statement();
            note_name_character();
            return letter_then(nd ? kNoIntConstNd : kNoIntConst);
        }
        return fail("A001");
    }
    if (k == fl::kHpfDirective) {
        hpf_ = true;
        emit_as(st::kHpfDirective);
        return done(true);
    }
    if (k == fl::kDollarDirective) {
        emit_as(st::kDollarDirective);
        return done(true);
    }
    if (k == fl::kDollar || k == fl::kLetter) {
        note_name_character();
        return letter_then(kNoHollerith);
    }
    return fail("A001");
}

int StatementPhase::context(int state)
{
    bool nd = state == kMaybeIntConstNd || state == kNoIntConstNd;
    bool maybe = state == kMaybeIntConst || state == kMaybeIntConstNd;
    bool no_int = state == kNoIntConst || state == kNoIntConstNd;
    int maybe_next = nd ? kMaybeIntConstNd : kMaybeIntConst;
    int no_int_next = nd ? kNoIntConstNd : kNoIntConst;
    int default_twin = maybe ? kMaybeIntConst : kNoIntConst;
    if (int code = common(default_twin, nd); code >= 0)
        return code;
    std::int32_t k = kind();
    if (k == fl::kApostrophe && (record_unit_name() || record_after_operand(false))) {
        // "(u'r" with a named unit or a unit expression.
        return pass_then(no_int_next);
    }
    if (k == fl::kQuote || k == fl::kApostrophe) {
        if (state == kGetIntConst)
            return fail("A001");
        start_text();
        bool quote = k == fl::kQuote;
        replace(quote ? (nd ? kQuoteBodyNd : kQuoteBody) : (nd ? kApostropheBodyNd : kApostropheBody), {pos()});
        return done(true);
    }
    if (k == fl::kDollar || k == fl::kLetter) {
        note_name_character();
        return letter_then(state == kNoHollerith ? kNoHollerith : no_int ? state : no_int_next);
    }
    if (is_special(k) || k == fl::kStar) {
        note_group(k);
        emit_same();
        if (k == fl::kStar && state == kNoHollerith)
            replace(kGetIntConst);
        else if (!maybe)
            replace(maybe_next);
        return done(true);
    }
    if (k == fl::kDot) {
        if (state == kGetIntConst)
            return fail("A001");
        if (maybe) {
            replace(nd ? kIntDotNd : kIntDot, {pos(), w2()});
            return done(true);
        }
        return pass_then(maybe_next);
    }
    if (k == fl::kSemicolon)
        return semicolon(nd);
    if (k == fl::kUnderscore) {
        if (state == kGetIntConst)
            return fail("A001");
        if (maybe) {
            emit_as(st::kKind);
            return done(true);
        }
        replace(nd ? kMaybeKindNd : kMaybeKind, {pos(), w2()});
        return done(true);
    }
    if (k == fl::kDigit) {
        if (!code_ok())
            return fail("A003");
        if (state == kNoHollerith || no_int) {
            note_name_character();
            emit_same();
            if (state == kNoHollerith)
                replace(kNoIntConst);
            return done(true);
        }
        start_int(state == kGetIntConst ? kIntConstNoH : nd ? kIntConstNd : kIntConst);
        return done(true);
    }
    if (k == fl::kEndOfStatements) {
        return end_statement();
    }
    return fail("A001");
}

int StatementPhase::skip(bool comment)
{
    std::int32_t k = kind();
    if (is_character(k)) {
        if (coded() && !code_ok())
            return fail("A003");
        return done(true);
    }
    if (k == fl::kEndOfDefaultLine && comment)
        return done(true);
    if (k == fl::kEndOfLine) {
        pop();
        return done(true);
    }
    return fail("A001");
}

int StatementPhase::char_body(char delimiter, bool nd)
{
    std::int32_t k = kind();
    std::int32_t closing = delimiter == '"' ? fl::kQuote : fl::kApostrophe;
    Word p = attr(0);
    if (k == closing) {
        bool quote = delimiter == '"';
        replace(quote ? (nd ? kFirstQuoteNd : kFirstQuote) : (nd ? kFirstApostropheNd : kFirstApostrophe), {p});
        return done(true);
    }
    if (is_character(k)) {
        if (coded() && !code_ok())
            return fail("A003");
        put(static_cast<char>(w2()));
        return done(true);
    }
    if (k == fl::kEndOfDefaultLine) {
        if (nd)
            return done(true);
        replace(delimiter == '"' ? kQuoteEol : kApostropheEol, {pos(), p});
        push(kSkipToEndOfLine);
        return done(true);
    }
    if (k == fl::kEndOfLine) {
        if (!hpf_)
            put_blanks(signed_fill(position_column(static_cast<std::uint32_t>(pos())), nd ? 133 : 73));
        return done(true);
    }
    return fail("A001");
}

int StatementPhase::char_eol(char delimiter)
{
    std::int32_t k = kind();
    Word eodl = attr(0), p = attr(1);
    if (is_character(k) || k == fl::kEndOfDefaultLine || k == fl::kEndOfLine) {
        replace(delimiter == '"' ? kQuoteBody : kApostropheBody, {p});
        return done(false);
    }
    if (k == fl::kEndOfStatements) {
        pop();
        report("0021", {eodl});
        if (recovered_after_report())
            return kRecovered;
        return done(true);
    }
    return fail("A001");
}

int StatementPhase::first(char delimiter, bool nd)
{
    std::int32_t k = kind();
    Word p = attr(0);
    std::int32_t same = delimiter == '"' ? fl::kQuote : fl::kApostrophe;
    std::int32_t other = delimiter == '"' ? fl::kApostrophe : fl::kQuote;
    int maybe_next = nd ? kMaybeIntConstNd : kMaybeIntConst;
    if (k == same) {
        put(delimiter);
        bool quote = delimiter == '"';
        replace(quote ? (nd ? kQuoteBodyNd : kQuoteBody) : (nd ? kApostropheBodyNd : kApostropheBody), {p});
        return done(true);
    }
    if (k == other) {
        end_char_const(p);
        start_text();
        bool quote = other == fl::kQuote;
        replace(quote ? (nd ? kQuoteBodyNd : kQuoteBody) : (nd ? kApostropheBodyNd : kApostropheBody), {pos()});
        return done(true);
    }
    if (k == fl::kDollar || k == fl::kLetter) {
        end_char_const(p);
        return letter_then(nd ? kNoIntConstNd : kNoIntConst);
    }
    if (is_special(k) || k == fl::kStar || k == fl::kDot) {
        end_char_const(p);
        return pass_then(maybe_next);
    }
    if (k == fl::kSemicolon) {
        end_char_const(p);
        return semicolon(nd);
    }
    if (k == fl::kBlank) {
        end_char_const(p);
        replace(maybe_next);
        return done(true);
    }
    if (k == fl::kTab) {
        int code = tab();
        if (code == kRecovered)
            return code;
        end_char_const(p);
        replace(maybe_next);
        return done(true);
    }
    if (k == fl::kUnderscore) {
        end_char_const(p);
        return pass_then(maybe_next);
    }
    if (k == fl::kDigit) {
        if (!code_ok())
            return fail("A003");
        end_char_const(p);
        start_int(nd ? kIntConstNd : kIntConst);
        return done(true);
    }
    if (k == fl::kBang) {
        end_char_const(p);
        replace(maybe_next);
        push(kTrailingComment);
        return done(true);
    }
    if (k == fl::kEndOfDefaultLine) {
        if (!nd)
            push(kSkipToEndOfLine);
        return done(true);
    }
    if (k == fl::kEndOfLine)
        return done(true);
    if (k == fl::kEndOfStatements) {
        end_char_const(p);
        return end_statement();
    }
    return fail("A001");
}

int StatementPhase::hollerith(bool nd)
{
    std::int32_t k = kind();
    Word p = attr(0);
    auto n = static_cast<std::int32_t>(static_cast<std::uint32_t>(attr(1)));
    auto s = static_cast<std::int32_t>(attr(2));
    auto complete = [&] {
        if (write_ == text_start_ + static_cast<std::size_t>(s))
            put_nul();
        emit(st::kCharStringHoll, 0, text(), p);
        replace(nd ? kMaybeIntConstNd : kMaybeIntConst);
        return done(false);
    };
    if (n < 0 || s > n)
        return fail("A003");
    bool ordinary = is_character(k) && k != fl::kAmpersand && k != fl::kQuestion && k != fl::kNul && k != fl::kOther;
    if (is_character(k)) {
        if (s == n)
            return ordinary ? complete() : fail("A003");
        if (coded() && !code_ok())
            return fail("A003");
        put(static_cast<char>(w2()));
        Word last_pos = pos();
        if (s == n - 1) {
            put_nul();
            check_overflow();
            if (nd)
                p = last_pos;
        }
        replace(nd ? kHollerithNd : kHollerith, {p, static_cast<Word>(n), static_cast<Word>(s + 1)});
        return done(true);
    }
    if (k == fl::kEndOfDefaultLine) {
        if (s == n)
            return complete();
        if (nd)
            return done(true);
        replace(kHollerithEol, {pos(), p, static_cast<Word>(n), static_cast<Word>(s)});
        push(kSkipToEndOfLine);
        return done(true);
    }
    if (k == fl::kEndOfLine) {
        if (s == n)
            return complete();
        Word fill = 0;
        if (!hpf_) {
            fill = signed_fill(position_column(static_cast<std::uint32_t>(pos())), nd ? 133 : 73);
            fill = std::min<Word>(fill, static_cast<Word>(n - s));
            put_blanks(fill);
        }
        replace(kHollerith, {p, static_cast<Word>(n), static_cast<Word>(s) + fill});
        return done(true);
    }
    if (k == fl::kEndOfStatements)
        return s == n ? complete() : fail("A003");
    return fail("A001");
}

int StatementPhase::hollerith_eol()
{
    std::int32_t k = kind();
    Word eodl = attr(0), p = attr(1), n = attr(2), s = attr(3);
    if (s >= n)
        return fail("A003");
    if (is_character(k) || k == fl::kEndOfDefaultLine || k == fl::kEndOfLine) {
        replace(kHollerith, {p, n, s});
        return done(false);
    }
    if (k == fl::kEndOfStatements) {
        pop();
        report("0021", {eodl});
        if (recovered_after_report())
            return kRecovered;
        return done(true);
    }
    return fail("A001");
}

int StatementPhase::int_const(int state)
{
    bool nd = state == kIntConstNd;
    bool no_h = state == kIntConstNoH;
    int maybe_next = nd ? kMaybeIntConstNd : kMaybeIntConst;
    std::int32_t k = kind();
    if (k == fl::kDigit) {
        if (!code_ok())
            return fail("A003");
        put(static_cast<char>(w2()));
        return done(true);
    }
    if (int code = common(kIntConst, nd); code >= 0)
        return code;
    if (k == fl::kDollar || k == fl::kLetter) {
        if (k == fl::kLetter && !code_ok())
            return fail("A003");
        if (k == fl::kDollar && nd)
            return fail("A001");
        if (no_h) {
            end_int_const();
            return letter_then(kNoIntConst);
        }
        if (k == fl::kLetter && in()->w1 == 46) {   // H: a Hollerith constant
            put_nul();
            std::int64_t value = 0;
            for (const char *c = store_.data() + text_start_; *c; ++c)
                value = value > 0x7FFFFFFF ? value : value * 10 + (*c - '0');
            auto count = static_cast<std::int32_t>(value > 0x7FFFFFFF ? -1 : value);
            check_overflow();
            start_text();
            replace(nd ? kHollerithNd : kHollerith, {int_pos_, static_cast<Word>(static_cast<std::uint32_t>(count)), 0});
            return done(true);
        }
        end_int_const();
        return letter_then(maybe_next);
    }
    if (is_special(k) || k == fl::kStar) {
        end_int_const();
        return pass_then(maybe_next);
    }
    if (k == fl::kDot) {
        end_int_const();
        replace(nd ? kIntDotNd : kIntDot, {pos(), w2()});
        return done(true);
    }
    if (k == fl::kSemicolon) {
        end_int_const();
        return semicolon(nd);
    }
    if (k == fl::kUnderscore) {
        end_int_const();
        emit_as(st::kKind);
        replace(maybe_next);
        return done(true);
    }
    if (k == fl::kApostrophe && (unit_digits_ || record_after_operand(true))) {
        // "(u'r": a unit number and its record, not a character constant.
        end_int_const();
        return pass_then(maybe_next);
    }
    if (k == fl::kEndOfStatements) {
        end_int_const();
        return end_statement();
    }
    return fail("A001");
}

int StatementPhase::int_dot(bool nd)
{
    Word dot_pos = attr(0), dot = attr(1);
    int maybe_next = nd ? kMaybeIntConstNd : kMaybeIntConst;
    std::int32_t k = kind();
    if (int code = common(kIntDot, nd); code >= 0)
        return code;
    if (is_special(k) || k == fl::kStar || k == fl::kDot || k == fl::kUnderscore) {
        emit(st::kDot99, 0, dot, dot_pos);
        if (k != fl::kUnderscore)
            return pass_then(maybe_next);
        emit_as(st::kKind);
        replace(maybe_next);
        return done(true);
    }
    if (k == fl::kSemicolon) {
        emit(st::kDot99, 0, dot, dot_pos);
        return semicolon(nd);
    }
    if (k == fl::kDigit) {
        if (!code_ok())
            return fail("A003");
        emit(st::kDot99Digit, 0, dot, dot_pos);
        start_int(nd ? kIntConstNd : kIntConst);
        return done(true);
    }
    if (k == fl::kLetter) {
        if (!code_ok())
            return fail("A003");
        reserve_pending();
        emit_same();
        replace(nd ? kDotLetterNd : kDotLetter, {dot_pos, dot});
        return done(true);
    }
    if (k == fl::kEndOfStatements) {
        emit(st::kDot99, 0, dot, dot_pos);
        return end_statement();
    }
    return fail("A001");
}

int StatementPhase::dot_letter(bool nd)
{
    Word dot_pos = attr(0), dot = attr(1);
    int maybe_next = nd ? kMaybeIntConstNd : kMaybeIntConst;
    std::int32_t k = kind();
    if (int code = common(kDotLetter, nd); code >= 0)
        return code;
    if (k == fl::kLetter) {
        if (!code_ok())
            return fail("A003");
        decide_pending(st::kDotDefop, dot, dot_pos);
        return letter_then(nd ? kNoIntConstNd : kNoIntConst);
    }
    if (k == fl::kDot) {
        decide_pending(st::kDotDefop, dot, dot_pos);
        return pass_then(maybe_next);
    }
    if (is_special(k) || k == fl::kStar) {
        decide_pending(st::kDotExpon, dot, dot_pos);
        return pass_then(maybe_next);
    }
    if (k == fl::kDigit) {
        if (!code_ok())
            return fail("A003");
        decide_pending(st::kDotExpon, dot, dot_pos);
        start_int(nd ? kIntConstNd : kIntConst);
        return done(true);
    }
    // A point and one letter before the statement's end or an underscore:
    // a word (a record's field, s.x), no exponent.
    if (k == fl::kEndOfStatements) {
        decide_pending(st::kDotDefop, dot, dot_pos);
        return end_statement();
    }
    if (k == fl::kSemicolon) {
        decide_pending(st::kDotDefop, dot, dot_pos);
        return semicolon(nd);
    }
    if (k == fl::kUnderscore) {
        decide_pending(st::kDotDefop, dot, dot_pos);
        return pass_then(nd ? kNoIntConstNd : kNoIntConst);
    }
    return fail("A001");
}

int StatementPhase::maybe_kind(bool nd)
{
    Word u_pos = attr(0), u = attr(1);
    int maybe_next = nd ? kMaybeIntConstNd : kMaybeIntConst;
    std::int32_t k = kind();
    if (int code = common(kMaybeKind, nd); code >= 0)
        return code;
    if (k == fl::kQuote || k == fl::kApostrophe) {
        emit(st::kKind, 0, u, u_pos);
        start_text();
        replace(k == fl::kQuote ? kQuoteBodyNd : kApostropheBodyNd, {pos()});
        return done(true);
    }
    if (k == fl::kDollar || k == fl::kLetter) {
        emit(st::kUnderscore, 0, u, u_pos);
        return letter_then(nd ? kNoIntConstNd : kNoIntConst);
    }
    if (is_special(k) || k == fl::kStar || k == fl::kDot) {
        emit(st::kUnderscore, 0, u, u_pos);
        return pass_then(maybe_next);
    }
    if (k == fl::kSemicolon) {
        emit(st::kUnderscore, 0, u, u_pos);
        return semicolon(nd);
    }
    if (k == fl::kUnderscore) {
        emit(st::kUnderscore, 0, u, u_pos);
        set_attr(0, pos());
        set_attr(1, w2());
        return done(true);
    }
    if (k == fl::kDigit) {
        if (!code_ok())
            return fail("A003");
        emit(st::kUnderscore, 0, u, u_pos);
        return letter_then(nd ? kNoIntConstNd : kNoIntConst);
    }
    if (k == fl::kEndOfStatements) {
        emit(st::kUnderscore, 0, u, u_pos);
        return end_statement();
    }
    return fail("A001");
}

StatementPhase &phase()
{
    static StatementPhase p;
    return p;
}

}  // namespace

const TokenRecord *fixed_stmt_phase_next() { return phase().next(); }
void reset_fixed_stmt_phase() { phase().reset(); }
std::span<const std::string_view> fixed_stmt_symbols() { return kSymbols; }

}  // namespace rzq::tokscan
