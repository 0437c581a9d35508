#include "tools/tokscan/statement/lexer/lexer.h"

#include <array>
#include <cstring>

#include "tools/tokscan/framework/engine.h"
#include "tools/tokscan/framework/reader.h"
#include "tools/tokscan/statement/classifier.h"
#include "tools/tokscan/statement/lexer/lexemes.h"
#include "tools/tokscan/statement/lexer/routines.h"

namespace rzq::tokscan {

namespace {

enum Symbol : int {
    kSemicolonOpt = 1,
    kAfterStar,
    kAfterDot,
    kAfterSlash,
    kAfterLess,
    kAfterEquals,
    kAfterGreater,
    kBlankOpt,
    kDoLabel,
    kDoLabelDigits,
    kDoOrUse,
    kEndOfSome,
    kEndOfSomething,
    kEnd,
    kEndf,
    kEndi,
    kEnds,
    kExpr,
    kFirstStatement,
    kFirstStmt,
    kKeyword,
    kLabelTail,
    kMaybeFunc1,
    kMaybeFunc2,
    kNameTail,
    kNotFirstStatement,
    kNotFirstStmt,
    kStatementEnd,
    kStmtLabel,
    kReinitiate,
    kBottom,
    kEndTerminal,
    kLetterTerminal,
    kEmitEnd,
};

constexpr std::array<std::string_view, 35> kSymbols{
    "", "<;-opt>", "<after_*>", "<after_.>", "<after_/>", "<after_<>", "<after_=>", "<after_gt>", "<blank-opt>", "<do_label>", "<do_label_digits>", "<do_or_use>",
    "<end-of-some>", "<end-of-something>", "<end>", "<endf>", "<endi>",
    "<ends>", "<expr>", "<first_statement>", "<first_stmt>", "<keyword>", "<label_tail>", "<maybe_func-1>",
    "<maybe_func-2>", "<name_tail>", "<not_first_statement>", "<not_first_stmt>", "<statement_end>",
    "<stmt_label>", "<{reinitiate_statement_temp_storages}>", "BOTTOM-MARKER", "end_of_statement", "letter",
    "{(end_of_statement)}"};

// Words per frame: the symbol and its slots.
constexpr std::array<std::uint8_t, 35> kFrames{1, 1, 2, 3, 2, 2, 2, 2, 1, 2, 3, 1, 2, 2, 2, 2, 2, 2, 1,
                                               1, 1, 4, 3, 3, 3, 3, 1, 1, 1, 1, 2, 1, 1, 2, 2};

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
                       kInDefop = in_kind("._defop"), kInDo = in_kind("do=,");

// The statement-level symbol: recovery resumes at the statement's end.
const SyncState kSync[] = {{kStatementEnd, {kInSemicolon, kInEos}}};
const EngineConfig kConfig{'l', kSymbols, kFrames, kBottom, &kClassifiedTokens, &kLexemeTokens,
                           996, 16, 1580, kSync};

const std::int32_t kOutEnd = lexeme_kind("END"), kOutEndMarker = lexeme_kind("END-MARKER"),
                   kOutEos = lexeme_kind("end_of_statement"), kOutNoLabel = lexeme_kind("no_stmt_label"),
                   kOutLabel = lexeme_kind("stmt_label"), kOutName = lexeme_kind("name"),
                   kOutDigitString = lexeme_kind("digit-string"), kOutOp = lexeme_kind("OP"),
                   kOutAssignment = lexeme_kind("assignment_stmt"),
                   kOutLogical = lexeme_kind("logical-literal-constant"),
                   kOutSubroutineStmt = lexeme_kind("subroutine_stmt"), kOutDo = lexeme_kind("DO"),
                   kOutDoShared = lexeme_kind("DO_SHARED"), kOutEndDoShared = lexeme_kind("END_DO_SHARED"),
                   kOutActionTerm = lexeme_kind("action-term-do-construct"), kOutUse = lexeme_kind("USE");

// The operator code of each word of the operator word table, 0 for the
// logical constants and the two words that are no operators.
constexpr Word kDottedCodes[] = {0, 86, 87, 88, 0, 89, 90, 91, 92, 93, 94, 95, 96, 0, 0, 0};
constexpr std::string_view kDottedTexts[] = {"", ".AND.", ".EQ.", ".EQV.", ".FALSE.", ".GE.", ".GT.", ".LE.",
                                             ".LT.", ".NE.", ".NEQV.", ".NOT.", ".OR.", ".TRUE."};
// The code of a defined operator.
constexpr Word kDefinedOperatorCode = 126;

// The operators of one or two characters: the code and text of each.
struct Operator {
    Word code;
    const char *text;
};
constexpr Operator kPercentOp{81, "%"}, kStarOp{82, "*"}, kPowerOp{83, "**"}, kPlusOp{84, "+"}, kMinusOp{85, "-"},
                   kSlashOp{97, "/"}, kConcatOp{98, "//"}, kNotEqualOp{99, "/="}, kLessOp{100, "<"},
                   kLessEqualOp{101, "<="}, kEqualsOp{120, "="}, kEqualOp{121, "=="}, kArrowOp{122, "=>"},
                   kGreaterOp{123, ">"}, kGreaterEqualOp{124, ">="};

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

// The statement keywords lexed so far besides END; the rest of the
// statement goes to the expression lexer.
constexpr std::string_view kKeywords[] = {"CALL", "CONTINUE", "GOTO", "PROGRAM", "RETURN", "STOP", "SUBROUTINE"};
constexpr std::size_t kKeywordCount = std::size(kKeywords);

// The code of a letter in the classifier's letter records.
constexpr Word code_of(char upper) { return kLetterCodeA + static_cast<Word>(upper - 'A'); }

// One row of the END tables: the deciding letter, then either the symbol
// that takes the next letter, or the record, the letters still to come and
// whether the next statement is a first one.
struct EndRow {
    char letter;
    int next_symbol;
    std::string_view record;
    std::string_view rest;
    bool first;
};

constexpr EndRow kEndRows[] = {
    {'B', 0, "END_BLOCK_DATA", "LOCK DATA", true}, {'D', 0, "END_DO", "O", false},
    {'F', kEndf, "", "", false},                   {'I', kEndi, "", "", false},
    {'M', 0, "END_MODULE", "ODULE", true},         {'P', 0, "END_PROGRAM", "ROGRAM", true},
    {'S', kEnds, "", "", false},                   {'T', 0, "END_TYPE", "YPE", false},
    {'W', 0, "END_WHERE", "HERE", false},
};
constexpr EndRow kEndfRows[] = {
    {'O', 0, "!HPF$-END_FORALL", "RALL", false},
    {'U', 0, "END_FUNCTION", "NCTION", true},
    {'I', 0, "ENDFILE", "LE", false},
};
constexpr EndRow kEndiRows[] = {{'F', 0, "END_IF", "", false}, {'N', 0, "END_INTERFACE", "TERFACE", true}};
constexpr EndRow kEndsRows[] = {{'E', 0, "END_SELECT", "LECT", false}, {'U', 0, "END_SUBROUTINE", "BROUTINE", true}};

class LexerPhase final : public Engine {
public:
    LexerPhase() : Engine(kConfig) { set_lower(0, stmt_classifier_phase_next); }

protected:
    int start() override
    {
        reset_level_name();
        last_semicolon_position_ = -1;
        next_first_ = false;
        push(kFirstStatement);
        return started();
    }
    int run(int state) override
    {
        int code = dispatch(state);
        // The severity guard of the nonterminals.
        if (code != kRecovered && state < kBottom && phase_severity() >= kFatal) {
            recover();
            return kRecovered;
        }
        return code;
    }

private:
    int dispatch(int state);
    Word character() const { return in()->w2 & 0xFF; }
    Word position() const { return in()->w3; }
    bool statement_end() const { return kind() == kInSemicolon || kind() == kInEos; }
    bool letter_code(char upper) const { return kind() == kInLetter && in()->w1 == code_of(upper); }
    // The letters of a keyword still to come, the first on top; a blank in
    // the list lets blanks stand there.
    void put_letters(std::string_view letters)
    {
        for (std::size_t i = letters.size(); i-- > 0;) {
            if (letters[i] == ' ')
                push(kBlankOpt);
            else
                push_slots(kLetterTerminal, code_of(letters[i]));
        }
    }
    int start_statement(bool first);
    int statement_body(bool first);
    int end_row(std::span<const EndRow> rows);
    int expression();
    int joined(const Joined &j);
    int dotted_word();
    // Writes the terminal label of a DO loop and opens the loop.
    void do_label_end(const char *text, Word where)
    {
        emit(kOutDigitString, 0, reinterpret_cast<Word>(text), where);
        if (!do_label_stack().push(text))
            report("0039", {where});
    }
    // The keywords of the mask whose letter at index is the current letter.
    Word matching_keywords(Word mask, std::size_t index) const;
    int keyword_letter(Word mask, std::size_t index, Word keyword_position);
    void emit_op(const Operator &op, Word where) { emit(kOutOp, op.code, reinterpret_cast<Word>(op.text), where); }
    // Begins a text with the current character and pushes the state that continues it.
    int begin_text(int tail_state)
    {
        const char *text = text_pool().next();
        text_pool().append_char(static_cast<char>(character()));
        push_slots(tail_state, reinterpret_cast<Word>(text), position());
        return kConsumedContinue;
    }
    // Appends the current item to the text begun in slot 1 while it may
    // continue it; else finishes the text and writes it as kind out.
    int text_tail(bool name, std::int32_t out);

    long last_semicolon_position_ = -1;
    bool next_first_ = false;
    // How many labelled DO loops the label of the current statement closes.
    int do_labels_closed_ = 0;
};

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
    if (k == kInWaiter)
        return kConsumedContinue;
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
    if (statement_end()) {
        // A statement of a label alone keeps its place in the sequence.
        next_first_ = first;
        pop();
        return kContinue;
    }
    if (k == kInDo) {
        next_first_ = false;
        replace(kDoOrUse);
        return kConsumedContinue;
    }
    if (k == kInAssign) {
        next_first_ = false;
        emit(kOutAssignment, 0, in()->w2, 0);
        replace(kExpr);
        return kConsumedOutput;
    }
    Word c1 = 2, c2 = 2;
    if (k == kInKeywordParen || (k == kInMaybeFunc && !first))
        c2 = 1;
    else if (k == kInMaybeFunc) {
        reserve_pending();
        c1 = c2 = 1;
    } else if (k != kInKeyword)
        return fail("A001");
    next_first_ = false;
    pop();
    push_slots(first ? kMaybeFunc1 : kMaybeFunc2, c1, c2);
    push(kBlankOpt);
    return done(true);
}

int LexerPhase::end_row(std::span<const EndRow> rows)
{
    if (kind() != kInLetter)
        return fail("A001");
    for (const EndRow &row : rows) {
        if (!letter_code(row.letter))
            continue;
        Word end_position = slot(1);
        if (row.next_symbol) {
            become(row.next_symbol);
            return kConsumedContinue;
        }
        emit(lexeme_kind(row.record), 0, end_position, 0);
        next_first_ = row.first;
        replace(kExpr);
        put_letters(row.rest);
        return done(true);
    }
    return fail("A003");
}

int LexerPhase::text_tail(bool name, std::int32_t out)
{
    std::int32_t k = kind();
    if (k == kInDigit || (name && (k == kInLetter || k == kInDollar || k == kInUnderscore))) {
        text_pool().append_char(static_cast<char>(character()));
        return kConsumedContinue;
    }
    if (name && k == kInIntText) {
        for (const char *p = reinterpret_cast<const char *>(in()->w2); *p; ++p)
            text_pool().append_char(*p);
        return kConsumedContinue;
    }
    text_pool().finish_text();
    emit(out, 0, slot(1), slot(2));
    pop();
    return kOutputReady;
}

Word LexerPhase::matching_keywords(Word mask, std::size_t index) const
{
    Word matches = 0;
    for (std::size_t i = 0; i < kKeywordCount; ++i)
        if ((mask >> i & 1) && index < kKeywords[i].size() && letter_code(kKeywords[i][index]))
            matches |= Word{1} << i;
    return matches;
}

// One letter of a statement keyword: the keyword's record is written as soon
// as the letter decides it, and its remaining letters follow.
int LexerPhase::keyword_letter(Word mask, std::size_t index, Word keyword_position)
{
    if (kind() != kInLetter)
        return fail("A001");
    Word matches = matching_keywords(mask, index);
    if (matches == 0)
        return fail("A003");
    if ((matches & (matches - 1)) != 0) {
        pop();
        push_slots(kKeyword, matches, index + 1, keyword_position);
        return kConsumedContinue;
    }
    std::size_t i = 0;
    while (!(matches >> i & 1))
        ++i;
    // A heading fills the classification reserved in front of it.
    if (kKeywords[i] == "SUBROUTINE")
        decide_pending(kOutSubroutineStmt, keyword_position, 0);
    emit(lexeme_kind(kKeywords[i]), 0, keyword_position, 0);
    replace(kExpr);
    put_letters(kKeywords[i].substr(index + 1));
    return done(true);
}

// The operands and operators of an expression list up to the statement end:
// names, integer constants, character constants, parentheses, commas and the
// operators of one or two characters.
int LexerPhase::expression()
{
    std::int32_t k = kind();
    if (statement_end()) {
        pop();
        return kContinue;
    }
    if (k == kInBlank)
        return kConsumedContinue;
    if (k == kInLetter || k == kInDollar)
        return begin_text(kNameTail);
    if (k == kInDigit)
        return begin_text(kLabelTail);
    if (k == kInIntText) {
        emit(kOutDigitString, 0, in()->w2, in()->w3);
        return kConsumedOutput;
    }
    if (k == kInString || k == kInHollerith) {
        emit(lexeme_kind(kClassifiedTokens.name(k)), 0, in()->w2, in()->w3);
        return kConsumedOutput;
    }
    if (k == kInOpen || k == kInClose || k == kInComma || k == kInCharComma) {
        emit(lexeme_kind(k == kInCharComma ? "," : kClassifiedTokens.name(k)), 0, in()->w2, in()->w3);
        return kConsumedOutput;
    }
    if (k == kInPlus || k == kInMinus || k == kInPercent) {
        emit_op(k == kInPlus ? kPlusOp : k == kInMinus ? kMinusOp : kPercentOp, position());
        return kConsumedOutput;
    }
    if (k == kInColon) {
        emit(lexeme_kind(":"), 0, position(), 0);
        return kConsumedOutput;
    }
    if (k == kInDot || k == kInDefop)
        return begin_text(kAfterDot);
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
        if (in()->w1 < kLetterCodeA || in()->w1 > kLetterCodeZ)
            return fail("A003");
        text_pool().append_char(static_cast<char>(character()));
        return kConsumedContinue;
    }
    if (k != kInDot)
        return fail("A001");
    text_pool().append_char('.');
    text_pool().finish_text();
    const char *text = reinterpret_cast<const char *>(slot(1));
    Word where = slot(2);
    auto code = static_cast<std::size_t>(operator_word_code_upper(text));
    if (code == 4 || code == 13)
        emit(kOutLogical, 0, reinterpret_cast<Word>(text), where);
    else if (code < std::size(kDottedCodes) && kDottedCodes[code])
        emit(kOutOp, kDottedCodes[code], reinterpret_cast<Word>(kDottedTexts[code].data()), where);
    else
        emit(kOutOp, kDefinedOperatorCode, reinterpret_cast<Word>(text), where);
    pop();
    return kConsumedOutput;
}

int LexerPhase::joined(const Joined &j)
{
    Word where = slot(1);
    std::int32_t k = kind();
    if (k == j.second1 || (j.second2 && k == j.second2)) {
        emit_op(k == j.second1 ? j.with1 : j.with2, where);
        pop();
        return kConsumedOutput;
    }
    emit_op(j.alone, where);
    pop();
    return kOutputReady;
}

int LexerPhase::dispatch(int state)
{
    std::int32_t k = kind();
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
    case kMaybeFunc1:
    case kMaybeFunc2:
        // Of the statement keywords, END and the words it begins.
        if (letter_code('E')) {
            Word end_position = position();
            pop();
            push_slots(kEndOfSomething, end_position);
            put_letters("ND");
            return kConsumedContinue;
        }
        if (k == kInLetter)
            return keyword_letter((Word{1} << kKeywordCount) - 1, 0, position());
        return fail("A001");
    case kKeyword: return keyword_letter(slot(1), static_cast<std::size_t>(slot(2)), slot(3));
    case kExpr: return expression();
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
    case kEndOfSomething:
    case kEndOfSome:
        if (statement_end()) {
            emit(kOutEnd, 0, slot(1), 0);
            next_first_ = true;
            pop();
            return kOutputReady;
        }
        if (k == kInBlank) {
            become(kEndOfSome);
            return kConsumedContinue;
        }
        if (k == kInLetter) {
            become(kEnd);
            return kContinue;
        }
        return fail("A001");
    case kEnd: return end_row(kEndRows);
    case kEndf: return end_row(kEndfRows);
    case kEndi: return end_row(kEndiRows);
    case kEnds: return end_row(kEndsRows);
    case kNameTail: return text_tail(true, kOutName);
    case kLabelTail: return text_tail(false, kOutDigitString);
    case kStatementEnd:
        if (!statement_end())
            return fail("A001");
        // A classification reserved for the statement and never filled is dropped.
        decide_pending(kDroppedKind, 0, 0);
        replace(next_first_ ? kFirstStatement : kNotFirstStatement);
        push_slots(kReinitiate);
        push(kEndTerminal);
        push(kSemicolonOpt);
        next_first_ = false;
        return kOutputReady;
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
    case kReinitiate: {
        if (text_pool().end_statement())
            report("0008", {slot(1)});
        // The statement's end record follows, at the same position.
        become(kEmitEnd);
        return kContinue;
    }
    case kEmitEnd:
        emit(kOutEos, 0, slot(1), 0);
        // Each loop the statement closes ends with a statement of its own.
        for (; do_labels_closed_ > 0; --do_labels_closed_) {
            emit(kOutNoLabel, 0, ' ', slot(1));
            emit(kOutEndDoShared, 0, slot(1), 0);
            emit(kOutEos, 0, slot(1), 0);
        }
        pop();
        return kOutputReady;
    case kDoOrUse:
        if (letter_code('D')) {
            Word d = position();
            pop();
            push_slots(kDoLabel, d);
            push_slots(kLetterTerminal, code_of('O'));
            return kConsumedContinue;
        }
        if (letter_code('U')) {
            emit(kOutUse, 0, position(), 0);
            replace(kExpr);
            put_letters("SE");
            return kConsumedOutput;
        }
        return fail(k == kInLetter ? "A003" : "A001");
    case kDoLabel: {
        Word d = slot(1);
        if (k == kInBlank)
            return kConsumedContinue;
        if (k == kInIntText) {
            emit(kOutDoShared, 0, d, 0);
            replace(kExpr);
            do_label_end(reinterpret_cast<const char *>(in()->w2), position());
            return kConsumedOutput;
        }
        if (k == kInDigit) {
            emit(kOutDoShared, 0, d, 0);
            pop();
            return begin_text(kDoLabelDigits);
        }
        emit(kOutDo, 0, d, 0);
        replace(kExpr);
        return kOutputReady;
    }
    case kDoLabelDigits: {
        // The loop's terminal label; the loop control follows.
        if (k == kInDigit) {
            text_pool().append_char(static_cast<char>(character()));
            return kConsumedContinue;
        }
        text_pool().finish_text();
        const char *text = reinterpret_cast<const char *>(slot(1));
        Word where = slot(2);
        replace(kExpr);
        do_label_end(text, where);
        return kOutputReady;
    }
    case kLetterTerminal:
        if (k != kInLetter)
            return fail("A001");
        if (in()->w1 != slot(1))
            return fail("A003");
        pop();
        return kConsumedContinue;
    case kBottom:
        if (k == kInEndMarker) {
            emit(kOutEndMarker, 0, in()->w2, 0);
            return kOutputReady;
        }
        return fail("A001");
    default: return fail("A002");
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
