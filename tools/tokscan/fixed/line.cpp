#include "tools/tokscan/fixed/line.h"

#include <array>

#include "tools/tokscan/fixed/column.h"
#include "tools/tokscan/framework/engine.h"
#include "tools/tokscan/framework/options.h"
#include "tools/tokscan/framework/reader.h"

namespace rzq::tokscan {

namespace {

enum State : int {
    kHpfSentinel = 1,   // the five sentinel records of a directive line
    kDollarLine,
    kDollar,
    kBeginOfSource,
    kEmit,              // one record of a kind given in the frame
    kError,
    kGetNewLine,
    kLine,
    kLines,
    kNewLine,
    kSkipWaiters,
    kWaitForInclude,
    kBottom,
    kIncludeEnd,
};

constexpr std::array<std::string_view, 15> kSymbols{
    "", "<!HPF$>", "<$-line>", "<$>", "<begin_of_source>", "<emit>", "<error>", "<get_new_line>",
    "<line>", "<lines>", "<new_line>", "<skip_waters>", "<wait_for_include>", "BOTTOM-MARKER",
    "INCLUDE-END-FILE"};
constexpr std::array<std::uint8_t, 15> kFrames{1, 2, 2, 1, 1, 4, 2, 1, 3, 3, 2, 1, 2, 1, 1};
const SyncState kSync[] = {{kError, {fc::kEndOfLine}},
                           {kLine, {fc::kEndOfLine}},
                           {kLines, {fc::kEndOfLine}},
                           {kNewLine, {fc::kEndOfLine}}};
// Every open INCLUDE file keeps up to eleven words of frames on the state
// stack (seven, or eleven when a directive line follows its INCLUDE line).
constexpr int kStackLimit = 108 + 11 * kMaxIncludeLevel;
const EngineConfig kConfig{'t', kSymbols, kFrames, kBottom, &kFixedColumnTokens, &kFixedLineTokens,
                           36, 0, kStackLimit, kSync};

constexpr Word kMaxLines = 150;
constexpr Word kWarnAt = 21;   // the twentieth continuation line

// The fixed line kind of each character record, 0 for the other kinds.
const std::array<std::int32_t, 44> kCharacterKind = [] {
    std::array<std::int32_t, 44> t{};
    for (std::size_t k = 1; k < kFixedColumnNames.size(); ++k) {
        std::string_view n = kFixedColumnNames[k];
        bool character = n.size() == 1 || n == "BLANK" || n == "NUL" || n == "OTHER" || n == "\\t" ||
                         n == "digit" || n == "letter";
        if (character)
            t[k] = kind_of(kFixedLineNames, n);
    }
    return t;
}();

class LinePhase final : public Engine {
public:
    LinePhase() : Engine(kConfig) { set_lower(0, fixed_column_phase_next); }

protected:
    int start() override
    {
        reset_level_name();
        push(kBeginOfSource);
        return started();
    }
    int run(int state) override;

private:
    bool character() const { return kind() > 0 && kind() < 44 && kCharacterKind[static_cast<std::size_t>(kind())]; }
    // Letter and digit codes must be in range.
    bool code_ok() const
    {
        if (kind() == fc::kLetter)
            return in()->w1 >= kLetterCodeA && in()->w1 <= kLetterCodeZ;
        if (kind() == fc::kDigit)
            return in()->w1 >= kDigitCode0 && in()->w1 <= kDigitCode9;
        return true;
    }
    int pass_character()
    {
        if (!code_ok())
            return fail("A003");
        emit(kCharacterKind[static_cast<std::size_t>(kind())], in()->w1, in()->w2, in()->w3);
        return done(true);
    }
    void close(Word n, Word p)
    {
        if (n >= 2)
            emit(fl::kEndOfStatements, 0, p, 0);
    }
    int lines(Word n, Word p);
    int rest_of_line(int state, Word n, Word p);
};

int LinePhase::run(int state)
{
    switch (state) {
    case kBottom:
        if (kind() != fc::kEndMarker)
            return fail("A001");
        emit(fl::kEndMarker, 0, in()->w2, 0);
        return done(false);
    case kBeginOfSource:
        if (kind() != fc::kBeginMarker)
            return fail("A001");
        replace(kLines, {1, in()->w2});
        return done(true);
    case kLines: return lines(attr(0), attr(1));
    case kNewLine:
    case kLine:
    case kDollarLine: return rest_of_line(state, state == kLine ? attr(0) : 0, attr(state == kLine ? 1 : 0));
    case kEmit: {
        auto k = static_cast<std::int32_t>(attr(0));
        Word w2 = attr(1), w3 = attr(2);
        pop();
        emit(k, 0, w2, w3);
        return done(false);
    }
    case kError: {
        Word q = attr(0);
        if (kind() == fc::kEndOfLine) {
            Word p = in()->w3;
            emit(fl::kEndOfStatements, 0, p, 0);
            replace(kLines, {1, p});
            return done(true);
        }
        if (!character())
            return fail("A001");
        report("0002", {q});
        if (recovered_after_report())
            return kRecovered;
        return done(true);
    }
    case kWaitForInclude:
        if (kind() == fc::kWaiter) {
            emit(fl::kWaiter, 0, in()->w2, in()->w3);
            return done(true);
        }
        if (kind() == fc::kIncludeBegin) {
            Word w = in()->w2;
            replace(kIncludeEnd);
            push(kLines, {1, w});
            return done(true);
        }
        if (kind() == fc::kEndMarker || kind() == fc::kIncludeEnd || kind() == fc::kEndOfLine ||
            kind() == fc::kEndOfDefaultLine || character()) {
            pop();
            return done(false);
        }
        return fail("A001");
    case kIncludeEnd:
        if (kind() != fc::kIncludeEnd)
            return fail("A001");
        pop();
        return done(true);
    case kSkipWaiters:
        if (kind() == fc::kWaiter)
            return done(true);
        if (character() || kind() == fc::kEndOfLine || kind() == fc::kEndOfDefaultLine) {
            pop();
            return done(false);
        }
        return fail("A001");
    case kGetNewLine:
        if (kind() == fc::kEndOfLine) {
            pop();
            return done(true);
        }
        if (kind() == fc::kEndOfDefaultLine)
            return done(true);
        if (!character())
            return fail("A001");
        return code_ok() ? done(true) : fail("A003");
    case kHpfSentinel: {
        static constexpr Word kCodes[] = {0, 46, 54, 44};   // H, P, F
        Word stage = attr(0);
        if (stage == 0) {
            if (kind() == fc::kBang || kind() == fc::kStar || (kind() == fc::kLetter && in()->w1 == 41)) {
                set_attr(0, 1);
                return done(true);
            }
            return kind() == fc::kLetter ? fail("A003") : fail("A001");
        }
        if (stage < 4) {
            if (kind() != fc::kLetter || in()->w1 != kCodes[stage])
                return fail("A003");
            set_attr(0, stage + 1);
            return done(true);
        }
        if (kind() != fc::kDollar)
            return fail("A001");
        pop();
        return done(true);
    }
    case kDollar:
        if (kind() != fc::kDollar)
            return fail("A001");
        pop();
        return done(true);
    default: return fail("A002");
    }
}

int LinePhase::lines(Word n, Word p)
{
    if (n > kMaxLines) {
        emit(fl::kEndOfStatements, 0, p, 0);
        replace(kLines, {1, p});
        return done(false);
    }
    std::int32_t k = kind();
    if (k == fc::kStmtLabel || k == fc::kNoStmtLabel) {
        close(n, p);
        Word w2 = in()->w2, w3 = in()->w3;
        replace(kNewLine, {p});
        push(kEmit, {static_cast<Word>(k == fc::kStmtLabel ? fl::kStmtLabel : fl::kNoStmtLabel), w2, w3});
        push(kWaitForInclude, {w3});
        return done(true);
    }
    if (k == fc::kDollarDirective || k == fc::kHpfDirective) {
        close(n, p);
        Word w2 = in()->w2, w3 = in()->w3;
        bool dollar = k == fc::kDollarDirective;
        replace(dollar ? kDollarLine : kNewLine, {p});
        push(kEmit, {static_cast<Word>(dollar ? fl::kDollarDirective : fl::kHpfDirective), w2, w3});
        push(kEmit, {static_cast<Word>(fl::kNoStmtLabel), w2, w3});
        push(kWaitForInclude, {w3});
        if (dollar)
            push(kDollar);
        else
            push(kHpfSentinel, {0});
        return done(true);
    }
    if (k == fc::kContinuation || k == fc::kHpfContinuation) {
        Word q = in()->w3;
        bool hpf = k == fc::kHpfContinuation;
        if (n == 1)
            replace(kError, {q});
        else
            replace(kLine, {n, p});
        if (hpf) {
            push(kSkipWaiters);
            push(kHpfSentinel, {0});
        } else if (n == kWarnAt && options().optional_diagnostics) {
            report("0013", {q});
            if (recovered_after_report())
                return kRecovered;
        }
        return done(true);
    }
    if (k == fc::kCommentLine) {
        push(kGetNewLine);
        push(kSkipWaiters);
        return done(true);
    }
    if (k == fc::kEndOfLine)
        return done(true);
    if (k == fc::kEndMarker || k == fc::kIncludeBegin || k == fc::kIncludeEnd || k == fc::kWaiter) {
        close(n, p);
        replace(kWaitForInclude, {p});
        return done(false);
    }
    return fail("A001");
}

int LinePhase::rest_of_line(int state, Word n, Word p)
{
    if (state == kLine && (n < 2 || n > kMaxLines))
        return fail("A003");
    if (kind() == fc::kEndOfLine) {
        Word e = in()->w3;
        emit(fl::kEndOfLine, 0, in()->w2, e);
        if (state == kDollarLine) {
            emit(fl::kEndOfStatements, 0, e, 0);
            replace(kLines, {1, e});
        } else {
            replace(kLines, {state == kLine ? n + 1 : 2, e});
        }
        return done(true);
    }
    if (kind() == fc::kEndOfDefaultLine) {
        emit(fl::kEndOfDefaultLine, 0, in()->w2, in()->w3);
        return done(true);
    }
    if (character())
        return pass_character();
    (void)p;
    return fail("A001");
}

LinePhase &phase()
{
    static LinePhase p;
    return p;
}

}  // namespace

const TokenRecord *fixed_line_phase_next() { return phase().next(); }
void reset_fixed_line_phase() { phase().reset(); }
std::span<const std::string_view> fixed_line_symbols() { return kSymbols; }

}  // namespace rzq::tokscan
