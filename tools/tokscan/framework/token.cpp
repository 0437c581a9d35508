// The kind tables of every interface and their descriptors.
#include "tools/tokscan/framework/token.h"

#include <initializer_list>

namespace rzq::tokscan {

std::string_view severity_name(int severity)
{
    static constexpr std::array<std::string_view, 4> kNames{"ZERO   ", "WARNING", "FATAL  ", "ABORT  "};
    return severity >= 0 && severity <= 3 ? kNames[static_cast<std::size_t>(severity)] : "ABORT  ";
}

const std::array<std::string_view, 263> kFinalNames{
    "",
"{(!HPF$-ALIGN)}",
"{(!HPF$-BLOCK)}",
"{(!HPF$-CYCLIC)}",
"{(!HPF$-DISTRIBUTE)}",
"{(!HPF$-DYNAMIC)}",
"{(!HPF$-END_FORALL)}",
"{(!HPF$-EXTRINSIC)}",
"{(!HPF$-FORALL-construct)}",
"{(!HPF$-FORALL-stmt)}",
"{(!HPF$-INDEPENDENT)}",
"{(!HPF$-LOCAL)}",
"{(!HPF$-NEW)}",
"{(!HPF$-OF)}",
"{(!HPF$-ONTO)}",
"{(!HPF$-PROCESSORS)}",
"{(!HPF$-PURE)}",
"{(!HPF$-REALIGN)}",
"{(!HPF$-REDISTRIBUTE)}",
"{(!HPF$-SEQUENCE)}",
"{(!HPF$-TEMPLATE)}",
"{(!HPF$-VIEW)}",
"{(!HPF$-WITH)}",
"{($$-ELEMENTAL)}",
"{($$-FORTRAN90)}",
"{($$-HIDDEN)}",
"{($$-INITIALIZATION)}",
"{($$-INLINE)}",
"{($$-INQUIRY)}",
"{($$-MINMAX)}",
"{($$-NO_PASS)}",
"{($$-REGISTER)}",
"{($$-RESTRICTED)}",
"{($)}",
"{($-INTRINSIC)}",
"{(()}",
"{((...:...)}",
"{((...=...)}",
"{((...name=...)}",
"{((/)}",
"{()%)}",
"{())}",
"{(),)}",
"{(+)}",
"{(,)}",
"{(-)}",
"{(.)}",
"{(/))}",
"{(/)}",
"{(:)}",
"{(::)}",
"{(A)}",
"{(ACCESS)}",
"{(ACTION)}",
"{(ADVANCE)}",
"{(ALLOCATABLE)}",
"{(ALLOCATE)}",
"{(ASSIGN)}",
"{(ASSIGNMENT)}",
"{(B)}",
"{(BACKSPACE)}",
"{(BLANK)}",
"{(BLANK_IRREGULAR)}",
"{(BLOCKSIZE)}",
"{(BLOCK_DATA)}",
"{(BN)}",
"{(BYTE)}",
"{(BZ)}",
"{(CALL)}",
"{(CARRIAGECONTROL)}",
"{(CASE)}",
"{(CHARACTER)}",
"{(CLOSE)}",
"{(COMMON)}",
"{(COMPLEX)}",
"{(CONTAINS)}",
"{(CONTINUE)}",
"{(CYCLE)}",
"{(D)}",
"{(DATA)}",
"{(DEALLOCATE)}",
"{(DEFAULT)}",
"{(DELIM)}",
"{(DIMENSION)}",
"{(DIRECT)}",
"{(DLL_EXPORT)}",
"{(DLL_IMPORT)}",
"{(DO)}",
"{(DOUBLE_COMPLEX)}",
"{(DOUBLE_PRECISION)}",
"{(DO_SHARED)}",
"{(E)}",
"{(ELSE)}",
"{(ELSE_IF)}",
"{(EN)}",
"{(END)}",
"{(END-MARKER)}",
"{(ENDFILE)}",
"{(END_BLOCK_DATA)}",
"{(END_DO)}",
"{(END_DO_SHARED)}",
"{(END_FUNCTION)}",
"{(END_IF)}",
"{(END_INTERFACE)}",
"{(END_MODULE)}",
"{(END_PROGRAM)}",
"{(END_SELECT)}",
"{(END_SUBROUTINE)}",
"{(END_TYPE)}",
"{(END_WHERE)}",
"{(ENTRY)}",
"{(EOR)}",
"{(EQUIVALENCE)}",
"{(ERR)}",
"{(ERROR_TERMINAL)}",
"{(ES)}",
"{(EXIST)}",
"{(EXIT)}",
"{(EXTERNAL)}",
"{(F)}",
"{(FILE)}",
"{(FLEN)}",
"{(FMT)}",
"{(FORM)}",
"{(FORMAT)}",
"{(FORMATTED)}",
"{(FUNCTION)}",
"{(G)}",
"{(GOTO)}",
"{(I)}",
"{(IF-arithmetic-stmt)}",
"{(IF-stmt)}",
"{(IF-then-stmt)}",
"{(IMPLICIT)}",
"{(IN)}",
"{(INCLUDE)}",
"{(INOUT)}",
"{(INQUIRE)}",
"{(INTEGER)}",
"{(INTENT)}",
"{(INTERFACE)}",
"{(INTRINSIC)}",
"{(IOLENGTH)}",
"{(IOSTAT)}",
"{(KIND)}",
"{(L)}",
"{(LEN)}",
"{(LOGICAL)}",
"{(ML_EXTERNAL)}",
"{(MODULE)}",
"{(MODULE_PROCEDURE)}",
"{(NAME)}",
"{(NAMED)}",
"{(NAMELIST)}",
"{(NEXTREC)}",
"{(NML)}",
"{(NONE)}",
"{(NULLIFY)}",
"{(NUMBER)}",
"{(O)}",
"{(ONLY)}",
"{(OP)}",
"{(OPEN)}",
"{(OPENED)}",
"{(OPERATOR)}",
"{(OPTIONAL)}",
"{(OUT)}",
"{(P)}",
"{(PAD)}",
"{(PARAMETER)}",
"{(PAUSE)}",
"{(POINTER)}",
"{(POSITION)}",
"{(PRINT)}",
"{(PRIVATE)}",
"{(PROGRAM)}",
"{(PROGRAM_IMPLICIT)}",
"{(PUBLIC)}",
"{(Q)}",
"{(READ)}",
"{(READWRITE)}",
"{(REAL)}",
"{(REC)}",
"{(RECL)}",
"{(RECURSIVE)}",
"{(RESULT)}",
"{(RETURN)}",
"{(REWIND)}",
"{(S)}",
"{(SAVE)}",
"{(SELECT)}",
"{(SEQUENCE)}",
"{(SEQUENTIAL)}",
"{(SIZE)}",
"{(SP)}",
"{(SS)}",
"{(STAT)}",
"{(STATUS)}",
"{(STOP)}",
"{(SUBROUTINE)}",
"{(T)}",
"{(TARGET)}",
"{(THEN)}",
"{(TL)}",
"{(TO)}",
"{(TR)}",
"{(TYPE)}",
"{(TYPE-DEF)}",
"{(UNFORMATTED)}",
"{(UNIT)}",
"{(UNTYPE)}",
"{(USE)}",
"{(WHERE-construct)}",
"{(WHERE-stmt)}",
"{(WHILE)}",
"{(WRITE)}",
"{(X)}",
"{(Z)}",
"{(\\)}",
"{(action-term-do-construct)}",
"{(assignment_stmt)}",
"{(binary-constant)}",
"{(block_data_stmt)}",
"{(char_string)}",
"{(char_string_holl)}",
"{(cmplx-literal)}",
"{(constr-name:)}",
"{(digit-string)}",
"{(end_of_statement)}",
"{(end_program_unit_stmt)}",
"{(function_stmt)}",
"{(hex-constant)}",
"{(implicit-range)}",
"{(kind-digit-string)}",
"{(kind-name)}",
"{(logical-literal-constant)}",
"{(main_program_stmt)}",
"{(module_stmt)}",
"{(name)}",
"{(name=)}",
"{(no_stmt_label)}",
"{(octal-constant)}",
"{(real_literal_constant)}",
"{(short-read)}",
"{(stmt_label)}",
"{(subprogram_stmt)}",
"{(subroutine_stmt)}",
"{(DEFINE_FILE)}",
"{(FIND)}",
"{(')}",
"{(ELEMENTAL)}",
"{(PURE)}",
"{(STRUCTURE)}",
"{(END_STRUCTURE)}",
"{(UNION)}",
"{(END_UNION)}",
"{(MAP)}",
"{(END_MAP)}",
"{(RECORD)}",
"{(ENUM)}",
"{(END_ENUM)}",
"{(ENUMERATOR)}",
"{(VOLATILE)}"};

namespace {

using Names = std::initializer_list<std::string_view>;

bool listed(Names names, std::string_view name)
{
    for (std::string_view n : names)
        if (n == name)
            return true;
    return false;
}

constexpr KindDescriptor kPositionOnly{0, 1, kUnknownType, {kPositionType, kUnknownType}};
constexpr KindDescriptor kTextAndPosition{0, 2, kUnknownType, {kWcharPtrType, kPositionType}};
constexpr KindDescriptor kCharAndPosition{0, 2, kUnknownType, {kWcharType, kPositionType}};
constexpr KindDescriptor kSeverityAndPosition{0, 2, kUnknownType, {kIntegerType, kPositionType}};

// The rule of the internal interfaces: position only, text and position,
// character and position for the rest; ERROR_TERMINAL carries a severity;
// letters and digits a character code in the bracket.
template <std::size_t N>
std::array<KindDescriptor, N> internal_descriptors(const std::array<std::string_view, N> &names,
                                                   Names position_only, Names text, bool coded)
{
    std::array<KindDescriptor, N> d{};
    for (std::size_t k = 1; k < N; ++k) {
        std::string_view n = names[k];
        if (n == "ERROR_TERMINAL")
            d[k] = kSeverityAndPosition;
        else if (listed(position_only, n))
            d[k] = kPositionOnly;
        else if (listed(text, n))
            d[k] = kTextAndPosition;
        else
            d[k] = kCharAndPosition;
        if (coded && (n == "digit" || n == "letter")) {
            d[k].bracket_count = 1;
            d[k].bracket_type = kCharacterType;
        }
    }
    return d;
}

const auto kCharacterDescriptors = internal_descriptors(
    kCharacterNames, {"BEGIN-MARKER", "END-MARKER", "INCLUDE-BEGIN-FILE", "INCLUDE-END-FILE"}, {}, false);
const auto kFixedColumnDescriptors = internal_descriptors(
    kFixedColumnNames, {"BEGIN-MARKER", "END-MARKER", "INCLUDE-BEGIN-FILE", "INCLUDE-END-FILE"},
    {"stmt_label"}, true);
const auto kFixedLineDescriptors = internal_descriptors(
    kFixedLineNames, {"END-MARKER", "end_of_statements"}, {"stmt_label"}, true);
const auto kFreeLineDescriptors = internal_descriptors(
    kFreeLineNames, {"END-MARKER", "INCLUDE-BEGIN-FILE", "INCLUDE-END-FILE"}, {}, true);
const auto kStatementDescriptors = internal_descriptors(
    kStatementNames, {"END-MARKER", "end_of_statement"},
    {"char_string", "char_string_holl", "int_const_txt", "stmt_label"}, true);
const auto kClassifiedDescriptors = internal_descriptors(
    kClassifiedNames,
    {"END-MARKER", "assign_stmt", "constr_name", "do=,", "end_of_statement", "keyword", "keyword_()",
     "maybe_(/", "maybe_/)", "maybe_complex_lit", "maybe_func", "maybe_if()a=", "maybe_if()where()a="},
    {"char_string", "char_string_holl", "int_const_txt", "stmt_label"}, true);

std::array<KindDescriptor, 263> final_descriptors()
{
    std::array<KindDescriptor, 263> d{};
    const Names characters{"{($)}", "{(()}", "{())}", "{(+)}", "{(,)}", "{(-)}", "{(.)}", "{(/)}",
                           "{(BLANK_IRREGULAR)}", "{(\\)}", "{(no_stmt_label)}", "{(')}"};
    const Names texts{"{((...name=...)}", "{(binary-constant)}", "{(char_string)}", "{(char_string_holl)}",
                      "{(constr-name:)}", "{(digit-string)}", "{(hex-constant)}", "{(kind-digit-string)}",
                      "{(kind-name)}", "{(logical-literal-constant)}", "{(name)}", "{(name=)}",
                      "{(octal-constant)}", "{(real_literal_constant)}", "{(stmt_label)}"};
    for (std::size_t k = 1; k < d.size(); ++k) {
        std::string_view n = kFinalNames[k];
        if (listed(characters, n))
            d[k] = kCharAndPosition;
        else if (listed(texts, n))
            d[k] = kTextAndPosition;
        else
            d[k] = kPositionOnly;
    }
    d[fin::kErrorTerminal] = kSeverityAndPosition;
    d[fin::kOp] = kTextAndPosition;
    d[fin::kOp].bracket_count = 1;
    d[fin::kOp].bracket_type = kCharacterType;
    return d;
}

const auto kFinalDescriptors = final_descriptors();

}  // namespace

const Interface kCharacterKinds{kCharacterNames, kCharacterDescriptors, ck::kEndMarker, ck::kErrorTerminal};
const Interface kFixedColumnTokens{kFixedColumnNames, kFixedColumnDescriptors, fc::kEndMarker, fc::kErrorTerminal};
const Interface kFixedLineTokens{kFixedLineNames, kFixedLineDescriptors, fl::kEndMarker, fl::kErrorTerminal};
const Interface kFreeLineTokens{kFreeLineNames, kFreeLineDescriptors, kind_of(kFreeLineNames, "END-MARKER"),
                                kind_of(kFreeLineNames, "ERROR_TERMINAL")};
const Interface kStatementTokens{kStatementNames, kStatementDescriptors, st::kEndMarker, st::kErrorTerminal};
const Interface kClassifiedTokens{kClassifiedNames, kClassifiedDescriptors, kind_of(kClassifiedNames, "END-MARKER"),
                                  kind_of(kClassifiedNames, "ERROR_TERMINAL")};
const Interface kFinalTokens{kFinalNames, kFinalDescriptors, fin::kEndMarker, fin::kErrorTerminal};

std::string_view operator_symbol(Word code)
{
    static constexpr std::string_view kSymbols[] = {
        "%", "*", "**", "+", "-", ".AND.", ".EQ.", ".EQV.", ".GE.", ".GT.", ".LE.", ".LT.", ".NE.", ".NEQV.", ".NOT.",
        ".OR.", "/", "//", "/=", "<", "<="};
    static constexpr std::string_view kEqualsSymbols[] = {"=", "==", "=>", ">", ">="};
    if (code >= 81 && code <= 101)
        return kSymbols[code - 81];
    if (code >= 120 && code <= 124)
        return kEqualsSymbols[code - 120];
    return code == 126 ? "defined" : "";
}

}  // namespace rzq::tokscan
