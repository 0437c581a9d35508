// The keyword phase: the top of the chain. It moves each statement's first
// lexeme in front of its label, with the class token of a program unit's
// heading or end, synthesises the header of an implicit main program, tells
// the IF forms apart, marks READ's short form and marks each parenthesised
// group by what it shows at its own level; every other lexeme passes
// through as the final token of the same name.
#include "tools/tokscan/statement/keyword/keyword.h"

#include <algorithm>
#include <array>
#include <deque>
#include <string>

#include "tools/tokscan/fixed/column.h"
#include "tools/tokscan/fixed/line.h"
#include "tools/tokscan/fixed/statement.h"
#include "tools/tokscan/framework/chain.h"
#include "tools/tokscan/framework/engine.h"
#include "tools/tokscan/framework/messages.h"
#include "tools/tokscan/framework/options.h"
#include "tools/tokscan/framework/reader.h"
#include "tools/tokscan/free/line.h"
#include "tools/tokscan/free/statement.h"
#include "tools/tokscan/statement/classifier.h"
#include "tools/tokscan/statement/lexer/lexemes.h"
#include "tools/tokscan/statement/lexer/lexer.h"

namespace rzq::tokscan {

namespace {

enum Symbol : int {
    kAfterGroup = 1,
    kAlignTail,
    kArray,
    kArraySlash,
    kBlankOptUpward,
    kBlankOpt,
    kConstrColon,
    kConstrNameOpt,
    kGroupClose,
    kKeyword,
    kLabel,
    kNameJoin,
    kNotEqualsRead,
    kNotEquals,
    kNot,
    kOntoBlankName,
    kOntoBlankTail,
    kOpAll,
    kRealignTail,
    kScan,
    kStatementRead,
    kStatement,
    kStatementTail,
    kStatements,
    kToBody,
    kWhichIf,
    kBottom,
};

constexpr std::array<std::string_view, 28> kSymbols{
    "", "<after_group>", "<align-tail>", "<array>", "<array_slash>", "<blank-opt-upward>", "<blank-opt>",
    "<constr_colon>", "<constr_name_opt>", "<group_close>", "<keyword>", "<label>", "<name_join>", "<not=-read>",
    "<not=>", "<not>", "<onto-blank-name>", "<onto-blank-tail>", "<op-all>", "<realign-tail>", "<scan>",
    "<statement-read>", "<statement>", "<statement_tail>", "<statements>", "<to_body>", "<which_IF>",
    "BOTTOM-MARKER"};
constexpr std::array<std::uint8_t, 28> kFrames{1, 2, 2, 2, 3, 1, 1, 1, 1, 2, 1, 1, 3, 1, 1, 1, 2, 3, 1, 2, 2, 2, 1, 1, 1, 4, 3, 1};

std::int32_t in_kind(std::string_view n) { return kind_of(kLexemeNames, n); }
std::int32_t out_kind(std::string_view n) { return kind_of(kFinalNames, n); }

const std::int32_t kInEos = in_kind("end_of_statement"), kInEndMarker = in_kind("END-MARKER"),
                       kInNoLabel = in_kind("no_stmt_label"), kInLabel = in_kind("stmt_label"),
                       kInName = in_kind("name"), kInNameEquals = in_kind("name="), kInColon = in_kind(":"),
                       kInOpen = in_kind("("), kInClose = in_kind(")"), kInComma = in_kind(","),
                       kInOp = in_kind("OP"), kInRead = in_kind("READ"), kInIf = in_kind("IF"),
                       kInThenIf = in_kind("IF-then-stmt"), kInArithmeticIf = in_kind("arithmetic-IF-stmt"),
                       kInArrayOpen = in_kind("(/"), kInArrayClose = in_kind("/)"),
                       kInBlankIrregular = in_kind("BLANK_IRREGULAR"), kInElse = in_kind("ELSE"),
                       kInInclude = in_kind("INCLUDE"), kInAlign = in_kind("!HPF$-ALIGN"),
                       kInRealign = in_kind("!HPF$-REALIGN"), kInWith = in_kind("!HPF$-WITH"),
                       kInWithName = in_kind("!HPF$-WITH-name"), kInOf = in_kind("!HPF$-OF"),
                       kInOfName = in_kind("!HPF$-OF-name"), kInOnto = in_kind("!HPF$-ONTO"),
                       kInOntoName = in_kind("!HPF$-ONTO-name");

// Recovery resumes at a statement's end or at the next statement's label.
const SyncState kSync[] = {{kStatements, {kInEos, kInNoLabel, kInLabel, kInEndMarker}}};
const EngineConfig kConfig{'x', kSymbols, kFrames, kBottom, &kLexemeTokens, &kFinalTokens, 1996, 2996, 1004, kSync};

const std::int32_t kOutEos = out_kind("{(end_of_statement)}"), kOutNoLabel = out_kind("{(no_stmt_label)}"),
                       kOutProgramImplicit = out_kind("{(PROGRAM_IMPLICIT)}"),
                       kOutMainProgram = out_kind("{(main_program_stmt)}"),
                       kOutUnitEnd = out_kind("{(end_program_unit_stmt)}"),
                       kOutSubprogram = out_kind("{(subprogram_stmt)}"),
                       kOutFunctionStmt = out_kind("{(function_stmt)}"),
                       kOutSubroutineStmt = out_kind("{(subroutine_stmt)}"), kOutModule = out_kind("{(module_stmt)}"),
                       kOutBlockData = out_kind("{(block_data_stmt)}"), kOutConstrName = out_kind("{(constr-name:)}"),
                       kOutOpen = out_kind("{(()}"), kOutClose = out_kind("{())}"),
                       kOutCloseComma = out_kind("{(),)}"), kOutPercentClose = out_kind("{()%)}"),
                       kOutGroupName = out_kind("{((...name=...)}"), kOutGroupColon = out_kind("{((...:...)}"),
                       kOutGroupEquals = out_kind("{((...=...)}"), kOutShortRead = out_kind("{(short-read)}"),
                       kOutIfStmt = out_kind("{(IF-stmt)}"), kOutThenIf = out_kind("{(IF-then-stmt)}"),
                       kOutArithmeticIf = out_kind("{(IF-arithmetic-stmt)}"), kOutOp = out_kind("{(OP)}"),
                       kOutArrayOpen = out_kind("{((/)}"), kOutArrayClose = out_kind("{(/))}"),
                       kOutRead = out_kind("{(READ)}"), kOutAlign = out_kind("{(!HPF$-ALIGN)}"),
                       kOutRealign = out_kind("{(!HPF$-REALIGN)}"), kOutOnto = out_kind("{(!HPF$-ONTO)}"),
                       kOutName = out_kind("{(name)}");

// The final kind of each lexeme kind of the same name, 0 where there is none.
const std::array<std::int32_t, kLexemeNames.size()> kSameName = [] {
    std::array<std::int32_t, kLexemeNames.size()> t{};
    for (std::size_t k = 1; k < kLexemeNames.size(); ++k)
        t[k] = kind_of(kFinalNames, "{(" + std::string(kLexemeNames[k]) + ")}");
    return t;
}();

using LexemeSet = KindSetOf<kLexemeNames.size()>;
LexemeSet lexemes(std::initializer_list<std::string_view> names) { return kind_set(kLexemeNames, names); }

// Lexemes no statement body takes.
const LexemeSet kNonBody = lexemes({"!HPF$-END_FORALL", "!HPF$-EXTRINSIC", "!HPF$-FORALL-construct",
                                        "!HPF$-FORALL-stmt", "!HPF$-INDEPENDENT", "!HPF$-LOCAL", "!HPF$-PURE",
                                        "!HPF$-REALIGN", "!HPF$-REDISTRIBUTE", "!HPF$-WITH-name", "/)",
                                        "BLANK_IRREGULAR", "END-MARKER", "ERROR_TERMINAL", "IF-then-stmt",
                                        "TYPE-DEF", "arithmetic-IF-stmt"});
// The keywords a statement's first place moves in front of its label as
// they are.
const LexemeSet kPlainKeywords = lexemes({
    "!HPF$-DISTRIBUTE", "!HPF$-DYNAMIC", "!HPF$-END_FORALL", "!HPF$-EXTRINSIC", "!HPF$-FORALL-construct",
    "!HPF$-FORALL-stmt", "!HPF$-INDEPENDENT", "!HPF$-LOCAL", "!HPF$-PROCESSORS", "!HPF$-PURE",
    "!HPF$-REDISTRIBUTE", "!HPF$-SEQUENCE", "!HPF$-TEMPLATE", "!HPF$-VIEW", "$-INTRINSIC", "ALLOCATABLE", "ALLOCATE",
    "ASSIGN", "BACKSPACE", "BYTE", "CALL", "CASE", "CHARACTER", "CLOSE", "COMMON", "COMPLEX", "CONTAINS", "CONTINUE",
    "CYCLE", "DATA", "DEALLOCATE", "DEFINE_FILE", "DIMENSION", "DLL_EXPORT", "DLL_IMPORT", "DO", "DOUBLE_COMPLEX",
    "DOUBLE_PRECISION", "DO_SHARED", "ELSE_IF", "ENDFILE", "END_DO", "END_DO_SHARED", "END_IF", "END_INTERFACE",
    "END_SELECT", "END_TYPE", "END_WHERE", "ENTRY", "EQUIVALENCE", "EXIT", "EXTERNAL", "FIND", "FORMAT", "GOTO",
    "IMPLICIT", "INQUIRE", "INTEGER", "INTENT", "INTERFACE", "INTRINSIC", "LOGICAL", "ML_EXTERNAL",
    "MODULE_PROCEDURE", "NAMELIST", "NULLIFY", "OPEN", "OPTIONAL", "PARAMETER", "PAUSE", "POINTER", "PRINT",
    "PRIVATE", "PUBLIC", "REAL", "RETURN", "REWIND", "SAVE", "SELECT", "SEQUENCE", "STOP", "TARGET", "TYPE",
    "TYPE-DEF", "UNTYPE", "USE", "WHERE-construct", "WHERE-stmt", "WHILE", "WRITE", "action-term-do-construct",
    "assignment_stmt", "STRUCTURE", "END_STRUCTURE", "UNION", "END_UNION", "MAP", "END_MAP", "RECORD", "ENUM",
    "END_ENUM", "ENUMERATOR", "VOLATILE"});
// The ends of program units.
const LexemeSet kUnitEnds =
    lexemes({"END", "END_BLOCK_DATA", "END_FUNCTION", "END_MODULE", "END_PROGRAM", "END_SUBROUTINE"});

// A heading or end at the first place: the statement's keyword token, the
// class token in front of it, and the token kept after the label.
struct Heading {
    std::string_view lexeme;
    std::int32_t keyword;
    std::int32_t unit_class;
    bool keeps_own;
};
const Heading kHeadings[] = {
    {"PROGRAM", out_kind("{(PROGRAM)}"), kOutMainProgram, false},
    {"MODULE", out_kind("{(MODULE)}"), kOutModule, false},
    {"BLOCK_DATA", out_kind("{(BLOCK_DATA)}"), kOutBlockData, false},
    {"function_stmt", kOutFunctionStmt, kOutSubprogram, false},
    {"subroutine_stmt", kOutSubroutineStmt, kOutSubprogram, false},
    {"FUNCTION", kOutFunctionStmt, kOutSubprogram, true},
    {"SUBROUTINE", kOutSubroutineStmt, kOutSubprogram, true},
    {"RECURSIVE", kOutSubroutineStmt, kOutSubprogram, true},
};

// The operator codes: 81 to 101, 120 to 124 and 126.
constexpr bool is_operator(Word code) { return (code >= 81 && code <= 101) || (code >= 120 && code <= 124) || code == 126; }
constexpr Word kPercentCode = 81, kEqualsCode = 120, kSlashCode = 97;

// The context lexemes a scanner takes itself; the others it refuses.
enum Handles : Word {
    kHandlesComma = 1,
    kHandlesRead = 2,
    kHandlesNameEquals = 4,
    kHandlesColon = 8,
    kHandlesOp = 16,
    kHandlesOpen = 32,
};
// The scanners of the callers, by the lexemes they handle.
constexpr Word kScanAny = kHandlesComma | kHandlesRead | kHandlesNameEquals | kHandlesColon;
constexpr Word kScanArrayItem = kScanAny | kHandlesOpen;
constexpr Word kScanNoOpen = kScanAny | kHandlesOp;
constexpr Word kScanStatement = kHandlesComma | kHandlesOp | kHandlesNameEquals | kHandlesColon;
constexpr Word kScanAfterGroup = kHandlesComma | kHandlesNameEquals | kHandlesColon;
constexpr Word kScanReadList = kHandlesRead | kHandlesNameEquals | kHandlesColon;
constexpr Word kScanGroup = kHandlesComma | kHandlesRead;

// The header slot of <to_body>: 1 a statement that opens an implicit main
// program, kHeaderOnly one that also ends it (END as a unit's first statement).
constexpr Word kHeaderOnly = 2;

// The walkers of a statement body and of groups, as the base symbol of
// <after_group> names them.
enum Base : Word { kBaseStatement = 0, kBaseNotEquals = 1, kBaseNot = 2, kBaseNotEqualsRead = 3 };
// The closings of a group: with a percent mark after it, without, a READ
// control list (a {(),)} follows), an IF condition (its statement end follows).
enum Closing : Word { kClosePercent = 0, kClosePlain = 1, kCloseRead = 2, kCloseCondition = 3 };

class KeywordPhase final : public Engine {
public:
    KeywordPhase() : Engine(kConfig) { set_lower(0, stmt_lexer_phase_next); }

protected:
    int start() override
    {
        parse_tokscan_options();
        next_first_ = true;
        header_pending_ = false;
        unit_depth_ = 0;
        push(kStatements);
        return started();
    }
    int run(int state) override { return guarded(state, dispatch(state), kBottom); }

private:
    int dispatch(int state);
    bool non_body() const { return kind_in(kNonBody); }
    bool body_end() const { return kind() == kInClose || kind() == kInEos; }
    Word op_code() const { return in()->w1; }
    void pass() { emit(kSameName[static_cast<std::size_t>(kind())], in()->w1, in()->w2, in()->w3); }
    void drop() { decide_pending(kDroppedKind, 0, 0); }
    void drop(int n)
    {
        for (int i = 0; i < n; ++i)
            drop();
    }
    int statements();
    int keyword();
    int to_body();
    int scan(Word handles);
    int translate();
    int statement(bool read, Word read_position);
    int after_group(Base base);
    int walk(Base base);
    // Opens a group: its mark, its "(" and the walker of its inside above
    // the closing and what follows it (under, when not 0).
    void open_group(Closing closing)
    {
        reserve_pending();
        emit(kOutOpen, 0, in()->w2, in()->w3);
        push_slots(kGroupClose, closing);
        push(kNotEquals);
    }
    int array(bool first);
    // Joins the text of a lexeme split after an HPF keyword with the name after it.
    int join_name(Word text, Word where);

    bool next_first_ = true;
    // The statement began in first-statement mode: four reservations wait
    // for the implicit main program's header.
    bool header_pending_ = false;
    // The reservations a statement makes in front of its label.
    int statement_reservations_ = 0;
    // Open program units and interface blocks: a unit's end inside another
    // leaves no room for an implicit main program.
    int unit_depth_ = 0;
    // The joined names of the current statement.
    std::deque<std::string> joined_;
};

// A statement's start: its reservations, label, construct names and first lexeme.
int KeywordPhase::statements()
{
    std::int32_t k = kind();
    if (k == kInEndMarker) {
        pop();
        return kContinue;
    }
    if (k == kInEos) {
        emit(kOutEos, 0, in()->w2, 0);
        next_first_ = false;
        return kConsumedOutput;
    }
    if (k != kInNoLabel && k != kInLabel)
        return fail("A001");
    // The records of the statement before are all delivered.
    joined_.clear();
    header_pending_ = next_first_;
    statement_reservations_ = next_first_ ? 6 : 2;
    for (int i = 0; i < statement_reservations_; ++i)
        reserve_pending();
    push(kKeyword);
    push(kConstrNameOpt);
    push(kLabel);
    return kContinue;
}

int KeywordPhase::keyword()
{
    std::int32_t k = kind();
    Word where = in()->w2;
    if (k == kInEos) {
        // A statement of a label alone: its reservations are dropped and the
        // statement keeps its place in the sequence.
        drop(statement_reservations_);
        header_pending_ = false;
        emit(kOutEos, 0, where, 0);
        pop();
        return kConsumedOutput;
    }
    if (k == kInIf) {
        replace(kToBody, {where, kBaseStatement, 1});
        push_slots(kWhichIf, where, 1);
        next_first_ = false;
        return kConsumedContinue;
    }
    next_first_ = false;
    Word header = 1, body = kBaseStatement;
    if (k == kInInclude) {
        // An INCLUDE line leaves the statement sequence as it found it.
        decide_pending(kSameName[static_cast<std::size_t>(k)], where, 0);
        drop();
        next_first_ = header_pending_;
        header = 0;
    } else if (k == kInAlign || k == kInRealign) {
        // The directive's token waits for the lexeme after it: an alignee
        // split after WITH is joined again.
        replace(kToBody, {where, body, header});
        push_slots(k == kInAlign ? kAlignTail : kRealignTail, where);
        return kConsumedContinue;
    } else if (kind_in(kPlainKeywords)) {
        if (kLexemeNames[static_cast<std::size_t>(k)] == "INTERFACE")
            ++unit_depth_;
        else if (kLexemeNames[static_cast<std::size_t>(k)] == "END_INTERFACE")
            unit_depth_ = std::max(0, unit_depth_ - 1);
        decide_pending(kSameName[static_cast<std::size_t>(k)], where, 0);
        drop();
    } else if (k == kInElse) {
        decide_pending(kSameName[static_cast<std::size_t>(k)], where, 0);
        drop();
        replace(kToBody, {where, body, header});
        push(kBlankOptUpward);
        return kConsumedOutput;
    } else if (k == kInRead) {
        decide_pending(kOutRead, where, 0);
        drop();
        body = kBaseNotEqualsRead;
    } else if (kind_in(kUnitEnds)) {
        decide_pending(kSameName[static_cast<std::size_t>(k)], where, 0);
        decide_pending(kOutUnitEnd, where, 0);
        // The end of a unit inside another (a contained procedure, an
        // interface body) is no implicit main program.
        if (unit_depth_ > 0) {
            --unit_depth_;
            header = 0;
        } else {
            header = kHeaderOnly;
        }
        next_first_ = true;
    } else {
        const Heading *h = nullptr;
        for (const Heading &c : kHeadings)
            if (kLexemeNames[static_cast<std::size_t>(k)] == c.lexeme)
                h = &c;
        if (!h)
            return fail("A001");
        decide_pending(h->keyword, where, 0);
        decide_pending(h->unit_class, where, 0);
        if (h->keeps_own)
            pass();
        ++unit_depth_;
        header = 0;
    }
    replace(kToBody, {where, body, header});
    return kConsumedOutput;
}

// The lexeme that begins the statement's body settles the header of an
// implicit main program, held by the four earliest reservations of a first
// statement; slot 1 header wanted, slot 2 the body walker, slot 3 the
// position of the statement's keyword.
int KeywordPhase::to_body()
{
    if (non_body())
        return fail("A001");
    Word header = slot(1), body = slot(2), where = slot(3);
    if (header_pending_) {
        header_pending_ = false;
        if (header && (header == kHeaderOnly || unit_depth_ == 0)) {
            decide_pending(kOutEos, where, 0);
            decide_pending(kOutNoLabel, ' ', where);
            decide_pending(kOutProgramImplicit, where, 0);
            decide_pending(kOutMainProgram, where, 0);
            if (header != kHeaderOnly)
                ++unit_depth_;
        } else {
            drop(4);
        }
    }
    replace(kStatementTail);
    if (body == kBaseNotEqualsRead)
        push_slots(kStatementRead, where);
    else
        push(kStatement);
    return kOutputReady;
}

// The context scanners: the lexemes of handles they take, the other context
// lexemes they refuse, every mapped lexeme they translate.
int KeywordPhase::scan(Word handles)
{
    std::int32_t k = kind();
    if (non_body())
        return fail("A001");
    auto takes = [&](Word h) { return (handles & h) != 0; };
    if (k == kInComma || k == kInRead || k == kInNameEquals || k == kInColon) {
        Word h = k == kInComma ? kHandlesComma : k == kInRead ? kHandlesRead
               : k == kInNameEquals ? kHandlesNameEquals : kHandlesColon;
        if (!takes(h))
            return fail("A001");
        pop();
        pass();
        return kConsumedOutput;
    }
    if (k == kInOp) {
        if (!takes(kHandlesOp))
            return fail("A001");
        replace(kOpAll);
        return kContinue;
    }
    if (k == kInOpen) {
        if (!takes(kHandlesOpen))
            return fail("A001");
        pop();
        open_group(kClosePlain);
        return kConsumedOutput;
    }
    if (k == kInClose || k == kInEos)
        return fail("A001");
    pop();
    return translate();
}

// A mapped lexeme: the final token of the same name, except for the words
// that begin or end program units, IF, ELSE and array constructors.
int KeywordPhase::translate()
{
    std::int32_t k = kind();
    Word where = in()->w2;
    if (k == kInArrayOpen) {
        emit(kOutArrayOpen, 0, where, 0);
        push_slots(kArray, 1);
        return kConsumedOutput;
    }
    if (k == kInElse) {
        pass();
        push(kBlankOptUpward);
        return kConsumedOutput;
    }
    if (k == kInIf) {
        push_slots(kWhichIf, where, 0);
        return kConsumedContinue;
    }
    if (k == kInWith || k == kInOf || k == kInOnto) {
        pass();
        push(kBlankOpt);
        return kConsumedOutput;
    }
    if (k == kInOfName) {
        push(kNameJoin, {in()->w3, in()->w2});
        return kConsumedContinue;
    }
    if (k == kInOntoName) {
        push(kOntoBlankTail, {in()->w3, in()->w2});
        return kConsumedContinue;
    }
    if (kind_in(kUnitEnds) && kLexemeNames[static_cast<std::size_t>(k)] != "END") {
        emit(kOutUnitEnd, 0, where, 0);
        pass();
        return kConsumedOutput;
    }
    for (const Heading &h : kHeadings) {
        if (kLexemeNames[static_cast<std::size_t>(k)] != h.lexeme || h.keeps_own)
            continue;
        // PROGRAM puts its class token second.
        if (h.lexeme == "PROGRAM") {
            emit(h.keyword, 0, where, 0);
            emit(h.unit_class, 0, where, 0);
        } else {
            emit(h.unit_class, 0, where, 0);
            emit(h.keyword, 0, where, 0);
        }
        return kConsumedOutput;
    }
    if (kSameName[static_cast<std::size_t>(k)] == 0)
        return fail("A001");
    pass();
    return kConsumedOutput;
}

// A statement body, or the condition of a logical IF; read: the lexeme
// after a READ keyword (a control list or the short form).
int KeywordPhase::statement(bool read, Word read_position)
{
    std::int32_t k = kind();
    if (k == kInOpen) {
        pop();
        push_slots(kAfterGroup, kBaseStatement);
        open_group(read ? kCloseRead : kClosePercent);
        if (read) {
            // The first group after READ is marked at its first comma or "=".
            pop();
            push(kNotEqualsRead);
        }
        return kConsumedOutput;
    }
    if (body_end()) {
        pop();
        return kContinue;
    }
    if (non_body())
        return fail("A001");
    if (read) {
        emit(kOutShortRead, 0, read_position, 0);
        replace(kStatement);
        push_slots(kScan, kScanNoOpen);
        return kOutputReady;
    }
    if (k == kInRead) {
        pass();
        replace(kStatementRead, {in()->w2});
        return kConsumedOutput;
    }
    push_slots(kScan, kScanStatement);
    return kContinue;
}

// After a group's ")": its percent mark, the top reservation, is filled by
// a "%" operator and dropped by anything else; then the base walker goes on.
int KeywordPhase::after_group(Base base)
{
    std::int32_t k = kind();
    if (k == kInOp) {
        if (!is_operator(op_code()))
            return fail("A003");
        if (op_code() == kPercentCode)
            decide_pending(kOutPercentClose, in()->w3, 0);
        else
            drop();
        pass();
        pop();
        if ((base == kBaseNotEquals || base == kBaseNotEqualsRead) && op_code() == kEqualsCode) {
            decide_pending(kOutGroupEquals, in()->w3, 0);
            base = kBaseNot;
        }
        push(base == kBaseStatement ? kStatement : base == kBaseNotEquals ? kNotEquals
             : base == kBaseNot ? kNot : kNotEqualsRead);
        return kConsumedOutput;
    }
    if (k == kInOpen) {
        drop();
        open_group(kClosePercent);
        return kConsumedOutput;
    }
    if (k == kInClose || (k == kInEos && base == kBaseStatement)) {
        drop();
        pop();
        if (base == kBaseStatement)
            return kOutputReady;
        // The enclosing group ends: its mark, unless settled, is dropped.
        if (base != kBaseNot)
            drop();
        return kOutputReady;
    }
    if (non_body() || k == kInEos)
        return fail("A001");
    drop();
    pop();
    if (base == kBaseStatement && k == kInRead) {
        pass();
        push_slots(kStatementRead, in()->w2);
        return kConsumedOutput;
    }
    push(base == kBaseStatement ? kStatement : base == kBaseNotEquals ? kNotEquals
         : base == kBaseNot ? kNot : kNotEqualsRead);
    if (base == kBaseStatement)
        push_slots(kScan, kScanAfterGroup);
    return kOutputReady;
}

// Inside a group: <not=> and <not=-read> wait for what marks the group,
// <not> walks a group whose mark is settled.
int KeywordPhase::walk(Base base)
{
    std::int32_t k = kind();
    if (k == kInOp) {
        if (!is_operator(op_code()))
            return fail("A003");
        if (base != kBaseNot && op_code() == kEqualsCode) {
            decide_pending(kOutGroupEquals, in()->w3, 0);
            replace(kNot);
        }
        pass();
        return kConsumedOutput;
    }
    if (k == kInOpen) {
        pop();
        push_slots(kAfterGroup, base);
        open_group(kClosePercent);
        return kConsumedOutput;
    }
    if (k == kInClose) {
        if (base != kBaseNot)
            drop();
        pop();
        return base == kBaseNot ? kContinue : kOutputReady;
    }
    if (k == kInEos || non_body())
        return fail("A001");
    if (base == kBaseNotEquals && (k == kInNameEquals || k == kInColon)) {
        decide_pending(k == kInColon ? kOutGroupColon : kOutGroupName, in()->w2, k == kInColon ? 0 : in()->w3);
        pass();
        replace(kNot);
        return kConsumedOutput;
    }
    if (base == kBaseNotEqualsRead && k == kInComma) {
        decide_pending(kOutGroupEquals, in()->w3, 0);
        pass();
        replace(kNot);
        return kConsumedOutput;
    }
    push_slots(kScan, base == kBaseNotEquals ? kScanGroup : base == kBaseNot ? kScanAny : kScanReadList);
    return kContinue;
}

// An array constructor's items up to "/)"; a "/" operator is held back
// until the next lexeme shows whether "/)" follows it.
int KeywordPhase::array(bool first)
{
    std::int32_t k = kind();
    if (k == kInArrayClose) {
        emit(kOutArrayClose, 0, in()->w2, 0);
        pop();
        return kConsumedOutput;
    }
    if (k == kInOp) {
        Word code = op_code();
        if (!is_operator(code) || (first && code == kPercentCode))
            return fail("A003");
        if (code == kSlashCode) {
            replace(kArraySlash, {in()->w3, in()->w2});
            return kConsumedContinue;
        }
        pass();
        set_slot(1, 0);
        return kConsumedOutput;
    }
    if (body_end() || non_body())
        return fail("A001");
    set_slot(1, 0);
    push_slots(kScan, kScanArrayItem);
    return kContinue;
}

int KeywordPhase::join_name(Word text, Word where)
{
    if (kind() != kInName)
        return fail("A001");
    joined_.push_back(std::string(reinterpret_cast<const char *>(text)) + reinterpret_cast<const char *>(in()->w2));
    emit(kOutName, 0, reinterpret_cast<Word>(joined_.back().c_str()), where);
    pop();
    return kConsumedOutput;
}

int KeywordPhase::dispatch(int state)
{
    std::int32_t k = kind();
    switch (state) {
    case kStatements: return statements();
    case kLabel:
        if (k != kInNoLabel && k != kInLabel)
            return fail("A001");
        pass();
        pop();
        return kConsumedOutput;
    case kConstrNameOpt:
        if (k == kInName) {
            emit(kOutConstrName, 0, in()->w2, in()->w3);
            push(kConstrColon);
            return kConsumedOutput;
        }
        pop();
        return kContinue;
    case kConstrColon:
        if (k != kInColon)
            return fail("A001");
        pop();
        return kConsumedContinue;
    case kKeyword: return keyword();
    case kToBody: return to_body();
    case kStatementTail:
        if (k != kInEos)
            return fail("A001");
        emit(kOutEos, 0, in()->w2, 0);
        pop();
        return kConsumedOutput;
    case kStatement: return statement(false, 0);
    case kStatementRead: return statement(true, slot(1));
    case kAfterGroup: return after_group(static_cast<Base>(slot(1)));
    case kNotEquals: return walk(kBaseNotEquals);
    case kNot: return walk(kBaseNot);
    case kNotEqualsRead: return walk(kBaseNotEqualsRead);
    case kGroupClose: {
        if (k != kInClose)
            return fail("A001");
        auto closing = static_cast<Closing>(slot(1));
        if (closing == kClosePercent || closing == kCloseRead)
            reserve_pending();
        emit(kOutClose, 0, in()->w2, in()->w3);
        if (closing == kCloseRead)
            emit(kOutCloseComma, 0, in()->w3, 0);
        if (closing == kCloseCondition)
            emit(kOutEos, 0, in()->w3, 0);
        pop();
        return kConsumedOutput;
    }
    case kScan: return scan(slot(1));
    case kOpAll:
        if (k != kInOp)
            return fail("A001");
        if (!is_operator(op_code()))
            return fail("A003");
        pass();
        pop();
        return kConsumedOutput;
    case kWhichIf: {
        // IF: block, arithmetic or logical; slot 2: the IF is its statement's
        // first lexeme, its form token goes in front of the label.
        Word where = slot(1), restore = slot(2);
        if (k == kInThenIf || k == kInArithmeticIf) {
            std::int32_t form = k == kInThenIf ? kOutThenIf : kOutArithmeticIf;
            if (restore) {
                decide_pending(form, where, 0);
                drop();
            } else {
                emit(form, 0, where, 0);
            }
            pop();
            return kConsumedOutput;
        }
        if (k != kInOpen)
            return fail("A001");
        if (restore) {
            decide_pending(kOutIfStmt, where, 0);
            drop();
        } else {
            emit(kOutIfStmt, 0, where, 0);
        }
        emit(kOutOpen, 0, in()->w2, in()->w3);
        replace(kGroupClose, {kCloseCondition});
        push(kStatement);
        return kConsumedOutput;
    }
    case kBlankOptUpward:
    case kBlankOpt:
        if (k == kInBlankIrregular) {
            if (state == kBlankOptUpward)
                pass();
            pop();
            return kConsumedOutput;
        }
        if (non_body() && k != kInArrayClose)
            return fail("A001");
        pop();
        return kContinue;
    case kArray: return array(slot(1) != 0);
    case kArraySlash: {
        // A "/" held back: slot 1 its text, slot 2 its position.
        Word text = slot(1), where = slot(2);
        if (k == kInArrayClose) {
            emit(kOutArrayClose, 0, in()->w2, 0);
            pop();
            return kConsumedOutput;
        }
        emit(kOutOp, kSlashCode, text, where);
        if (k == kInOp && op_code() == kSlashCode) {
            set_slot(1, in()->w2);
            set_slot(2, in()->w3);
            return kConsumedOutput;
        }
        replace(kArray, {0});
        return kOutputReady;
    }
    case kAlignTail:
    case kRealignTail: {
        // The lexeme after ALIGN or REALIGN; slot 1 the directive's position.
        if (k == kInClose || (non_body() && k != kInWithName))
            return fail("A001");
        decide_pending(state == kAlignTail ? kOutAlign : kOutRealign, slot(1), 0);
        drop();
        if (k == kInWithName) {
            replace(kNameJoin, {in()->w3, in()->w2});
            return kConsumedContinue;
        }
        pop();
        return kOutputReady;
    }
    case kNameJoin: return join_name(slot(1), slot(2));
    case kOntoBlankTail:
        // After a word split after ONTO: a blank makes ONTO the keyword and
        // the name a name of its own; a name joins the word.
        if (k == kInBlankIrregular) {
            replace(kOntoBlankName, {slot(2)});
            return kConsumedContinue;
        }
        return join_name(slot(1), slot(2));
    case kOntoBlankName:
        if (k != kInName)
            return fail("A001");
        emit(kOutOnto, 0, slot(1), 0);
        pass();
        pop();
        return kConsumedOutput;
    case kBottom:
        if (k == kInEndMarker) {
            emit(fin::kEndMarker, 0, in()->w2, 0);
            return kOutputReady;
        }
        return fail("A001");
    default: return fail("A002");
    }
}

KeywordPhase &phase()
{
    static KeywordPhase p;
    return p;
}

}  // namespace

std::span<const std::string_view> keyword_phase_symbols() { return kSymbols; }
std::span<const std::uint8_t> keyword_phase_frame_sizes() { return kFrames; }

const TokenRecord *keyword_phase_next() { return phase().next(); }

void reset_phase_chain()
{
    phase().reset();
    reset_fixed_column_phase();
    reset_fixed_line_phase();
    reset_fixed_stmt_phase();
    reset_free_line_phase();
    reset_free_stmt_phase();
    reset_stmt_classifier_phase();
    reset_stmt_lexer_phase();
}

}  // namespace rzq::tokscan
