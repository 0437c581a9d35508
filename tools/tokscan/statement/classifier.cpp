#include "tools/tokscan/statement/classifier.h"

#include <array>
#include <cstdint>

#include "tools/tokscan/fixed/statement.h"
#include "tools/tokscan/framework/engine.h"
#include "tools/tokscan/framework/options.h"
#include "tools/tokscan/framework/reader.h"
#include "tools/tokscan/free/statement.h"

namespace rzq::tokscan {

namespace {

enum Symbol : int {
    kHpfOpt = 1,
    kDollarOpt,
    kSemicolonOpt,
    kAfterEquals,
    kAlphanumChar,
    kAnyNotParenLetter,
    kAnyNormalNotLetterString,
    kAnyNormalNotLetter,
    kAnyNormal,
    kAss,
    kAssChoice,
    kBlankOpt,
    kBlankSym,
    kConstrNameOrIdent,
    kDigitSym,
    kLabel,
    kLetterSym,
    kLookColon,
    kLookColonCommon,
    kLookColonNoComplex,
    kLookEqNoParen,
    kLookEq,
    kLookEqCommonNoParen,
    kLookEqCommon,
    kLookEqNoComplexNoParen,
    kLookEqNoComplex,
    kLookDo,
    kLookDoCommon,
    kLookDoNoComplex,
    kLookFunc,
    kLookIf,
    kMaybeCommaEqComma,
    kMaybeComplex,
    kMaybeComplexL,
    kMaybeConstrName,
    kMaybeFunc,
    kMaybeIf,
    kMaybeNestedHeld,
    kMaybeNested,
    kMoreBlankOpt,
    kNestedOpen,
    kNested,
    kNestedCommon,
    kNestedCommonL,
    kNoComplexAfter,
    kNotNested,
    kSpecNoCommaSlash,
    kSpecNoCommaEqParenColonPercent,
    kSpecNoCommaEqParenColonStar,
    kSpecNoCommaEqParenColonSlashPercentStar,
    kSpecNoCommaEqParenColonSlash,
    kSpecNoCommaEqParenColon,
    kSpecNoComma,
    kSpecNoSlash,
    kStatements,
    kCloseTerminal,
    kBottom,
    kEndTerminal,
    kReserve,
    kEmitClose,
    kEmitEnd,
    kEmitArrayClose,
};

constexpr std::array<std::string_view, 63> kSymbols{
    "", "<!HPF$-directive-opt>", "<$-directive-opt>", "<;-opt>", "<after_=>", "<alphanum_char>", "<any-()letter>",
    "<any_normal-letter\"\">", "<any_normal-letter>", "<any_normal>", "<ass>", "<ass_choice>", "<blank-opt>",
    "<blank>", "<constr_name_or_ident>", "<digit>", "<label>", "<letter>", "<look_for_:>", "<look_for_:_common>",
    "<look_for_:_no_complex>", "<look_for_=-()>", "<look_for_=>", "<look_for_=_common-()>",
    "<look_for_=_common>", "<look_for_=_no_complex-()>", "<look_for_=_no_complex>", "<look_for_do>",
    "<look_for_do_common>", "<look_for_do_no_complex>", "<look_for_func>", "<look_for_if>", "<maybe_,=,>",
    "<maybe_complex>", "<maybe_complex_l>", "<maybe_constr_name>", "<maybe_func>", "<maybe_if>",
    "<maybe_nested_()(>", "<maybe_nested_()>", "<more-blank-opt>", "<nested_()(>", "<nested_()>",
    "<nested_()_common>", "<nested_()_common_l>", "<no_complex_after>", "<not_nested_()>", "<spec-,/>",
    "<spec-,=():%>", "<spec-,=():*>", "<spec-,=():/%*>", "<spec-,=():/>", "<spec-,=():>", "<spec-,>",
    "<spec-/>", "<statements>", ")", "BOTTOM-MARKER", "end_of_statement", "{RESERVE}", "{())}",
    "{(end_of_statement)}", "{(maybe_/))}"};

// Words per frame: the symbol and its slots.
constexpr std::array<std::uint8_t, 63> kFrames{
    1, 1, 1, 1, 4, 1, 1, 1, 1, 1, 3, 4, 1, 2, 2, 1, 1, 3, 3, 3, 3, 2, 2, 2, 2, 3, 2, 2, 2, 2, 3, 3,
    2, 2, 2, 2, 3, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 1, 2, 1, 3, 2, 2};

const SyncState kSync[] = {{kStatements, {st::kEndOfStatement}}};
const EngineConfig kConfig{'c', kSymbols, kFrames, kBottom, &kStatementTokens, &kClassifiedTokens,
                           7496, 16, 1004, kSync};

// ---- input kinds ----
constexpr std::int32_t in_kind(std::string_view n) { return kind_of(kStatementNames, n); }
constexpr std::int32_t kPercent = in_kind("%"), kOpen = in_kind("("), kClose = in_kind(")"),
                       kStar = in_kind("*"), kComma = in_kind(","), kSlash = in_kind("/"),
                       kColon = in_kind(":"), kSemicolon = in_kind(";"), kEquals = in_kind("="),
                       kDollar = in_kind("$"), kUnderscore = in_kind("_"), kDot = in_kind("."),
                       kDotExpon = in_kind("._expon"), kDotDefop = in_kind("._defop");

// ---- output kinds ----
constexpr std::int32_t out_kind(std::string_view n) { return kind_of(kClassifiedNames, n); }
constexpr std::int32_t kOutAssign = out_kind("assign_stmt"), kOutConstrName = out_kind("constr_name"),
                       kOutDo = out_kind("do=,"), kOutKeyword = out_kind("keyword"),
                       kOutKeywordParen = out_kind("keyword_()"), kOutArrayOpen = out_kind("maybe_(/"),
                       kOutArrayClose = out_kind("maybe_/)"), kOutComplex = out_kind("maybe_complex_lit"),
                       kOutFunc = out_kind("maybe_func"), kOutIfAssign = out_kind("maybe_if()a="),
                       kOutIfWhereAssign = out_kind("maybe_if()where()a="), kOutComma = out_kind(","),
                       kOutCharComma = out_kind(",_char*"), kOutClose = out_kind(")"),
                       kOutOpen = out_kind("("), kOutSlash = out_kind("/"),
                       kOutEndOfStatement = out_kind("end_of_statement"), kOutEndMarker = out_kind("END-MARKER");

// The output kind of each input kind of the same name.
const std::array<std::int32_t, kStatementNames.size()> kCopyKind = [] {
    std::array<std::int32_t, kStatementNames.size()> t{};
    for (std::size_t k = 1; k < kStatementNames.size(); ++k)
        t[k] = kind_of(kClassifiedNames, kStatementNames[k]);
    return t;
}();

using KindSet = KindSetOf<kStatementNames.size()>;
constexpr KindSet kinds(std::initializer_list<std::string_view> names) { return kind_set(kStatementNames, names); }
constexpr KindSet kOperators = kinds({"%", "*", "+", ",", "-", ".", "._99.", "._99.9", "._defop", "._expon", "/",
                                      ":", "<", "=", ">", "\\", "_kind", "'"});
// The operators every <spec-...> accepts.
constexpr KindSet kCommonOperators =
    kinds({"+", "-", ".", "._99.", "._99.9", "._defop", "._expon", "<", ">", "\\", "_kind", "'"});
constexpr KindSet kNameItems = kinds({"$", "_", "char_string", "char_string_holl", "digit", "int_const_txt", "letter"});
constexpr KindSet kErrorKinds = kinds({"!HPF$-directive", "$-directive", "END-MARKER", "ERROR_TERMINAL", "WAITER",
                                       "no_stmt_label", "stmt_label"});
constexpr KindSet kAlphanum = kinds({"$", "_", "digit", "int_const_txt", "letter"});
constexpr KindSet kLetters = kinds({"$", "letter"});
constexpr KindSet kNumberStart = kinds({"_", "digit", "int_const_txt"});
constexpr KindSet kStrings = kinds({"char_string", "char_string_holl"});
constexpr KindSet kNonLetterItems = kinds({"_", "char_string", "char_string_holl", "digit", "int_const_txt"});
constexpr KindSet kStatementEnd = kinds({";", "end_of_statement"});
constexpr KindSet kHeadItems = kinds({"!HPF$-directive", "$", "$-directive", "letter"});
constexpr KindSet kAssignmentStops = kinds({"!HPF$-directive", "$-directive", ")", "END-MARKER", "ERROR_TERMINAL",
                                            "WAITER", "stmt_label"});

// The kinds each <spec-...> symbol copies besides the common operators.
constexpr KindSet kSpecStarSlash = kinds({"*", "/"});
constexpr KindSet kSpecPercentSlash = kinds({"%", "/"});
constexpr KindSet kSpecPercentStar = kinds({"%", "*"});
constexpr KindSet kSpecPercentStarSlash = kinds({"%", "*", "/"});
constexpr KindSet kSpecNoCommaSlashExtra = kinds({"%", "*", ":", "="});
constexpr KindSet kSpecNoCommaExtra = kinds({"%", "*", "/", ":", "="});
constexpr KindSet kSpecNoSlashExtra = kinds({"%", "*", ",", ":", "="});
constexpr KindSet kNoKinds{};

const KindSet &spec_extra(int symbol)
{
    switch (symbol) {
    case kSpecNoCommaEqParenColonPercent: return kSpecStarSlash;
    case kSpecNoCommaEqParenColonStar: return kSpecPercentSlash;
    case kSpecNoCommaEqParenColonSlash: return kSpecPercentStar;
    case kSpecNoCommaEqParenColon: return kSpecPercentStarSlash;
    case kSpecNoCommaSlash: return kSpecNoCommaSlashExtra;
    case kSpecNoComma: return kSpecNoCommaExtra;
    case kSpecNoSlash: return kSpecNoSlashExtra;
    default: return kNoKinds;
    }
}

// The context code of the group right behind word* (CHARACTER FUNCTION
// F*(4)(K)); it counts as the code 5 of word( except that a group behind
// it makes a FUNCTION heading's shape.
constexpr Word kStarGroupContext = 6;
Word first_group(Word code) { return code == kStarGroupContext ? 5 : code; }
// The context code after a name behind a closing parenthesis.
Word next_context(Word code)
{
    code = first_group(code);
    return code == 5 ? 3 : code == 3 ? 1 : code;
}
// The <ass> choice when "=" follows.
Word assignment_choice(Word code)
{
    code = first_group(code);
    return code == 5 ? 4 : code == 3 ? 1 : code == 1 ? 2 : code;
}

class ClassifierPhase final : public Engine {
public:
    ClassifierPhase() : Engine(kConfig)
    {
        set_lower(0, fixed_stmt_phase_next);
        set_lower(1, free_stmt_phase_next);
    }

protected:
    int start() override
    {
        reset_level_name();
        select_lower(options().free_form ? 1 : 0);
        put(kStatements);
        return started();
    }
    int run(int state) override;

private:
    void put(int symbol, Word s1 = 0, Word s2 = 0, Word s3 = 0) { push_slots(symbol, s1, s2, s3); }
    // Stores a value along a chain: the head names a slot of the frame below.
    void store(Word head, Word value) { set_slot_below(static_cast<int>(head), value); }
    Word character() const { return in()->w2 & 0xFF; }
    Word position() const { return in()->w3; }
    void copy() { emit(kCopyKind[static_cast<std::size_t>(kind())], in()->w1, in()->w2, in()->w3); }
    void fill(std::int32_t mark, Word start) { decide_pending(mark, start, 0); }
    void drop() { decide_pending(kDroppedKind, 0, 0); }
    // A closing parenthesis to come: its terminal above the symbol that copies it.
    void put_close()
    {
        put(kEmitClose);
        put(kCloseTerminal, 1, 2);
    }
    // A "(" held until the next item shows whether it opens an array constructor.
    void put_held_open()
    {
        put_close();
        put(kMaybeNestedHeld, character(), position());
    }
    // Copies the current item, which symbol takes the place of the top.
    int copy_then(int symbol, std::initializer_list<Word> attrs = {})
    {
        copy();
        replace(symbol, attrs);
        return done(true);
    }
    // Copies the current item; the operands of the statement or list follow.
    int copy_then_operands() { return copy_then(kMaybeNested); }
    // A "(" whose parenthesis may hold a complex literal or open an array
    // constructor: reserved for its mark and copied; what follows it is an operand.
    int open_nested()
    {
        reserve_pending();
        copy();
        pop();
        put(kNotNested);
        put(kNestedOpen);
        return done(true);
    }
    // Copies the current item and pops.
    int copy_pop()
    {
        copy();
        pop();
        return done(true);
    }
    int blank()
    {
        put(kBlankSym, 0);
        return done(false);
    }
    bool code_in_range(std::int32_t lo, std::int32_t hi) const
    {
        auto c = static_cast<std::int32_t>(static_cast<std::uint32_t>(in()->w1));
        return (c >= 0 && c >= lo && c <= hi) || (c < 0 && (-c < lo || -c > hi));
    }

    int statements();
    int letter_sym();
    int spec(int symbol);
    int maybe_constr_name();
    int constr_name_or_ident();
    int maybe_comma_eq_comma();
    int look_do(int symbol);
    int look_eq(int symbol);
    int look_eq_common(bool no_paren);
    int look_colon(int symbol);
    int look_func();
    int after_group(int symbol);
    int after_equals();
    int ass_choice();
    int ass();
    int maybe_nested();
    int not_nested(bool in_parenthesis);
    int maybe_nested_held();
    int nested_open(bool first);
    int nested_common();
    int no_complex_after();
    int maybe_complex(bool after_number);
};

int ClassifierPhase::statements()
{
    std::int32_t k = kind();
    if (k == st::kNoStmtLabel || k == st::kStmtLabel) {
        put(kEmitEnd);
        put(kEndTerminal, 1);
        put(kSemicolonOpt);
        put(kMaybeConstrName);
        put(kLetterSym, 0, 1);
        put(kHpfOpt);
        put(kDollarOpt);
        put(kReserve);
        put(kBlankOpt);
        put(kLabel);
        return done(false);
    }
    if (kind_in(kStatementEnd)) {
        put(kEmitEnd);
        put(kEndTerminal, 1);
        put(kSemicolonOpt);
        return done(false);
    }
    if (k == st::kBlank)
        return blank();
    if (k == st::kWaiter) {
        copy();
        return done(true);
    }
    if (k == st::kEndMarker) {
        pop();
        return done(false);
    }
    return fail("A001");
}

int ClassifierPhase::letter_sym()
{
    if (!kind_in(kLetters))
        return fail("A001");
    if (kind() != kDollar && !code_in_range(39, 64))
        return fail("A003");
    copy();
    Word c = character(), p = position(), c_head = slot(1), p_head = slot(2);
    store(c_head, c);
    store(p_head, p);
    pop();
    return done(true);
}

int ClassifierPhase::spec(int symbol)
{
    if (kind_in(kCommonOperators) || kind_in(spec_extra(symbol)))
        return copy_pop();
    return fail("A001");
}

int ClassifierPhase::maybe_constr_name()
{
    Word start = slot(1);
    std::int32_t k = kind();
    if (kind_in(kAlphanum)) {
        put(kAlphanumChar);
        return done(false);
    }
    if (k == kOpen)
        return copy_then(kLookFunc, {start, 5});
    if (k == kStar) {
        // Slot 2 tells that the "*" follows the word at once.
        copy();
        pop();
        put(kLookEqNoComplexNoParen, start, 1);
        return done(true);
    }
    if (k == kComma)
        return copy_then(kMaybeCommaEqComma, {start});
    if (k == kColon)
        return copy_then(kConstrNameOrIdent, {start});
    if (k == kEquals)
        return copy_then(kLookDo, {start});
    if (kind_in(kOperators)) {
        pop();
        put(kLookEqNoParen, start);
        put(kSpecNoCommaEqParenColonStar);
        return done(false);
    }
    if (kind_in(kStatementEnd)) {
        fill(kOutKeyword, start);
        pop();
        return done(false);
    }
    if (kind_in(kStrings)) {
        fill(kOutKeyword, start);
        return copy_then_operands();
    }
    if (k == st::kBlank)
        return blank();
    return fail("A001");
}

int ClassifierPhase::constr_name_or_ident()
{
    Word start = slot(1);
    std::int32_t k = kind();
    if (kind_in(kLetters) || k == st::kBlank) {
        fill(kOutConstrName, start);
        reserve_pending();
        pop();
        put(kMaybeConstrName);
        if (k == st::kBlank)
            put(kBlankSym, 1);
        else
            put(kLetterSym, 0, 1);
        return done(false);
    }
    if (k == kColon) {
        fill(kOutKeyword, start);
        return copy_then_operands();
    }
    return fail("A001");
}

int ClassifierPhase::maybe_comma_eq_comma()
{
    Word start = slot(1);
    std::int32_t k = kind();
    if (kind_in(kNameItems)) {
        put(kAnyNormal);
        return done(false);
    }
    if (k == kComma) {
        copy();
        return done(true);
    }
    if (k == kEquals) {
        fill(kOutDo, start);
        return copy_then_operands();
    }
    if (k == kColon) {
        fill(kOutKeyword, start);
        return copy_then_operands();
    }
    if (kind_in(kOperators)) {
        fill(kOutKeyword, start);
        pop();
        put(kMaybeNested);
        put(kSpecNoCommaEqParenColon);
        return done(false);
    }
    if (k == kOpen) {
        fill(kOutKeyword, start);
        pop();
        put(kMaybeNested);
        put_held_open();
        return done(true);
    }
    if (kind_in(kStatementEnd)) {
        fill(kOutKeyword, start);
        pop();
        return done(false);
    }
    if (k == st::kBlank)
        return blank();
    return fail("A001");
}

// <look_for_do> and <look_for_do_no_complex>.
int ClassifierPhase::look_do(int symbol)
{
    Word start = slot(1);
    std::int32_t k = kind();
    if (k == st::kBlank)
        return blank();
    if (k == kOpen) {
        if (symbol == kLookDo) {
            reserve_pending();
            copy();
            pop();
            put(kLookDoNoComplex, start);
            put(kNestedOpen);
        } else {
            put_held_open();
        }
        return done(true);
    }
    if (k == kClose || kind_in(kErrorKinds) || k <= 0)
        return fail("A001");
    replace(kLookDoCommon, {start});
    return done(false);
}

// The six <look_for_=...> companions; the common members apart.
int ClassifierPhase::look_eq(int symbol)
{
    Word start = slot(1);
    std::int32_t k = kind();
    if (k == st::kBlank)
        return blank();
    bool no_paren = symbol == kLookEqNoParen || symbol == kLookEqNoComplexNoParen;
    if (k == kOpen) {
        if (symbol == kLookEq || symbol == kLookEqNoParen) {
            reserve_pending();
            copy();
            pop();
            put(kLookEqNoComplex, start);
            put(kNestedOpen);
        } else if (symbol == kLookEqNoComplex) {
            put_held_open();
        } else {
            Word context = slot(2) == 1 ? kStarGroupContext : 5;
            copy();
            pop();
            put(kLookFunc, context, start);
        }
        return done(true);
    }
    if (k == kClose || kind_in(kErrorKinds) || k <= 0)
        return fail("A001");
    replace(no_paren ? kLookEqCommonNoParen : kLookEqCommon, {start});
    return done(false);
}

int ClassifierPhase::look_eq_common(bool no_paren)
{
    Word start = slot(1);
    std::int32_t k = kind();
    if (kind_in(kNameItems)) {
        pop();
        put(no_paren ? kLookEqNoComplexNoParen : kLookEqNoComplex, start);
        put(kAnyNormal);
        return done(false);
    }
    if (k == kSlash && no_paren) {
        fill(kOutKeyword, start);
        return copy_then_operands();
    }
    if (k == kComma) {
        fill(kOutKeyword, start);
        reserve_pending();
        Word c = character(), p = position();
        pop();
        put(kLookColon, c, p);
        return done(true);
    }
    if (k == kColon) {
        fill(kOutKeyword, start);
        return copy_then_operands();
    }
    if (k == kEquals)
        return copy_then(kAfterEquals, {start, 0, static_cast<Word>(no_paren ? kLookEqCommonNoParen : kLookEqCommon)});
    if (kind_in(kOperators)) {
        pop();
        put(no_paren ? kLookEqNoParen : kLookEq, start);
        put(no_paren ? kSpecNoCommaEqParenColonSlash : kSpecNoCommaEqParenColon);
        return done(false);
    }
    if (kind_in(kStatementEnd)) {
        fill(no_paren ? kOutKeyword : kOutFunc, start);
        pop();
        return done(false);
    }
    return fail("A001");
}

// <look_for_:>, its no-complex companion and its common member.
int ClassifierPhase::look_colon(int symbol)
{
    Word c = slot(1), p = slot(2);
    std::int32_t k = kind();
    if (symbol != kLookColonCommon) {
        if (k == st::kBlank)
            return blank();
        if (k == kOpen) {
            if (symbol == kLookColon) {
                reserve_pending();
                copy();
                pop();
                put(kLookColonNoComplex, c, p);
                put(kNestedOpen);
            } else {
                put_held_open();
            }
            return done(true);
        }
        if (k == kClose || kind_in(kErrorKinds) || k <= 0)
            return fail("A001");
        replace(kLookColonCommon, {p, c});
        return done(false);
    }
    if (kind_in(kNameItems)) {
        pop();
        put(kLookColonNoComplex, c, p);
        put(kAnyNormal);
        return done(false);
    }
    if (k == kComma)
        return copy_then(kLookColon, {p, c});
    if (k == kColon || k == kEquals) {
        decide_pending(k == kColon ? kOutComma : kOutCharComma, c, p);
        return copy_then_operands();
    }
    if (kind_in(kOperators)) {
        pop();
        put(kLookColon, c, p);
        put(kSpecNoCommaEqParenColon);
        return done(false);
    }
    if (kind_in(kStatementEnd)) {
        decide_pending(kOutCharComma, c, p);
        pop();
        return done(false);
    }
    return fail("A001");
}

int ClassifierPhase::look_func()
{
    Word context = slot(1), start = slot(2);
    std::int32_t k = kind();
    if (k == st::kBlank)
        return blank();
    if (kind_in(kLetters)) {
        pop();
        put(kMaybeFunc, context, start);
        put_close();
        put(kNotNested);
        put(kLetterSym, 0, 0);
        return done(false);
    }
    if (k == kClose)
        return copy_then(kMaybeFunc, {start, context});
    if (k == kOpen) {
        reserve_pending();
        copy();
        pop();
        put(kLookIf, context, start);
        put_close();
        put(kNotNested);
        put(kNestedOpen);
        return done(true);
    }
    if (kind_in(kOperators) || kind_in(kNonLetterItems)) {
        pop();
        put(kLookIf, context, start);
        put_close();
        put(kMaybeNested);
        put(kAnyNotParenLetter);
        return done(false);
    }
    return fail("A001");
}

// <maybe_func>, <look_for_if> and <maybe_if>.
int ClassifierPhase::after_group(int symbol)
{
    Word context = slot(1), start = slot(2);
    std::int32_t k = kind();
    bool func = symbol == kMaybeFunc, if_form = symbol == kMaybeIf;
    if (k == st::kBlank)
        return blank();
    if (if_form && kind_in(kNameItems)) {
        put(kAnyNormal);
        return done(false);
    }
    if (kind_in(kLetters)) {
        pop();
        put(kMaybeIf, next_context(context), start);
        put(kLetterSym, 0, 0);
        return done(false);
    }
    if (kind_in(kNonLetterItems)) {
        pop();
        put(func ? kLookEq : kLookEqNoParen, start);
        put(kAnyNormalNotLetter);
        return done(false);
    }
    // After a group and a name, "%" selects a component; so does "." (a
    // record's field) after the group of a logical IF (IF (L) R.X = 1).
    // Under a logical IF a subscript may come before either selector too:
    // IF (L) R(2)%X = 1, IF (L) R(I).X = 1.
    // The statement phase gives a period after ")" the kind "._expon" or,
    // before a name and a period or a blank, "._defop".
    const bool under_if = first_group(context) != 5;
    const bool dot = k == kDot || (under_if && (k == kDotExpon || k == kDotDefop));
    if ((k == kPercent && (func || if_form || under_if)) || (dot && (if_form || under_if))) {
        copy();
        if (!if_form)
            replace(kMaybeIf, {start, context});
        return done(true);
    }
    if (k == kOpen) {
        copy();
        if (if_form) {
            replace(kLookFunc, {start, context});
        } else if (context == kStarGroupContext) {
            // word*(len)(args): a FUNCTION heading with its length after the name.
            pop();
            put(kMaybeFunc, 5, start);
            put_close();
            put(kMaybeNested);
        } else {
            pop();
            put(kMaybeIf, context, start);
            put_close();
            put(kMaybeNested);
        }
        return done(true);
    }
    if (k == kComma) {
        fill(kOutKeyword, start);
        if (if_form) {
            copy();
            replace(kMaybeNested);
        } else {
            reserve_pending();
            Word c = character(), p = position();
            pop();
            put(kLookColon, c, p);
        }
        return done(true);
    }
    if (k == kColon) {
        fill(kOutKeyword, start);
        return copy_then_operands();
    }
    if (k == kEquals)
        return copy_then(kAfterEquals, {start, context, static_cast<Word>(symbol)});
    if (kind_in(kOperators)) {
        pop();
        if (if_form) {
            fill(kOutKeyword, start);
            put(kMaybeNested);
            put(kSpecNoCommaEqParenColonPercent);
        } else {
            put(func ? kLookEq : kLookEqNoParen, start);
            put(func ? kSpecNoCommaEqParenColonPercent : kSpecNoCommaEqParenColon);
        }
        return done(false);
    }
    if (kind_in(kStatementEnd)) {
        fill(func ? kOutFunc : kOutKeywordParen, start);
        pop();
        return done(false);
    }
    return fail("A001");
}

// After "=" behind the first word's group or a name: a second "=" makes
// the operator "==" (WRITE (*, F) K == 2), anything else an assignment.
// Slot 1 the symbol that met the "=", 2 its context code, 3 the start.
int ClassifierPhase::after_equals()
{
    auto origin = static_cast<int>(slot(1));
    Word context = slot(2), start = slot(3);
    const bool group = origin == kMaybeFunc || origin == kLookIf || origin == kMaybeIf;
    if (kind() == kEquals) {
        copy();
        pop();
        if (origin == kMaybeIf) {
            fill(kOutKeyword, start);
            put(kMaybeNested);
        } else {
            put(origin == kMaybeFunc || origin == kLookEqCommon ? kLookEq : kLookEqNoParen, start);
        }
        return done(true);
    }
    if (group) {
        pop();
        put(kAssChoice, 1, assignment_choice(context), start);
        return done(false);
    }
    fill(kOutAssign, start);
    replace(kMaybeNested);
    return done(false);
}

int ClassifierPhase::ass_choice()
{
    if (kind_in(kAssignmentStops) || kind() <= 0)
        return fail("A001");
    Word counter = slot(1), choice = slot(2), start = slot(3);
    if (counter >= 1 && counter < choice) {
        set_slot(1, counter + 1);
        return done(false);
    }
    if (counter == choice) {
        replace(kAss, {start, choice});
        return done(false);
    }
    return fail("A003");
}

int ClassifierPhase::ass()
{
    Word choice = slot(1), start = slot(2);
    if (kind() == st::kNoStmtLabel) {
        if (choice >= 1 && choice <= 5) {
            set_slot(1, choice + 1);
            return done(true);
        }
        if (choice == 6) {
            set_slot(1, 1);
            return done(false);
        }
        return fail("A003");
    }
    if (kind_in(kAssignmentStops) || kind() <= 0)
        return fail("A001");
    switch (choice) {
    case 1:
    case 2:
    case 3:
    case 4: {
        static constexpr std::int32_t kMarks[] = {0, kOutIfAssign, kOutIfWhereAssign, kOutKeywordParen, kOutAssign};
        fill(kMarks[choice], start);
        replace(kMaybeNested);
        return done(false);
    }
    case 5: replace(kLookEq, {start}); return done(false);
    case 6: set_slot(1, 1); return done(false);
    default: return fail("A003");
    }
}

int ClassifierPhase::maybe_nested()
{
    std::int32_t k = kind();
    if (k == st::kBlank)
        return blank();
    if (kind_in(kNameItems)) {
        pop();
        put(kNotNested);
        put(kAnyNormal);
        return done(false);
    }
    if (k == kSlash) {
        copy();
        return done(true);
    }
    if (kind_in(kOperators)) {
        put(kSpecNoSlash);
        return done(false);
    }
    if (k == kOpen)
        return open_nested();
    if (k == kClose || kind_in(kStatementEnd)) {
        pop();
        return done(false);
    }
    return fail("A001");
}

// <not_nested_()>, and <nested_()_common_l> (ends), which is inside a
// parenthesis and so takes no statement end.
int ClassifierPhase::not_nested(bool in_parenthesis)
{
    std::int32_t k = kind();
    if (k == st::kBlank)
        return blank();
    if (kind_in(kNameItems)) {
        put(kAnyNormal);
        return done(false);
    }
    if (k == kSlash)
        return copy_then_operands();
    if (kind_in(kOperators)) {
        pop();
        put(kMaybeNested);
        put(kSpecNoSlash);
        return done(false);
    }
    if (k == kOpen) {
        put_held_open();
        return done(true);
    }
    if (k == kClose || (!in_parenthesis && kind_in(kStatementEnd))) {
        pop();
        return done(false);
    }
    return fail("A001");
}

int ClassifierPhase::maybe_nested_held()
{
    Word c = slot(1), p = slot(2);
    std::int32_t k = kind();
    if (k == st::kBlank)
        return blank();
    if (k == kSlash) {
        Word slash = position();
        emit(kOutArrayOpen, 0, slash, 0);
        emit(kOutOpen, 0, c, p);
        copy();
        pop();
        put(kEmitArrayClose, slash);
        put(kMaybeNested);
        return done(true);
    }
    if (k == kOpen) {
        emit(kOutOpen, 0, c, p);
        return open_nested();
    }
    if (k == kClose) {
        emit(kOutOpen, 0, c, p);
        pop();
        return done(false);
    }
    if (kind_in(kNameItems) || kind_in(kOperators)) {
        emit(kOutOpen, 0, c, p);
        bool name = kind_in(kNameItems);
        pop();
        put(name ? kNotNested : kMaybeNested);
        put(name ? kAnyNormal : kSpecNoSlash);
        return done(false);
    }
    return fail("A001");
}

// <nested_()(> (first) and <nested_()>.
int ClassifierPhase::nested_open(bool first)
{
    std::int32_t k = kind();
    if (k == st::kBlank)
        return blank();
    if (k == kSlash) {
        if (!first) {
            copy();
            return done(true);
        }
        Word slash = position();
        decide_pending(kOutArrayOpen, slash, 0);
        copy();
        pop();
        put_close();
        put(kEmitArrayClose, slash);
        put(kMaybeNested);
        return done(true);
    }
    if (kind_in(kStatementEnd) || kind_in(kErrorKinds) || k <= 0)
        return fail("A001");
    pop();
    if (first)
        put_close();
    put(kNestedCommon);
    return done(false);
}

int ClassifierPhase::nested_common()
{
    std::int32_t k = kind();
    if (kind_in(kNumberStart)) {
        pop();
        put(kNoComplexAfter);
        put(kAnyNormalNotLetterString);
        return done(false);
    }
    if (k == kComma) {
        Word p = position();
        return copy_then(kMaybeComplex, {p});
    }
    if (kind_in(kOperators) && k != kSlash) {
        pop();
        put(kNested);
        put(kSpecNoCommaSlash);
        return done(false);
    }
    if (kind_in(kLetters)) {
        drop();
        pop();
        put(kNestedCommonL);
        put(kLetterSym, 0, 0);
        return done(false);
    }
    if (kind_in(kStrings)) {
        drop();
        return copy_then(kNestedCommonL);
    }
    if (k == kOpen) {
        drop();
        return open_nested();
    }
    if (k == kClose) {
        drop();
        pop();
        return done(false);
    }
    return fail("A001");
}

int ClassifierPhase::no_complex_after()
{
    std::int32_t k = kind();
    if (k == st::kBlank)
        return blank();
    if (kind_in(kNameItems)) {
        put(kAnyNormal);
        return done(false);
    }
    if (k == kComma) {
        Word p = position();
        return copy_then(kMaybeComplex, {p});
    }
    if (kind_in(kOperators)) {
        put(kSpecNoComma);
        return done(false);
    }
    if (k == kOpen) {
        drop();
        pop();
        put(kNotNested);
        put_held_open();
        return done(true);
    }
    if (k == kClose) {
        drop();
        pop();
        return done(false);
    }
    return fail("A001");
}

// <maybe_complex> and, after a number in the second part, <maybe_complex_l>.
int ClassifierPhase::maybe_complex(bool after_number)
{
    Word comma = slot(1);
    std::int32_t k = kind();
    if (k == st::kBlank)
        return blank();
    if (kind_in(kNumberStart)) {
        if (!after_number)
            become(kMaybeComplexL);
        put(kAnyNormalNotLetterString);
        return done(false);
    }
    if (kind_in(kLetters)) {
        if (after_number) {
            put(kLetterSym, 0, 0);
        } else {
            drop();
            pop();
            put(kNotNested);
            put(kLetterSym, 0, 0);
        }
        return done(false);
    }
    if (k == kClose) {
        decide_pending(kOutComplex, comma, 0);
        pop();
        return done(false);
    }
    if (k == kComma) {
        drop();
        return copy_then_operands();
    }
    if (kind_in(kOperators)) {
        put(kSpecNoComma);
        return done(false);
    }
    if (kind_in(kStrings)) {
        drop();
        return copy_then(kNotNested);
    }
    if (k == kOpen) {
        drop();
        return open_nested();
    }
    return fail("A001");
}

int ClassifierPhase::run(int state)
{
    std::int32_t k = kind();
    switch (state) {
    case kStatements: return statements();
    case kLabel:
        if (k == st::kNoStmtLabel || k == st::kStmtLabel)
            return copy_pop();
        return fail("A001");
    case kBlankOpt:
    case kMoreBlankOpt:
        if (k == st::kBlank) {
            if (state == kBlankOpt) {
                copy();
                become(kMoreBlankOpt);
            }
            return done(true);
        }
        if (kind_in(kHeadItems)) {
            pop();
            return done(false);
        }
        return fail("A001");
    case kDollarOpt:
    case kHpfOpt: {
        std::int32_t prefix = state == kDollarOpt ? st::kDollarDirective : st::kHpfDirective;
        if (k == prefix) {
            copy();
            become(kBlankOpt);
            return done(true);
        }
        if (k == kDollar || k == st::kLetter || (state == kDollarOpt && k == st::kHpfDirective)) {
            pop();
            return done(false);
        }
        return fail("A001");
    }
    case kSemicolonOpt:
        if (k == kSemicolon)
            return copy_pop();
        if (k == st::kEndOfStatement) {
            pop();
            return done(false);
        }
        return fail("A001");
    case kBlankSym:
        if (k == st::kBlank) {
            copy();
            Word head = slot(1), p = position();
            store(head, p);
            pop();
            return done(true);
        }
        return fail("A001");
    case kLetterSym: return letter_sym();
    case kDigitSym:
        if (k != st::kDigit)
            return fail("A001");
        if (!code_in_range(25, 34))
            return fail("A003");
        return copy_pop();
    case kAlphanumChar:
    case kAnyNormal:
    case kAnyNormalNotLetter:
    case kAnyNormalNotLetterString:
        if (kind_in(kStrings) && (state == kAnyNormal || state == kAnyNormalNotLetter))
            return copy_pop();
        if (kind_in(kLetters) && (state == kAlphanumChar || state == kAnyNormal)) {
            replace(kLetterSym, {0, 0});
            return done(false);
        }
        if (k == st::kDigit) {
            replace(kDigitSym);
            return done(false);
        }
        if (k == kUnderscore || k == st::kIntConstTxt)
            return copy_pop();
        return fail("A001");
    case kAnyNotParenLetter:
        if (k == kSlash)
            return copy_pop();
        if (kind_in(kOperators)) {
            replace(kSpecNoSlash);
            return done(false);
        }
        if (kind_in(kNonLetterItems)) {
            replace(kAnyNormalNotLetter);
            return done(false);
        }
        return fail("A001");
    case kSpecNoCommaSlash:
    case kSpecNoCommaEqParenColonPercent:
    case kSpecNoCommaEqParenColonStar:
    case kSpecNoCommaEqParenColonSlashPercentStar:
    case kSpecNoCommaEqParenColonSlash:
    case kSpecNoCommaEqParenColon:
    case kSpecNoComma:
    case kSpecNoSlash: return spec(state);
    case kMaybeConstrName: return maybe_constr_name();
    case kConstrNameOrIdent: return constr_name_or_ident();
    case kMaybeCommaEqComma: return maybe_comma_eq_comma();
    case kLookDo:
    case kLookDoNoComplex: return look_do(state);
    case kLookDoCommon: {
        Word start = slot(1);
        if (kind_in(kNameItems)) {
            pop();
            put(kLookDoNoComplex, start);
            put(kAnyNormal);
            return done(false);
        }
        if (k == kComma) {
            fill(kOutDo, start);
            return copy_then_operands();
        }
        if (kind_in(kOperators)) {
            pop();
            put(kLookDo, start);
            put(kSpecNoComma);
            return done(false);
        }
        if (kind_in(kStatementEnd)) {
            fill(kOutAssign, start);
            pop();
            return done(false);
        }
        return fail("A001");
    }
    case kLookEq:
    case kLookEqNoParen:
    case kLookEqNoComplex:
    case kLookEqNoComplexNoParen: return look_eq(state);
    case kLookEqCommon: return look_eq_common(false);
    case kLookEqCommonNoParen: return look_eq_common(true);
    case kLookColon:
    case kLookColonNoComplex:
    case kLookColonCommon: return look_colon(state);
    case kLookFunc: return look_func();
    case kMaybeFunc:
    case kLookIf:
    case kMaybeIf: return after_group(state);
    case kAfterEquals: return after_equals();
    case kAssChoice: return ass_choice();
    case kAss: return ass();
    case kMaybeNested: return maybe_nested();
    case kNotNested: return not_nested(false);
    case kMaybeNestedHeld: return maybe_nested_held();
    case kNestedOpen: return nested_open(true);
    case kNested: return nested_open(false);
    case kNestedCommon: return nested_common();
    case kNestedCommonL: return not_nested(true);
    case kNoComplexAfter: return no_complex_after();
    case kMaybeComplex: return maybe_complex(false);
    case kMaybeComplexL: return maybe_complex(true);
    case kCloseTerminal:
        if (k == kClose) {
            Word c_head = slot(1), p_head = slot(2), c = character(), p = position();
            store(c_head, c);
            store(p_head, p);
            pop();
            return kConsumedContinue;
        }
        return fail("A001");
    case kEndTerminal:
        if (k == st::kEndOfStatement) {
            Word head = slot(1), p = in()->w2;
            store(head, p);
            pop();
            return kConsumedContinue;
        }
        return fail("A001");
    case kBottom:
        if (k == st::kEndMarker) {
            emit(kOutEndMarker, 0, in()->w2, 0);
            return kOutputReady;
        }
        return fail("A001");
    case kReserve:
        reserve_pending();
        pop();
        return kContinue;
    case kEmitClose:
        emit(kOutClose, 0, slot(1), slot(2));
        pop();
        return kOutputReady;
    case kEmitEnd:
        emit(kOutEndOfStatement, 0, slot(1), 0);
        pop();
        return kOutputReady;
    case kEmitArrayClose:
        emit(kOutArrayClose, 0, slot(1), 0);
        pop();
        return kOutputReady;
    default: return fail("A002");
    }
}

ClassifierPhase &phase()
{
    static ClassifierPhase p;
    return p;
}

}  // namespace

const TokenRecord *stmt_classifier_phase_next() { return phase().next(); }
void reset_stmt_classifier_phase() { phase().reset(); }
std::span<const std::string_view> stmt_classifier_symbols() { return kSymbols; }
std::span<const std::uint8_t> stmt_classifier_frame_sizes() { return kFrames; }

}  // namespace rzq::tokscan
