// The statement lexer's keyword tables: the words it recognises at the start
// of a statement and at the places inside statements where a keyword may
// stand (type prefixes, attributes, THEN, WHILE, RESULT ...), each with the
// record it writes, what the rest of the statement is, and what may follow
// its letters directly (fixed form runs keywords into names).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace rzq::tokscan {

// The places a word is read at.
enum class WordPlace : std::uint8_t {
    kStatement,     // a statement's first word
    kDoControl,     // a statement the classifier marked "do=,": DO or USE
    kTypeFunction,  // after a type prefix of a FUNCTION heading
    kRecursive,     // after RECURSIVE, ELEMENTAL or PURE
    kImplicit,      // after IMPLICIT: NONE or a type
    kImplicitType,  // after a comma in IMPLICIT: a type
    kAttribute,     // after a comma in a type declaration
    kIntent,        // inside INTENT( )
    kThen,          // after IF (condition): THEN or a statement
    kElseIf,        // the IF of ELSE IF
    kElseName,      // after ELSE: WHERE or a construct name
    kElseThen,      // after ELSE IF (condition)
    kResult,        // after a FUNCTION or ENTRY argument list
    kOnly,          // after USE name,
    kTo,            // after ASSIGN label
    kWhile,         // after DO [label [,]]
    kCase,          // after CASE
    kSelect,        // after SELECT
    kInterface,     // after INTERFACE
    kPrefix,        // IF, WHERE or FORALL before ( ) and an assignment
    kDollar,        // the word of a dollar directive
    kDollarAttribute, // inside INTRINSIC ( )
    kHpf,           // the word of an HPF directive
    kWith,          // after the ALIGN attribute: WITH
    kOnto,          // after the DISTRIBUTE attribute: ONTO
    kOf,            // after the VIEW attribute: OF
};

// What the statement is after the keyword.
enum class Rest : std::uint8_t {
    kList,         // operands and operators up to the statement end
    kControlList,  // an optional specifier list in parentheses, then a list
    kType,         // a type specifier's selector, attributes and entities
    kTypeStatement,// TYPE: a declaration or a derived-type definition
    kIf,           // IF (condition) and its three forms
    kElse,         // ELSE, or ELSE IF after a statement marked with parentheses
    kElseIf,       // ELSE IF (condition) THEN
    kElseWhere,    // the WHERE of ELSE WHERE: a mask and a construct name
    kDo,           // a DO label, WHILE or nothing
    kFormat,       // a format specification
    kImplicitSpec, // a type's selector and letter ranges
    kIntentSpec,   // INTENT (spec) and a list
    kAttribute,    // an attribute's own tail
    kNone,         // nothing of its own: what stands below goes on
    kFunction,     // a function or entry name, arguments and RESULT
    kUse,          // a module name and an ONLY list
    kAssign,       // a label and TO name
    kThen,         // THEN of a block IF
    kPrefix,       // ( ) of an IF, WHERE or FORALL prefix
    kRecursive,    // a heading after RECURSIVE, ELEMENTAL or PURE
    kParenthesis,  // a parenthesised list, then the statement end
    kInclude,      // the name of an INCLUDE file
    kDollarList,   // a dollar directive's attribute list
    kSuffix,       // the digits or underscore part of a word (FORTRAN90, NO_PASS)
    kAlign,        // ALIGN and REALIGN: an alignee, WITH and its target
    kDistribute,   // DISTRIBUTE and REDISTRIBUTE: formats and ONTO
    kIndependent,  // INDEPENDENT: a variable list and NEW
    kView,         // VIEW: a viewer and its permutation, or OF and attributes
    kAlignAttr,    // the ALIGN attribute: a source list and WITH
    kAlignSpec,    // the target after WITH
    kDistAttr,     // the DISTRIBUTE attribute: formats and ONTO
    kOntoTarget,   // the target after ONTO
    kViewAttr,     // the VIEW attribute: OF
    kViewOf,       // the name after OF and its permutation
};

// What may follow the keyword's letters directly.
enum class Follow : std::uint8_t {
    kName,   // a name
    kNone,   // nothing: another letter is an error
    kPlace,  // a keyword of the place `next`
    kTyped,  // a name, or in a FUNCTION heading FUNCTION (type keywords)
};

struct Keyword {
    std::string_view spelling;  // upper case, no blanks, with its underscores (DLL_EXPORT)
    std::string_view record;    // the lexeme written; empty: decided by the rest
    Rest rest;
    Follow follow;
    WordPlace next;
    // The next statement is a first statement (a unit or an interface body begins).
    bool first_next;
};

// The outcome of matching the letters read so far at a place.
struct KeywordMatch {
    int candidates = 0;              // keywords the letters begin
    const Keyword *unique = nullptr; // the one candidate when there is one
    const Keyword *exact = nullptr;  // the keyword the letters spell
    const Keyword *longest = nullptr;// the longest keyword the letters run past
};

std::span<const Keyword> keywords_at(WordPlace place);
// Whether a word read at the place that is no keyword is a name.
bool place_takes_name(WordPlace place);
KeywordMatch match_keyword(WordPlace place, std::string_view upper_letters);

}  // namespace rzq::tokscan
