#include "tools/tokscan/statement/lexer/lexemes.h"

#include <algorithm>

namespace rzq::tokscan {

const std::array<std::string_view, 253> kLexemeNames{
    "",
    "!HPF$-ALIGN", "!HPF$-BLOCK", "!HPF$-CYCLIC", "!HPF$-DISTRIBUTE", "!HPF$-DYNAMIC", "!HPF$-END_FORALL",
    "!HPF$-EXTRINSIC", "!HPF$-FORALL-construct", "!HPF$-FORALL-stmt", "!HPF$-INDEPENDENT", "!HPF$-LOCAL",
    "!HPF$-NEW", "!HPF$-OF", "!HPF$-OF-name", "!HPF$-ONTO", "!HPF$-ONTO-name", "!HPF$-PROCESSORS",
    "!HPF$-PURE", "!HPF$-REALIGN", "!HPF$-REDISTRIBUTE", "!HPF$-SEQUENCE", "!HPF$-TEMPLATE", "!HPF$-VIEW",
    "!HPF$-WITH", "!HPF$-WITH-name", "$$-ELEMENTAL", "$$-FORTRAN90", "$$-HIDDEN", "$$-INITIALIZATION",
    "$$-INLINE", "$$-INQUIRY", "$$-MINMAX", "$$-NO_PASS", "$$-REGISTER", "$$-RESTRICTED", "$", "$-INTRINSIC",
    "(", "(/", ")", "+", ",", "-", ".", "/)", "/", ":", "::", "A", "ACCESS", "ACTION", "ADVANCE",
    "ALLOCATABLE", "ALLOCATE", "ASSIGN", "ASSIGNMENT", "B", "BACKSPACE", "BLANK", "BLANK_IRREGULAR",
    "BLOCKSIZE", "BLOCK_DATA", "BN", "BYTE", "BZ", "CALL", "CARRIAGECONTROL", "CASE", "CHARACTER", "CLOSE",
    "COMMON", "COMPLEX", "CONTAINS", "CONTINUE", "CYCLE", "D", "DATA", "DEALLOCATE", "DEFAULT", "DELIM",
    "DIMENSION", "DIRECT", "DLL_EXPORT", "DLL_IMPORT", "DO", "DOUBLE_COMPLEX", "DOUBLE_PRECISION",
    "DO_SHARED", "E", "ELSE", "ELSE_IF", "EN", "END", "END-MARKER", "ENDFILE", "END_BLOCK_DATA", "END_DO",
    "END_DO_SHARED", "END_FUNCTION", "END_IF", "END_INTERFACE", "END_MODULE", "END_PROGRAM", "END_SELECT",
    "END_SUBROUTINE", "END_TYPE", "END_WHERE", "ENTRY", "EOR", "EQUIVALENCE", "ERR", "ERROR_TERMINAL", "ES",
    "EXIST", "EXIT", "EXTERNAL", "F", "FILE", "FLEN", "FMT", "FORM", "FORMAT", "FORMATTED", "FUNCTION", "G",
    "GOTO", "I", "IF", "IF-then-stmt", "IMPLICIT", "IN", "INCLUDE", "INOUT", "INQUIRE", "INTEGER", "INTENT",
    "INTERFACE", "INTRINSIC", "IOLENGTH", "IOSTAT", "KIND", "L", "LEN", "LOGICAL", "ML_EXTERNAL", "MODULE",
    "MODULE_PROCEDURE", "NAME", "NAMED", "NAMELIST", "NEXTREC", "NML", "NONE", "NULLIFY", "NUMBER", "O",
    "ONLY", "OP", "OPEN", "OPENED", "OPERATOR", "OPTIONAL", "OUT", "P", "PAD", "PARAMETER", "PAUSE",
    "POINTER", "POSITION", "PRINT", "PRIVATE", "PROGRAM", "PUBLIC", "Q", "READ", "READWRITE", "REAL", "REC",
    "RECL", "RECURSIVE", "RESULT", "RETURN", "REWIND", "S", "SAVE", "SELECT", "SEQUENCE", "SEQUENTIAL",
    "SIZE", "SP", "SS", "STAT", "STATUS", "STOP", "SUBROUTINE", "T", "TARGET", "THEN", "TL", "TO", "TR",
    "TYPE", "TYPE-DEF", "UNFORMATTED", "UNIT", "UNTYPE", "USE", "WHERE-construct", "WHERE-stmt", "WHILE",
    "WRITE", "X", "Z", "\\", "action-term-do-construct", "arithmetic-IF-stmt", "assignment_stmt",
    "binary-constant", "char_string", "char_string_holl", "cmplx-literal", "digit-string", "end_of_statement",
    "function_stmt", "hex-constant", "implicit-range", "kind-digit-string", "kind-name",
    "logical-literal-constant", "name", "name=", "no_stmt_label", "octal-constant", "real_literal_constant",
    "stmt_label", "subroutine_stmt",
    // Added after the numbered kinds.
    "DEFINE_FILE", "FIND", "'", "ELEMENTAL", "PURE",
    // The record forms, ENUM blocks and VOLATILE.
    "STRUCTURE", "END_STRUCTURE", "UNION", "END_UNION", "MAP", "END_MAP", "RECORD", "ENUM", "END_ENUM",
    "ENUMERATOR", "VOLATILE"
};

namespace {

// Character kinds carry their character and a position, text kinds a text
// and a position, OP its code, text and position; every other kind a
// position.
std::array<KindDescriptor, 253> lexeme_descriptors()
{
    constexpr std::string_view characters[] = {"$", "(", ")", "+", ",", "-", ".", "/", "\\", "BLANK_IRREGULAR",
                                               "no_stmt_label", "'"};
    constexpr std::string_view texts[] = {"name", "name=", "digit-string", "kind-digit-string", "kind-name",
                                          "real_literal_constant", "binary-constant", "octal-constant",
                                          "hex-constant", "logical-literal-constant", "char_string",
                                          "char_string_holl", "stmt_label", "!HPF$-ONTO-name", "!HPF$-OF-name",
                                          "!HPF$-WITH-name"};
    auto listed = [](auto &list, std::string_view n) { return std::find(std::begin(list), std::end(list), n) != std::end(list); };
    std::array<KindDescriptor, 253> d{};
    for (std::size_t k = 1; k < d.size(); ++k) {
        std::string_view n = kLexemeNames[k];
        if (listed(characters, n))
            d[k] = KindDescriptor{0, 2, kUnknownType, {kWcharType, kPositionType}};
        else if (listed(texts, n) || n == "OP")
            d[k] = KindDescriptor{0, 2, kUnknownType, {kWcharPtrType, kPositionType}};
        else if (n == "ERROR_TERMINAL")
            d[k] = KindDescriptor{0, 2, kUnknownType, {kIntegerType, kPositionType}};
        else
            d[k] = KindDescriptor{};
        if (n == "OP") {
            d[k].bracket_count = 1;
            d[k].bracket_type = kIntegerType;
        }
    }
    return d;
}

const auto kLexemeDescriptors = lexeme_descriptors();

}  // namespace

std::int32_t lexeme_kind(std::string_view name) { return kind_of(kLexemeNames, name); }

const Interface kLexemeTokens{kLexemeNames, kLexemeDescriptors, kind_of(kLexemeNames, "END-MARKER"),
                              kind_of(kLexemeNames, "ERROR_TERMINAL")};

}  // namespace rzq::tokscan
