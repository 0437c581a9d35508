#include "tools/tokscan/fixed/column.h"

#include <array>
#include <cctype>

#include "tools/tokscan/fixed/char_class.h"
#include "tools/tokscan/framework/engine.h"
#include "tools/tokscan/framework/options.h"
#include "tools/tokscan/framework/reader.h"

namespace rzq::tokscan {

namespace {

enum State : int {
    kDirective6 = 1,       // column 6 of a directive line
    kDollarRest,           // rest of a '$' line
    kPassAny,              // one character of a line resumed after an INCLUDE file
    kBeginOfSource,
    kBlankStatementField,
    kComment,
    kCommentOrDirective,
    kContinuationOrStmt,
    kFindNewLine,
    kLabel,
    kLabelField,
    kLine,
    kStatement,
    kStatementField,
    kWaiter,
    kError0009,
    kBottom,
    kIncludeEnd,
};

constexpr std::array<std::string_view, 19> kSymbols{
    "", "<!HPF$_directive_6>", "<$-directive>", "<S+Sspec+digit>", "<begin_of_source>",
    "<blank_statement_field>", "<comment>", "<comment_or_directive>", "<continuation_or_stmt>",
    "<find_new_line>", "<label>", "<label_field>", "<line>", "<statement>", "<statement_field>",
    "<waiter>", "<{0009:001:ERROR}>", "BOTTOM-MARKER", "INCLUDE-END-FILE"};
constexpr std::array<std::uint8_t, 19> kFrames{1, 3, 2, 1, 1, 4, 2, 4, 3, 1, 4, 4, 2, 2, 2, 1, 3, 1, 1};
const SyncState kSync[] = {{kLine, {ck::kNewline, ck::kReturn}}};

// Every open INCLUDE file keeps six words of frames on the state stack.
constexpr int kStackLimit = 108 + 6 * kMaxIncludeLevel;
const EngineConfig kConfig{'i', kSymbols, kFrames, kBottom, &kCharacterKinds, &kFixedColumnTokens,
                           16, 16, kStackLimit, kSync};

constexpr Word kBlankChar = ' ';
constexpr int kWaiters = 4;

// The fixed column kind of each character kind passed up.
const std::array<std::int32_t, 96> kPassKind = [] {
    std::array<std::int32_t, 96> t{};
    for (std::size_t k = 1; k < kCharacterNames.size(); ++k) {
        auto kind = static_cast<std::int32_t>(k);
        if (char_category(kind) == CharCategory::kLetter)
            t[k] = fc::kLetter;
        else if (char_category(kind) == CharCategory::kDigit)
            t[k] = fc::kDigit;
        else
            t[k] = kind_of(kFixedColumnNames, kCharacterNames[k]);
    }
    t[static_cast<std::size_t>(ck::kNewline)] = t[static_cast<std::size_t>(ck::kReturn)] = 0;
    return t;
}();

int g_statement_tabs = 0;

class ColumnPhase final : public Engine {
public:
    ColumnPhase() : Engine(kConfig) { set_lower(0, source_reader); }

protected:
    int start() override
    {
        fill_ = 0;
        label_tabs_ = 0;
        g_statement_tabs = 0;
        reset_level_name();
        push(kBeginOfSource);
        return started();
    }

    int run(int state) override;

private:
    CharCategory cat() const { return in() ? char_category(kind()) : CharCategory::kMarker; }
    Word ch() const { return in()->w2 & 0xFF; }
    Word pos() const { return in()->w3; }
    bool is(char c) const { return cat() != CharCategory::kMarker && ch() == static_cast<unsigned char>(c); }
    bool newline() const { return kind() == ck::kNewline || kind() == ck::kReturn; }
    bool digit19() const { return cat() == CharCategory::kDigit && !is('0'); }

    void pass_up()
    {
        Word c = ch();
        emit(kPassKind[static_cast<std::size_t>(kind())], character_code(kind(), c), c, pos());
    }
    void waiters(Word p)
    {
        for (int i = 0; i < kWaiters; ++i)
            emit(fc::kWaiter, 0, kBlankChar, p);
    }
    void end_of_line() { emit(fc::kEndOfLine, 0, ch(), pos()); }
    // A tab in the label field; the first since the last reset is noted with -n.
    bool tab_in_label_field(Word p)
    {
        if (++label_tabs_ == 1 && options().optional_diagnostics) {
            report("0012", {p});
            return recovered_after_report();
        }
        return false;
    }
    // A tab in the label field read: state takes the place.
    int label_tab(int state, std::initializer_list<Word> attrs)
    {
        Word tp = pos();
        replace(state, attrs);
        return tab_in_label_field(tp) ? kRecovered : done(true);
    }
    // A tab that ends the label field of an initial line: the statement field follows.
    int tab_to_statement_field(Word p)
    {
        Word tp = pos();
        replace(kStatementField, {7});
        if (tab_in_label_field(tp))
            return kRecovered;
        waiters(p);
        return done(true);
    }
    bool tab_in_statement_field(Word p)
    {
        if (++g_statement_tabs == 1 && options().optional_diagnostics) {
            report("0015", {p});
            return recovered_after_report();
        }
        return false;
    }
    Word start_label(Word c)
    {
        if (fill_ > 20)
            fill_ = 0;
        Word text = reinterpret_cast<Word>(&label_[fill_]);
        label_[fill_++] = static_cast<char>(c);
        return text;
    }
    void end_label(Word text, Word p)
    {
        label_[fill_++] = 0;
        emit(fc::kStmtLabel, 0, text, p);
    }
    // An INCLUDE file inserted where a line's next character was due.
    int nested_include(bool resume_line)
    {
        Word w = in()->w2;
        emit(fc::kIncludeBegin, 0, w, 0);
        label_tabs_ = 0;
        g_statement_tabs = 0;
        if (resume_line)
            push(kPassAny);
        push(kIncludeEnd);
        push(kLine, {w});
        return done(true);
    }
    // The class symbol that passes any character but the line ends up.
    // The caller has placed what follows.
    int pass_s(bool allow_include = true)
    {
        if (kind() == ck::kIncludeBegin && allow_include)
            return nested_include(true);
        if (cat() == CharCategory::kMarker || newline())
            return fail("A001");
        pass_up();
        return done(true);
    }
    int line(Word w);
    int label_field(Word k, Word c, Word p);
    int label(Word k, Word t, Word p);
    int continuation_or_stmt(Word c, Word p);
    int blank_statement_field(Word k, Word c, Word p);
    int statement_field(Word k);
    int rest(int state, Word k);
    int comment_or_directive(Word k, Word c, Word p);
    int directive6(Word c, Word p);

    std::array<char, 32> label_{};
    std::size_t fill_ = 0;
    int label_tabs_ = 0;
};

int ColumnPhase::run(int state)
{
    switch (state) {
    case kBottom:
        if (kind() != ck::kEndMarker)
            return fail("A001");
        emit(fc::kEndMarker, 0, in()->w2, 0);
        return done(false);
    case kBeginOfSource:
        if (kind() != ck::kBeginMarker)
            return fail("A001");
        emit(fc::kBeginMarker, 0, in()->w2, 0);
        replace(kLine, {in()->w2});
        return done(true);
    case kLine: return line(attr(0));
    case kWaiter:
        if (kind() == ck::kEndMarker || kind() == ck::kIncludeEnd) {
            pop();
            return done(false);
        }
        if (kind() == ck::kIncludeBegin) {
            pop();
            return nested_include(false);
        }
        return fail("A001");
    case kIncludeEnd:
        if (kind() != ck::kIncludeEnd)
            return fail("A001");
        emit(fc::kIncludeEnd, 0, in()->w2, 0);
        pop();
        return done(true);
    case kPassAny:
        pop();
        return pass_s();
    case kError0009: {
        if (kind() == ck::kBeginMarker || kind() == ck::kErrorTerminal)
            return fail("A001");
        Word f = attr(0), q = attr(1);
        pop();
        if (f) {
            report("0009", {q});
            if (recovered_after_report())
                return kRecovered;
        }
        return done(false);
    }
    case kLabelField: return label_field(attr(0), attr(1), attr(2));
    case kLabel: return label(attr(0), attr(1), attr(2));
    case kContinuationOrStmt: return continuation_or_stmt(attr(0), attr(1));
    case kBlankStatementField: return blank_statement_field(attr(0), attr(1), attr(2));
    case kStatementField: return statement_field(attr(0));
    case kStatement:
    case kComment:
    case kDollarRest: return rest(state, attr(0));
    case kFindNewLine:
        if (newline()) {
            end_of_line();
            pop();
            return done(true);
        }
        return pass_s();
    case kCommentOrDirective: return comment_or_directive(attr(0), attr(1), attr(2));
    case kDirective6: return directive6(attr(0), attr(1));
    default: return fail("A002");
    }
}

int ColumnPhase::line(Word w)
{
    CharCategory c = cat();
    if (kind() == ck::kTab) {
        Word p = pos(), t = ch();
        if (tab_in_label_field(p))
            return kRecovered;
        push(kContinuationOrStmt, {t, p});
        return done(true);
    }
    if (newline()) {
        end_of_line();
        return done(true);
    }
    if (kind() == ck::kEndMarker || kind() == ck::kIncludeBegin || kind() == ck::kIncludeEnd) {
        replace(kWaiter);
        waiters(w);
        return done(false);
    }
    if (c == CharCategory::kMarker)
        return fail("A001");
    if (kind() == ck::kBlank) {
        push(kLabelField, {2, ch(), pos()});
        return done(true);
    }
    if (c == CharCategory::kDigit) {
        Word t = start_label(ch());
        push(kLabel, {2, t, pos()});
        return done(true);
    }
    if (is('C') || is('c') || is('*') || is('!')) {
        reserve_pending();
        pass_up();
        push(kCommentOrDirective, {2, ch(), pos()});
        return done(true);
    }
    if (is('$')) {
        emit(fc::kDollarDirective, 0, ch(), pos());
        emit(fc::kDollar, 0, ch(), pos());
        waiters(pos());
        push(kDollarRest, {2});
        return done(true);
    }
    emit(fc::kNoStmtLabel, 0, kBlankChar, w);
    waiters(w);
    push(kError0009, {1, pos()});
    pass_up();
    return done(true);
}

int ColumnPhase::label_field(Word k, Word c, Word p)
{
    CharCategory cc = cat();
    if (kind() == ck::kTab)
        return label_tab(kContinuationOrStmt, {ch(), pos()});
    if (newline()) {
        pop();
        return done(true);
    }
    if (kind() == ck::kBlank) {
        if (k < 6)
            replace(kLabelField, {k + 1, ch(), pos()});
        else
            replace(kBlankStatementField, {7, ch(), pos()});
        return done(true);
    }
    if (cc == CharCategory::kDigit && k < 6) {
        Word t = start_label(ch());
        replace(kLabel, {k + 1, t, pos()});
        return done(true);
    }
    if (k == 6) {
        if (is('0')) {
            emit(fc::kNoStmtLabel, 0, c, p);
            waiters(p);
            replace(kStatementField, {7});
            return done(true);
        }
        if (kind() == ck::kNul || kind() == ck::kIncludeBegin)
            return fail("A003");
        if (cc == CharCategory::kMarker)
            return fail("A001");
        emit(fc::kContinuation, 0, ch(), pos());
        replace(kStatement, {7});
        return done(true);
    }
    if (is('!')) {
        emit(fc::kCommentLine, 0, ch(), pos());
        emit(fc::kBang, 0, ch(), pos());
        replace(kComment, {k + 1});
        return done(true);
    }
    if (cc == CharCategory::kMarker && kind() != ck::kIncludeBegin)
        return fail("A001");
    emit(fc::kNoStmtLabel, 0, c, p);
    waiters(p);
    Word q = kind() == ck::kIncludeBegin ? in()->w2 : pos();
    replace(kError0009, {1, q});
    return pass_s();
}

int ColumnPhase::label(Word k, Word t, Word p)
{
    CharCategory cc = cat();
    if (cc == CharCategory::kDigit && k < 6) {
        label_[fill_++] = static_cast<char>(ch());
        replace(kLabel, {k + 1, t, p});
        return done(true);
    }
    if (kind() == ck::kBlank && k < 6) {
        replace(kLabel, {k + 1, t, p});
        return done(true);
    }
    if (k == 6 && (kind() == ck::kBlank || is('0'))) {
        end_label(t, p);
        waiters(p);
        replace(kStatementField, {7});
        return done(true);
    }
    if (kind() == ck::kTab) {
        end_label(t, p);
        return tab_to_statement_field(p);
    }
    if (newline()) {
        end_label(t, p);
        waiters(p);
        end_of_line();
        pop();
        return done(true);
    }
    if (is('!')) {
        end_label(t, p);
        waiters(p);
        end_of_line();
        replace(kFindNewLine);
        return done(true);
    }
    if (k == 6 && digit19())
        return fail("A003");
    if (cc == CharCategory::kMarker && kind() != ck::kIncludeBegin)
        return fail("A001");
    end_label(t, p);
    waiters(p);
    Word q = kind() == ck::kIncludeBegin ? in()->w2 : pos();
    replace(kError0009, {1, q});
    return pass_s();
}

int ColumnPhase::continuation_or_stmt(Word c, Word p)
{
    CharCategory cc = cat();
    if (kind() == ck::kTab)
        return label_tab(kBlankStatementField, {7, ch(), pos()});
    if (newline()) {
        pop();
        return done(true);
    }
    if (kind() == ck::kBlank) {
        replace(kBlankStatementField, {7, ch(), pos()});
        return done(true);
    }
    if (cc == CharCategory::kLetter) {
        emit(fc::kNoStmtLabel, 0, c, p);
        waiters(p);
        replace(kStatement, {8});
        pass_up();
        return done(true);
    }
    if (is('0')) {
        emit(fc::kNoStmtLabel, 0, c, p);
        waiters(p);
        replace(kStatementField, {7});
        return done(true);
    }
    if (cc == CharCategory::kDigit || kind() == ck::kOther || cc == CharCategory::kPunctuation) {
        emit(fc::kContinuation, 0, ch(), pos());
        replace(kStatement, {7});
        return done(true);
    }
    return fail("A001");
}

int ColumnPhase::blank_statement_field(Word k, Word c, Word p)
{
    CharCategory cc = cat();
    if (cc == CharCategory::kDigit && !is('0'))
        return fail("A001");
    if (newline() && k <= 73) {
        pop();
        return done(true);
    }
    if (cc == CharCategory::kMarker && kind() != ck::kIncludeBegin)
        return fail("A001");
    if (k >= 73) {
        if (newline())
            return fail("A003");
        emit(fc::kCommentLine, 0, c, p);
        emit(fc::kEndOfDefaultLine, 0, c, p);
        replace(kFindNewLine);
        return pass_s();
    }
    if (kind() == ck::kBlank || kind() == ck::kTab) {
        Word bp = pos();
        replace(kBlankStatementField, {k + 1, ch(), bp});
        if (kind() == ck::kTab && tab_in_statement_field(bp))
            return kRecovered;
        return done(true);
    }
    if (is('!')) {
        if (k == 72)
            return fail("A003");
        emit(fc::kCommentLine, 0, ch(), pos());
        emit(fc::kBang, 0, ch(), pos());
        replace(kComment, {k + 1});
        return done(true);
    }
    if (is('0'))
        return fail("A003");
    emit(fc::kNoStmtLabel, 0, c, p);
    waiters(p);
    // The statement's first character waits until the waiters are taken: an
    // INCLUDE file opened meanwhile comes in front of it.
    replace(kStatement, {k + 1});
    push(kPassAny);
    return done(false);
}

int ColumnPhase::statement_field(Word k)
{
    CharCategory cc = cat();
    if (cc == CharCategory::kDigit)
        return fail("A001");
    if (newline() && k <= 73) {
        end_of_line();
        pop();
        return done(true);
    }
    if (cc == CharCategory::kMarker && kind() != ck::kIncludeBegin)
        return fail("A001");
    if (k >= 73)
        return fail("A003");
    if (kind() == ck::kBlank || kind() == ck::kTab) {
        Word bp = pos();
        bool tab = kind() == ck::kTab;
        replace(kStatementField, {k + 1});
        if (tab && tab_in_statement_field(bp))
            return kRecovered;
        return done(true);
    }
    if (is('!')) {
        emit(fc::kBang, 0, ch(), pos());
        replace(kStatement, {k + 1});
        return done(true);
    }
    if (k < 72) {
        replace(kStatement, {k + 1});
        return pass_s();
    }
    if (kind() == ck::kIncludeBegin) {
        replace(kStatement, {k + 1});
        return pass_s();
    }
    Word p = pos(), c = ch();
    pass_up();
    emit(fc::kEndOfDefaultLine, 0, c, p + 1);
    replace(kFindNewLine);
    return done(true);
}

int ColumnPhase::rest(int state, Word k)
{
    Word low = state == kStatement ? 7 : state == kComment ? 3 : 2;
    Word newline_high = state == kStatement ? 73 : 72;
    if (newline()) {
        if (k < low || k > newline_high)
            return fail("A003");
        end_of_line();
        pop();
        return done(true);
    }
    if (k < low || k > 72) {
        if (cat() == CharCategory::kMarker && kind() != ck::kIncludeBegin)
            return fail("A001");
        return fail("A003");
    }
    if (k < 72 || kind() == ck::kIncludeBegin) {
        replace(state, {k + 1});
        return pass_s();
    }
    if (cat() == CharCategory::kMarker)
        return fail("A001");
    Word p = pos();
    pass_up();
    emit(fc::kEndOfDefaultLine, 0, ch(), p + 1);
    replace(kFindNewLine);
    return done(true);
}

int ColumnPhase::comment_or_directive(Word k, Word c, Word p)
{
    static constexpr char kExpected[] = "??HPF$";
    if (cat() == CharCategory::kMarker)
        return fail("A001");
    auto want = static_cast<unsigned char>(kExpected[k <= 5 ? k : 0]);
    if (k >= 2 && k <= 4 && std::toupper(static_cast<int>(ch())) == want && cat() == CharCategory::kLetter) {
        pass_up();
        replace(kCommentOrDirective, {k + 1, c, p});
        return done(true);
    }
    if (k == 5 && is('$')) {
        pass_up();
        replace(kDirective6, {c, p});
        return done(true);
    }
    decide_pending(fc::kCommentLine, c, p);
    if (newline()) {
        end_of_line();
        pop();
        return done(true);
    }
    pass_up();
    replace(kComment, {k + 1});
    return done(true);
}

int ColumnPhase::directive6(Word c, Word p)
{
    if (kind() == ck::kBlank || is('0')) {
        decide_pending(fc::kHpfDirective, c, p);
        waiters(p);
        replace(kStatementField, {7});
        return done(true);
    }
    if (kind() == ck::kTab) {
        decide_pending(fc::kHpfDirective, c, p);
        return tab_to_statement_field(p);
    }
    if (newline()) {
        decide_pending(fc::kHpfDirective, c, p);
        waiters(p);
        end_of_line();
        pop();
        return done(true);
    }
    if (cat() == CharCategory::kMarker || kind() == ck::kNul)
        return fail("A001");
    decide_pending(fc::kHpfContinuation, c, p);
    replace(kStatement, {7});
    return done(true);
}

ColumnPhase &phase()
{
    static ColumnPhase p;
    return p;
}

}  // namespace

const TokenRecord *fixed_column_phase_next() { return phase().next(); }
void reset_fixed_column_phase() { phase().reset(); }
int &statement_tab_count() { return g_statement_tabs; }
std::span<const std::string_view> fixed_column_symbols() { return kSymbols; }

}  // namespace rzq::tokscan
