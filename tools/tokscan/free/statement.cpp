#include "tools/tokscan/free/statement.h"

#include <array>
#include <cctype>
#include <cstring>

#include "tools/tokscan/framework/engine.h"
#include "tools/tokscan/framework/options.h"
#include "tools/tokscan/framework/reader.h"
#include "tools/tokscan/free/line.h"

namespace rzq::tokscan {

namespace {

enum State : int {
    kChar = 1,
    kAmp,
    kAfterSemicolon,
    kCharAmp,
    kCharClose,
    kContLine,
    kDigits,
    kDigitUnderscore,
    kHollAmp,
    kHollerith,
    kImproperContinue,
    kIntDot,
    kLabel,
    kStmtStart,
    kLine,
    kLineStart,
    kName,
    kNameUnderscore,
    kNonLabelStart,
    kPoint,
    kPointLetter,
    kSkipLine,
    kStmt,
    kUnderscoreBlank,
    kWhite,
    kBottom,
    kIncludeEnd,
};

constexpr std::array<std::string_view, 28> kSymbols{
    "", "<\"'_char_const>", "<&>", "<after_;>", "<char_&>", "<char_close>", "<continuation_line>",
    "<digit_string>", "<digit_underscore>", "<h_char_&>", "<h_char_const>", "<improper_continue>", "<int_const.>", "<label>",
    "<label_or_no_label>", "<line>", "<line_start>", "<name>", "<name_underscore>", "<non_label_start>",
    "<point>", "<point_letter>", "<skip_to_end_of_line>", "<stmt>", "<underscore_blank>", "<white_space>",
    "BOTTOM-MARKER", "INCLUDE-END-FILE"};
constexpr std::array<std::uint8_t, 28> kFrames{1, 1, 2, 3, 1, 1, 1, 1, 3, 1, 1, 2, 3, 1, 3, 1, 4,
                                               2, 3, 1, 3, 3, 1, 1, 3, 1, 1, 1};

constexpr std::int32_t in_kind(std::string_view n) { return kind_of(kFreeLineNames, n); }
constexpr std::int32_t kInBang = in_kind("!"), kInHpf = in_kind("!HPF$-directive"), kInQuote = in_kind("\""),
                       kInDollar = in_kind("$"), kInAmp = in_kind("&"), kInApostrophe = in_kind("'"),
                       kInDot = in_kind("."), kInSemicolon = in_kind(";"), kInBlank = in_kind("BLANK"),
                       kInEndMarker = in_kind("END-MARKER"), kInErrorTerminal = in_kind("ERROR_TERMINAL"),
                       kInIncludeBegin = in_kind("INCLUDE-BEGIN-FILE"), kInIncludeEnd = in_kind("INCLUDE-END-FILE"),
                       kInWaiter = in_kind("WAITER"), kInTab = in_kind("\\t"), kInUnderscore = in_kind("_"),
                       kInCommentLine = in_kind("comment_line"), kInDigit = in_kind("digit"),
                       kInEndOfDefaultLine = in_kind("end_of_default_line"), kInEndOfLine = in_kind("end_of_line"),
                       kInLetter = in_kind("letter"), kInQuestion = in_kind("?"), kInNul = in_kind("NUL"),
                       kInOther = in_kind("OTHER"), kInOpen = in_kind("("), kInClose = in_kind(")"),
                       kInComma = in_kind(",");

// The special characters, passed up one token each.
constexpr bool is_special(std::int32_t k)
{
    constexpr std::string_view kSpecials = "%()*+,-/:<=>\\";
    std::string_view n = kFreeLineNames[static_cast<std::size_t>(k)];
    return k > 0 && static_cast<std::size_t>(k) < kFreeLineNames.size() && n.size() == 1 &&
           kSpecials.find(n[0]) != std::string_view::npos;
}

// The statement kind of each line kind of the same name.
const std::array<std::int32_t, kFreeLineNames.size()> kSameName = [] {
    std::array<std::int32_t, kFreeLineNames.size()> t{};
    for (std::size_t k = 1; k < kFreeLineNames.size(); ++k)
        t[k] = kind_of(kStatementNames, kFreeLineNames[k]);
    return t;
}();

// Recovery resumes at a line end under <line>.
const SyncState kSync[] = {{kLine, {kInEndOfLine}}};
const EngineConfig kConfig{'a', kSymbols, kFrames, kBottom, &kFreeLineTokens, &kStatementTokens,
                           496, 196, 236, kSync};

// What a continuation line continues.
enum Mode : Word {
    kModeStmt = 0, kModeName = 1, kModeDigits = 2, kModeLabel = 3, kModeChar = 4, kModeQuote = 5, kModeHollerith = 6
};

constexpr std::size_t kTextSize = 12000;
constexpr std::size_t kTextLimit = 11488;
constexpr std::size_t kTextReuse = 6000;
// The label ring: 21 places where a label starts, with room for the
// digits of a label that starts at the last of them.
constexpr std::size_t kLabelStarts = 21;
constexpr std::size_t kLabelSize = kLabelStarts + 6;
constexpr int kContinuationLimit = 40;

class FreeStatementPhase final : public Engine {
public:
    FreeStatementPhase() : Engine(kConfig) { set_lower(0, free_line_phase_next); }

protected:
    int start() override
    {
        reset_level_name();
        options().free_form = true;
        cursor_ = 0;
        overflowed_ = false;
        ended_at_line_end_ = false;
        label_index_ = 0;
        cont_count_ = 0;
        hpf_ = false;
        first_item_ = true;
        format_statement_ = false;
        push(kLine);
        return started();
    }
    int run(int state) override { return guarded(state, dispatch(state), kBottom); }

private:
    int dispatch(int state);
    Word c() const { return in()->w2 & 0xFF; }
    Word p() const { return in()->w3; }
    bool letter_code() const { return in()->w1 >= kLetterCodeA && in()->w1 <= kLetterCodeZ; }
    bool digit_code() const { return in()->w1 >= kDigitCode0 && in()->w1 <= kDigitCode9; }
    bool blank() const { return kind() == kInBlank || kind() == kInTab; }
    bool quote() const { return kind() == kInQuote || kind() == kInApostrophe; }
    void emit_same() { emit(kSameName[static_cast<std::size_t>(kind())], in()->w1, in()->w2, in()->w3); }

    // ---- the text store: every byte is checked; a text that would pass
    // the store's end is cut there, and the statement's end reports it.
    Word text_here() const { return reinterpret_cast<Word>(store_.data() + cursor_); }
    void put(char ch)
    {
        if (cursor_ + 1 >= kTextSize) {
            overflowed_ = true;
            return;
        }
        store_[cursor_++] = ch;
    }
    void close_text()
    {
        store_[cursor_ < kTextSize ? cursor_ : kTextSize - 1] = '\0';
        if (cursor_ < kTextSize)
            ++cursor_;
        if (cursor_ > kTextLimit)
            overflowed_ = true;
    }
    // ---- labels ----
    Word label_start(char ch)
    {
        if (label_index_ >= kLabelStarts)
            label_index_ = 0;
        label_begin_ = label_index_;
        label_[label_index_++] = ch;
        return reinterpret_cast<Word>(label_.data() + label_begin_);
    }
    void label_add(char ch)
    {
        if (label_index_ + 1 < kLabelSize)
            label_[label_index_++] = ch;
    }
    void label_close()
    {
        label_[label_index_ < kLabelSize ? label_index_ : kLabelSize - 1] = '\0';
        if (label_index_ < kLabelSize)
            ++label_index_;
    }

    // A tab: counted for the file, the first reported with -n. False when
    // the report ended the step.
    bool tab()
    {
        if (++free_tab_count() == 1 && options().optional_diagnostics) {
            report("0034", {p()});
            return !recovered_after_report();
        }
        return true;
    }
    // The statement's end at position where: its token, the counters, and
    // the text store checked and reused.
    int end_statement(Word where)
    {
        emit(st::kEndOfStatement, 0, where, 0);
        cont_count_ = 0;
        open_last_ = false;
        first_item_ = true;
        format_statement_ = false;
        depth_ = 0;
        unit_group_ = close_last_ = false;
        bool overflowed = overflowed_;
        overflowed_ = false;
        if (cursor_ > kTextReuse)
            cursor_ = 0;
        if (overflowed) {
            // The recovery leaves the line end for <line>, whose statement
            // end is already written.
            ended_at_line_end_ = kind() == kInEndOfLine;
            report("0007", {where});
            if (recovered_after_report())
                return kRecovered;
            ended_at_line_end_ = false;
        }
        return kOutputReady;
    }
    // Reports a numbered message at where; true when it ended the step.
    bool report_at(std::string_view id, Word where)
    {
        report(id, {where});
        return recovered_after_report();
    }
    // The first white space of a run: a BLANK token.
    bool white_start()
    {
        if (kind() == kInTab && !tab())
            return false;
        emit(st::kBlank, 0, in()->w2, in()->w3);
        return true;
    }
    int statement_item();
    int line_start();
    int continuation_line();
    int name();
    int digits();
    int int_dot();
    int character();
    int hollerith();
    void begin_name()
    {
        put(static_cast<char>(c()));
    }
    int begin_char_const()
    {
        char_delim_ = static_cast<char>(c());
        char_text_ = text_here();
        char_pos_ = p();
        push(kChar);
        return kConsumedContinue;
    }
    // After '&' at the end of a line: mode says what the next line continues.
    int begin_continuation(Mode mode)
    {
        cont_mode_ = mode;
        amp_comment_ = false;
        push_slots(kAmp, mode);
        return kConsumedContinue;
    }

    std::array<char, kTextSize> store_{};
    std::size_t cursor_ = 0;
    bool overflowed_ = false;
    // The last item of the statement was "(", white space apart; the digit
    // string being read follows one.
    bool open_last_ = false;
    bool unit_digits_ = false;
    // Where the texts of a name after "(" and of the statement's first name
    // begin; the statement is a FORMAT statement.
    static constexpr std::size_t kNoName = ~std::size_t{0};
    std::size_t unit_name_ = kNoName, first_name_ = kNoName;
    bool first_item_ = true;
    bool format_statement_ = false;
    // The name read follows "(", is no B, O or Z of a typeless constant
    // and stands in no format specification.
    bool record_unit_name() const
    {
        if (unit_name_ == kNoName || cursor_ <= unit_name_ || format_statement_)
            return false;
        if (cursor_ - unit_name_ > 1)
            return true;
        int first = std::toupper(static_cast<unsigned char>(store_[unit_name_]));
        return first != 'B' && first != 'O' && first != 'Z';
    }
    // The parenthesis depth of the statement; the group opened at depth 0
    // holds no comma at its own level yet (a unit expression may stand);
    // the last item was ")"; where the text of the last name begins.
    int depth_ = 0;
    bool unit_group_ = false, close_last_ = false;
    std::size_t name_start_ = kNoName;
    // An operand (a name that begins no typeless constant, a digit string,
    // a ")") has just ended at the level of a unit expression: an apostrophe
    // is the record mark of u'r.
    bool record_after_operand(bool name) const
    {
        if (format_statement_ || !unit_group_ || depth_ != 1)
            return false;
        if (!name || cursor_ - name_start_ > 1)
            return true;
        int first = std::toupper(static_cast<unsigned char>(store_[name_start_]));
        return first != 'B' && first != 'O' && first != 'Z';
    }
    void note_group(std::int32_t k)
    {
        if (k == kInOpen && depth_++ == 0)
            unit_group_ = true;
        else if (k == kInClose && depth_ > 0)
            --depth_;
        else if (k == kInComma && depth_ == 1)
            unit_group_ = false;
        if (depth_ == 0)
            unit_group_ = false;
    }
    static bool upper_equals(const char *text, std::string_view word)
    {
        for (char w : word)
            if (std::toupper(static_cast<unsigned char>(*text++)) != w)
                return false;
        return true;
    }
    std::array<char, kLabelSize> label_{};
    std::size_t label_index_ = 0, label_begin_ = 0;
    Word label_text_ = 0, label_pos_ = 0;
    int cont_count_ = 0;
    // The current line is an !HPF$ directive line.
    bool hpf_ = false;
    // The continuation line began with the !HPF$ prefix; its '$' comes next.
    bool hpf_line_ = false;
    bool dollar_pending_ = false;
    // The continuation line opened with '&'.
    bool joined_ = false;
    Mode cont_mode_ = kModeStmt;
    Word cont_char_ = ' ', cont_pos_ = 0;
    bool cont_white_ = false;
    // A comment follows the continuation '&'.
    bool amp_comment_ = false;
    // A statement ended at a line end and its end's report recovered.
    bool ended_at_line_end_ = false;
    // A digit string ended at white space.
    bool digits_ended_ = false;
    Word digit_text_ = 0, digit_pos_ = 0;
    char char_delim_ = '\'';
    Word char_text_ = 0, char_pos_ = 0;
    std::size_t char_amp_ = 0;
    Word holl_count_ = 0, holl_read_ = 0, holl_text_ = 0, holl_pos_ = 0, holl_h_ = 0;
    // Where the last '&' of a Hollerith constant was stored, and the count read before it.
    std::size_t holl_amp_ = 0;
    Word holl_amp_read_ = 0;
};

// A line start: white space, the WAITER records, comment lines, an
// INCLUDE file; slot 1 the last white-space character, slot 2 the first
// WAITER's position, slot 3: bit 0 white space seen, bit 1 no WAITER
// tokens (an INCLUDE file's first line), bit 2 a WAITER seen.
int FreeStatementPhase::line_start()
{
    std::int32_t k = kind();
    Word flags = slot(3);
    if (blank()) {
        if (!(flags & 1)) {
            if (!white_start())
                return kRecovered;
        } else if (k == kInTab) {
            if (!tab())
                return kRecovered;
            emit(st::kWaiter, 0, in()->w2, in()->w3);
        }
        set_slot(1, c());
        set_slot(3, flags | 1);
        return kConsumedOutput;
    }
    if (k == kInWaiter) {
        if (!(flags & 2))
            emit(st::kWaiter, 0, in()->w2, in()->w3);
        if (!(flags & 4))
            set_slot(2, p());
        set_slot(3, flags | 4);
        return kConsumedOutput;
    }
    if (k == kInCommentLine) {
        // A comment or blank line: no tokens; the next line's white space
        // gets a token of its own.
        set_slot(3, flags & ~Word{1});
        push(kSkipLine);
        return kConsumedContinue;
    }
    if (k == kInIncludeBegin) {
        push(kIncludeEnd);
        push(kLine);
        push_slots(kLineStart, ' ', slot(2), 2);
        return kConsumedContinue;
    }
    if (k == kInEndMarker || k == kInIncludeEnd) {
        pop();
        return kContinue;
    }
    if (k == kInAmp) {
        Word where = p();
        replace(kImproperContinue, {where});
        return kConsumedContinue;
    }
    if (k == kInHpf || k == kInDollar || is_special(k) || k == kInDot || k == kInUnderscore || k == kInDigit ||
        k == kInLetter) {
        Word ch = slot(1), where = slot(2);
        pop();
        push_slots(kStmtStart, ch, where);
        return kContinue;
    }
    return fail("A001");
}

// The first record of a continuation line decides: '&' joins directly,
// anything else stands after a BLANK token.
int FreeStatementPhase::continuation_line()
{
    std::int32_t k = kind();
    if (blank()) {
        if (k == kInTab && !tab())
            return kRecovered;
        if (!cont_white_) {
            cont_white_ = true;
            cont_char_ = c();
            cont_pos_ = p();
        }
        return kConsumedContinue;
    }
    if (k == kInWaiter)
        return kConsumedContinue;
    if (k == kInCommentLine) {
        push(kSkipLine);
        return kConsumedContinue;
    }
    if (k == kInHpf) {
        // A directive line continues a directive.
        if (!hpf_ && report_at("0029", p())) {
            cont_count_ = 0;
            return kRecovered;
        }
        hpf_ = true;
        hpf_line_ = true;
        cont_white_ = false;
        cont_pos_ = p();
        dollar_pending_ = true;
        return kConsumedContinue;
    }
    if (k == kInDollar && dollar_pending_) {
        // The sentinel's '$'.
        dollar_pending_ = false;
        return kConsumedContinue;
    }
    dollar_pending_ = false;
    if (k == kInEndMarker || k == kInErrorTerminal || k == kInEndOfLine || k == kInIncludeBegin ||
        k == kInIncludeEnd || k == kInEndOfDefaultLine || k == kInQuestion || k == kInNul || k == kInOther)
        return k == kInEndOfDefaultLine ? kConsumedContinue : fail("A001");
    const bool hpf_line = hpf_line_;
    hpf_line_ = false;
    if (hpf_ && !hpf_line && report_at("0026", k == kInAmp ? p() : cont_white_ ? cont_pos_ : p())) {
        cont_count_ = 0;
        return kRecovered;
    }
    pop();
    if (k == kInAmp) {
        joined_ = true;
        return kConsumedContinue;
    }
    joined_ = false;
    if (cont_mode_ == kModeQuote) {
        // After a closing quote: a quote here doubles it, anything else
        // ends the constant without a blank.
        return kContinue;
    }
    if (cont_mode_ == kModeChar || cont_mode_ == kModeHollerith)
        return fail("A001");
    if (cont_mode_ == kModeLabel) {
        // The label ends at the line break.
        label_close();
        emit(st::kStmtLabel, 0, label_text_, label_pos_);
    }
    emit(st::kBlank, 0, cont_char_, cont_pos_);
    return kOutputReady;
}

// The next item of a statement body.
int FreeStatementPhase::statement_item()
{
    std::int32_t k = kind();
    if (k == kInEndOfLine) {
        Word where = p();
        pop();
        int code = end_statement(where);
        return code == kRecovered ? kRecovered : kConsumedOutput;
    }
    if (k == kInSemicolon) {
        emit_same();
        Word where = p();
        int code = end_statement(where);
        if (code == kRecovered)
            return kRecovered;
        pop();
        push_slots(kAfterSemicolon, ' ', where);
        return kConsumedOutput;
    }
    if (k == kInBang) {
        // A trailing comment ends the statement at its '!'.
        Word where = p();
        pop();
        push(kSkipLine);
        return end_statement(where) == kRecovered ? kRecovered : kConsumedOutput;
    }
    if (k == kInAmp)
        return begin_continuation(kModeStmt);
    if (blank()) {
        if (!white_start())
            return kRecovered;
        push(kWhite);
        return kConsumedOutput;
    }
    const bool after_digits = digits_ended_;
    digits_ended_ = false;
    const bool after_open = open_last_;
    open_last_ = false;
    const bool first_item = first_item_;
    first_item_ = false;
    const bool after_close = close_last_;
    close_last_ = false;
    if (k == kInUnderscore && after_digits) {
        // Digits, white space and '_': the kind of a constant may follow.
        push_slots(kDigitUnderscore, c(), p());
        return kConsumedContinue;
    }
    if (k == kInDigit) {
        if (!digit_code())
            return fail("A003");
        digit_text_ = text_here();
        digit_pos_ = p();
        unit_digits_ = after_open;
        put(static_cast<char>(c()));
        push(kDigits);
        return kConsumedContinue;
    }
    if (k == kInLetter || k == kInDollar) {
        if (k == kInLetter && !letter_code())
            return fail("A003");
        emit_same();
        unit_name_ = after_open ? cursor_ : kNoName;
        first_name_ = first_item ? cursor_ : kNoName;
        name_start_ = cursor_;
        begin_name();
        push_slots(kName, 0);
        return kConsumedOutput;
    }
    if (k == kInApostrophe && (after_close || after_digits) && record_after_operand(false)) {
        // "(u(i)'r", "(u+1 'r": the unit expression ends with ")" or digits.
        emit(st::kRecordMark, 0, c(), p());
        return kConsumedOutput;
    }
    if (quote())
        return begin_char_const();
    if (k == kInDot) {
        push_slots(kPoint, c(), p());
        return kConsumedContinue;
    }
    if (is_special(k) || k == kInUnderscore) {
        note_group(k);
        emit_same();
        open_last_ = k == kInOpen;
        close_last_ = k == kInClose;
        return kConsumedOutput;
    }
    if (k == kInEndOfDefaultLine)
        return kConsumedContinue;
    return fail("A001");
}

int FreeStatementPhase::name()
{
    std::int32_t k = kind();
    bool after_digits = slot(1) != 0;
    if (k == kInLetter || (k == kInDigit && !after_digits)) {
        if (k == kInLetter ? !letter_code() : !digit_code())
            return fail("A003");
        emit_same();
        put(static_cast<char>(c()));
        return kConsumedOutput;
    }
    if (k == kInDollar && !after_digits) {
        emit_same();
        put('$');
        return kConsumedOutput;
    }
    if (k == kInUnderscore) {
        // Held back: a kind prefix before a quote, else a '_' of the name.
        push_slots(kNameUnderscore, c(), p());
        return kConsumedContinue;
    }
    if (k == kInAmp)
        return begin_continuation(kModeName);
    if (k == kInEndOfDefaultLine)
        return kConsumedContinue;
    if (k == kInApostrophe && (record_unit_name() || record_after_operand(true))) {
        // "(u'r" with a named unit or a unit expression.
        close_text();
        emit(st::kRecordMark, 0, c(), p());
        pop();
        return kConsumedOutput;
    }
    if (first_name_ != kNoName) {
        format_statement_ = cursor_ - first_name_ == 6 && upper_equals(store_.data() + first_name_, "FORMAT");
        first_name_ = kNoName;
    }
    close_text();
    if (after_digits && quote())
        return fail("A001");
    pop();
    if (k == kInDot) {
        // A point after a name is a plain point.
        emit_same();
        return kConsumedOutput;
    }
    return kContinue;
}

// The digits of a digit string; what follows it decides the rest.
int FreeStatementPhase::digits()
{
    std::int32_t k = kind();
    if (k == kInDigit) {
        if (!digit_code())
            return fail("A003");
        put(static_cast<char>(c()));
        return kConsumedContinue;
    }
    if (k == kInAmp)
        return begin_continuation(kModeDigits);
    if (k == kInEndOfDefaultLine)
        return kConsumedContinue;
    if (k == kInLetter && (c() == 'H' || c() == 'h')) {
        // A Hollerith constant: the digits are its count.
        close_text();
        unsigned long n = 0;
        for (const char *d = reinterpret_cast<const char *>(digit_text_); *d; ++d)
            n = n > 100000 ? n : n * 10 + static_cast<unsigned long>(*d - '0');
        holl_count_ = static_cast<Word>(n);
        holl_read_ = 0;
        holl_text_ = text_here();
        holl_pos_ = digit_pos_;
        holl_h_ = p();
        replace(kHollerith);
        if (holl_count_ == 0) {
            close_text();
            emit(st::kCharStringHoll, 0, holl_text_, holl_pos_);
            pop();
            return kConsumedOutput;
        }
        return kConsumedContinue;
    }
    close_text();
    emit(st::kIntConstTxt, 0, digit_text_, digit_pos_);
    digits_ended_ = blank();
    if (k == kInDot) {
        replace(kIntDot, {p(), c()});
        return kConsumedOutput;
    }
    if (k == kInUnderscore) {
        replace(kDigitUnderscore, {p(), c()});
        return kConsumedOutput;
    }
    if (k == kInLetter) {
        // An exponent or a name after the digits (1e5).
        replace(kName, {1});
        return kOutputReady;
    }
    if (k == kInApostrophe && (unit_digits_ || record_after_operand(false))) {
        // "(u'r": a unit number and its record, not a character constant.
        emit(st::kRecordMark, 0, c(), p());
        pop();
        return kConsumedOutput;
    }
    pop();
    return kOutputReady;
}

// After the point of a number: slot 1 its character, slot 2 its position.
int FreeStatementPhase::int_dot()
{
    std::int32_t k = kind();
    Word dc = slot(1), dq = slot(2);
    if (blank()) {
        // A blank ends the number at its point (16. / 2.).
        emit(st::kDot99, 0, dc, dq);
        pop();
        return kOutputReady;
    }
    if (k == kInEndOfDefaultLine)
        return kConsumedContinue;
    if (k == kInDigit) {
        emit(st::kDot99Digit, 0, dc, dq);
        pop();
        return kOutputReady;
    }
    if (k == kInLetter) {
        if (!letter_code())
            return fail("A003");
        reserve_pending();
        emit_same();
        begin_name();
        replace(kPointLetter, {dq, dc});
        return kConsumedOutput;
    }
    if (k == kInAmp)
        return begin_continuation(kModeStmt);
    if (is_special(k) || k == kInSemicolon || k == kInEndOfLine || k == kInBang) {
        emit(st::kDot99, 0, dc, dq);
        pop();
        return kOutputReady;
    }
    if (k == kInDot || k == kInUnderscore) {
        emit(st::kDot99, 0, dc, dq);
        emit(k == kInDot ? st::kDot : st::kKind, 0, in()->w2, in()->w3);
        pop();
        return kConsumedOutput;
    }
    return fail("A001");
}

// A character constant's characters; '&' followed by blanks up to the line
// end continues it on the next line, after the '&' that opens that line.
int FreeStatementPhase::character()
{
    std::int32_t k = kind();
    if (k == kInEndOfDefaultLine)
        return kConsumedContinue;
    if (k == kInEndOfLine || k == kInWaiter || k == kInCommentLine || k == kInHpf || k == kInEndMarker ||
        k == kInErrorTerminal || k == kInIncludeBegin || k == kInIncludeEnd)
        return fail("A001");
    if (static_cast<char>(c()) == char_delim_ && quote()) {
        become(kCharClose);
        return kConsumedContinue;
    }
    if (k == kInAmp) {
        char_amp_ = cursor_;
        put('&');
        become(kCharAmp);
        return kConsumedContinue;
    }
    if (k == kInTab && !tab())
        return kRecovered;
    put(static_cast<char>(c()));
    return kConsumedContinue;
}

// A Hollerith constant's characters, counted.
int FreeStatementPhase::hollerith()
{
    std::int32_t k = kind();
    if (k == kInEndOfDefaultLine)
        return kConsumedContinue;
    if (k == kInEndOfLine || k == kInWaiter || k == kInCommentLine || k == kInHpf || k == kInEndMarker ||
        k == kInErrorTerminal || k == kInIncludeBegin || k == kInIncludeEnd) {
        // Cut short by the line end: the characters read so far.
        close_text();
        emit(st::kCharStringHoll, 0, holl_text_, holl_pos_);
        pop();
        if (report_at("0014", holl_h_))
            return kRecovered;
        return kOutputReady;
    }
    if (k == kInTab && !tab())
        return kRecovered;
    if (k == kInAmp && holl_read_ + 1 < holl_count_) {
        // Stored; dropped with the blanks after it when the line ends there.
        holl_amp_ = cursor_;
        holl_amp_read_ = holl_read_;
        put('&');
        ++holl_read_;
        push(kHollAmp);
        return kConsumedContinue;
    }
    put(static_cast<char>(c()));
    if (++holl_read_ < holl_count_)
        return kConsumedContinue;
    close_text();
    emit(st::kCharStringHoll, 0, holl_text_, holl_pos_);
    pop();
    return kConsumedOutput;
}

int FreeStatementPhase::dispatch(int state)
{
    std::int32_t k = kind();
    switch (state) {
    case kBottom:
        if (k != kInEndMarker)
            return fail("A001");
        emit(st::kEndMarker, 0, in()->w2, 0);
        return kOutputReady;
    case kIncludeEnd:
        if (k != kInIncludeEnd)
            return fail("A001");
        pop();
        return kConsumedContinue;
    case kLine:
        // One source line.
        hpf_ = false;
        if (blank() || k == kInWaiter || k == kInCommentLine || k == kInIncludeBegin) {
            push_slots(kLineStart, ' ', 0, 0);
            return kContinue;
        }
        if (k == kInEndMarker || k == kInIncludeEnd) {
            pop();
            return kContinue;
        }
        if (k == kInEndOfLine) {
            if (ended_at_line_end_) {
                ended_at_line_end_ = false;
                return kConsumedContinue;
            }
            int code = end_statement(p());
            return code == kRecovered ? kRecovered : kConsumedOutput;
        }
        return fail("A001");
    case kLineStart: return line_start();
    case kSkipLine:
        // The rest of a comment or comment line, its line end included.
        if (k == kInEndOfLine) {
            pop();
            return kConsumedContinue;
        }
        if (k == kInEndMarker || k == kInErrorTerminal || k == kInWaiter || k == kInIncludeBegin ||
            k == kInIncludeEnd || k == kInHpf || k == kInCommentLine)
            return fail("A001");
        return kConsumedContinue;
    case kImproperContinue: {
        // A line that opens with '&' and continues no statement.
        if (k != kInEndOfLine && !blank() && k != kInBang)
            return fail("A001");
        report("0009", {slot(1)});
        if (recovered_after_report())
            return kRecovered;
        replace(kSkipLine);
        return kContinue;
    }
    case kStmtStart: {
        // The label, or none: slots 1 and 2 the no_stmt_label token's
        // character and position.
        Word ch = slot(1), where = slot(2);
        if (k == kInDigit) {
            if (!digit_code())
                return fail("A003");
            label_text_ = label_start(static_cast<char>(c()));
            label_pos_ = p();
            replace(kLabel);
            return kConsumedContinue;
        }
        if (k == kInHpf) {
            emit(st::kNoStmtLabel, 0, ch, where);
            emit(st::kHpfDirective, 0, in()->w2, in()->w3);
            hpf_ = true;
            replace(kNonLabelStart);
            dollar_pending_ = true;
            return kConsumedOutput;
        }
        if (k == kInDollar || is_special(k) || k == kInDot || k == kInUnderscore || k == kInLetter) {
            emit(st::kNoStmtLabel, 0, ch, where);
            replace(kNonLabelStart);
            return kOutputReady;
        }
        return fail("A001");
    }
    case kLabel:
        if (k == kInDigit) {
            if (!digit_code())
                return fail("A003");
            label_add(static_cast<char>(c()));
            return kConsumedContinue;
        }
        if (k == kInAmp)
            return begin_continuation(kModeLabel);
        if (blank() || k == kInDollar || is_special(k) || k == kInDot || k == kInUnderscore || k == kInLetter) {
            label_close();
            emit(st::kStmtLabel, 0, label_text_, label_pos_);
            replace(kStmt);
            return kOutputReady;
        }
        return fail("A001");
    case kNonLabelStart:
        if (k == kInDollar && dollar_pending_) {
            // The '$' of the !HPF$ sentinel.
            dollar_pending_ = false;
            return kConsumedContinue;
        }
        dollar_pending_ = false;
        if (k == kInDollar) {
            emit(st::kDollarDirective, 0, in()->w2, in()->w3);
            return kConsumedOutput;
        }
        if (k == kInCommentLine && hpf_) {
            replace(kSkipLine);
            return kContinue;
        }
        if (blank() || k == kInLetter || is_special(k) || k == kInDot || k == kInUnderscore) {
            become(kStmt);
            return kContinue;
        }
        return fail("A001");
    case kStmt: return statement_item();
    case kAfterSemicolon: {
        // After ';': the line's end, more ';', a comment, or a statement;
        // slot 1 the first blank after it (bit 8: seen), slot 2 its position.
        if (k == kInEndOfLine) {
            pop();
            return kConsumedContinue;
        }
        if (k == kInSemicolon || k == kInEndOfDefaultLine)
            return kConsumedContinue;
        if (blank()) {
            if (!(slot(1) & 0x100)) {
                set_slot(1, c() | 0x100);
                set_slot(2, p());
            }
            return kConsumedContinue;
        }
        if (k == kInBang) {
            replace(kSkipLine);
            return kConsumedContinue;
        }
        if (k == kInHpf || k == kInDollar || is_special(k) || k == kInDot || k == kInUnderscore ||
            k == kInDigit || k == kInLetter) {
            Word ch = slot(1) & 0xFF, where = slot(2);
            pop();
            push_slots(kStmtStart, ch, where);
            return kContinue;
        }
        return fail("A001");
    }
    case kWhite:
        // The rest of a run of white space; a tab inside a statement gives
        // no token of its own (the classifier takes WAITER only at line starts).
        if (kind() == kInTab)
            return tab() ? kConsumedContinue : kRecovered;
        if (k == kInBlank)
            return kConsumedContinue;
        pop();
        return kContinue;
    case kName: return name();
    case kNameUnderscore: {
        // After a name and '_': slot 1 the underscore's character, slot 2 its position.
        Word uc = slot(1), up = slot(2);
        if (quote()) {
            close_text();
            emit(st::kKind, 0, uc, up);
            pop();
            pop();
            return begin_char_const() == kConsumedContinue ? kConsumedOutput : kRecovered;
        }
        if (blank()) {
            close_text();
            reserve_pending();
            pop();
            pop();
            push_slots(kUnderscoreBlank, uc, up);
            if (!white_start())
                return kRecovered;
            push(kWhite);
            return kConsumedOutput;
        }
        emit(st::kUnderscore, 0, uc, up);
        if (k == kInLetter || k == kInDigit || k == kInDollar) {
            put('_');
            pop();
            return kOutputReady;
        }
        close_text();
        pop();
        pop();
        return kOutputReady;
    }
    case kUnderscoreBlank: {
        Word uc = slot(1), up = slot(2);
        decide_pending(quote() ? st::kKind : st::kUnderscore, uc, up);
        pop();
        return kOutputReady;
    }
    case kDigits: return digits();
    case kDigitUnderscore: {
        // After digits and '_': a kind, or a plain '_'.
        Word uc = slot(1), up = slot(2);
        if (k == kInDigit || k == kInLetter || k == kInDollar || quote()) {
            emit(st::kKind, 0, uc, up);
            pop();
            if (quote())
                return begin_char_const() == kConsumedContinue ? kConsumedOutput : kRecovered;
            return kOutputReady;
        }
        if (blank()) {
            emit(st::kKind, 0, uc, up);
            pop();
            return kOutputReady;
        }
        if (k == kInAmp || k == kInEndOfDefaultLine)
            return fail("A001");
        emit(st::kUnderscore, 0, uc, up);
        pop();
        return kOutputReady;
    }
    case kIntDot: return int_dot();
    case kPoint: {
        // A point after special characters or white space: slots 1, 2 its
        // character and position.
        Word dc = slot(1), dq = slot(2);
        if (k == kInLetter) {
            if (!letter_code())
                return fail("A003");
            reserve_pending();
            emit_same();
            begin_name();
            become(kPointLetter);
            return kConsumedOutput;
        }
        if (k == kInDigit) {
            emit(st::kDot99Digit, 0, dc, dq);
            pop();
            return kOutputReady;
        }
        emit(st::kDot, 0, dc, dq);
        if (k == kInDot) {
            set_slot(1, c());
            set_slot(2, p());
            return kConsumedOutput;
        }
        pop();
        return kOutputReady;
    }
    case kPointLetter: {
        // After a point and a letter: a second letter or a point makes the
        // point open an operator, anything else an exponent.
        Word dc = slot(1), dq = slot(2);
        if (blank()) {
            if (!white_start())
                return kRecovered;
            push(kWhite);
            return kConsumedOutput;
        }
        if (k == kInEndOfDefaultLine)
            return kConsumedContinue;
        if (k == kInLetter || k == kInDollar || k == kInUnderscore) {
            // The word goes on as a name.
            decide_pending(st::kDotDefop, dc, dq);
            replace(kName, {0});
            return kOutputReady;
        }
        if (k == kInEndOfLine || k == kInSemicolon || k == kInBang) {
            // A point and one letter at the statement's end: a word (a
            // record's field, s.x), no exponent.
            close_text();
            decide_pending(st::kDotDefop, dc, dq);
            pop();
            return kOutputReady;
        }
        if (k == kInDot) {
            close_text();
            decide_pending(st::kDotDefop, dc, dq);
            emit_same();
            pop();
            return kConsumedOutput;
        }
        if (is_special(k) || k == kInAmp || k == kInDigit) {
            // An exponent: its sign or digits follow.
            close_text();
            decide_pending(st::kDotExpon, dc, dq);
            pop();
            return kOutputReady;
        }
        return fail("A001");
    }
    case kChar: return character();
    case kCharAmp:
        // After an '&' in a character constant: blanks, then the line end
        // makes it a continuation.
        if (k == kInBlank) {
            put(' ');
            return kConsumedContinue;
        }
        if (k == kInEndOfDefaultLine)
            return kConsumedContinue;
        if (k == kInEndOfLine) {
            cursor_ = char_amp_;
            become(kChar);
            cont_mode_ = kModeChar;
            amp_comment_ = false;
            push_slots(kAmp, kModeChar);
            return kContinue;
        }
        become(kChar);
        return kContinue;
    case kCharClose:
        if (static_cast<char>(c()) == char_delim_ && quote()) {
            // A doubled quote stands for one.
            put(char_delim_);
            become(kChar);
            return kConsumedContinue;
        }
        if (k == kInAmp) {
            // A quote on the next line may double this one.
            cont_mode_ = kModeQuote;
            amp_comment_ = false;
            push_slots(kAmp, kModeQuote);
            return kConsumedContinue;
        }
        close_text();
        emit(st::kCharString, 0, char_text_, char_pos_);
        pop();
        return kOutputReady;
    case kHollerith: return hollerith();
    case kHollAmp:
        // After an '&' inside a Hollerith constant: blanks, then the line end
        // continue the constant after the '&' that opens the next line.
        if (k == kInEndOfDefaultLine)
            return kConsumedContinue;
        if (k == kInBlank && holl_read_ + 1 < holl_count_) {
            put(' ');
            ++holl_read_;
            return kConsumedContinue;
        }
        pop();
        if (k == kInEndOfLine) {
            cursor_ = holl_amp_;
            holl_read_ = holl_amp_read_;
            cont_mode_ = kModeHollerith;
            amp_comment_ = false;
            push_slots(kAmp, kModeHollerith);
        }
        return kContinue;
    case kAmp:
        // After a continuation '&': blanks and a comment up to the line end.
        if (k != kInEndOfLine && amp_comment_) {
            if (k == kInEndMarker || k == kInErrorTerminal || k == kInWaiter || k == kInIncludeBegin ||
                k == kInIncludeEnd || k == kInHpf || k == kInCommentLine)
                return fail("A001");
            return kConsumedContinue;
        }
        if (blank() || k == kInEndOfDefaultLine)
            return kConsumedContinue;
        if (k == kInBang) {
            amp_comment_ = true;
            return kConsumedContinue;
        }
        if (k != kInEndOfLine)
            return fail("A001");
        amp_comment_ = false;
        if (++cont_count_ >= kContinuationLimit) {
            cont_count_ = 0;
            put('\0');
            if (report_at("0041", p()))
                return kRecovered;
        }
        cont_white_ = false;
        cont_char_ = ' ';
        cont_pos_ = p();
        hpf_line_ = false;
        replace(kContLine);
        return kConsumedContinue;
    case kContLine: return continuation_line();
    default: return fail("A002");
    }
}

FreeStatementPhase &phase()
{
    static FreeStatementPhase p;
    return p;
}

}  // namespace

const TokenRecord *free_stmt_phase_next() { return phase().next(); }
void reset_free_stmt_phase() { phase().reset(); }
std::span<const std::string_view> free_stmt_symbols() { return kSymbols; }
std::span<const std::uint8_t> free_stmt_frame_sizes() { return kFrames; }

}  // namespace rzq::tokscan
