#include "tools/tokscan/statement/lexer/lexer.h"

#include <array>
#include <cstring>
#include <string>

#include "tools/tokscan/framework/engine.h"
#include "tools/tokscan/framework/options.h"
#include "tools/tokscan/framework/reader.h"
#include "tools/tokscan/statement/classifier.h"
#include "tools/tokscan/statement/lexer/keywords.h"
#include "tools/tokscan/statement/lexer/lexemes.h"
#include "tools/tokscan/statement/lexer/routines.h"

namespace rzq::tokscan {

namespace {

enum Symbol : int {
    kHpfFormats = 1,
    kHpfNew,
    kSemicolonOpt,
    kHpfNewWord,
    kHpfOntoTarget,
    kHpfOntoTargetName,
    kHpfWithNameParen,
    kHpfWithName,
    kHpfOptParen,
    kHpfOptCommaOrColons,
    kHpfAlignSpecName,
    kHpfPermOpt,
    kAfterStar,
    kAfterDot,
    kAfterSlash,
    kAfterColon,
    kAfterLess,
    kAfterEquals,
    kAfterGreater,
    kAfterInt,
    kAfterKind,
    kAfterReal,
    kHpfCommaOrColons,
    kHpfAlignSpec,
    kArrayOpen,
    kArrayOpenSlash,
    kAssignLabel,
    kAssignTo,
    kAttrAfter,
    kAttrList,
    kBlankOpt,
    kConstrColon,
    kConstrName,
    kHpfDistAttr,
    kDigitString,
    kHpfLetters,
    kHpfFormatList,
    kHpfFormat,
    kHpfDist,
    kHpfDistNoBlank,
    kHpfDistTail,
    kDoAfterLabel,
    kDoLabel,
    kDoLabelDigits,
    kDollarAfter,
    kDollarList,
    kDollarSuffix,
    kElseIfAfter,
    kExponent,
    kExponentLetter,
    kExpr,
    kFirstStatement,
    kFirstStmt,
    kFormat,
    kFormatDigits,
    kFormatStart,
    kFormatValue,
    kFraction,
    kFuncArgs,
    kFuncLength,
    kFuncName,
    kFuncResult,
    kIfAfter,
    kImplicitAfter,
    kImplicitGroup,
    kImplicitSpec,
    kIncludeSemicolonOpt,
    kIncludeName,
    kIncludeOpen,
    kIncludeRestore,
    kHpfIndependentTail,
    kHpfIndependent,
    kIntentClose,
    kIntentOpen,
    kIoStart,
    kKindNameTail,
    kLengthValue,
    kNameEquals,
    kNameTail,
    kNotFirstStatement,
    kNotFirstStmt,
    kHpfViewOfName,
    kHpfViewOfNamePerm,
    kHpfOntoName,
    kParen,
    kParenOpen,
    kHpfViewPerm,
    kPrefixAfter,
    kHpfAlign,
    kHpfAlignW,
    kHpfWithBlank,
    kHpfWithBlankName,
    kHpfWithStar,
    kRecursive,
    kHpfDistO,
    kHpfOntoBlank,
    kHpfSecondColon,
    kHpfAlignSource,
    kHpfAlignWith,
    kSpecEquals,
    kSpecNameTail,
    kStatementEnd,
    kStmtLabel,
    kTypeAfterSelector,
    kTypeDefTerm,
    kTypeSelector,
    kTypeStar,
    kTypeStatement,
    kUseAfterComma,
    kUseAfterName,
    kUseName,
    kHpfViewOf,
    kHpfView,
    kHpfViewO,
    kHpfViewTarget,
    kWord,
    kReinitiate,
    kBottom,
    kEndTerminal,
    kEmitEnd,
};

constexpr std::array<std::string_view, 121> kSymbols{
    "", "<(dist-format-list)>", "<,NEW(variable-list)>", "<;-opt>", "<NEW>", "<ONTO_dist-target>",
    "<ONTO_dist-target_name>", "<WITH-name-or-withname()>", "<WITH-name-or-withname>", "<[(specification-expr)]>",
    "<[align-,-or-::]>", "<[name]>", "<[permutation]>", "<after_*>", "<after_.>", "<after_/>", "<after_:>",
    "<after_<>", "<after_=>", "<after_gt>", "<after_int>", "<after_kind>", "<after_real>", "<align-,-or-::>",
    "<align-spec>", "<array_open>", "<array_open_/>", "<assign_label>", "<assign_to>", "<attr_after>", "<attr_list>",
    "<blank-opt>", "<constr_colon>", "<constr_name>", "<di-tail>", "<digit_string>", "<directive_letters>",
    "<dist-format-list>", "<dist-format>", "<dist-stuff>", "<dist-stuff_no_blank>", "<dist-stuff_tail>",
    "<do_after_label>", "<do_label>", "<do_label_digits>", "<dollar_after>", "<dollar_list>", "<dollar_suffix>",
    "<else_if_after>", "<exponent>", "<exponent_letter>", "<expr>", "<first_statement>", "<first_stmt>", "<format>",
    "<format_digits>", "<format_start>", "<format_value>", "<fraction>", "<func_args>", "<func_length>", "<func_name>",
    "<func_result>", "<if_after>", "<implicit_after>", "<implicit_group>", "<implicit_spec>", "<include;-opt>",
    "<include_name>", "<include_open>", "<include_restore>", "<independent-tail-tail>", "<independent-tail>",
    "<intent_close>", "<intent_open>", "<io_start>", "<kind_name_tail>", "<length_value>", "<name=>", "<name_tail>",
    "<not_first_statement>", "<not_first_stmt>", "<of_name>", "<of_name_permutation>", "<onto_name>", "<paren>",
    "<paren_open>", "<permutation>", "<prefix_after>", "<realign_tail>", "<realign_w>", "<realign_w_blank_tail>",
    "<realign_w_blank_tail_tail>", "<realign_w_tail>", "<recursive>", "<redistribute_o>",
    "<redistribute_onto_blank_tail>", "<second_colon>", "<single-align-stuff>", "<single-align-stuff_WITH>",
    "<spec=>", "<spec_name_tail>", "<statement_end>", "<stmt_label>", "<type_after_selector>", "<type_def_term>",
    "<type_selector>", "<type_star>", "<type_statement>", "<use_after_comma>", "<use_after_name>", "<use_name>",
    "<view-attribute-stuff>", "<view-stuff>", "<view_o>", "<view_target>", "<word>",
    "<{reinitiate_statement_temp_storages}>", "BOTTOM-MARKER", "end_of_statement", "{(end_of_statement)}"};

// Words per frame: the symbol and its slots.
constexpr std::array<std::uint8_t, 121> kFrames{
    1, 1, 1, 1, 1, 1, 1, 3, 3, 1, 1, 1, 1, 2, 4, 2, 2, 2, 2, 2, 3, 3, 3, 1, 1, 2, 2, 1, 1, 1, 1, 1, 1, 1, 2, 4,
    2, 1, 1, 1, 1, 1, 2, 3, 3, 1, 1, 2, 1, 3, 3, 1, 1, 1, 4, 3, 1, 1, 3, 2, 1, 2, 1, 3, 1, 2, 2, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 3, 1, 4, 4, 1, 1, 3, 3, 3, 2, 2, 1, 2, 1, 4, 3, 3, 1, 2, 4, 5, 1, 1, 1, 4, 4, 1, 1, 2, 2, 2, 2,
    3, 1, 1, 1, 1, 1, 4, 1, 4, 2, 1, 1, 2};

// The symbols that skip the blanks of a fixed-form statement before the
// item they look at.
constexpr std::array<bool, kSymbols.size()> kSkipsBlanks = [] {
    std::array<bool, kSymbols.size()> t{};
    for (int s : {kDollarAfter, kDollarList, kArrayOpenSlash, kAssignLabel, kAssignTo, kAttrAfter, kAttrList, kConstrColon, kDoAfterLabel, kDoLabel, kElseIfAfter, kFuncArgs, kFuncName, kFuncResult, kIfAfter, kImplicitAfter, kImplicitGroup, kImplicitSpec, kIncludeName, kIntentClose, kIntentOpen, kIoStart, kLengthValue, kParenOpen, kPrefixAfter, kRecursive, kTypeAfterSelector, kTypeDefTerm, kTypeSelector, kTypeStar, kTypeStatement, kUseAfterComma, kUseAfterName, kUseName})
        t[static_cast<std::size_t>(s)] = true;
    return t;
}();

constexpr std::int32_t in_kind(std::string_view n) { return kind_of(kClassifiedNames, n); }
constexpr std::int32_t kInSemicolon = in_kind(";"), kInBlank = in_kind("BLANK"), kInEndMarker = in_kind("END-MARKER"),
                       kInWaiter = in_kind("WAITER"), kInEos = in_kind("end_of_statement"),
                       kInNoLabel = in_kind("no_stmt_label"), kInLabel = in_kind("stmt_label"),
                       kInKeyword = in_kind("keyword"), kInKeywordParen = in_kind("keyword_()"),
                       kInMaybeFunc = in_kind("maybe_func"), kInLetter = in_kind("letter"),
                       kInDigit = in_kind("digit"), kInDollar = in_kind("$"), kInUnderscore = in_kind("_"),
                       kInIntText = in_kind("int_const_txt"), kInAssign = in_kind("assign_stmt"),
                       kInOpen = in_kind("("), kInClose = in_kind(")"), kInComma = in_kind(","),
                       kInCharComma = in_kind(",_char*"), kInPlus = in_kind("+"), kInMinus = in_kind("-"),
                       kInPercent = in_kind("%"), kInColon = in_kind(":"), kInStar = in_kind("*"),
                       kInSlash = in_kind("/"), kInLess = in_kind("<"), kInEquals = in_kind("="),
                       kInGreater = in_kind(">"), kInString = in_kind("char_string"),
                       kInHollerith = in_kind("char_string_holl"), kInDot = in_kind("."),
                       kInDefop = in_kind("._defop"), kInDo = in_kind("do=,"), kInDot99 = in_kind("._99."),
                       kInDot99Digits = in_kind("._99.9"), kInDotExponent = in_kind("._expon"),
                       kInKind = in_kind("_kind"), kInComplex = in_kind("maybe_complex_lit"),
                       kInArrayOpen = in_kind("maybe_(/"), kInArrayClose = in_kind("maybe_/)"),
                       kInConstrName = in_kind("constr_name"),
                       kInIfAssign = in_kind("maybe_if()a="), kInIfWhereAssign = in_kind("maybe_if()where()a="),
                       kInDollarDirective = in_kind("$-directive"), kInHpfDirective = in_kind("!HPF$-directive"),
                       kInRecordMark = in_kind("'");

// Recovery resumes at the statement's end, or at a statement's start when
// it met no statement end.
const SyncState kSync[] = {{kStatementEnd, {kInSemicolon, kInEos}},
                           {kFirstStatement, {kInNoLabel, kInLabel, kInWaiter, kInEndMarker}},
                           {kNotFirstStatement, {kInNoLabel, kInLabel, kInWaiter, kInEndMarker}}};
const EngineConfig kConfig{'l', kSymbols, kFrames, kBottom, &kClassifiedTokens, &kLexemeTokens,
                           996, 16, 1580, kSync};

const std::int32_t kOutEndMarker = lexeme_kind("END-MARKER"), kOutEos = lexeme_kind("end_of_statement"),
                   kOutNoLabel = lexeme_kind("no_stmt_label"), kOutLabel = lexeme_kind("stmt_label"),
                   kOutName = lexeme_kind("name"), kOutNameEquals = lexeme_kind("name="),
                   kOutDigitString = lexeme_kind("digit-string"), kOutOp = lexeme_kind("OP"),
                   kOutAssignment = lexeme_kind("assignment_stmt"),
                   kOutLogical = lexeme_kind("logical-literal-constant"),
                   kOutReal = lexeme_kind("real_literal_constant"), kOutKindDigits = lexeme_kind("kind-digit-string"),
                   kOutKindName = lexeme_kind("kind-name"), kOutComplex = lexeme_kind("cmplx-literal"),
                   kOutSubroutineStmt = lexeme_kind("subroutine_stmt"),
                   kOutFunctionStmt = lexeme_kind("function_stmt"), kOutDo = lexeme_kind("DO"),
                   kOutDoShared = lexeme_kind("DO_SHARED"), kOutEndDoShared = lexeme_kind("END_DO_SHARED"),
                   kOutActionTerm = lexeme_kind("action-term-do-construct"), kOutOpen = lexeme_kind("("),
                   kOutClose = lexeme_kind(")"), kOutComma = lexeme_kind(","), kOutColon = lexeme_kind(":"),
                   kOutDoubleColon = lexeme_kind("::"), kOutArrayOpen = lexeme_kind("(/"),
                   kOutArrayClose = lexeme_kind("/)"), kOutDot = lexeme_kind("."),
                   kOutThenIf = lexeme_kind("IF-then-stmt"), kOutArithmeticIf = lexeme_kind("arithmetic-IF-stmt"),
                   kOutType = lexeme_kind("TYPE"), kOutTypeDef = lexeme_kind("TYPE-DEF"),
                   kOutImplicitRange = lexeme_kind("implicit-range"), kOutElse = lexeme_kind("ELSE"),
                   kOutElseIf = lexeme_kind("ELSE_IF"), kOutRecordMark = lexeme_kind("'");
// The lexemes of HPF directives.
const std::int32_t kOutWith = lexeme_kind("!HPF$-WITH"), kOutWithName = lexeme_kind("!HPF$-WITH-name"),
                   kOutOnto = lexeme_kind("!HPF$-ONTO"), kOutOntoName = lexeme_kind("!HPF$-ONTO-name"),
                   kOutBlock = lexeme_kind("!HPF$-BLOCK"), kOutCyclic = lexeme_kind("!HPF$-CYCLIC"),
                   kOutNew = lexeme_kind("!HPF$-NEW"), kOutBlankIrregular = lexeme_kind("BLANK_IRREGULAR"),
                   kOutOf = lexeme_kind("!HPF$-OF"), kOutOfName = lexeme_kind("!HPF$-OF-name");

// The operator code of each word of the operator word table, 0 for the
// logical constants and the two words that are no operators.
constexpr Word kDottedCodes[] = {0, 86, 87, 88, 0, 89, 90, 91, 92, 93, 94, 95, 96, 0, 0, 0};
// The code of a defined operator.
constexpr Word kDefinedOperatorCode = 126;

// The operators of one or two characters by their codes.
struct Operator {
    Word code;
};
constexpr Operator kPercentOp{81}, kStarOp{82}, kPowerOp{83}, kPlusOp{84}, kMinusOp{85}, kSlashOp{97},
                   kConcatOp{98}, kNotEqualOp{99}, kLessOp{100}, kLessEqualOp{101}, kEqualsOp{120}, kEqualOp{121},
                   kArrowOp{122}, kGreaterOp{123}, kGreaterEqualOp{124};

// A two-character operator: the state its first character leaves, the
// second characters it joins, and the operator alone.
struct Joined {
    int state;
    std::int32_t second1;
    Operator with1;
    std::int32_t second2;
    Operator with2;
    Operator alone;
};
const Joined kJoined[] = {
    {kAfterStar, kInStar, kPowerOp, 0, {}, kStarOp},
    {kAfterSlash, kInSlash, kConcatOp, kInEquals, kNotEqualOp, kSlashOp},
    {kAfterLess, kInEquals, kLessEqualOp, 0, {}, kLessOp},
    {kAfterEquals, kInEquals, kEqualOp, kInGreater, kArrowOp, kEqualsOp},
    {kAfterGreater, kInEquals, kGreaterEqualOp, 0, {}, kGreaterOp},
};

// The descriptor letters of a format specification: the letters that stand
// alone and forbid a letter after them, the letters after which a letter
// may follow, and the first letters of two-letter descriptors.
constexpr std::string_view kFormatSingles = "IOZFGLADQ";
constexpr std::string_view kFormatOpen = "PX";
struct FormatPair {
    char first;
    char second1, second2;
};
constexpr FormatPair kFormatPairs[] = {{'B', 'N', 'Z'}, {'E', 'N', 'S'}, {'S', 'P', 'S'}, {'T', 'L', 'R'}};
constexpr std::string_view kFormatSeparators[] = {"$", "+", ",", "-", "/", "\\"};

// Modes of a parenthesised list: plain, a specifier list (word = names a
// specifier), an array constructor.
enum ParenMode : Word { kPlain = 0, kSpecifiers = 1, kArray = 2 };
// Modes of a format list: where a number or a letter may stand.
enum FormatMode : Word { kFormatAny = 0, kFormatAfterNumber = 1, kFormatAfterDescriptor = 2 };

// The two classification words of a keyword statement in one slot: the
// function-header flag (1: a FUNCTION heading with a type prefix must
// follow) and the statement mark (1: the classifier saw parentheses).
constexpr Word pack(Word flag, Word mark) { return flag | mark << 4; }
constexpr Word flag_of(Word aux) { return aux & 0xF; }
constexpr Word mark_of(Word aux) { return aux >> 4 & 0xF; }

class LexerPhase final : public Engine {
public:
    LexerPhase() : Engine(kConfig) { set_lower(0, stmt_classifier_phase_next); }

protected:
    int start() override
    {
        reset_level_name();
        last_semicolon_position_ = -1;
        next_first_ = false;
        include_name_ = nullptr;
        include_waiting_.clear();
        push(kFirstStatement);
        return started();
    }
    int run(int state) override { return guarded(state, dispatch(state), kBottom); }

private:
    // The letters of the word being read, as written and upper-cased, with
    // their positions.
    struct WordBuffer {
        static constexpr std::size_t kSize = 64;
        std::array<char, kSize> written{};
        std::array<char, kSize> upper{};
        std::array<Word, kSize> position{};
        std::size_t length = 0;
        // The keyword whose record is written before its last letter came.
        const Keyword *written_early = nullptr;
        // Where a free-form blank stood between the letters, if anywhere.
        std::size_t blank_at = SIZE_MAX;
        std::string_view letters(std::size_t from) const { return {upper.data() + from, length - from}; }
    };

    int dispatch(int state);
    Word character() const { return in()->w2 & 0xFF; }
    Word position() const { return in()->w3; }
    bool statement_end() const { return kind() == kInSemicolon || kind() == kInEos; }
    bool letter_is(char c) const { return kind() == kInLetter && in()->w1 == kLetterCodeA + static_cast<Word>(c - 'A'); }
    char letter() const { return static_cast<char>('A' + (in()->w1 - kLetterCodeA)); }
    bool is_letter_code() const { return in()->w1 >= kLetterCodeA && in()->w1 <= kLetterCodeZ; }
    bool fixed_blank() const { return kind() == kInBlank && !free_form(); }
    static bool free_form();

    int start_statement(bool first);
    int statement_body(bool first);
    // Words.
    void begin_word(WordPlace place, Word aux)
    {
        word_.length = 0;
        word_.written_early = nullptr;
        word_.blank_at = SIZE_MAX;
        push_slots(kWord, static_cast<Word>(place), aux, 0);
    }
    // A word at a place, the current item its first letter.
    int word_here(WordPlace place, Word aux)
    {
        if (kind() != kInLetter)
            return fail("A001");
        pop();
        begin_word(place, aux);
        return kContinue;
    }
    // The statement end, where an optional part may end the statement.
    int end_or_fail()
    {
        if (!statement_end())
            return fail("A001");
        pop();
        return kContinue;
    }
    // A name, the current item its first letter; then the state next.
    int name_here(int next)
    {
        if (kind() != kInLetter)
            return fail("A001");
        become(next);
        return begin_text(kNameTail, 2);
    }
    int word_letter();
    bool word_underscore_continues() const;
    int word_character(char c);
    bool word_check();
    // In free form, whether the word read so far may go on after a blank
    // (END DO, DOUBLE PRECISION, SELECT CASE).
    bool word_goes_on() const;
    int word_end();
    bool take(const Keyword &k, WordPlace place, Word aux, std::size_t at);
    void write_keyword(const Keyword &k, WordPlace place, Word aux, Word where);
    bool push_rest(const Keyword &k, WordPlace place, Word aux, bool named, Word where);
    // A name begun with the buffered letters from index from.
    void name_from_word(std::size_t from);
    // Expressions.
    int expression(ParenMode mode, bool statement_level);
    int joined(const Joined &j);
    int dotted_word();
    int word_after_field_or_operator();
    void decide_field_or_operator(bool field);
    const char *copy_text(const char *from, std::size_t length)
    {
        const char *text = text_pool().next();
        for (std::size_t i = 0; i < length; ++i)
            text_pool().append_char(from[i]);
        text_pool().finish_text();
        return text;
    }
    // The record written last ends an operand that a field may follow.
    bool after_operand() const { return last_emitted() == kOutName || last_emitted() == kOutClose; }
    int name_tail(bool specifiers);
    int name_equals(bool specifiers);
    int number_start(int state_after);
    int after_int();
    int exponent();
    int after_kind();
    // Format specifications.
    int format();
    // Declarations and statement tails.
    int type_selector();
    int type_after_selector();
    int type_statement();
    int implicit_spec();
    int do_label();
    // HPF directives.
    int hpf(int state);
    void hpf_word_start(char c, Word where);
    void view_word_start(char c, Word where);
    int view(int state);
    void replace_slots(int state, Word s1 = 0, Word s2 = 0, Word s3 = 0)
    {
        pop();
        push_slots(state, s1, s2, s3);
    }
    // A name whose first letters are the text begun at text (count: letters + 1).
    void continue_name(Word text, Word where, Word count) { push_slots(kNameTail, text, where, count); }
    void emit_text(std::int32_t out, Word text, Word where)
    {
        emit(out, 0, text, where);
        operator_last_ = false;
    }
    void do_label_end(const char *text, Word where)
    {
        emit(kOutDigitString, 0, reinterpret_cast<Word>(text), where);
        if (!do_label_stack().push(text))
            report("0039", {where});
    }
    void emit_op(const Operator &op, Word where)
    {
        emit(kOutOp, op.code, reinterpret_cast<Word>(operator_symbol(op.code).data()), where);
        operator_last_ = true;
    }
    void emit_char(std::int32_t out)
    {
        emit(out, 0, in()->w2, in()->w3);
        operator_last_ = false;
    }
    // Writes the current "(" and pushes the list lexer of its inside.
    void open_list(ParenMode mode)
    {
        emit_char(kOutOpen);
        push_slots(kParen, mode);
    }
    // Begins a text with the current character and pushes the state that continues it.
    int begin_text(int tail_state, Word third = 0)
    {
        const char *text = text_pool().next();
        text_pool().append_char(static_cast<char>(character()));
        push_slots(tail_state, reinterpret_cast<Word>(text), position(), third);
        return kConsumedContinue;
    }
    // Begins a text with the text of an int_const_txt item.
    int begin_int_text(int tail_state)
    {
        const char *text = text_pool().next();
        for (const char *p = reinterpret_cast<const char *>(in()->w2); *p; ++p)
            text_pool().append_char(*p);
        push_slots(tail_state, reinterpret_cast<Word>(text), position());
        return kConsumedContinue;
    }
    void append_int_text()
    {
        for (const char *p = reinterpret_cast<const char *>(in()->w2); *p; ++p)
            text_pool().append_char(*p);
    }
    // Finishes the text of the top frame and writes it as kind out.
    void finish_as(std::int32_t out)
    {
        text_pool().finish_text();
        emit(out, 0, slot(1), slot(2));
        if (out == kOutName)
            last_name_ = reinterpret_cast<const char *>(slot(1));
        operator_last_ = false;
    }
    // The name written last is OPERATOR: a "(/" after it opens a generic
    // specification, OPERATOR(/) or OPERATOR(//), not an array constructor.
    bool after_operator_word() const
    {
        if (last_emitted() != kOutName || !last_name_)
            return false;
        const char *w = "OPERATOR";
        const char *p = last_name_;
        for (; *p && *w; ++p, ++w)
            if (upper(*p) != *w)
                return false;
        return !*p && !*w;
    }

    // The file of an INCLUDE line opens while the phases below wait between
    // lines (their WAITER records): a statement after the INCLUDE line on its
    // line is lexed first.
    void open_waiting_include()
    {
        if (!include_waiting_.empty() && kind() == kInWaiter) {
            const TokenRecord *r =
                include_push(include_waiting_, static_cast<std::uint32_t>(include_position_));
            include_waiting_.clear();
            // A file that cannot open is reported by the reader; its error
            // record goes up in the place of the file's statements.
            if (r->kind == ck::kErrorTerminal)
                emit(kLexemeTokens.error_terminal, 0, r->w2, include_position_);
        }
    }

    WordBuffer word_;
    long last_semicolon_position_ = -1;
    bool next_first_ = false;
    // An ELEMENTAL or PURE prefix began the heading, whose FUNCTION fills
    // the reserved classification.
    bool pure_prefix_ = false;
    // How many labelled DO loops the label of the current statement closes.
    int do_labels_closed_ = 0;
    // The last record written was an operator.
    bool operator_last_ = false;
    // The text of the last name written.
    const char *last_name_ = nullptr;
    // Inside OPERATOR(/): its "/" is the operator, not a constructor's close.
    bool generic_slash_ = false;
    Word last_close_position_ = 0;
    // The INCLUDE line being ended: its file name and the name's position;
    // the position of the last statement end.
    const char *include_name_ = nullptr;
    std::string include_waiting_;
    Word include_position_ = 0;
    Word last_statement_end_ = 0;
    // The position of the "/" before the ")" of an array constructor.
    Word array_close_position_ = 0;
    // A word between two periods after an operand (s.x.): the period that
    // closed it, the word as an operator and as a field, with positions.
    Word field_dot_at_ = 0;
    const char *field_operator_ = nullptr;
    Word field_operator_at_ = 0;
    const char *field_name_ = nullptr;
    Word field_name_at_ = 0;
    // A permutation of a VIEW opened without the classifier's marks: its
    // "/" and ")" close it.
    bool raw_permutation_ = false;
    // Opens a VIEW permutation at its "(" or the mark before it.
    int open_permutation()
    {
        raw_permutation_ = kind() == kInOpen;
        push_slots(kArrayOpen, 0);
        return raw_permutation_ ? kContinue : kConsumedContinue;
    }
    Word if_position_ = 0;
    // A blank followed the digits of an integer or the letters of a name (free form).
    bool int_blank_ = false;
    bool name_blank_ = false;
    Word blank_position_ = 0;
    // A type's length was just read; the item before the current one was a blank.
    bool after_length_ = false;
    bool skipped_blank_ = false, blank_before_ = false;
};

bool LexerPhase::free_form() { return options().free_form; }

int LexerPhase::start_statement(bool first)
{
    std::int32_t k = kind();
    if (statement_end()) {
        next_first_ = false;
        replace(kStatementEnd);
        return kContinue;
    }
    if (k == kInBlank) {
        push(kBlankOpt);
        return kContinue;
    }
    if (k == kInEndMarker) {
        pop();
        return kContinue;
    }
    if (k == kInWaiter) {
        open_waiting_include();
        return kConsumedContinue;
    }
    // The statement's end lies under its body, where recovery resumes.
    replace(kStatementEnd);
    if (k == kInNoLabel || k == kInLabel) {
        push(first ? kFirstStmt : kNotFirstStmt);
        push(kStmtLabel);
        return kContinue;
    }
    return fail("A001");
}

int LexerPhase::statement_body(bool first)
{
    std::int32_t k = kind();
    operator_last_ = false;
    if (statement_end()) {
        // A statement of a label alone keeps its place in the sequence.
        next_first_ = first;
        pop();
        return kContinue;
    }
    next_first_ = false;
    if (k == kInDo) {
        pop();
        begin_word(WordPlace::kDoControl, pack(2, 2));
        push(kBlankOpt);
        return kConsumedContinue;
    }
    if (k == kInAssign) {
        emit(kOutAssignment, 0, in()->w2, 0);
        replace(kExpr);
        push(kBlankOpt);
        return kConsumedOutput;
    }
    if (k == kInConstrName) {
        // A construct name: the statement after it is a later one.
        replace(kNotFirstStmt);
        push(kConstrColon);
        push(kConstrName);
        return kConsumedContinue;
    }
    if (k == kInIfAssign || k == kInIfWhereAssign) {
        pop();
        begin_word(WordPlace::kPrefix, k == kInIfAssign ? 1 : 2);
        push(kBlankOpt);
        return kConsumedContinue;
    }
    pure_prefix_ = false;
    Word flag = 2, mark = 2;
    if (k == kInKeywordParen || (k == kInMaybeFunc && !first))
        mark = 1;
    else if (k == kInMaybeFunc) {
        reserve_pending();
        flag = mark = 1;
    } else if (k != kInKeyword)
        return fail("A001");
    pop();
    begin_word(WordPlace::kStatement, pack(flag, mark));
    push(kBlankOpt);
    return done(true);
}

// ---- words ------------------------------------------------------------------

// One more letter of a word: the keyword it decides is written as soon as
// no other keyword can begin with the letters; letters past a complete
// keyword go to what may follow it.
int LexerPhase::word_letter()
{
    if (!is_letter_code())
        return fail("A003");
    return word_character(static_cast<char>(character()));
}

// Whether an underscore goes on a keyword of the word's place (DLL_EXPORT);
// else it ends the word.
bool LexerPhase::word_underscore_continues() const
{
    std::string letters(word_.letters(static_cast<std::size_t>(slot(3))));
    letters += '_';
    return match_keyword(static_cast<WordPlace>(slot(1)), letters).candidates > 0;
}

int LexerPhase::word_character(char c)
{
    if (word_.length == WordBuffer::kSize)
        return fail("A003");
    word_.written[word_.length] = c;
    word_.upper[word_.length] = upper(c);
    word_.position[word_.length] = position();
    ++word_.length;
    return word_check() ? kConsumedOutput : fail("A003");
}

// The letters of the top word frame so far; false when they can be no word
// of its place.
bool LexerPhase::word_check()
{
    auto place = static_cast<WordPlace>(slot(1));
    Word aux = slot(2);
    auto at = static_cast<std::size_t>(slot(3));
    std::string_view letters = word_.letters(at);
    if (const Keyword *early = word_.written_early) {
        if (early->spelling.starts_with(letters))
            return true;
        return letters.starts_with(early->spelling) && take(*early, place, aux, at);
    }
    KeywordMatch m = match_keyword(place, letters);
    if (m.candidates > 0) {
        const Keyword *u = m.unique;
        // A place that takes a name as well decides at the word's end
        // (`interface area` is no ASSIGNMENT).
        if (u && !u->record.empty() && u->rest != Rest::kElse && !place_takes_name(place) &&
            (!m.longest || m.longest->follow == Follow::kNone)) {
            write_keyword(*u, place, aux, word_.position[at]);
            word_.written_early = u;
        }
        return true;
    }
    if (m.longest && m.longest->follow != Follow::kNone)
        return take(*m.longest, place, aux, at);
    if (!place_takes_name(place))
        return false;
    pop();
    push(kExpr);
    name_from_word(at);
    return true;
}

bool LexerPhase::word_goes_on() const
{
    auto place = static_cast<WordPlace>(slot(1));
    std::string_view letters = word_.letters(static_cast<std::size_t>(slot(3)));
    if (letters.empty())
        return true;
    KeywordMatch m = match_keyword(place, letters);
    if (!m.exact)
        return m.candidates > 0;
    return m.candidates > 1 || m.exact->follow == Follow::kPlace || m.exact->rest == Rest::kElse;
}

// The word ends at an item that is no letter.
int LexerPhase::word_end()
{
    auto place = static_cast<WordPlace>(slot(1));
    Word aux = slot(2);
    auto at = static_cast<std::size_t>(slot(3));
    std::string_view letters = word_.letters(at);
    const Keyword *k = word_.written_early;
    if (letters.empty() || (k && letters != k->spelling))
        return fail("A001");
    if (!k) {
        KeywordMatch m = match_keyword(place, letters);
        k = m.exact ? m.exact : m.longest && m.longest->follow != Follow::kNone ? m.longest : nullptr;
    }
    if (k)
        return take(*k, place, aux, at) ? kOutputReady : fail("A003");
    if (!place_takes_name(place))
        return fail("A001");
    pop();
    push(kExpr);
    name_from_word(at);
    return kContinue;
}

// Writes a keyword's record and does what writing it means.
void LexerPhase::write_keyword(const Keyword &k, WordPlace place, Word aux, Word where)
{
    if (place == WordPlace::kStatement || place == WordPlace::kThen || place == WordPlace::kRecursive) {
        if (k.first_next)
            next_first_ = true;
        // A heading fills the classification reserved in front of it; so
        // does FUNCTION after ELEMENTAL or PURE.
        if (k.spelling == "SUBROUTINE" || (k.spelling == "FUNCTION" && place == WordPlace::kRecursive && pure_prefix_)) {
            decide_pending(k.spelling == "SUBROUTINE" ? kOutSubroutineStmt : kOutFunctionStmt, where, 0);
            pure_prefix_ = false;
        }
        if (k.spelling == "ELEMENTAL" || k.spelling == "PURE") {
            // A heading the classifier did not mark (SUBROUTINE without
            // arguments) gets its reservation here.
            if (place == WordPlace::kStatement && flag_of(aux) == 2)
                reserve_pending();
            pure_prefix_ = true;
        }
    }
    if (place == WordPlace::kTypeFunction) {
        decide_pending(kOutFunctionStmt, where, 0);
        pure_prefix_ = false;
    }
    if (place == WordPlace::kThen && k.rest == Rest::kThen)
        decide_pending(kOutThenIf, if_position_, 0);
    if (k.rest == Rest::kElse) {
        emit(mark_of(aux) == 1 ? kOutElseIf : kOutElse, 0, where, 0);
        return;
    }

    if (!k.record.empty())
        emit(lexeme_kind(k.record), 0, where, 0);
}

// The keyword k spelt by the buffered letters from at, its word frame on
// top: its record, then either the letters after it (a name or a keyword of
// another place) or, at the word's end, the rest of the statement. False
// when what follows cannot follow k.
bool LexerPhase::take(const Keyword &k, WordPlace place, Word aux, std::size_t at)
{
    Word where = word_.position[at];
    std::size_t rest_at = at + k.spelling.size();
    // ELSE WHERE (mask): parentheses after ELSE that follow no IF make no ELSE IF.
    if (k.rest == Rest::kElse && mark_of(aux) == 1 && rest_at < word_.length && word_.upper[rest_at] != 'I')
        aux = pack(flag_of(aux), 2);
    if (k.rest == Rest::kElseWhere) {
        // WHERE after ELSE is a name of its own, as written.
        const char *text = text_pool().next();
        for (std::size_t i = at; i < rest_at; ++i)
            text_pool().append_char(word_.written[i]);
        text_pool().finish_text();
        emit(kOutName, 0, reinterpret_cast<Word>(text), where);
        operator_last_ = false;
    } else if (word_.written_early != &k) {
        write_keyword(k, place, aux, where);
    }
    word_.written_early = nullptr;
    pop();
    if (rest_at == word_.length)
        return push_rest(k, place, aux, false, where);
    Follow follow = k.follow;
    if (follow == Follow::kTyped)
        follow = flag_of(aux) == 1 ? Follow::kPlace : Follow::kName;
    WordPlace next = k.next;
    if (k.rest == Rest::kElse) {
        follow = Follow::kPlace;
        if (mark_of(aux) == 2)
            next = WordPlace::kElseName;
    }
    if (follow == Follow::kPlace) {
        if (k.rest == Rest::kDo) {
            emit(kOutDo, 0, where, 0);
            if (free_form() && word_.blank_at != rest_at)
                report("0118", {word_.position[rest_at]});
        }
        push_slots(kWord, static_cast<Word>(next), aux, rest_at);
        return word_check();
    }
    if (follow == Follow::kName && push_rest(k, place, aux, true, where)) {
        if (k.rest == Rest::kAlign || k.rest == Rest::kDistribute)
            hpf_word_start(word_.written[rest_at], word_.position[rest_at]);
        else if (k.rest == Rest::kView)
            view_word_start(word_.written[rest_at], word_.position[rest_at]);
        else
            name_from_word(rest_at);
        return true;
    }
    return false;
}

// Pushes what lexes the rest of the statement after a keyword; named: a
// name follows the keyword's letters at once.
bool LexerPhase::push_rest(const Keyword &k, WordPlace place, Word aux, bool named, Word where)
{
    switch (k.rest) {
    case Rest::kList: push(kExpr); return true;
    case Rest::kControlList: push(named ? kExpr : kIoStart); return true;
    case Rest::kType:
        if (named)
            push(kExpr);
        else
            push_slots(kTypeSelector, flag_of(aux));
        return true;
    case Rest::kTypeStatement:
        if (named) {
            // TYPE name: a definition or, with attributes, a declaration.
            reserve_pending();
            push_slots(kTypeDefTerm, where);
        } else {
            push_slots(kTypeStatement, flag_of(aux), where);
        }
        return true;
    case Rest::kIf:
        reserve_pending();
        push_slots(kIfAfter, flag_of(aux), where);
        push_slots(kParenOpen, kPlain);
        return true;
    case Rest::kElse:
        if (mark_of(aux) == 1)
            return false;
        push(kExpr);
        return true;
    case Rest::kElseWhere: push(kExpr); return true;
    case Rest::kElseIf:
        push(kElseIfAfter);
        push_slots(kParenOpen, kPlain);
        return true;
    case Rest::kDo:
        if (named) {
            emit(kOutDo, 0, where, 0);
            push(kExpr);
        } else {
            push_slots(kDoLabel, where, place == WordPlace::kDoControl ? 1 : 2);
        }
        return true;
    case Rest::kFormat: push(kFormatStart); return true;
    case Rest::kImplicitSpec: push_slots(kImplicitSpec, 0); return true;
    case Rest::kIntentSpec:
        if (place == WordPlace::kStatement)
            push(kExpr);
        push(kIntentOpen);
        return true;
    case Rest::kAttribute:
    case Rest::kNone:
    case Rest::kThen: return true;
    case Rest::kFunction:
        // Slot 1: 1 when a length may follow the name (FUNCTION, not ENTRY).
        push_slots(named ? kFuncArgs : kFuncName, k.spelling == "FUNCTION" ? 1 : 0);
        return true;
    case Rest::kUse: push(named ? kUseAfterName : kUseName); return true;
    case Rest::kAssign: push(kAssignLabel); return true;
    case Rest::kPrefix:
        push_slots(kPrefixAfter, aux);
        push_slots(kParenOpen, kPlain);
        return true;
    case Rest::kRecursive: push_slots(kRecursive, aux); return true;
    case Rest::kParenthesis:
        // Blanks may follow the RESULT clause's closing parenthesis.
        if (place == WordPlace::kResult)
            push(kBlankOpt);
        push_slots(kParenOpen, kPlain);
        return true;
    case Rest::kInclude: push(kIncludeName); return true;
    case Rest::kDollarList: push(kDollarList); return true;
    case Rest::kSuffix:
        push_slots(kDollarSuffix, reinterpret_cast<Word>(k.spelling == "NO" ? "_PASS" : "90"));
        return true;
    case Rest::kAlign: push(kHpfAlign); return true;
    case Rest::kDistribute: push(kHpfDist); return true;
    case Rest::kIndependent: push(kHpfIndependent); return !named;
    case Rest::kView: push(kHpfView); return true;
    case Rest::kAlignAttr:
        push(kHpfAlignWith);
        push(kHpfOptParen);
        return true;
    case Rest::kAlignSpec: push(named ? kHpfOptParen : kHpfAlignSpec); return true;
    case Rest::kDistAttr: push_slots(kHpfDistAttr, 0); return true;
    case Rest::kOntoTarget:
        if (!named)
            push(kHpfOntoTargetName);
        return true;
    case Rest::kViewAttr: return false;
    case Rest::kViewOf: push(named ? kHpfPermOpt : kHpfViewTarget); return true;
    }
    return false;
}

void LexerPhase::name_from_word(std::size_t from)
{
    const char *text = text_pool().next();
    for (std::size_t i = from; i < word_.length; ++i)
        text_pool().append_char(word_.written[i]);
    push_slots(kNameTail, reinterpret_cast<Word>(text), word_.position[from], word_.length - from + 1);
    operator_last_ = false;
}

// ---- expressions --------------------------------------------------------------

// The operands and operators of a list up to the statement end or, in
// parentheses, up to the closing parenthesis.
int LexerPhase::expression(ParenMode mode, bool statement_level)
{
    std::int32_t k = kind();
    if (statement_end()) {
        if (!statement_level)
            return fail("A001");
        pop();
        return kContinue;
    }
    if (k == kInBlank)
        return kConsumedContinue;
    if (k == kInClose && mode == kArray && array_close_position_) {
        // The "/" and ")" that close an array constructor.
        emit(kOutArrayClose, 0, array_close_position_, 0);
        array_close_position_ = 0;
        operator_last_ = false;
        pop();
        return kConsumedOutput;
    }
    if (k == kInClose) {
        generic_slash_ = false;
        if (statement_level || mode == kArray)
            return fail("A001");
        emit_char(kOutClose);
        last_close_position_ = position();
        pop();
        return kConsumedOutput;
    }
    if (k == kInLetter || k == kInDollar) {
        operator_last_ = false;
        return begin_text(mode == kSpecifiers ? kSpecNameTail : kNameTail, 2);
    }
    if (k == kInDigit || k == kInIntText)
        return number_start(kAfterInt);
    if (k == kInDot99Digits) {
        // A real constant that begins with its period.
        const char *text = text_pool().next();
        text_pool().append_char('.');
        push_slots(kFraction, reinterpret_cast<Word>(text), position());
        return kConsumedContinue;
    }
    if (k == kInString || k == kInHollerith) {
        emit(lexeme_kind(kClassifiedTokens.name(k)), 0, in()->w2, in()->w3);
        operator_last_ = false;
        return kConsumedOutput;
    }
    if (k == kInOpen) {
        open_list(kPlain);
        return kConsumedOutput;
    }
    if (k == kInComplex) {
        emit(kOutComplex, 0, in()->w2, 0);
        return kConsumedOutput;
    }
    if (k == kInArrayOpen) {
        if (after_operator_word()) {
            generic_slash_ = true;
            return kConsumedContinue;
        }
        push_slots(kArrayOpen, in()->w2);
        return kConsumedContinue;
    }
    if (k == kInArrayClose)
        return kConsumedContinue;
    if (k == kInComma || k == kInCharComma) {
        emit(kOutComma, 0, in()->w2, in()->w3);
        operator_last_ = false;
        return kConsumedOutput;
    }
    if (k == kInRecordMark && mode == kSpecifiers) {
        // The record number of u'r follows.
        emit_char(kOutRecordMark);
        return kConsumedOutput;
    }
    if (k == kInPlus || k == kInMinus || k == kInPercent) {
        emit_op(k == kInPlus ? kPlusOp : k == kInMinus ? kMinusOp : kPercentOp, position());
        return kConsumedOutput;
    }
    if (k == kInColon) {
        push_slots(kAfterColon, position());
        return kConsumedContinue;
    }
    // A period and a letter after a name or ")" (._expon) begin a word as
    // well: a record's field (b(2).x + 1).
    if (k == kInDot || k == kInDefop || (k == kInDotExponent && after_operand())) {
        operator_last_ = false;
        return begin_text(kAfterDot);
    }
    if (k == kInEquals && operator_last_)
        return fail("A001");
    const int after = k == kInStar ? kAfterStar : k == kInSlash ? kAfterSlash : k == kInLess ? kAfterLess
                    : k == kInEquals ? kAfterEquals : k == kInGreater ? kAfterGreater : 0;
    if (after) {
        push_slots(after, position());
        return kConsumedContinue;
    }
    return fail("A001");
}

// A dotted word: an intrinsic operator in its upper-case form, a logical
// constant as written, any other word a defined operator.
int LexerPhase::dotted_word()
{
    std::int32_t k = kind();
    if (k == kInLetter) {
        if (!is_letter_code())
            return fail("A003");
        if (slot(3) == 0)
            set_slot(3, position());
        text_pool().append_char(static_cast<char>(character()));
        return kConsumedContinue;
    }
    if (fixed_blank())
        return kConsumedContinue;
    if (field_dot_at_ != 0 && slot(2) == field_dot_at_)
        return word_after_field_or_operator();
    if (k != kInDot && slot(3) != 0 && after_operand()) {
        // After a name or ")" no period closes the word: the period selects
        // a record's field (s.x), as "%" does; the field's name goes on from
        // its letters.
        const char *text = reinterpret_cast<const char *>(slot(1));
        Word where = slot(2), letter_at = slot(3);
        pop();
        emit_op(kPercentOp, where);
        continue_name(reinterpret_cast<Word>(text + 1), letter_at, static_cast<Word>(text_pool().next() - text));
        return kOutputReady;
    }
    if (k != kInDot)
        return fail("A001");
    text_pool().append_char('.');
    text_pool().finish_text();
    const char *text = reinterpret_cast<const char *>(slot(1));
    Word where = slot(2), letter_at = slot(3);
    auto code = static_cast<std::size_t>(operator_word_code_upper(text));
    pop();
    if (code != 4 && code != 13 && !(code < std::size(kDottedCodes) && kDottedCodes[code]) && letter_at != 0 && after_operand()) {
        // After an operand, s.x.and.y may be the field x and .and. or the
        // operator .x.: the word that this period begins decides.
        reserve_pending();
        reserve_pending();
        std::size_t length = std::strlen(text);
        field_operator_ = text;
        field_operator_at_ = where;
        field_name_ = copy_text(text + 1, length - 2);
        field_name_at_ = letter_at;
        field_dot_at_ = position();
        return begin_text(kAfterDot);
    }
    if (code == 4 || code == 13) {
        emit(kOutLogical, 0, reinterpret_cast<Word>(text), where);
        operator_last_ = false;
        // A kind may follow its underscore (.TRUE._1, .FALSE._lk).
        push_slots(kAfterKind, 0, 1);
    } else if (code < std::size(kDottedCodes) && kDottedCodes[code]) {
        emit(kOutOp, kDottedCodes[code], reinterpret_cast<Word>(operator_symbol(kDottedCodes[code]).data()), where);
        operator_last_ = true;
    } else {
        if (!operator_text_length_ok(text))
            report("0135", {where});
        emit(kOutOp, kDefinedOperatorCode, reinterpret_cast<Word>(text), where);
        operator_last_ = true;
    }
    return kConsumedOutput;
}

// Fills the two records reserved for s.x.: "%" and the field x, or the
// operator .x. alone.
void LexerPhase::decide_field_or_operator(bool field)
{
    field_dot_at_ = 0;
    if (field) {
        decide_pending(kOutName, 0, reinterpret_cast<Word>(field_name_), field_name_at_);
        decide_pending(kOutOp, kPercentOp.code, reinterpret_cast<Word>(operator_symbol(kPercentOp.code).data()),
                       field_operator_at_);
        return;
    }
    decide_pending(kDroppedKind, 0, 0);
    if (!operator_text_length_ok(field_operator_))
        report("0135", {field_operator_at_});
    decide_pending(kOutOp, kDefinedOperatorCode, reinterpret_cast<Word>(field_operator_), field_operator_at_);
}

// The word after s.x.: an intrinsic operator (s.x.and.y) makes x a field;
// any other word keeps .x. an operator, whose operand the word is.
int LexerPhase::word_after_field_or_operator()
{
    std::int32_t k = kind();
    const char *text = reinterpret_cast<const char *>(slot(1));
    Word letter_at = slot(3);
    if (letter_at == 0) {
        // No word: the period begins what follows the operator (.x..not.).
        decide_field_or_operator(false);
        pop();
        return kContinue;
    }
    if (k != kInDot) {
        decide_field_or_operator(false);
        pop();
        continue_name(reinterpret_cast<Word>(text + 1), letter_at, static_cast<Word>(text_pool().next() - text));
        return kOutputReady;
    }
    text_pool().append_char('.');
    text_pool().finish_text();
    auto code = static_cast<std::size_t>(operator_word_code_upper(text));
    Word where = slot(2);
    pop();
    if (code != 4 && code != 13 && code < std::size(kDottedCodes) && kDottedCodes[code]) {
        decide_field_or_operator(true);
        emit(kOutOp, kDottedCodes[code], reinterpret_cast<Word>(operator_symbol(kDottedCodes[code]).data()), where);
        operator_last_ = true;
        return kConsumedOutput;
    }
    // The word is the operator's operand; this period begins the next word.
    decide_field_or_operator(false);
    const char *name = copy_text(text + 1, std::strlen(text) - 2);
    emit(kOutName, 0, reinterpret_cast<Word>(name), letter_at);
    last_name_ = name;
    operator_last_ = false;
    return begin_text(kAfterDot);
}

int LexerPhase::joined(const Joined &j)
{
    Word where = slot(1);
    std::int32_t k = kind();
    pop();
    if (j.state == kAfterSlash && k == kInArrayClose && generic_slash_) {
        generic_slash_ = false;
        emit_op(j.alone, where);
        return kConsumedOutput;
    }
    if (j.state == kAfterSlash && k == kInArrayClose) {
        array_close_position_ = where;
        return kConsumedContinue;
    }
    if (j.state == kAfterSlash && k == kInClose && raw_permutation_) {
        raw_permutation_ = false;
        array_close_position_ = where;
        return kContinue;
    }
    // The two characters of a symbol stand next to each other.
    if ((k == j.second1 || (j.second2 && k == j.second2)) && position() == where + 1) {
        emit_op(k == j.second1 ? j.with1 : j.with2, where);
        return kConsumedOutput;
    }
    emit_op(j.alone, where);
    return kOutputReady;
}

// The letters, digits, underscores and dollar signs of a name; "=" after it
// makes it a name= (or, in a specifier list, the specifier keyword).
int LexerPhase::name_tail(bool specifiers)
{
    std::int32_t k = kind();
    Word count = slot(3);
    const bool name_part = k == kInDigit || k == kInLetter || k == kInDollar || k == kInUnderscore || k == kInIntText;
    if (name_blank_ && name_part && !specifiers) {
        // In free form a blank inside a name: reported, the name goes on.
        report("0106", {blank_position_});
    } else if (name_blank_ && k != kInEquals) {
        // In free form the name ended at a blank.
        name_blank_ = false;
        finish_as(kOutName);
        pop();
        return kOutputReady;
    }
    if (k == kInBlank && free_form()) {
        // A blank ends the name; an "=" after it still makes a name=.
        if (!name_blank_)
            blank_position_ = position();
        name_blank_ = true;
        return kConsumedContinue;
    }
    name_blank_ = false;
    if (k == kInDigit || k == kInLetter || k == kInDollar || k == kInUnderscore || k == kInIntText) {
        // A binary, octal or hexadecimal constant is a letter and a character constant.
        std::size_t added = k == kInIntText ? std::strlen(reinterpret_cast<const char *>(in()->w2)) : 1;
        if (!specifiers && count + added > 32)
            return fail("A003");
        if (k == kInIntText)
            append_int_text();
        else
            text_pool().append_char(static_cast<char>(character()));
        set_slot(3, count + added);
        return kConsumedContinue;
    }
    if (k == kInString && count == 2) {
        char *text = reinterpret_cast<char *>(in()->w2);
        char letter = upper(*reinterpret_cast<const char *>(slot(1)));
        std::int32_t out = 0;
        bool ok = true;
        if (letter == 'B') {
            out = lexeme_kind("binary-constant");
            ok = binary_digits_ok(text, free_form());
        } else if (letter == 'O') {
            out = lexeme_kind("octal-constant");
            ok = octal_digits_ok(text, free_form());
        } else if (letter == 'Z') {
            out = lexeme_kind("hex-constant");
            ok = hex_digits_ok(text, free_form());
        }
        if (out) {
            Word where = slot(2);
            text_pool().finish_text();
            pop();
            if (!ok)
                report(letter == 'B' ? "0016" : letter == 'O' ? "0020" : "0022", {where});
            emit(out, 0, reinterpret_cast<Word>(text), where);
            operator_last_ = false;
            return kConsumedOutput;
        }
    }
    if (fixed_blank())
        return kConsumedContinue;
    if (k == kInEquals) {
        text_pool().finish_text();
        Word text = slot(1), where = slot(2);
        replace(specifiers ? kSpecEquals : kNameEquals, {position(), where, text});
        return kConsumedContinue;
    }
    if (k == kInKind) {
        // A kind parameter name before a character constant.
        finish_as(kOutKindName);
        pop();
        return kConsumedOutput;
    }
    finish_as(kOutName);
    pop();
    return kOutputReady;
}

// After name =: == and => join; a single = makes the name a name= (or a specifier).
int LexerPhase::name_equals(bool specifiers)
{
    std::int32_t k = kind();
    Word text = slot(1), where = slot(2), equals = slot(3);
    if (fixed_blank())
        return kConsumedContinue;
    pop();
    if (k == kInEquals) {
        emit(kOutName, 0, text, where);
        emit_op(kEqualOp, equals);
        return kConsumedOutput;
    }
    if (k == kInGreater) {
        emit(kOutNameEquals, 0, text, where);
        emit_op(kArrowOp, equals);
        return kConsumedOutput;
    }
    int code = specifiers ? io_keyword_code(reinterpret_cast<const char *>(text)) : 41;
    if (code <= 40)
        emit(lexeme_kind(io_keyword_name(code)), 0, where, 0);
    else
        emit(kOutNameEquals, 0, text, where);
    emit_op(kEqualsOp, equals);
    return kOutputReady;
}

// The digits of a constant: digit items one by one or one int_const_txt.
int LexerPhase::number_start(int state_after)
{
    operator_last_ = false;
    if (kind() == kInIntText && state_after == 0) {
        emit(kOutDigitString, 0, in()->w2, in()->w3);
        return kConsumedOutput;
    }
    if (kind() == kInIntText)
        return begin_int_text(state_after);
    return begin_text(kDigitString, static_cast<Word>(state_after));
}

// After the digits of an integer: a real constant, a kind, or the integer alone.
int LexerPhase::after_int()
{
    std::int32_t k = kind();
    if (int_blank_ && k == kInIntText) {
        // In free form a blank inside a number: reported, the number goes on.
        int_blank_ = false;
        report("0106", {blank_position_});
        append_int_text();
        return kConsumedContinue;
    }
    if (int_blank_ && k != kInKind) {
        // The integer ended at a blank.
        int_blank_ = false;
        finish_as(kOutDigitString);
        pop();
        return kOutputReady;
    }
    if (k == kInDot99Digits) {
        text_pool().append_char('.');
        become(kFraction);
        return kConsumedContinue;
    }
    if (k == kInDot99) {
        text_pool().append_char('.');
        become(kAfterReal);
        return kConsumedContinue;
    }
    if (k == kInDotExponent) {
        text_pool().append_char('.');
        become(kExponentLetter);
        return kConsumedContinue;
    }
    if (letter_is('E') || letter_is('D')) {
        text_pool().append_char(letter());
        become(kExponent);
        return kConsumedContinue;
    }
    if (letter_is('Q'))
        return fail("A003");
    // In free form a blank may stand before the kind of a character
    // constant (12 _'x').
    if (k == kInBlank) {
        if (!int_blank_)
            blank_position_ = position();
        int_blank_ = free_form();
        return kConsumedContinue;
    }
    if (k == kInKind) {
        int_blank_ = false;
        text_pool().finish_text();
        become(kAfterKind);
        return kConsumedContinue;
    }
    int_blank_ = false;
    finish_as(kOutDigitString);
    pop();
    return kOutputReady;
}

// The sign and digits of an exponent.
int LexerPhase::exponent()
{
    std::int32_t k = kind();
    if (fixed_blank())
        return kConsumedContinue;
    if (k == kInPlus || k == kInMinus) {
        text_pool().append_char(static_cast<char>(character()));
        return kConsumedContinue;
    }
    if (k == kInIntText) {
        append_int_text();
        become(kAfterReal);
        return kConsumedContinue;
    }
    if (k == kInDigit) {
        text_pool().append_char(static_cast<char>(character()));
        return kConsumedContinue;
    }
    return fail("A001");
}

// Digits and an underscore: the kind of what follows, or of the digits.
int LexerPhase::after_kind()
{
    std::int32_t k = kind();
    Word text = slot(1), where = slot(2);
    if (k == kInString || k == kInHollerith) {
        pop();
        emit(kOutKindDigits, 0, text, where);
        emit(lexeme_kind(kClassifiedTokens.name(k)), 0, in()->w2, in()->w3);
        return kConsumedOutput;
    }
    if (k == kInIntText) {
        pop();
        emit(kOutDigitString, 0, text, where);
        emit(kOutKindDigits, 0, in()->w2, in()->w3);
        return kConsumedOutput;
    }
    if (k == kInLetter) {
        pop();
        emit(kOutDigitString, 0, text, where);
        return begin_text(kKindNameTail);
    }
    return fail("A001");
}

// ---- format specifications -------------------------------------------------

// One list of a format specification: slot 1 where a number or a letter may
// stand, slot 2 a letter that may begin a two-letter descriptor, slot 3 its
// position.
int LexerPhase::format()
{
    std::int32_t k = kind();
    auto mode = static_cast<FormatMode>(slot(1));
    if (Word first = slot(2)) {
        char c = static_cast<char>(first);
        if (fixed_blank())
            return kConsumedContinue;
        for (const FormatPair &p : kFormatPairs) {
            if (p.first != c)
                continue;
            if (k == kInLetter) {
                if (!letter_is(p.second1) && !letter_is(p.second2))
                    return fail("A003");
                const char pair[] = {c, letter(), '\0'};
                emit(lexeme_kind(pair), 0, slot(3), 0);
                set_slot(2, 0);
                set_slot(1, kFormatAny);
                return kConsumedOutput;
            }
        }
        const char single[] = {c, '\0'};
        emit(lexeme_kind(single), 0, slot(3), 0);
        set_slot(2, 0);
        set_slot(1, kFormatAfterDescriptor);
        return kOutputReady;
    }
    if (k == kInBlank || k == kInArrayOpen || k == kInComplex || k == kInArrayClose)
        return kConsumedContinue;
    if (k == kInOpen) {
        emit_char(kOutOpen);
        set_slot(1, kFormatAny);
        push_slots(kFormat, kFormatAny, 0, 0);
        return kConsumedOutput;
    }
    if (k == kInClose) {
        emit_char(kOutClose);
        pop();
        return kConsumedOutput;
    }
    if (k == kInLess) {
        // A count given by an expression between < and >.
        if (mode == kFormatAfterNumber)
            return fail("A001");
        set_slot(1, kFormatAfterNumber);
        emit_op(kLessOp, position());
        push(kFormatValue);
        return kConsumedOutput;
    }
    if (k == kInDigit || k == kInIntText) {
        if (mode == kFormatAfterNumber)
            return fail("A001");
        set_slot(1, kFormatAfterNumber);
        if (k == kInIntText) {
            emit(kOutDigitString, 0, in()->w2, in()->w3);
            return kConsumedOutput;
        }
        return begin_text(kFormatDigits);
    }
    for (std::string_view s : kFormatSeparators) {
        if (kClassifiedTokens.name(k) == s) {
            emit_char(lexeme_kind(s));
            set_slot(1, kFormatAny);
            return kConsumedOutput;
        }
    }
    if (k == kInDot || k == kInDot99 || k == kInDot99Digits) {
        emit(kOutDot, 0, '.', position());
        set_slot(1, kFormatAny);
        return kConsumedOutput;
    }
    if (k == kInColon) {
        emit(kOutColon, 0, position(), 0);
        set_slot(1, kFormatAny);
        return kConsumedOutput;
    }
    if (k == kInString || k == kInHollerith) {
        emit(lexeme_kind(kClassifiedTokens.name(k)), 0, in()->w2, in()->w3);
        set_slot(1, kFormatAny);
        return kConsumedOutput;
    }
    if (k == kInLetter) {
        if (mode == kFormatAfterDescriptor)
            return fail("A001");
        if (!is_letter_code())
            return fail("A003");
        char c = letter();
        const char single[] = {c, '\0'};
        if (kFormatSingles.find(c) != std::string_view::npos) {
            emit(lexeme_kind(single), 0, position(), 0);
            set_slot(1, kFormatAfterDescriptor);
            return kConsumedOutput;
        }
        if (kFormatOpen.find(c) != std::string_view::npos) {
            emit(lexeme_kind(single), 0, position(), 0);
            set_slot(1, kFormatAny);
            return kConsumedOutput;
        }
        for (const FormatPair &p : kFormatPairs) {
            if (p.first == c) {
                set_slot(2, static_cast<Word>(c));
                set_slot(3, position());
                return kConsumedContinue;
            }
        }
        return fail("A003");
    }
    return fail("A001");
}

// ---- declarations -------------------------------------------------------------

// Right after a type keyword: a length or kind selector, or what follows.
int LexerPhase::type_selector()
{
    std::int32_t k = kind();
    if (k == kInStar) {
        emit_op(kStarOp, position());
        become(kTypeStar);
        return kConsumedOutput;
    }
    if (k == kInComplex)
        return kConsumedContinue;
    if (k == kInOpen) {
        become(kTypeAfterSelector);
        open_list(kSpecifiers);
        return kConsumedOutput;
    }
    become(kTypeAfterSelector);
    return kContinue;
}

// After a type specifier: FUNCTION in a heading, attributes, "::" or the entities.
int LexerPhase::type_after_selector()
{
    std::int32_t k = kind();
    Word flag = slot(1);
    // INTEGER*4 X: in free form the name stands apart from the length.
    if (after_length_ && k == kInLetter && free_form() && !blank_before_)
        report("0108", {position()});
    after_length_ = false;
    if (flag == 1) {
        if (k != kInLetter)
            return fail("A003");
        pop();
        begin_word(WordPlace::kTypeFunction, pack(1, 1));
        return kContinue;
    }
    if (k == kInComma) {
        emit_char(kOutComma);
        replace(kAttrList);
        return kConsumedOutput;
    }
    if (k == kInCharComma) {
        emit(kOutComma, 0, in()->w2, in()->w3);
        replace(kExpr);
        return kConsumedOutput;
    }
    if (statement_end()) {
        pop();
        return kContinue;
    }
    replace(kExpr);
    return kContinue;
}

// After TYPE: TYPE(name) declares, TYPE, and TYPE :: define.
int LexerPhase::type_statement()
{
    std::int32_t k = kind();
    Word flag = slot(1), where = slot(2);
    if (k == kInOpen) {
        emit(kOutType, 0, where, 0);
        pop();
        push_slots(kTypeAfterSelector, flag);
        open_list(kSpecifiers);
        return kConsumedOutput;
    }
    if (k == kInComma) {
        emit(kOutTypeDef, 0, where, 0);
        emit_char(kOutComma);
        pop();
        push(kAttrList);
        return kConsumedOutput;
    }
    if (k == kInColon) {
        emit(kOutTypeDef, 0, where, 0);
        replace(kExpr);
        return kOutputReady;
    }
    if (k == kInLetter) {
        reserve_pending();
        replace(kTypeDefTerm, {where});
        return begin_text(kNameTail, 2);
    }
    return fail("A001");
}

// IMPLICIT type: a length, then a selector or the letter ranges.
int LexerPhase::implicit_spec()
{
    std::int32_t k = kind();
    if (k == kInStar) {
        emit_op(kStarOp, position());
        set_slot(1, 1);
        push(kLengthValue);
        return kConsumedOutput;
    }
    if (k != kInOpen)
        return fail("A001");
    if (slot(1) == 1) {
        emit(kOutImplicitRange, 0, position(), 0);
        replace(kImplicitAfter);
        open_list(kSpecifiers);
        return kConsumedOutput;
    }
    // A selector or the ranges: the group after it tells.
    reserve_pending();
    replace(kImplicitGroup, {position()});
    open_list(kSpecifiers);
    return kConsumedOutput;
}

// DO: a label or the loop control or WHILE; slot 1 the DO's position, slot 2
// 1 after "do=," (a loop variable follows), 2 after a DO keyword (WHILE may).
int LexerPhase::do_label()
{
    std::int32_t k = kind();
    Word where = slot(1), aux = slot(2);
    if (k == kInIntText) {
        emit(kOutDoShared, 0, where, 0);
        do_label_end(reinterpret_cast<const char *>(in()->w2), position());
        replace(kDoAfterLabel, {aux});
        return kConsumedOutput;
    }
    if (k == kInDigit) {
        emit(kOutDoShared, 0, where, 0);
        pop();
        push_slots(kDoAfterLabel, aux);
        return begin_text(kDoLabelDigits);
    }
    emit(kOutDo, 0, where, 0);
    if (k == kInLetter && aux == 2) {
        replace(kExpr);
        begin_word(WordPlace::kWhile, 0);
        return kOutputReady;
    }
    if (statement_end()) {
        pop();
        return kOutputReady;
    }
    replace(kExpr);
    return kOutputReady;
}

int LexerPhase::dispatch(int state)
{
    std::int32_t k = kind();
    if (k == kInBlank && kSkipsBlanks[static_cast<std::size_t>(state)]) {
        skipped_blank_ = true;
        return kConsumedContinue;
    }
    blank_before_ = skipped_blank_;
    skipped_blank_ = false;
    switch (state) {
    case kFirstStatement: return start_statement(true);
    case kNotFirstStatement: return start_statement(false);
    case kFirstStmt: return statement_body(true);
    case kNotFirstStmt: return statement_body(false);
    case kStmtLabel:
        if (k == kInNoLabel) {
            emit(kOutNoLabel, 0, in()->w2, in()->w3);
            do_labels_closed_ = 0;
        } else if (k == kInLabel) {
            emit(kOutLabel, 0, in()->w2, in()->w3);
            // A label that closes loops marks its statement as their end.
            do_labels_closed_ = do_label_stack().pop(reinterpret_cast<const char *>(in()->w2));
            if (do_labels_closed_ > 0)
                emit(kOutActionTerm, 0, in()->w3, 0);
        } else {
            return fail("A001");
        }
        replace(kBlankOpt);
        return kConsumedOutput;
    case kBlankOpt:
        if (k == kInBlank)
            return kConsumedContinue;
        pop();
        return kContinue;
    case kWord:
        if (k == kInLetter)
            return word_letter();
        if (k == kInUnderscore && word_underscore_continues())
            return word_character('_');
        if ((k == kInDollarDirective || k == kInHpfDirective) && word_.length == 0 &&
            slot(1) == static_cast<Word>(WordPlace::kStatement)) {
            // A directive: its word follows the sentinel.
            set_slot(1, static_cast<Word>(k == kInHpfDirective ? WordPlace::kHpf : WordPlace::kDollar));
            return kConsumedContinue;
        }
        if (fixed_blank())
            return kConsumedContinue;
        if (k == kInBlank && word_goes_on()) {
            word_.blank_at = word_.length;
            return kConsumedContinue;
        }
        return word_end();
    case kExpr: return expression(kPlain, true);
    case kParen: return expression(static_cast<ParenMode>(slot(1)), false);
    case kParenOpen:
        if (k != kInOpen)
            return fail("A001");
        emit_char(kOutOpen);
        become(kParen);
        return kConsumedOutput;
    case kArrayOpen:
        if (k != kInOpen)
            return fail("A001");
        become(kArrayOpenSlash);
        set_slot(1, position());
        return kConsumedContinue;
    case kArrayOpenSlash:
        if (k != kInSlash)
            return fail("A001");
        emit(kOutArrayOpen, 0, slot(1), 0);
        replace(kParen, {kArray});
        return kConsumedOutput;
    case kAfterDot: return dotted_word();
    case kAfterStar:
    case kAfterSlash:
    case kAfterLess:
    case kAfterEquals:
    case kAfterGreater:
        for (const Joined &j : kJoined)
            if (j.state == state)
                return joined(j);
        return fail("A002");
    case kAfterColon: {
        Word where = slot(1);
        pop();
        operator_last_ = false;
        if (k == kInColon) {
            emit(kOutDoubleColon, 0, where, 0);
            return kConsumedOutput;
        }
        emit(kOutColon, 0, where, 0);
        return kOutputReady;
    }
    case kNameTail: return name_tail(false);
    case kSpecNameTail: return name_tail(true);
    case kNameEquals: return name_equals(false);
    case kSpecEquals: return name_equals(true);
    case kDigitString:
        // Digits one by one; slot 3 the state that takes the number on.
        if (k == kInDigit) {
            text_pool().append_char(static_cast<char>(character()));
            return kConsumedContinue;
        }
        if (fixed_blank())
            return kConsumedContinue;
        if (slot(3) == kAfterInt) {
            Word text = slot(1), where = slot(2);
            replace(kAfterInt, {where, text});
            return kContinue;
        }
        finish_as(kOutDigitString);
        pop();
        return kOutputReady;
    case kAfterInt: return after_int();
    case kFraction:
        if (k != kInIntText)
            return fail("A001");
        append_int_text();
        become(kAfterReal);
        return kConsumedContinue;
    case kExponentLetter:
        if (letter_is('E') || letter_is('D')) {
            text_pool().append_char(letter());
            become(kExponent);
            return kConsumedContinue;
        }
        return fail(k == kInLetter ? "A003" : "A001");
    case kExponent: return exponent();
    case kAfterReal:
        // After the digits of a fraction an exponent may follow.
        if (letter_is('E') || letter_is('D')) {
            text_pool().append_char(letter());
            become(kExponent);
            return kConsumedContinue;
        }
        if (letter_is('Q'))
            return fail("A003");
        if (k == kInKind) {
            finish_as(kOutReal);
            replace(kAfterKind, {0, 0});
            // The kind follows the real constant: digits or a name.
            return kConsumedOutput;
        }
        finish_as(kOutReal);
        pop();
        return kOutputReady;
    case kAfterKind:
        if (slot(1) == 0 && slot(2) == 1) {
            // After a logical constant: its kind's underscore, or no kind.
            if (fixed_blank())
                return kConsumedContinue;
            if (k == kInUnderscore || k == kInKind) {
                set_slot(2, 0);
                return kConsumedContinue;
            }
            pop();
            return kContinue;
        }
        if (slot(1) == 0) {
            // After a real constant or a logical constant's underscore.
            if (k == kInIntText) {
                emit(kOutKindDigits, 0, in()->w2, in()->w3);
                pop();
                return kConsumedOutput;
            }
            if (k == kInLetter) {
                pop();
                return begin_text(kKindNameTail);
            }
            return fail("A001");
        }
        return after_kind();
    case kKindNameTail:
        if (k == kInDigit || k == kInLetter || k == kInUnderscore) {
            text_pool().append_char(static_cast<char>(character()));
            return kConsumedContinue;
        }
        if (k == kInIntText) {
            append_int_text();
            return kConsumedContinue;
        }
        finish_as(kOutKindName);
        pop();
        return kOutputReady;
    case kFormatStart:
        if (k == kInBlank || k == kInArrayOpen || k == kInComplex)
            return kConsumedContinue;
        if (k != kInOpen)
            return fail("A001");
        emit_char(kOutOpen);
        replace(kFormat, {0, 0, kFormatAny});
        return kConsumedOutput;
    case kFormat: return format();
    case kFormatValue:
        // The expression of a format count, up to its ">".
        if (k == kInGreater) {
            emit_op(kGreaterOp, position());
            pop();
            return kConsumedOutput;
        }
        if (k == kInClose || statement_end())
            return fail("A001");
        return expression(kPlain, false);
    case kFormatDigits:
        if (k == kInDigit) {
            text_pool().append_char(static_cast<char>(character()));
            return kConsumedContinue;
        }
        if (fixed_blank())
            return kConsumedContinue;
        finish_as(kOutDigitString);
        pop();
        return kOutputReady;
    case kTypeSelector: return type_selector();
    case kTypeStar:
        become(kTypeAfterSelector);
        push(kLengthValue);
        return kContinue;
    case kLengthValue:
        // A length after "*": digits or a parenthesised expression.
        if (k == kInIntText) {
            emit(kOutDigitString, 0, in()->w2, in()->w3);
            pop();
            after_length_ = true;
            return kConsumedOutput;
        }
        if (k == kInDigit) {
            pop();
            return begin_text(kDigitString, 0);
        }
        if (k == kInOpen) {
            emit_char(kOutOpen);
            replace(kParen, {kSpecifiers});
            return kConsumedOutput;
        }
        return fail("A001");
    case kTypeAfterSelector: return type_after_selector();
    case kTypeStatement: return type_statement();
    case kTypeDefTerm: {
        Word where = slot(1);
        if (k == kInComma) {
            decide_pending(kOutType, where, 0);
            emit_char(kOutComma);
            replace(kAttrList);
            return kConsumedOutput;
        }
        if (k == kInColon) {
            decide_pending(kOutType, where, 0);
            replace(kExpr);
            return kOutputReady;
        }
        if (statement_end()) {
            decide_pending(kOutTypeDef, where, 0);
            pop();
            return kOutputReady;
        }
        return fail("A001");
    }
    case kAttrList:
        if (k != kInLetter)
            return fail("A001");
        replace(kAttrAfter);
        begin_word(WordPlace::kAttribute, 0);
        return kContinue;
    case kAttrAfter:
        if (k == kInComma) {
            emit_char(kOutComma);
            become(kAttrList);
            return kConsumedOutput;
        }
        if (k == kInColon) {
            become(kExpr);
            return kContinue;
        }
        return fail("A001");
    case kIntentOpen:
        if (k != kInOpen)
            return fail("A001");
        emit_char(kOutOpen);
        replace(kIntentClose);
        begin_word(WordPlace::kIntent, 0);
        return kConsumedOutput;
    case kIntentClose:
        if (k != kInClose)
            return fail("A001");
        emit_char(kOutClose);
        pop();
        return kConsumedOutput;
    case kImplicitSpec: return implicit_spec();
    case kImplicitGroup: {
        // After the first group of an IMPLICIT type.
        Word where = slot(1);
        if (k == kInOpen) {
            decide_pending(kDroppedKind, 0, 0);
            emit(kOutImplicitRange, 0, position(), 0);
            replace(kImplicitAfter);
            open_list(kSpecifiers);
            return kConsumedOutput;
        }
        decide_pending(kOutImplicitRange, where, 0);
        replace(kImplicitAfter);
        return kOutputReady;
    }
    case kImplicitAfter:
        if (k == kInComma || k == kInCharComma) {
            emit(kOutComma, 0, in()->w2, in()->w3);
            pop();
            push(kImplicitAfter);
            begin_word(WordPlace::kImplicitType, 0);
            push(kBlankOpt);
            return kConsumedOutput;
        }
        return end_or_fail();
    case kIoStart:
        if (k == kInOpen) {
            replace(kExpr);
            open_list(kSpecifiers);
            return kConsumedOutput;
        }
        become(kExpr);
        return kContinue;
    case kIfAfter: {
        // After IF (condition): an arithmetic IF's labels, THEN or a statement.
        Word flag = slot(1), where = slot(2);
        if (k == kInDigit || k == kInIntText || k == kInDot99Digits) {
            decide_pending(kOutArithmeticIf, where, 0);
            replace(kExpr);
            return kOutputReady;
        }
        if (k == kInLetter) {
            if_position_ = where;
            pop();
            begin_word(WordPlace::kThen, pack(flag, 1));
            return kContinue;
        }
        return fail("A001");
    }
    case kElseIfAfter:
        return word_here(WordPlace::kElseThen, 0);
    case kPrefixAfter:
        if (slot(1) == 2) {
            pop();
            begin_word(WordPlace::kPrefix, 1);
            return kContinue;
        }
        emit(kOutAssignment, 0, last_close_position_, 0);
        replace(kExpr);
        return kOutputReady;
    case kRecursive: return word_here(WordPlace::kRecursive, slot(1));
    case kDollarList:
        // INTRINSIC: an optional list of attributes in parentheses.
        if (statement_end()) {
            pop();
            return kContinue;
        }
        if (k != kInOpen)
            return fail("A001");
        emit_char(kOutOpen);
        become(kDollarAfter);
        return kConsumedOutput;
    case kDollarAfter:
        if (k == kInLetter) {
            begin_word(WordPlace::kDollarAttribute, 0);
            return kContinue;
        }
        if (k == kInComma) {
            emit_char(kOutComma);
            return kConsumedOutput;
        }
        if (k != kInClose)
            return fail("A001");
        emit_char(kOutClose);
        pop();
        return kConsumedOutput;
    case kDollarSuffix: {
        // The characters of an attribute word after its letters.
        const char *rest = reinterpret_cast<const char *>(slot(1));
        std::size_t n = 1;
        if (k == kInIntText)
            n = std::strlen(reinterpret_cast<const char *>(in()->w2));
        bool match = k == kInIntText ? std::strncmp(rest, reinterpret_cast<const char *>(in()->w2), n) == 0
                                     : (k == kInDigit || k == kInUnderscore || k == kInLetter) &&
                                           upper(static_cast<char>(character())) == *rest;
        if (!match || n > std::strlen(rest))
            return fail(k == kInLetter ? "A003" : "A001");
        if (rest[n] == '\0')
            pop();
        else
            set_slot(1, reinterpret_cast<Word>(rest + n));
        return kConsumedContinue;
    }
    case kDoLabel: return do_label();
    case kDoLabelDigits: {
        // The loop's terminal label.
        if (k == kInDigit) {
            text_pool().append_char(static_cast<char>(character()));
            return kConsumedContinue;
        }
        text_pool().finish_text();
        const char *text = reinterpret_cast<const char *>(slot(1));
        Word where = slot(2);
        pop();
        do_label_end(text, where);
        return kOutputReady;
    }
    case kDoAfterLabel: {
        Word aux = slot(1);
        if (k == kInComma) {
            emit_char(kOutComma);
            return kConsumedOutput;
        }
        if (k == kInLetter && aux == 2) {
            replace(kExpr);
            begin_word(WordPlace::kWhile, 0);
            return kContinue;
        }
        replace(kExpr);
        return kContinue;
    }
    case kFuncName:
        return name_here(kFuncArgs);
    case kFuncArgs:
        if (k == kInStar && slot(1) == 1) {
            // The length of the result after the name: F*8, F*(4), F*(*).
            emit_op(kStarOp, position());
            set_slot(1, 0);
            push(kFuncLength);
            push(kLengthValue);
            return kConsumedOutput;
        }
        if (k == kInOpen) {
            replace(kFuncResult);
            open_list(kPlain);
            return kConsumedOutput;
        }
        return end_or_fail();
    case kFuncLength:
        // No blank rule binds the argument list after a length.
        after_length_ = false;
        pop();
        return kContinue;
    case kFuncResult:
        return k == kInLetter ? word_here(WordPlace::kResult, 0) : end_or_fail();
    case kUseName:
        return name_here(kUseAfterName);
    case kUseAfterName:
        if (k == kInComma) {
            emit_char(kOutComma);
            become(kUseAfterComma);
            return kConsumedOutput;
        }
        return end_or_fail();
    case kUseAfterComma:
        return word_here(WordPlace::kOnly, 0);
    case kAssignLabel:
        if (k != kInDigit && k != kInIntText)
            return fail("A001");
        become(kAssignTo);
        return number_start(0);
    case kAssignTo:
        return word_here(WordPlace::kTo, 0);
    case kConstrName:
        if (k != kInLetter)
            return fail("A001");
        pop();
        return begin_text(kNameTail, 2);
    case kConstrColon:
        if (k != kInColon)
            return fail("A001");
        emit(kOutColon, 0, position(), 0);
        replace(kBlankOpt);
        return kConsumedOutput;
    case kStatementEnd:
        if (!statement_end())
            return fail("A001");
        // A classification reserved for the statement and never filled is
        // dropped (a FUNCTION heading's and an IF's).
        decide_pending(kDroppedKind, 0, 0);
        decide_pending(kDroppedKind, 0, 0);
        if (include_name_) {
            // After an INCLUDE line the file's statements come next and the
            // source name is restored at the end of the source.
            replace(kIncludeRestore);
            push(next_first_ ? kFirstStatement : kNotFirstStatement);
            push(kIncludeOpen);
        } else {
            replace(next_first_ ? kFirstStatement : kNotFirstStatement);
        }
        push_slots(kReinitiate);
        push(kEndTerminal);
        push(include_name_ ? kIncludeSemicolonOpt : kSemicolonOpt);
        next_first_ = false;
        return kOutputReady;
    case kIncludeName:
        if (k != kInString)
            return fail("A001");
        emit(lexeme_kind("char_string"), 0, in()->w2, in()->w3);
        include_name_ = reinterpret_cast<const char *>(in()->w2);
        include_position_ = in()->w3;
        pop();
        return kConsumedOutput;
    case kIncludeSemicolonOpt:
        if (k == kInSemicolon) {
            // A statement after the INCLUDE line on its line.
            last_semicolon_position_ = static_cast<long>(position());
            report("0126", {position()});
            pop();
            return kConsumedContinue;
        }
        if (k == kInEos) {
            pop();
            return kContinue;
        }
        return fail("A001");
    case kIncludeOpen:
        include_waiting_ = include_name_;
        include_name_ = nullptr;
        pop();
        // A statement before or after the INCLUDE line on its line.
        if (last_semicolon_position_ >= 0 &&
            position_line(static_cast<std::uint32_t>(last_semicolon_position_)) ==
                position_line(static_cast<std::uint32_t>(last_statement_end_)))
            report("0126", {last_statement_end_});
        open_waiting_include();
        return kContinue;
    case kIncludeRestore:
        if (k != kInEndMarker)
            return fail("A001");
        include_pop();
        pop();
        return kContinue;
    case kSemicolonOpt:
        if (k == kInSemicolon) {
            last_semicolon_position_ = static_cast<long>(position());
            pop();
            return kConsumedContinue;
        }
        if (k == kInEos) {
            pop();
            return kContinue;
        }
        return fail("A001");
    case kEndTerminal:
        if (k != kInEos)
            return fail("A001");
        set_slot_below(1, in()->w2);
        pop();
        return kConsumedContinue;
    case kReinitiate:
        // The statement's end record follows, at the same position.
        become(kEmitEnd);
        return kContinue;
    case kEmitEnd: {
        Word where = slot(1);
        last_statement_end_ = where;
        emit(kOutEos, 0, where, 0);
        // Each loop the statement closes ends with a statement of its own.
        for (; do_labels_closed_ > 0; --do_labels_closed_) {
            emit(kOutNoLabel, 0, ' ', where);
            emit(kOutEndDoShared, 0, where, 0);
            emit(kOutEos, 0, where, 0);
        }
        pop();
        // A statement whose texts overflowed the pool is reported after its
        // records: the recovery resumes at the next statement.
        if (text_pool().end_statement())
            report("0008", {where});
        return kOutputReady;
    }
    case kBottom:
        if (k == kInEndMarker) {
            emit(kOutEndMarker, 0, in()->w2, 0);
            return kOutputReady;
        }
        return fail("A001");
    default: return hpf(state);
    }
}

// The first letter after VIEW: O may begin OF, any other letter a viewer.
void LexerPhase::view_word_start(char c, Word where)
{
    const char *text = text_pool().next();
    text_pool().append_char(c);
    const Word t = reinterpret_cast<Word>(text);
    operator_last_ = false;
    if (upper(c) == 'O') {
        replace_slots(kHpfViewO, 2, t, where);
        return;
    }
    replace_slots(kHpfViewPerm);
    continue_name(t, where, 2);
}

// VIEW viewer (/permutation/) OF name [(/permutation/)], or VIEW OF name
// [(/permutation/)] with attributes or "::" and a list. A word that begins
// with OF and runs into a name is decided after the permutation: OF before
// it makes the word the viewer (its OF the start of the viewer's name).
int LexerPhase::view(int state)
{
    std::int32_t k = kind();
    const bool blank = k == kInBlank;
    const bool comma_or_colon = k == kInComma || k == kInColon;
    const bool permutation = k == kInArrayOpen || k == kInOpen;
    switch (state) {
    case kHpfView:
        if (blank)
            return kConsumedContinue;
        if (k != kInLetter)
            return fail("A001");
        view_word_start(static_cast<char>(character()), position());
        return kConsumedContinue;
    case kHpfViewO: {
        // Slot 1 the letters + 1 (4: OF and a blank), slot 2 the text, slot 3 its position.
        Word count = slot(1), text = slot(2), where = slot(3);
        if (blank && !free_form())
            return kConsumedContinue;
        if (k == kInLetter && count == 2) {
            if (!is_letter_code())
                return fail("A003");
            text_pool().append_char(static_cast<char>(character()));
            if (letter_is('F')) {
                set_slot(1, 3);
                return kConsumedContinue;
            }
            replace_slots(kHpfViewPerm);
            continue_name(text, where, 3);
            return kConsumedContinue;
        }
        if (k == kInLetter) {
            text_pool().finish_text();
            if (count == 4) {
                // OF, a blank and the name.
                emit(kOutOf, 0, where, 0);
                replace_slots(kHpfViewOfName, 0, 0);
                return begin_text(kNameTail, 2);
            }
            // OF and a name without a blank: the OF's place waits.
            reserve_pending();
            replace_slots(kHpfViewOfName, text, where);
            return begin_text(kNameTail, 2);
        }
        if (count < 4 && (k == kInDigit || k == kInUnderscore || k == kInIntText || k == kInDollar)) {
            replace_slots(kHpfViewPerm);
            continue_name(text, where, count);
            return kContinue;
        }
        if (blank && count == 3) {
            set_slot(1, 4);
            return kConsumedContinue;
        }
        if (blank)
            return kConsumedContinue;
        if (permutation) {
            // The word is the viewer.
            text_pool().finish_text();
            emit_text(kOutName, text, where);
            replace_slots(kHpfViewPerm);
            return kOutputReady;
        }
        return fail("A001");
    }
    case kHpfViewOfName:
    case kHpfViewOfNamePerm: {
        // After OF and a name: slot 1 OF's text when its place waits (0
        // after OF and a blank), slot 2 its position.
        Word text = slot(1), where = slot(2);
        if (blank)
            return kConsumedContinue;
        if (permutation && state == kHpfViewOfName) {
            become(kHpfViewOfNamePerm);
            return open_permutation();
        }
        if (comma_or_colon) {
            if (text)
                decide_pending(kOutOf, where, 0);
            replace_slots(kHpfCommaOrColons);
            return kOutputReady;
        }
        if (k == kInLetter && text && state == kHpfViewOfNamePerm) {
            // OF follows: the word and the name were the viewer.
            if (!letter_is('O'))
                return fail("A003");
            decide_pending(kOutOfName, text, where);
            emit(kOutOf, 0, position(), 0);
            replace_slots(kHpfViewTarget);
            push_slots(kHpfLetters, reinterpret_cast<Word>("F"));
            return kConsumedOutput;
        }
        return fail("A001");
    }
    case kHpfViewPerm:
        // The viewer's permutation, then OF.
        if (blank)
            return kConsumedContinue;
        if (!permutation)
            return fail("A001");
        replace_slots(kHpfViewOf);
        return open_permutation();
    case kHpfViewOf:
        if (blank)
            return kConsumedContinue;
        if (k != kInLetter)
            return fail("A001");
        if (!letter_is('O'))
            return fail("A003");
        emit(kOutOf, 0, position(), 0);
        replace_slots(kHpfViewTarget);
        push_slots(kHpfLetters, reinterpret_cast<Word>("F"));
        return kConsumedOutput;
    case kHpfViewTarget:
        // The name after OF and its optional permutation.
        if (blank)
            return kConsumedContinue;
        return name_here(kHpfPermOpt);
    case kHpfPermOpt:
        if (blank)
            return kConsumedContinue;
        if (!permutation) {
            pop();
            return kContinue;
        }
        pop();
        return open_permutation();
    case kHpfDistAttr:
        // The DISTRIBUTE attribute: formats (slot 1 read) and ONTO, both optional.
        if (blank)
            return kConsumedContinue;
        if (k == kInOpen && slot(1) == 0) {
            set_slot(1, 1);
            push(kHpfFormats);
            return kContinue;
        }
        if (k == kInLetter) {
            replace_slots(kHpfOntoTarget);
            return kContinue;
        }
        pop();
        return kContinue;
    default: return fail("A002");
    }
}

// ---- HPF directives -----------------------------------------------------------

// The first letter after ALIGN or DISTRIBUTE, read with the directive's
// word: W may begin WITH, O may begin ONTO, any other letter a name.
void LexerPhase::hpf_word_start(char c, Word where)
{
    const bool align = top_state() == kHpfAlign;
    const char *text = text_pool().next();
    text_pool().append_char(c);
    const Word t = reinterpret_cast<Word>(text);
    operator_last_ = false;
    if (upper(c) == (align ? 'W' : 'O')) {
        replace_slots(align ? kHpfAlignW : kHpfDistO, 2, t, where);
        return;
    }
    if (align) {
        replace_slots(kHpfAlignSource);
    } else {
        replace_slots(kHpfDistTail);
        push(kHpfFormats);
    }
    continue_name(t, where, 2);
}

// The states of HPF directives. Blanks separate nothing in fixed form; in
// free form a blank after WITH or ONTO tells the keyword from a name.
int LexerPhase::hpf(int state)
{
    std::int32_t k = kind();
    const bool blank = k == kInBlank;
    const bool comma_or_colon = k == kInComma || k == kInColon;
    switch (state) {
    case kHpfAlign:
    case kHpfDist:
        // After ALIGN: an alignee, its source list or WITH; after
        // DISTRIBUTE: a distributee, the formats or ONTO.
        if (blank)
            return kConsumedContinue;
        if (k == kInOpen) {
            if (state == kHpfAlign) {
                replace_slots(kHpfCommaOrColons);
                push(kHpfAlignSource);
            } else {
                replace_slots(kHpfDistTail);
                push(kHpfFormats);
            }
            return kContinue;
        }
        if (state == kHpfDist && comma_or_colon) {
            become(kHpfCommaOrColons);
            return kContinue;
        }
        if (state == kHpfDist && statement_end()) {
            pop();
            return kContinue;
        }
        if (k != kInLetter)
            return fail("A001");
        hpf_word_start(static_cast<char>(character()), position());
        return kConsumedContinue;
    case kHpfAlignW:
    case kHpfDistO: {
        // A word that may be WITH (after ALIGN) or ONTO (after DISTRIBUTE):
        // slot 1 its letters + 1, slot 2 its text, slot 3 its position.
        const bool align = state == kHpfAlignW;
        const std::string_view keyword = align ? "WITH" : "ONTO";
        Word count = slot(1), text = slot(2), where = slot(3);
        // What follows the word when it is a name.
        auto as_name = [&] {
            if (align) {
                replace_slots(kHpfAlignSource);
            } else {
                replace_slots(kHpfDistTail);
                push(kHpfFormats);
            }
        };
        if (k == kInLetter) {
            if (!is_letter_code())
                return fail("A003");
            if (count < 5) {
                text_pool().append_char(static_cast<char>(character()));
                if (upper(static_cast<char>(character())) == keyword[count - 1]) {
                    set_slot(1, count + 1);
                    return kConsumedContinue;
                }
                as_name();
                continue_name(text, where, count + 1);
                return kConsumedContinue;
            }
            // The keyword and a name run together: the keyword's record
            // waits for what follows the name.
            text_pool().finish_text();
            reserve_pending();
            replace_slots(align ? kHpfWithName : kHpfOntoName, text, where);
            return begin_text(kNameTail, 2);
        }
        if (k == kInDigit || k == kInUnderscore || k == kInIntText || k == kInDollar) {
            as_name();
            continue_name(text, where, count);
            return kContinue;
        }
        if (k == kInOpen) {
            text_pool().finish_text();
            emit_text(kOutName, text, where);
            as_name();
            return kOutputReady;
        }
        if (blank && !free_form())
            return kConsumedContinue;
        if (align && k == kInStar && count == 5) {
            text_pool().finish_text();
            emit(kOutWith, 0, where, 0);
            emit_op(kStarOp, position());
            replace_slots(kHpfWithStar);
            return kConsumedOutput;
        }
        if (blank && count == 5) {
            text_pool().finish_text();
            if (align) {
                // WITH and a blank: the blank goes up behind the keyword's
                // place, which the item after the next name decides.
                reserve_pending();
                emit(kOutBlankIrregular, 0, in()->w2, in()->w3);
                replace_slots(kHpfWithBlank, text, where);
                return kConsumedOutput;
            }
            pop();
            push(kHpfOntoBlank, {in()->w3, in()->w2, where, text});
            return kConsumedContinue;
        }
        if (blank && !align) {
            text_pool().finish_text();
            emit_text(kOutName, text, where);
            replace_slots(kHpfDistNoBlank);
            return kConsumedOutput;
        }
        return fail(blank ? "A003" : "A001");
    }
    case kHpfWithBlank: {
        // After WITH and a blank: slot 1 WITH's text, slot 2 its position.
        Word text = slot(1), where = slot(2);
        if (blank)
            return kConsumedContinue;
        if (k == kInOpen) {
            decide_pending(kOutName, text, where);
            replace_slots(kHpfAlignSource);
            return kOutputReady;
        }
        if (k == kInStar) {
            decide_pending(kOutWith, where, 0);
            emit_op(kStarOp, position());
            replace_slots(kHpfWithStar);
            return kConsumedOutput;
        }
        if (comma_or_colon) {
            decide_pending(kOutWith, where, 0);
            replace_slots(kHpfCommaOrColons);
            return kOutputReady;
        }
        if (k != kInLetter)
            return fail("A001");
        become(kHpfWithBlankName);
        return begin_text(kNameTail, 2);
    }
    case kHpfWithBlankName:
    case kHpfWithName:
    case kHpfWithNameParen:
    case kHpfOntoName: {
        // After WITH or ONTO and a name (a blank between them, none, or none
        // and a parenthesised list): what follows decides the keyword's place.
        Word text = slot(1), where = slot(2);
        const bool onto = state == kHpfOntoName;
        if (blank && (state == kHpfWithBlankName || state == kHpfWithNameParen || !free_form()))
            return kConsumedContinue;
        if (comma_or_colon) {
            decide_pending(onto ? kOutOnto : kOutWith, where, 0);
            replace_slots(kHpfCommaOrColons);
            return kOutputReady;
        }
        if (k == kInOpen && state == kHpfWithName) {
            // WITHX(...): the list first, then WITH or "," or "::".
            become(kHpfWithNameParen);
            open_list(kPlain);
            return kConsumedOutput;
        }
        if (k == kInOpen && state != kHpfWithNameParen) {
            decide_pending(onto ? kOutOntoName : kOutWithName, text, where);
            if (onto) {
                replace_slots(kHpfDistTail);
                push(kHpfFormats);
            } else {
                replace_slots(kHpfAlignSource);
            }
            return kOutputReady;
        }
        if (state == kHpfWithNameParen && k == kInLetter) {
            // The word and the name were the alignee; its WITH follows.
            if (!letter_is('W'))
                return fail("A003");
            decide_pending(kOutWithName, text, where);
            emit(kOutWith, 0, position(), 0);
            replace_slots(kHpfAlignSpec);
            push_slots(kHpfLetters, reinterpret_cast<Word>("ITH"));
            return kConsumedOutput;
        }
        return fail("A001");
    }
    case kHpfOntoBlank: {
        // After ONTO and blanks: slot 1 ONTO's text, slot 2 its position,
        // slots 3 and 4 the first blank's character and position.
        Word text = slot(1), where = slot(2), blank_char = slot(3), blank_where = slot(4);
        if (blank)
            return kConsumedContinue;
        if (k == kInOpen || comma_or_colon) {
            emit_text(kOutName, text, where);
            replace_slots(kHpfDistNoBlank);
            return kOutputReady;
        }
        if (k != kInLetter)
            return fail("A001");
        emit_text(kOutOntoName, text, where);
        emit(kOutBlankIrregular, 0, blank_char, blank_where);
        replace_slots(kHpfDistNoBlank);
        return begin_text(kNameTail, 2);
    }
    case kHpfAlignSource:
        // An alignee's source list, then WITH.
        if (blank)
            return kConsumedContinue;
        if (k != kInOpen)
            return fail("A001");
        become(kHpfAlignWith);
        open_list(kPlain);
        return kConsumedOutput;
    case kHpfAlignWith:
    case kHpfOntoTarget:
    case kHpfNewWord: {
        // A keyword that must stand here: WITH, ONTO or NEW.
        if (blank)
            return kConsumedContinue;
        if (k != kInLetter)
            return fail("A001");
        const char first = state == kHpfAlignWith ? 'W' : state == kHpfOntoTarget ? 'O' : 'N';
        if (!letter_is(first))
            return fail("A003");
        emit(state == kHpfAlignWith ? kOutWith : state == kHpfOntoTarget ? kOutOnto : kOutNew, 0, position(), 0);
        replace_slots(state == kHpfAlignWith ? kHpfAlignSpec : state == kHpfOntoTarget ? kHpfOntoTargetName : kExpr);
        push_slots(kHpfLetters, reinterpret_cast<Word>(state == kHpfAlignWith ? "ITH" : state == kHpfOntoTarget ? "NTO" : "EW"));
        return kConsumedOutput;
    }
    case kHpfLetters: {
        // The other letters of a keyword: slot 1 those still to come.
        const char *rest = reinterpret_cast<const char *>(slot(1));
        if (fixed_blank())
            return kConsumedContinue;
        if (k != kInLetter)
            return fail("A001");
        if (!letter_is(*rest))
            return fail("A003");
        if (rest[1] == '\0')
            pop();
        else
            set_slot(1, reinterpret_cast<Word>(rest + 1));
        return kConsumedContinue;
    }
    case kHpfAlignSpec:
        // The target after WITH: "*", a name, a subscript list.
        if (blank)
            return kConsumedContinue;
        if (k == kInStar) {
            emit_op(kStarOp, position());
            become(kHpfAlignSpecName);
            return kConsumedOutput;
        }
        if (k == kInLetter) {
            become(kHpfOptParen);
            return begin_text(kNameTail, 2);
        }
        if (k == kInOpen || comma_or_colon || statement_end()) {
            become(kHpfOptParen);
            return kContinue;
        }
        return fail("A001");
    case kHpfAlignSpecName:
        if (blank)
            return kConsumedContinue;
        become(kHpfOptParen);
        if (k == kInLetter)
            return begin_text(kNameTail, 2);
        return kContinue;
    case kHpfOntoTargetName:
        if (blank)
            return kConsumedContinue;
        if (k != kInLetter)
            return fail("A001");
        pop();
        return begin_text(kNameTail, 2);
    case kHpfOptParen:
        if (blank)
            return kConsumedContinue;
        pop();
        if (k != kInOpen)
            return kContinue;
        open_list(kPlain);
        return kConsumedOutput;
    case kHpfWithStar:
        // After WITH *: the target's name or what ends the clause.
        if (blank)
            return kConsumedContinue;
        if (comma_or_colon) {
            become(kHpfCommaOrColons);
            return kContinue;
        }
        if (k != kInLetter)
            return fail("A001");
        become(kHpfCommaOrColons);
        return begin_text(kNameTail, 2);
    case kHpfOptCommaOrColons:
        if (blank)
            return kConsumedContinue;
        if (statement_end()) {
            pop();
            return kContinue;
        }
        if (!comma_or_colon)
            return fail("A001");
        become(kHpfCommaOrColons);
        return kContinue;
    case kHpfCommaOrColons:
        // Attributes after a comma, or "::" and the entities.
        if (blank)
            return kConsumedContinue;
        if (k == kInComma) {
            emit_char(kOutComma);
            replace_slots(kAttrList);
            push(kBlankOpt);
            return kConsumedOutput;
        }
        if (k != kInColon)
            return fail("A001");
        emit(kOutDoubleColon, 0, position(), 0);
        replace_slots(kExpr);
        push(kHpfSecondColon);
        return kConsumedOutput;
    case kHpfSecondColon:
        if (fixed_blank())
            return kConsumedContinue;
        if (k != kInColon)
            return fail("A001");
        pop();
        return kConsumedContinue;
    case kHpfDistNoBlank:
        if (blank)
            return kConsumedContinue;
        if (k == kInOpen) {
            replace_slots(kHpfDistTail);
            push(kHpfFormats);
            return kContinue;
        }
        if (!comma_or_colon)
            return fail("A001");
        become(kHpfCommaOrColons);
        return kContinue;
    case kHpfDistTail:
        // After the formats: ONTO, attributes or "::", or the end.
        if (blank)
            return kConsumedContinue;
        if (comma_or_colon) {
            become(kHpfCommaOrColons);
            return kContinue;
        }
        if (statement_end()) {
            pop();
            return kContinue;
        }
        if (k != kInLetter)
            return fail("A001");
        become(kHpfOptCommaOrColons);
        push(kHpfOntoTarget);
        return kContinue;
    case kHpfFormats:
        if (blank)
            return kConsumedContinue;
        if (k != kInOpen)
            return fail("A001");
        emit_char(kOutOpen);
        become(kHpfFormatList);
        push(kHpfFormat);
        return kConsumedOutput;
    case kHpfFormatList:
        if (blank)
            return kConsumedContinue;
        if (k == kInClose) {
            emit_char(kOutClose);
            pop();
            return kConsumedOutput;
        }
        if (k != kInComma)
            return fail("A001");
        emit_char(kOutComma);
        push(kHpfFormat);
        return kConsumedOutput;
    case kHpfFormat:
        // A distribution format: "*", BLOCK or CYCLIC with an optional argument.
        if (blank)
            return kConsumedContinue;
        if (k == kInStar) {
            emit_op(kStarOp, position());
            pop();
            return kConsumedOutput;
        }
        if (k != kInLetter)
            return fail("A001");
        if (!letter_is('B') && !letter_is('C'))
            return fail("A003");
        emit(letter_is('B') ? kOutBlock : kOutCyclic, 0, position(), 0);
        become(kHpfOptParen);
        push_slots(kHpfLetters, reinterpret_cast<Word>(letter_is('B') ? "LOCK" : "YCLIC"));
        return kConsumedOutput;
    case kHpfIndependent:
    case kHpfIndependentTail:
        // INDEPENDENT [(variables)] [, NEW (variables)].
        if (blank)
            return kConsumedContinue;
        if (k == kInOpen && state == kHpfIndependent) {
            become(kHpfIndependentTail);
            open_list(kPlain);
            return kConsumedOutput;
        }
        if (k == kInComma || k == kInCharComma) {
            become(kHpfNew);
            return kContinue;
        }
        if (!statement_end())
            return fail("A001");
        pop();
        return kContinue;
    case kHpfNew:
        emit(kOutComma, 0, in()->w2, in()->w3);
        become(kHpfNewWord);
        return kConsumedOutput;
    default: return view(state);
    }
}

LexerPhase &phase()
{
    static LexerPhase p;
    return p;
}

}  // namespace

const TokenRecord *stmt_lexer_phase_next() { return phase().next(); }
void reset_stmt_lexer_phase()
{
    phase().reset();
    text_pool().reset();
    do_label_stack().reset();
}
std::span<const std::string_view> stmt_lexer_symbols() { return kSymbols; }
std::span<const std::uint8_t> stmt_lexer_frame_sizes() { return kFrames; }

}  // namespace rzq::tokscan
