#include "tools/tokscan/free/line.h"

#include <array>

#include "tools/tokscan/fixed/char_class.h"
#include "tools/tokscan/framework/engine.h"
#include "tools/tokscan/framework/reader.h"

namespace rzq::tokscan {

namespace {

enum Symbol : int {
    kHpfDirective = 1,
    kMatchDollar,
    kMatchF,
    kMatchH,
    kMatchHF,
    kMatchHP,
    kMatchHPFDollar,
    kMatchHPF,
    kMatchP,
    kMatchPF,
    kMatchNotHpf,
    kMatchSpecNotBang,
    kMatchSpec,
    kMatchS,
    kClassLineEnd,
    kClassAnyButCR,
    kBeginOfSource,
    kCommentBeyond,
    kCommentNotDollar,
    kCommentNotF,
    kCommentNotH,
    kCommentNotP,
    kCommentOrDirective2,
    kCommentOrDirective3,
    kCommentOrDirective4,
    kCommentOrDirective,
    kComment,
    kMatchDigit19,
    kEmitCommentLine,
    kFirstS,
    kFirstDigit,
    kLineBeyondDefault,
    kLine,
    kMightBeCommentBeyond,
    kMightBeCommentNotHpf,
    kMightBeComment,
    kNotCommentBeyondDefault,
    kNotComment,
    kNotHpfComment,
    kReserveCommentLine,
    kRestoreCommentLine,
    kRestoreHpfDirective,
    kWaitForInclude,
    kWaiter,
    kError0009,
    kBottom,
    kIncludeEndFile,
    kNextColumn,
    kFirstEmitter,   // {(!HPF$-directive)} .. {(letter)}
    kEmitIncludeEnd = 69,
    kEmitDigit = 73,
    kEmitEndOfDefaultLine,
    kEmitEndOfLine,
    kEmitLetter,
    kSymbolCount,
};

constexpr std::array<std::string_view, kSymbolCount> kSymbols{
    "", "<!HPF$-directive>", "<$>", "<F>", "<H>", "<HF$>", "<HP$>", "<HPF$>", "<HPF>", "<P>", "<PF$>",
    "<S-not-hpf$>", "<S-spec-not-!>", "<S-spec>", "<S>", "<\\n\\r>", "<anything-but-CR>", "<begin_of_source>",
    "<comment-beyond>", "<comment-not-$-or-\\n>", "<comment-not-F-or-\\n>", "<comment-not-H-or-\\n>",
    "<comment-not-P-or-\\n>", "<comment-or-directive2>", "<comment-or-directive3>", "<comment-or-directive4>",
    "<comment-or-directive>", "<comment>", "<digit_1-9>", "<emit-comment-line>", "<first-S>",
    "<first-digit_0-9>", "<line-beyond-default>", "<line>", "<might-be-comment-beyond>",
    "<might-be-comment-not-hpf>", "<might-be-comment>", "<not-comment-beyond-default>", "<not-comment>",
    "<not-hpf-comment>", "<reserve-comment-line>", "<restore-comment-line>", "<restore-hpf-directive>",
    "<wait_for_include>", "<waiter>", "<{0009:001:ERROR}>", "BOTTOM-MARKER", "INCLUDE-END-FILE",
    "{0006:001:INLINE}", "{(!HPF$-directive)}", "{(\")}", "{($)}", "{(%)}", "{(&)}", "{(')}", "{(()}",
    "{())}", "{(*)}", "{(+)}", "{(,)}", "{(-)}", "{(.)}", "{(/)}", "{(:)}", "{(;)}", "{(<)}", "{(=)}",
    "{(>)}", "{(?)}", "{(INCLUDE-END-FILE)}", "{(NUL)}", "{(OTHER)}", "{(_)}", "{(digit)}",
    "{(end_of_default_line)}", "{(end_of_line)}", "{(letter)}"};

constexpr std::array<std::uint8_t, kSymbolCount> kFrames{
    1, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 2, 3, 3, 3, 3, 3, 3, 4, 3, 3, 4, 4,
    4, 3, 3, 3, 2, 1, 3, 1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3, 4, 3, 3, 4};

const SyncState kSync[] = {{kLineBeyondDefault, {ck::kNewline, ck::kReturn}},
                           {kLine, {ck::kNewline, ck::kReturn}},
                           {kMightBeCommentBeyond, {ck::kNewline, ck::kReturn}},
                           {kMightBeComment, {ck::kNewline, ck::kReturn}}};
const EngineConfig kConfig{'n', kSymbols, kFrames, kBottom, &kCharacterKinds, &kFreeLineTokens, 16, 0, 492, kSync};

constexpr Word kBlankChar = ' ';
constexpr int kWaiters = 4;
constexpr Word kLastNormalColumn = 131, kDefaultLength = 132, kLastColumn = 140, kCutColumn = 141;

// ---- character kinds ----
using KindSet = KindSetOf<kCharacterNames.size()>;
constexpr KindSet chars(std::string_view members)
{
    KindSet s{};
    for (char c : members)
        s[static_cast<std::size_t>(kind_of(kCharacterNames, std::string_view(&c, 1)))] = true;
    return s;
}
constexpr KindSet operator|(KindSet a, const KindSet &b)
{
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] = a[i] || b[i];
    return a;
}
constexpr KindSet operator-(KindSet a, const KindSet &b)
{
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] = a[i] && !b[i];
    return a;
}
constexpr KindSet named(std::initializer_list<std::string_view> names) { return kind_set(kCharacterNames, names); }
constexpr KindSet category(CharCategory c)
{
    KindSet s{};
    for (std::size_t k = 1; k < s.size(); ++k)
        s[k] = char_category(static_cast<std::int32_t>(k)) == c;
    return s;
}

constexpr KindSet kSpecials = chars("\"$%&'()*+,-./:;<=>?");
constexpr KindSet kLetters = category(CharCategory::kLetter);
constexpr KindSet kDigits = category(CharCategory::kDigit);
constexpr KindSet kDigits19 = kDigits - chars("0");
constexpr KindSet kMarkers = category(CharCategory::kMarker);
constexpr KindSet kBlanks = named({"BLANK", "\\t"});
constexpr KindSet kLineEnds = named({"\\n", "\\r"});
constexpr KindSet kPlain = kSpecials | kLetters | named({"NUL", "OTHER"}) | chars("_");
constexpr KindSet kPrefixLetters = chars("FHPfhp");
constexpr KindSet kOtherText = (kSpecials - chars("$")) | (kLetters - kPrefixLetters) | named({"NUL", "OTHER"}) |
                               chars("\\_");
constexpr KindSet kSpec = chars("!0") | kBlanks;
constexpr KindSet kS = kPlain | chars("\\");
constexpr KindSet kCharacters = [] {
    KindSet s{};
    for (std::size_t k = 1; k < s.size(); ++k)
        s[k] = char_category(static_cast<std::int32_t>(k)) != CharCategory::kMarker;
    return s;
}();
constexpr KindSet kAnyButCR = kCharacters - named({"NUL", "\\t"}) - kLineEnds;

// The characters each match accepts.
const KindSet &match_set(int symbol)
{
    static constexpr KindSet kDollar = chars("$"), kF = chars("Ff"), kH = chars("Hh"), kP = chars("Pp"),
                             kHF = chars("HhFf$"), kHP = chars("HhPp$"), kPF = chars("PpFf$"),
                             kHPFDollar = chars("HhPpFf$"), kHPF = chars("HhPpFf");
    switch (symbol) {
    case kMatchDollar: return kDollar;
    case kMatchF: return kF;
    case kMatchH: return kH;
    case kMatchHF: return kHF;
    case kMatchHP: return kHP;
    case kMatchHPFDollar: return kHPFDollar;
    case kMatchHPF: return kHPF;
    case kMatchP: return kP;
    case kMatchPF: return kPF;
    case kMatchNotHpf: return kOtherText;
    case kMatchSpecNotBang: return kBlanks;
    case kMatchSpec: return kSpec;
    case kMatchDigit19: return kDigits19;
    default: return kS;
    }
}

// The free line kind a character passes up as.
const std::array<std::int32_t, kCharacterNames.size()> kPassKind = [] {
    std::array<std::int32_t, kCharacterNames.size()> t{};
    for (std::size_t k = 1; k < kCharacterNames.size(); ++k) {
        auto c = char_category(static_cast<std::int32_t>(k));
        t[k] = c == CharCategory::kLetter  ? kind_of(kFreeLineNames, "letter")
               : c == CharCategory::kDigit ? kind_of(kFreeLineNames, "digit")
                                           : kind_of(kFreeLineNames, kCharacterNames[k]);
    }
    return t;
}();

// The output kind of each emitter, by the name inside "{(" and ")}".
const std::array<std::int32_t, kSymbolCount> kEmitKind = [] {
    std::array<std::int32_t, kSymbolCount> t{};
    for (std::size_t s = kFirstEmitter; s < kSymbolCount; ++s)
        t[s] = kind_of(kFreeLineNames, kSymbols[s].substr(2, kSymbols[s].size() - 4));
    return t;
}();

// The emitter of a first character's kind.
int emitter_of(std::int32_t kind)
{
    if (char_category(kind) == CharCategory::kLetter)
        return kEmitLetter;
    if (char_category(kind) == CharCategory::kDigit)
        return kEmitDigit;
    for (std::size_t s = kFirstEmitter; s < kSymbolCount; ++s)
        if (kEmitKind[s] == kind_of(kFreeLineNames, kCharacterNames[static_cast<std::size_t>(kind)]))
            return static_cast<int>(s);
    return 0;
}

constexpr std::int32_t kOutCommentLine = kind_of(kFreeLineNames, "comment_line"),
                       kOutEndOfDefaultLine = kind_of(kFreeLineNames, "end_of_default_line"),
                       kOutEndOfLine = kind_of(kFreeLineNames, "end_of_line"),
                       kOutWaiter = kind_of(kFreeLineNames, "WAITER"),
                       kOutIncludeBegin = kind_of(kFreeLineNames, "INCLUDE-BEGIN-FILE"),
                       kOutEndMarker = kind_of(kFreeLineNames, "END-MARKER");

// A position one column further; column 255 becomes 0.
Word next_column(Word p) { return (p & ~Word{0xFF}) | ((p + 1) & 0xFF); }

int g_tab_count = 0;

class FreeLinePhase final : public Engine {
public:
    FreeLinePhase() : Engine(kConfig) { set_lower(0, source_reader); }

protected:
    int start() override
    {
        g_tab_count = 0;
        reset_level_name();
        push_slots(kBeginOfSource);
        return started();
    }
    int run(int state) override;

private:
    Word ch() const { return in()->w2 & 0xFF; }
    Word pos() const { return in()->w3; }
    Word code() const { return character_code(kind(), ch()); }
    bool marker() const { return kind_in(kMarkers) || kind() <= 0; }

    // The line end: its record, and its position handed to the next line
    // start below when wanted.
    int line_end(bool hand_on)
    {
        Word c = ch(), p = pos();
        pop();
        if (hand_on && top_state() == kMightBeComment)
            set_slot(2, p);
        push_slots(kEmitEndOfLine, c, p);
        push_slots(kClassLineEnd);
        return kContinue;
    }
    // The line end of a blank, comment or directive line.
    int comment_line_end(bool end_of_default_line, Word hc = 0, Word hq = 0)
    {
        Word c = ch(), p = pos();
        pop();
        push_slots(kEmitEndOfLine, c, p);
        if (end_of_default_line)
            push_slots(kEmitEndOfDefaultLine, hc, hq);
        push_slots(kEmitCommentLine, c, p);
        push_slots(kClassLineEnd);
        return kContinue;
    }
    // A character matched at column 132: end_of_default_line follows it, then next.
    int at_default_end(int match, int next, Word s1 = 0, Word s2 = 0)
    {
        Word c = ch(), p = pos();
        pop();
        if (next)
            push_slots(next, s1, s2);
        push_slots(kEmitEndOfDefaultLine, c, next_column(p));
        push_slots(match);
        return kContinue;
    }
    // The character in column 141: consumed without a record, then 0009.
    int cut_off(bool hand_on)
    {
        Word p = pos();
        pop();
        if (hand_on && top_state() == kMightBeComment)
            set_slot(2, p);
        push_slots(kError0009, 1, p);
        push_slots(kClassAnyButCR);
        return kContinue;
    }
    // A comment character: its match, then the comment goes on at n + 1.
    int comment_char(int match, Word n)
    {
        replace(kComment, {n + 1});
        push_slots(match);
        return kContinue;
    }
    int fail_column() { return fail("A003"); }

    int might_be_comment();
    int might_be_comment_beyond();
    int might_be_comment_not_hpf();
    int comment_or_directive(int state);
    int comment_not(int state);
    int comment();
    int first_character(int state);
    int line(int state);
};

int FreeLinePhase::might_be_comment()
{
    Word n = slot(1), v = slot(2);
    Word c = in() ? ch() : 0, p = in() ? pos() : 0;
    if (kind() == kind_of(kCharacterNames, "!")) {
        if (n >= 1 && n <= kLastNormalColumn) {
            pop();
            push_slots(kMightBeComment, 1, p);
            push_slots(kCommentOrDirective, n + 1, c, p);
            push_slots(kReserveCommentLine, c, p);
            return kConsumedContinue;
        }
        if (n == kDefaultLength) {
            emit(kOutCommentLine, 0, c, p);
            emit(kOutEndOfDefaultLine, 0, c, next_column(p));
            pop();
            push_slots(kMightBeComment, 1, p);
            push_slots(kCommentBeyond);
            return kConsumedOutput;
        }
        return fail_column();
    }
    if (kind_in(kPlain) || kind_in(kDigits)) {
        if (n < 1 || n > kDefaultLength)
            return fail_column();
        pop();
        push_slots(kMightBeComment, 1, 0);
        push_slots(kNotComment, n, v, 1);
        return kContinue;
    }
    if (kind_in(kBlanks)) {
        if (n >= 1 && n <= kLastNormalColumn) {
            set_slot(1, n + 1);
            set_slot(2, p);
            push_slots(kMatchSpecNotBang);
            return kContinue;
        }
        if (n == kDefaultLength) {
            pop();
            push_slots(kMightBeComment, 1, p);
            push_slots(kMightBeCommentBeyond, 133, c, next_column(p));
            push_slots(kMatchSpecNotBang);
            return kContinue;
        }
        return fail_column();
    }
    std::int32_t k = kind();
    if (k == ck::kEndMarker || k == ck::kIncludeBegin || k == ck::kIncludeEnd) {
        if (n != 1)
            return fail_column();
        pop();
        push_slots(kWaiter);
        push_slots(kWaitForInclude, v);
        return kContinue;
    }
    if (kind_in(kLineEnds)) {
        if (n < 1 || n > kDefaultLength)
            return fail_column();
        set_slot(1, 1);
        set_slot(2, p);
        push_slots(kEmitEndOfLine, c, p);
        push_slots(kEmitCommentLine, c, p);
        push_slots(kClassLineEnd);
        return kContinue;
    }
    return fail("A001");
}

int FreeLinePhase::might_be_comment_beyond()
{
    Word n = slot(1), hc = slot(2), hq = slot(3);
    if (marker())
        return fail("A001");
    bool normal = n >= 133 && n <= kLastColumn;
    if (kind() == kind_of(kCharacterNames, "!") && normal) {
        emit(kOutCommentLine, 0, ch(), pos());
        emit(kOutEndOfDefaultLine, 0, hc, hq);
        replace(kCommentBeyond);
        return kConsumedOutput;
    }
    if (kind_in(kBlanks) && normal) {
        set_slot(1, n + 1);
        set_slot(2, ch());
        set_slot(3, pos());
        push_slots(kMatchSpecNotBang);
        return kContinue;
    }
    if ((kind_in(kPlain) || kind_in(kDigits)) && normal) {
        pop();
        push_slots(kNotCommentBeyondDefault, n, hq, 0);
        return kContinue;
    }
    if (kind_in(kLineEnds) && n >= 133 && n <= kCutColumn)
        return comment_line_end(true, hc, hq);
    if (n == kCutColumn && kind() != kind_of(kCharacterNames, "NUL") &&
        (kind_in(kPlain) || kind_in(kDigits) || kind_in(chars("!\\")) || kind() == ck::kBlank))
        return cut_off(false);
    return fail_column();
}

int FreeLinePhase::might_be_comment_not_hpf()
{
    Word n = slot(1);
    if (marker())
        return fail("A001");
    Word c = ch(), p = pos();
    bool normal = n >= 6 && n <= kLastNormalColumn;
    if (kind() == kind_of(kCharacterNames, "!")) {
        if (normal) {
            replace(kComment, {n + 1});
            push_slots(kEmitCommentLine, c, p);
            return kConsumedContinue;
        }
        if (n == kDefaultLength) {
            emit(kOutCommentLine, 0, c, p);
            emit(kOutEndOfDefaultLine, 0, c, next_column(p));
            replace(kCommentBeyond);
            return kConsumedOutput;
        }
        return fail_column();
    }
    if ((kind_in(kPlain) || kind() == kind_of(kCharacterNames, "\\")) && normal) {
        Word d = slot(2);
        pop();
        push_slots(kNotHpfComment, n, d, 0);
        return kContinue;
    }
    if ((kind_in(kPlain) || kind_in(kDigits)) && n == kDefaultLength) {
        Word d = slot(2);
        pop();
        push_slots(kNotComment, kDefaultLength, d, 0);
        return kContinue;
    }
    if (kind_in(kBlanks) && normal) {
        set_slot(1, n + 1);
        set_slot(2, p);
        push_slots(kMatchSpecNotBang);
        return kContinue;
    }
    if (kind_in(kBlanks) && n == kDefaultLength) {
        pop();
        push_slots(kMightBeCommentBeyond, 133, c, next_column(p));
        push_slots(kMatchSpecNotBang);
        return kContinue;
    }
    if (kind_in(kLineEnds) && n >= 6 && n <= kDefaultLength)
        return comment_line_end(false);
    return fail_column();
}

// The directive prefix: H, P, F and $ after the line's "!".
int FreeLinePhase::comment_or_directive(int state)
{
    static constexpr KindSet kExpectedH = chars("Hh"), kExpectedP = chars("Pp"), kExpectedF = chars("Ff");
    Word n = slot(1), bc = slot(2), bp = slot(3);
    Word lowest = 0;
    const KindSet *expected = nullptr;
    int match = 0, next = 0, fallback = 0;
    switch (state) {
    case kCommentOrDirective:
        lowest = 2, expected = &kExpectedH, match = kMatchH, next = kCommentOrDirective2, fallback = kCommentNotH;
        break;
    case kCommentOrDirective2:
        lowest = 3, expected = &kExpectedP, match = kMatchP, next = kCommentOrDirective3, fallback = kCommentNotP;
        break;
    case kCommentOrDirective3:
        lowest = 4, expected = &kExpectedF, match = kMatchF, next = kCommentOrDirective4, fallback = kCommentNotF;
        break;
    default: lowest = 5, fallback = kCommentNotDollar; break;
    }
    bool dollar_form = state == kCommentOrDirective4;
    bool is_expected = dollar_form ? kind() == kind_of(kCharacterNames, "$") || kind() == ck::kIncludeBegin
                                   : kind_in(*expected);
    if (is_expected) {
        if (n < lowest || n > (dollar_form ? kLastNormalColumn - 1 : kLastNormalColumn))
            return fail_column();
        if (dollar_form) {
            pop();
            push_slots(kHpfDirective, n + 1, bc, bp);
            push_slots(kMatchDollar);
            push_slots(kRestoreHpfDirective, bc, bp);
        } else {
            set_slot(1, n + 1);
            become(next);
            push_slots(match);
        }
        return kContinue;
    }
    if (kind_in(kLineEnds)) {
        if (n < lowest || n > kDefaultLength)
            return fail_column();
        Word c = ch(), p = pos();
        pop();
        push_slots(kEmitEndOfLine, c, p);
        push_slots(kClassLineEnd);
        push_slots(kRestoreCommentLine, bc, bp);
        return kContinue;
    }
    if (marker())
        return fail("A001");
    if (n < lowest || n > kLastNormalColumn)
        return fail_column();
    pop();
    push_slots(fallback, n);
    push_slots(kRestoreCommentLine, bc, bp);
    return kContinue;
}

// One comment character after the prefix broke off.
int FreeLinePhase::comment_not(int state)
{
    Word n = slot(1);
    Word lowest = 0;
    const KindSet *excluded = nullptr;
    int prefix_match = 0;
    static constexpr KindSet kH = chars("Hh"), kP = chars("Pp"), kF = chars("Ff"), kDollar = chars("$");
    switch (state) {
    case kCommentNotH: lowest = 2, excluded = &kH, prefix_match = kMatchPF; break;
    case kCommentNotP: lowest = 3, excluded = &kP, prefix_match = kMatchHF; break;
    case kCommentNotF: lowest = 4, excluded = &kF, prefix_match = kMatchHP; break;
    default: lowest = 5, excluded = &kDollar, prefix_match = kMatchHPF; break;
    }
    if (marker() || kind_in(kLineEnds) || kind_in(*excluded))
        return fail("A001");
    if (n < lowest || n > kLastNormalColumn)
        return fail_column();
    int match = kind_in(kDigits19)           ? kMatchDigit19
                : kind_in(kPrefixLetters | chars("$")) ? prefix_match
                : kind_in(kSpec)                       ? kMatchSpec
                                                      : kMatchNotHpf;
    return comment_char(match, n);
}

int FreeLinePhase::comment()
{
    Word n = slot(1);
    if (marker())
        return fail("A001");
    if (kind_in(kLineEnds)) {
        if (n < 3 || n > kDefaultLength)
            return fail_column();
        return line_end(false);
    }
    int match = kind_in(kDigits19)                      ? kMatchDigit19
                : kind_in(kPrefixLetters | chars("$"))  ? kMatchHPFDollar
                : kind_in(kSpec)                        ? kMatchSpec
                                                       : kMatchNotHpf;
    if (n >= 3 && n <= kLastNormalColumn)
        return comment_char(match, n);
    if (n == kDefaultLength) {
        if (match == kMatchHPFDollar || match == kMatchNotHpf)
            match = kMatchS;
        return at_default_end(match, kCommentBeyond);
    }
    return fail_column();
}

// <not-comment>, <not-comment-beyond-default> and <not-hpf-comment>: the
// first character of a statement line.
int FreeLinePhase::first_character(int state)
{
    Word n = slot(1), e = slot(3);
    bool plain = kind_in(kPlain), digit = kind_in(kDigits);
    if (state == kNotHpfComment) {
        if (!plain && kind() != kind_of(kCharacterNames, "\\"))
            return fail("A001");
        if (n < 6 || n > kLastNormalColumn)
            return fail_column();
        replace(kLine, {e, n + 1});
        push_slots(kMatchS);
        return kContinue;
    }
    if (!plain && !digit)
        return fail("A001");
    int first = plain ? kFirstS : kFirstDigit;
    if (state == kNotCommentBeyondDefault) {
        if (n < 133 || n > kLastColumn)
            return fail_column();
        pop();
        push_slots(kLineBeyondDefault, n + 1, e);
        push_slots(first);
        return kContinue;
    }
    if (n >= 1 && n <= kLastNormalColumn) {
        pop();
        push_slots(kLine, n + 1, e);
        push_slots(first);
        return kContinue;
    }
    if (n == kDefaultLength)
        return at_default_end(first, kLineBeyondDefault, 133, e);
    return fail_column();
}

// <line> and <line-beyond-default>: the characters after the first.
int FreeLinePhase::line(int state)
{
    Word n = slot(1), e = slot(2);
    if (marker())
        return fail("A001");
    bool beyond = state == kLineBeyondDefault;
    if (kind_in(kLineEnds)) {
        if (beyond ? n < 133 || n > kCutColumn : n < 2 || n > kDefaultLength)
            return fail_column();
        return line_end(e != 0);
    }
    int match = kind_in(kSpec) ? kMatchSpec : kind_in(kDigits19) ? kMatchDigit19 : kMatchS;
    if (beyond) {
        if (n >= 133 && n <= kLastColumn) {
            set_slot(1, n + 1);
            push_slots(match);
            return kContinue;
        }
        if (n == kCutColumn && kind() != kind_of(kCharacterNames, "NUL") && kind() != ck::kTab)
            return cut_off(e != 0);
        return fail_column();
    }
    if (n >= 2 && n <= kLastNormalColumn) {
        set_slot(1, n + 1);
        push_slots(match);
        return kContinue;
    }
    if (n == kDefaultLength)
        return at_default_end(match, kLineBeyondDefault, 133, e);
    return fail_column();
}

int FreeLinePhase::run(int state)
{
    if (state >= kFirstEmitter) {
        if (state == kEmitIncludeEnd)
            emit(kEmitKind[static_cast<std::size_t>(state)], 0, slot(1), 0);
        else if (state == kEmitDigit || state == kEmitLetter)
            emit(kEmitKind[static_cast<std::size_t>(state)], slot(1), slot(2), slot(3));
        else
            emit(kEmitKind[static_cast<std::size_t>(state)], 0, slot(1), slot(2));
        pop();
        return kOutputReady;
    }
    if ((state >= kMatchDollar && state <= kMatchS) || state == kMatchDigit19) {
        if (!kind_in(match_set(state)) || marker())
            return fail("A001");
        emit(kPassKind[static_cast<std::size_t>(kind())], code(), ch(), pos());
        pop();
        return kConsumedOutput;
    }
    switch (state) {
    case kClassLineEnd:
    case kClassAnyButCR:
        if (!kind_in(state == kClassLineEnd ? kLineEnds : kAnyButCR))
            return fail("A001");
        pop();
        return kConsumedContinue;
    case kBeginOfSource:
        if (kind() != ck::kBeginMarker)
            return fail("A001");
        replace(kMightBeComment, {in()->w2, 1});
        return kConsumedContinue;
    case kMightBeComment: return might_be_comment();
    case kMightBeCommentBeyond: return might_be_comment_beyond();
    case kMightBeCommentNotHpf: return might_be_comment_not_hpf();
    case kCommentOrDirective:
    case kCommentOrDirective2:
    case kCommentOrDirective3:
    case kCommentOrDirective4: return comment_or_directive(state);
    case kCommentNotH:
    case kCommentNotP:
    case kCommentNotF:
    case kCommentNotDollar: return comment_not(state);
    case kComment: return comment();
    case kCommentBeyond:
        if (kind_in(kLineEnds))
            return line_end(false);
        if (kind_in(kAnyButCR)) {
            push_slots(kClassAnyButCR);
            return kContinue;
        }
        return fail("A001");
    case kHpfDirective: {
        Word n = slot(1), bp = slot(3);
        if (marker() || kind_in(kDigits))
            return fail("A001");
        if (n < 6 || n > kLastNormalColumn)
            return fail_column();
        replace(kMightBeCommentNotHpf, {bp, n});
        return kContinue;
    }
    case kNotComment:
    case kNotCommentBeyondDefault:
    case kNotHpfComment: return first_character(state);
    case kFirstS:
    case kFirstDigit: {
        if (!kind_in(state == kFirstS ? kPlain : kDigits))
            return fail("A001");
        Word c = ch(), p = pos();
        int emitter = emitter_of(kind());
        Word value = code();
        pop();
        if (emitter == kEmitLetter || emitter == kEmitDigit)
            push_slots(emitter, value, c, p);
        else
            push_slots(emitter, c, p);
        push_slots(kWaiter);
        push_slots(kWaitForInclude, p);
        return kConsumedContinue;
    }
    case kLine:
    case kLineBeyondDefault: return line(state);
    case kEmitCommentLine:
    case kReserveCommentLine:
    case kRestoreCommentLine:
        if (kind() == ck::kBeginMarker || kind() == ck::kErrorTerminal ||
            (state != kEmitCommentLine && marker()))
            return fail("A001");
        if (state != kRestoreCommentLine)
            emit(kOutCommentLine, 0, slot(1), slot(2));
        pop();
        return state == kRestoreCommentLine ? kContinue : kOutputReady;
    case kRestoreHpfDirective: {
        if (kind() != kind_of(kCharacterNames, "$") && kind() != ck::kIncludeBegin)
            return fail("A001");
        Word c = slot(1), p = slot(2);
        emit(kOutEndOfLine, 0, c, p);
        for (int i = 0; i < kWaiters; ++i)
            emit(kOutWaiter, 0, c, p);
        pop();
        push_slots(kFirstEmitter, c, p);
        push_slots(kWaiter);
        return kOutputReady;
    }
    case kWaitForInclude:
        if (kind() == ck::kBeginMarker || kind() == ck::kErrorTerminal)
            return fail("A001");
        for (int i = 0; i < kWaiters; ++i)
            emit(kOutWaiter, 0, kBlankChar, slot(1));
        pop();
        return kOutputReady;
    case kWaiter:
        if (kind() == ck::kBeginMarker || kind() == ck::kErrorTerminal)
            return fail("A001");
        if (kind() == ck::kIncludeBegin) {
            Word w = in()->w2;
            emit(kOutIncludeBegin, 0, w, 0);
            g_tab_count = 0;
            pop();
            push_slots(kEmitIncludeEnd, 0);
            push_slots(kIncludeEndFile, 0);
            push_slots(kMightBeComment, 1, w);
            return kConsumedOutput;
        }
        pop();
        return kContinue;
    case kError0009: {
        if (kind() == ck::kBeginMarker || kind() == ck::kErrorTerminal || kind() == kind_of(kCharacterNames, "\\"))
            return fail("A001");
        if (slot(1) != 0) {
            report("0009", {slot(2)});
            if (recovered_after_report())
                return kRecovered;
        }
        pop();
        return kContinue;
    }
    case kBottom:
        if (kind() != ck::kEndMarker)
            return fail("A001");
        emit(kOutEndMarker, 0, in()->w2, 0);
        return kOutputReady;
    case kIncludeEndFile: {
        if (kind() != ck::kIncludeEnd)
            return fail("A001");
        Word w = in()->w2;
        pop();
        set_slot(1, w);
        return kConsumedContinue;
    }
    case kNextColumn:
        // The callers give every next position directly.
        pop();
        return kContinue;
    default: return fail("A002");
    }
}

FreeLinePhase &phase()
{
    static FreeLinePhase p;
    return p;
}

}  // namespace

const TokenRecord *free_line_phase_next() { return phase().next(); }
void reset_free_line_phase() { phase().reset(); }
std::span<const std::string_view> free_line_symbols() { return kSymbols; }
std::span<const std::uint8_t> free_line_frame_sizes() { return kFrames; }
int &free_tab_count() { return g_tab_count; }

}  // namespace rzq::tokscan
