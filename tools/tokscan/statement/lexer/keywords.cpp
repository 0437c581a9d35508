#include "tools/tokscan/statement/lexer/keywords.h"

#include <array>

namespace rzq::tokscan {

namespace {

using R = Rest;
using F = Follow;
using P = WordPlace;

constexpr Keyword kStatementWords[] = {
    {"ALLOCATABLE", "ALLOCATABLE", R::kList, F::kName, P::kStatement, false},
    {"ALLOCATE", "ALLOCATE", R::kControlList, F::kName, P::kStatement, false},
    {"ASSIGN", "ASSIGN", R::kAssign, F::kNone, P::kStatement, false},
    {"BACKSPACE", "BACKSPACE", R::kControlList, F::kName, P::kStatement, false},
    {"BLOCKDATA", "BLOCK_DATA", R::kList, F::kName, P::kStatement, false},
    {"BYTE", "BYTE", R::kType, F::kTyped, P::kTypeFunction, false},
    {"CALL", "CALL", R::kList, F::kName, P::kStatement, false},
    {"CASE", "CASE", R::kList, F::kPlace, P::kCase, false},
    {"CHANGEENTRY", "ML_EXTERNAL", R::kList, F::kName, P::kStatement, false},
    {"CHARACTER", "CHARACTER", R::kType, F::kTyped, P::kTypeFunction, false},
    {"CLOSE", "CLOSE", R::kControlList, F::kName, P::kStatement, false},
    {"COMMON", "COMMON", R::kList, F::kName, P::kStatement, false},
    {"COMPLEX", "COMPLEX", R::kType, F::kTyped, P::kTypeFunction, false},
    {"CONTAINS", "CONTAINS", R::kList, F::kNone, P::kStatement, true},
    {"CONTINUE", "CONTINUE", R::kList, F::kNone, P::kStatement, false},
    {"CYCLE", "CYCLE", R::kList, F::kName, P::kStatement, false},
    {"DATA", "DATA", R::kList, F::kName, P::kStatement, false},
    {"DEALLOCATE", "DEALLOCATE", R::kControlList, F::kName, P::kStatement, false},
    {"DEFINEFILE", "DEFINE_FILE", R::kList, F::kName, P::kStatement, false},
    {"DIMENSION", "DIMENSION", R::kList, F::kName, P::kStatement, false},
    {"DLLEXPORT", "DLL_EXPORT", R::kList, F::kName, P::kStatement, false},
    {"DLLIMPORT", "DLL_IMPORT", R::kList, F::kName, P::kStatement, false},
    {"DLL_EXPORT", "DLL_EXPORT", R::kList, F::kName, P::kStatement, false},
    {"DLL_IMPORT", "DLL_IMPORT", R::kList, F::kName, P::kStatement, false},
    {"DO", "", R::kDo, F::kPlace, P::kWhile, false},
    {"DOUBLECOMPLEX", "DOUBLE_COMPLEX", R::kType, F::kTyped, P::kTypeFunction, false},
    {"DOUBLEPRECISION", "DOUBLE_PRECISION", R::kType, F::kTyped, P::kTypeFunction, false},
    {"ELEMENTAL", "ELEMENTAL", R::kRecursive, F::kPlace, P::kRecursive, false},
    {"ELSE", "", R::kElse, F::kName, P::kElseIf, false},
    {"END", "END", R::kList, F::kNone, P::kStatement, true},
    {"ENDBLOCKDATA", "END_BLOCK_DATA", R::kList, F::kName, P::kStatement, true},
    {"ENDDO", "END_DO", R::kList, F::kName, P::kStatement, false},
    {"ENDENUM", "END_ENUM", R::kList, F::kName, P::kStatement, false},
    {"ENDFILE", "ENDFILE", R::kControlList, F::kName, P::kStatement, false},
    {"ENDFORALL", "!HPF$-END_FORALL", R::kList, F::kName, P::kStatement, false},
    {"ENDFUNCTION", "END_FUNCTION", R::kList, F::kName, P::kStatement, true},
    {"ENDIF", "END_IF", R::kList, F::kName, P::kStatement, false},
    {"ENDINTERFACE", "END_INTERFACE", R::kList, F::kName, P::kStatement, true},
    {"ENDMAP", "END_MAP", R::kList, F::kNone, P::kStatement, false},
    {"ENDMODULE", "END_MODULE", R::kList, F::kName, P::kStatement, true},
    {"ENDPROGRAM", "END_PROGRAM", R::kList, F::kName, P::kStatement, true},
    {"ENDSELECT", "END_SELECT", R::kList, F::kName, P::kStatement, false},
    {"ENDSTRUCTURE", "END_STRUCTURE", R::kList, F::kNone, P::kStatement, false},
    {"ENDSUBROUTINE", "END_SUBROUTINE", R::kList, F::kName, P::kStatement, true},
    {"ENDTYPE", "END_TYPE", R::kList, F::kName, P::kStatement, false},
    {"ENDUNION", "END_UNION", R::kList, F::kNone, P::kStatement, false},
    {"ENDWHERE", "END_WHERE", R::kList, F::kName, P::kStatement, false},
    {"ENTRY", "ENTRY", R::kFunction, F::kName, P::kStatement, false},
    // ENUM may take a kind in parentheses, as a control list.
    {"ENUM", "ENUM", R::kControlList, F::kName, P::kStatement, false},
    {"ENUMERATOR", "ENUMERATOR", R::kList, F::kName, P::kStatement, false},
    {"EQUIVALENCE", "EQUIVALENCE", R::kList, F::kName, P::kStatement, false},
    {"EXIT", "EXIT", R::kList, F::kName, P::kStatement, false},
    {"EXTERNAL", "EXTERNAL", R::kList, F::kName, P::kStatement, false},
    {"FIND", "FIND", R::kControlList, F::kName, P::kStatement, false},
    {"FORALL", "!HPF$-FORALL-construct", R::kList, F::kNone, P::kStatement, false},
    {"FORMAT", "FORMAT", R::kFormat, F::kNone, P::kStatement, false},
    {"FUNCTION", "FUNCTION", R::kFunction, F::kName, P::kStatement, false},
    {"GOTO", "GOTO", R::kList, F::kName, P::kStatement, false},
    {"IF", "IF", R::kIf, F::kNone, P::kStatement, false},
    {"IMPLICIT", "IMPLICIT", R::kList, F::kPlace, P::kImplicit, false},
    {"INCLUDE", "INCLUDE", R::kInclude, F::kNone, P::kStatement, false},
    {"INQUIRE", "INQUIRE", R::kControlList, F::kName, P::kStatement, false},
    {"INTEGER", "INTEGER", R::kType, F::kTyped, P::kTypeFunction, false},
    {"INTENT", "INTENT", R::kIntentSpec, F::kNone, P::kStatement, false},
    {"INTERFACE", "INTERFACE", R::kList, F::kPlace, P::kInterface, true},
    {"INTRINSIC", "INTRINSIC", R::kList, F::kName, P::kStatement, false},
    {"LOGICAL", "LOGICAL", R::kType, F::kTyped, P::kTypeFunction, false},
    {"MAP", "MAP", R::kList, F::kNone, P::kStatement, false},
    {"ML_EXTERNAL", "ML_EXTERNAL", R::kList, F::kName, P::kStatement, false},
    {"MODULE", "MODULE", R::kList, F::kName, P::kStatement, false},
    // An interface body may follow MODULE PROCEDURE in a generic block.
    {"MODULEPROCEDURE", "MODULE_PROCEDURE", R::kList, F::kName, P::kStatement, true},
    {"NAMELIST", "NAMELIST", R::kList, F::kName, P::kStatement, false},
    {"NULLIFY", "NULLIFY", R::kControlList, F::kName, P::kStatement, false},
    {"OPEN", "OPEN", R::kControlList, F::kName, P::kStatement, false},
    {"OPTIONAL", "OPTIONAL", R::kList, F::kName, P::kStatement, false},
    {"PARAMETER", "PARAMETER", R::kList, F::kName, P::kStatement, false},
    {"PAUSE", "PAUSE", R::kList, F::kName, P::kStatement, false},
    {"POINTER", "POINTER", R::kList, F::kName, P::kStatement, false},
    {"PRINT", "PRINT", R::kList, F::kName, P::kStatement, false},
    {"PRIVATE", "PRIVATE", R::kList, F::kName, P::kStatement, false},
    {"PROGRAM", "PROGRAM", R::kList, F::kName, P::kStatement, false},
    {"PUBLIC", "PUBLIC", R::kList, F::kName, P::kStatement, false},
    {"PURE", "PURE", R::kRecursive, F::kPlace, P::kRecursive, false},
    {"READ", "READ", R::kControlList, F::kName, P::kStatement, false},
    {"REAL", "REAL", R::kType, F::kTyped, P::kTypeFunction, false},
    {"RECORD", "RECORD", R::kList, F::kNone, P::kStatement, false},
    {"RECURSIVE", "RECURSIVE", R::kRecursive, F::kPlace, P::kRecursive, false},
    {"RETURN", "RETURN", R::kList, F::kName, P::kStatement, false},
    {"REWIND", "REWIND", R::kControlList, F::kName, P::kStatement, false},
    {"SAVE", "SAVE", R::kList, F::kName, P::kStatement, false},
    {"SELECT", "SELECT", R::kList, F::kPlace, P::kSelect, false},
    {"SEQUENCE", "SEQUENCE", R::kList, F::kNone, P::kStatement, false},
    {"STOP", "STOP", R::kList, F::kName, P::kStatement, false},
    {"STRUCTURE", "STRUCTURE", R::kList, F::kName, P::kStatement, false},
    {"SUBROUTINE", "SUBROUTINE", R::kList, F::kName, P::kStatement, false},
    {"TARGET", "TARGET", R::kList, F::kName, P::kStatement, false},
    {"TYPE", "", R::kTypeStatement, F::kName, P::kStatement, false},
    {"UNION", "UNION", R::kList, F::kNone, P::kStatement, false},
    {"USE", "USE", R::kUse, F::kName, P::kStatement, false},
    {"VOLATILE", "VOLATILE", R::kList, F::kName, P::kStatement, false},
    {"WHERE", "WHERE-construct", R::kList, F::kNone, P::kStatement, false},
    {"WRITE", "WRITE", R::kControlList, F::kName, P::kStatement, false},
};

constexpr Keyword kDoControlWords[] = {
    {"DO", "", R::kDo, F::kName, P::kDoControl, false},
    {"USE", "USE", R::kUse, F::kName, P::kStatement, false},
};

// The procedure prefixes, in any order before FUNCTION or SUBROUTINE.
constexpr Keyword kTypeFunctionWords[] = {
    {"ELEMENTAL", "ELEMENTAL", R::kRecursive, F::kPlace, P::kRecursive, false},
    {"FUNCTION", "FUNCTION", R::kFunction, F::kName, P::kStatement, false},
    {"PURE", "PURE", R::kRecursive, F::kPlace, P::kRecursive, false},
    {"RECURSIVE", "RECURSIVE", R::kRecursive, F::kPlace, P::kRecursive, false},
};

constexpr Keyword kRecursiveWords[] = {
    {"ELEMENTAL", "ELEMENTAL", R::kRecursive, F::kPlace, P::kRecursive, false},
    {"FUNCTION", "FUNCTION", R::kFunction, F::kName, P::kStatement, false},
    {"PURE", "PURE", R::kRecursive, F::kPlace, P::kRecursive, false},
    {"RECURSIVE", "RECURSIVE", R::kRecursive, F::kPlace, P::kRecursive, false},
    {"SUBROUTINE", "SUBROUTINE", R::kList, F::kName, P::kStatement, false},
};

constexpr Keyword kImplicitTypeWords[] = {
    {"BYTE", "BYTE", R::kImplicitSpec, F::kNone, P::kStatement, false},
    {"CHARACTER", "CHARACTER", R::kImplicitSpec, F::kNone, P::kStatement, false},
    {"COMPLEX", "COMPLEX", R::kImplicitSpec, F::kNone, P::kStatement, false},
    {"DOUBLECOMPLEX", "DOUBLE_COMPLEX", R::kImplicitSpec, F::kNone, P::kStatement, false},
    {"DOUBLEPRECISION", "DOUBLE_PRECISION", R::kImplicitSpec, F::kNone, P::kStatement, false},
    {"INTEGER", "INTEGER", R::kImplicitSpec, F::kNone, P::kStatement, false},
    {"LOGICAL", "LOGICAL", R::kImplicitSpec, F::kNone, P::kStatement, false},
    {"REAL", "REAL", R::kImplicitSpec, F::kNone, P::kStatement, false},
};

constexpr Keyword kImplicitWords[] = {
    {"NONE", "NONE", R::kList, F::kNone, P::kStatement, false},
};

// With the HPF attributes; ALIGN, DISTRIBUTE and VIEW may run into their
// WITH, ONTO and OF in fixed form.
constexpr Keyword kAttributeWords[] = {
    {"ALIGN", "!HPF$-ALIGN", R::kAlignAttr, F::kPlace, P::kWith, false},
    {"ALLOCATABLE", "ALLOCATABLE", R::kAttribute, F::kNone, P::kStatement, false},
    {"DIMENSION", "DIMENSION", R::kParenthesis, F::kNone, P::kStatement, false},
    {"DISTRIBUTE", "!HPF$-DISTRIBUTE", R::kDistAttr, F::kPlace, P::kOnto, false},
    {"DYNAMIC", "!HPF$-DYNAMIC", R::kAttribute, F::kNone, P::kStatement, false},
    {"EXTERNAL", "EXTERNAL", R::kAttribute, F::kNone, P::kStatement, false},
    {"INTENT", "INTENT", R::kIntentSpec, F::kNone, P::kStatement, false},
    {"INTRINSIC", "INTRINSIC", R::kAttribute, F::kNone, P::kStatement, false},
    {"OPTIONAL", "OPTIONAL", R::kAttribute, F::kNone, P::kStatement, false},
    {"PARAMETER", "PARAMETER", R::kAttribute, F::kNone, P::kStatement, false},
    {"POINTER", "POINTER", R::kAttribute, F::kNone, P::kStatement, false},
    {"PRIVATE", "PRIVATE", R::kAttribute, F::kNone, P::kStatement, false},
    {"PROCESSORS", "!HPF$-PROCESSORS", R::kAttribute, F::kNone, P::kStatement, false},
    {"PUBLIC", "PUBLIC", R::kAttribute, F::kNone, P::kStatement, false},
    {"SAVE", "SAVE", R::kAttribute, F::kNone, P::kStatement, false},
    {"TARGET", "TARGET", R::kAttribute, F::kNone, P::kStatement, false},
    {"TEMPLATE", "!HPF$-TEMPLATE", R::kAttribute, F::kNone, P::kStatement, false},
    {"VIEW", "!HPF$-VIEW", R::kViewAttr, F::kPlace, P::kOf, false},
    {"VOLATILE", "VOLATILE", R::kAttribute, F::kNone, P::kStatement, false},
};

constexpr Keyword kWithWords[] = {{"WITH", "!HPF$-WITH", R::kAlignSpec, F::kName, P::kStatement, false}};
constexpr Keyword kOntoWords[] = {{"ONTO", "!HPF$-ONTO", R::kOntoTarget, F::kName, P::kStatement, false}};
constexpr Keyword kOfWords[] = {{"OF", "!HPF$-OF", R::kViewOf, F::kName, P::kStatement, false}};

constexpr Keyword kIntentWords[] = {
    {"IN", "IN", R::kNone, F::kNone, P::kStatement, false},
    {"INOUT", "INOUT", R::kNone, F::kNone, P::kStatement, false},
    {"OUT", "OUT", R::kNone, F::kNone, P::kStatement, false},
};

constexpr Keyword kThenWords[] = {{"THEN", "THEN", R::kThen, F::kNone, P::kStatement, false}};
constexpr Keyword kElseIfWords[] = {{"IF", "", R::kElseIf, F::kNone, P::kStatement, false}};
constexpr Keyword kElseNameWords[] = {{"WHERE", "", R::kElseWhere, F::kNone, P::kStatement, false}};
constexpr Keyword kElseThenWords[] = {{"THEN", "THEN", R::kList, F::kName, P::kStatement, false}};
constexpr Keyword kResultWords[] = {{"RESULT", "RESULT", R::kParenthesis, F::kNone, P::kStatement, false}};
constexpr Keyword kOnlyWords[] = {{"ONLY", "ONLY", R::kList, F::kNone, P::kStatement, false}};
constexpr Keyword kToWords[] = {{"TO", "TO", R::kList, F::kName, P::kStatement, false}};
constexpr Keyword kWhileWords[] = {{"WHILE", "WHILE", R::kList, F::kNone, P::kStatement, false}};
constexpr Keyword kCaseWords[] = {{"DEFAULT", "DEFAULT", R::kList, F::kNone, P::kStatement, false}};
constexpr Keyword kSelectWords[] = {{"CASE", "CASE", R::kList, F::kNone, P::kStatement, false}};
constexpr Keyword kInterfaceWords[] = {
    {"ASSIGNMENT", "ASSIGNMENT", R::kList, F::kNone, P::kStatement, false},
    {"OPERATOR", "OPERATOR", R::kList, F::kNone, P::kStatement, false},
};
constexpr Keyword kPrefixWords[] = {
    {"FORALL", "!HPF$-FORALL-stmt", R::kPrefix, F::kNone, P::kStatement, false},
    {"IF", "IF", R::kPrefix, F::kNone, P::kStatement, false},
    {"WHERE", "WHERE-stmt", R::kPrefix, F::kNone, P::kStatement, false},
};

constexpr Keyword kDollarWords[] = {{"INTRINSIC", "$-INTRINSIC", R::kDollarList, F::kNone, P::kStatement, false}};
// FORTRAN90 and NO_PASS go on past their letters (Rest::kSuffix).
constexpr Keyword kDollarAttributeWords[] = {
    {"ELEMENTAL", "$$-ELEMENTAL", R::kNone, F::kNone, P::kStatement, false},
    {"FORTRAN", "$$-FORTRAN90", R::kSuffix, F::kNone, P::kStatement, false},
    {"HIDDEN", "$$-HIDDEN", R::kNone, F::kNone, P::kStatement, false},
    {"INITIALIZATION", "$$-INITIALIZATION", R::kNone, F::kNone, P::kStatement, false},
    {"INLINE", "$$-INLINE", R::kNone, F::kNone, P::kStatement, false},
    {"INQUIRY", "$$-INQUIRY", R::kNone, F::kNone, P::kStatement, false},
    {"MINMAX", "$$-MINMAX", R::kNone, F::kNone, P::kStatement, false},
    {"NO", "$$-NO_PASS", R::kSuffix, F::kNone, P::kStatement, false},
    {"REGISTER", "$$-REGISTER", R::kNone, F::kNone, P::kStatement, false},
    {"RESTRICTED", "$$-RESTRICTED", R::kNone, F::kNone, P::kStatement, false},
};

// The HPF directives; ALIGN and DISTRIBUTE read the word after them themselves.
constexpr Keyword kHpfWords[] = {
    {"ALIGN", "!HPF$-ALIGN", R::kAlign, F::kName, P::kStatement, false},
    {"DISTRIBUTE", "!HPF$-DISTRIBUTE", R::kDistribute, F::kName, P::kStatement, false},
    {"DYNAMIC", "!HPF$-DYNAMIC", R::kList, F::kName, P::kStatement, false},
    {"EXTRINSIC", "!HPF$-EXTRINSIC", R::kList, F::kName, P::kStatement, false},
    {"INDEPENDENT", "!HPF$-INDEPENDENT", R::kIndependent, F::kNone, P::kStatement, false},
    {"LOCAL", "!HPF$-LOCAL", R::kList, F::kName, P::kStatement, false},
    {"PROCESSORS", "!HPF$-PROCESSORS", R::kList, F::kName, P::kStatement, false},
    {"PURE", "!HPF$-PURE", R::kList, F::kName, P::kStatement, false},
    {"REALIGN", "!HPF$-REALIGN", R::kAlign, F::kName, P::kStatement, false},
    {"REDISTRIBUTE", "!HPF$-REDISTRIBUTE", R::kDistribute, F::kName, P::kStatement, false},
    {"SEQUENCE", "!HPF$-SEQUENCE", R::kList, F::kName, P::kStatement, false},
    {"TEMPLATE", "!HPF$-TEMPLATE", R::kList, F::kName, P::kStatement, false},
    {"VIEW", "!HPF$-VIEW", R::kView, F::kName, P::kStatement, false},
};

// Adds the keywords of a table (those of the rest only, unless kNone) to a match.
void add(KeywordMatch &m, std::span<const Keyword> words, std::string_view letters, Rest only = Rest::kNone)
{
    for (const Keyword &k : words) {
        if (only != Rest::kNone && k.rest != only)
            continue;
        if (k.spelling.starts_with(letters)) {
            ++m.candidates;
            m.unique = &k;
            if (k.spelling.size() == letters.size())
                m.exact = &k;
        } else if (letters.starts_with(k.spelling) && (!m.longest || k.spelling.size() > m.longest->spelling.size())) {
            m.longest = &k;
        }
    }
}

}  // namespace

std::span<const Keyword> keywords_at(WordPlace place)
{
    switch (place) {
    case P::kStatement: return kStatementWords;
    case P::kDoControl: return kDoControlWords;
    case P::kTypeFunction: return kTypeFunctionWords;
    case P::kRecursive: return kRecursiveWords;
    case P::kImplicit: return kImplicitWords;
    case P::kImplicitType: return kImplicitTypeWords;
    case P::kAttribute: return kAttributeWords;
    case P::kIntent: return kIntentWords;
    case P::kThen: return kThenWords;
    case P::kElseIf: return kElseIfWords;
    case P::kElseName: return kElseNameWords;
    case P::kElseThen: return kElseThenWords;
    case P::kResult: return kResultWords;
    case P::kOnly: return kOnlyWords;
    case P::kTo: return kToWords;
    case P::kWhile: return kWhileWords;
    case P::kCase: return kCaseWords;
    case P::kSelect: return kSelectWords;
    case P::kInterface: return kInterfaceWords;
    case P::kPrefix: return kPrefixWords;
    case P::kDollar: return kDollarWords;
    case P::kDollarAttribute: return kDollarAttributeWords;
    case P::kHpf: return kHpfWords;
    case P::kWith: return kWithWords;
    case P::kOnto: return kOntoWords;
    case P::kOf: return kOfWords;
    }
    return {};
}

bool place_takes_name(WordPlace place)
{
    return place == P::kOnly || place == P::kInterface || place == P::kElseName;
}

KeywordMatch match_keyword(WordPlace place, std::string_view upper_letters)
{
    KeywordMatch m;
    add(m, keywords_at(place), upper_letters);
    // After IF (condition) a statement may stand as well as THEN; the
    // type keywords serve RECURSIVE and IMPLICIT too.
    if (place == P::kThen)
        add(m, kStatementWords, upper_letters);
    else if (place == P::kRecursive) {
        add(m, kStatementWords, upper_letters, Rest::kType);
        add(m, kStatementWords, upper_letters, Rest::kTypeStatement);
    }
    else if (place == P::kImplicit)
        add(m, kImplicitTypeWords, upper_letters);
    if (m.candidates != 1)
        m.unique = nullptr;
    return m;
}

}  // namespace rzq::tokscan
