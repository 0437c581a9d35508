// Module information files: the image of a module's entities that USE reads
// back, its encoding into the file's frame of block images, and the checked
// reading of a file. The layout is described in docs/module-files.md.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rzq::modfile {

constexpr std::uint16_t kFrameVersion = 100;
// The first u16 of the older layout, which is refused like a foreign file.
constexpr std::uint16_t kOlderFrameVersion = 7;
constexpr std::uint32_t kFormatVersion = 8;
constexpr std::array<char, 8> kMagic = {'R', 'Z', 'Q', 'M', 'O', 'D', '\x1a', '\0'};
// The largest used count of a block image: a 64 KB block less its header.
constexpr std::uint32_t kLargestUsedCount = 65520;
constexpr std::uint32_t kSmallestUsedCount = 16;
constexpr std::uint32_t kNoRecord = 0xffffffffu;

using OptionRecord = std::array<std::uint8_t, 8>;

enum class RecordKind : std::uint32_t {
    kHeader = 0,
    kModule = 1,
    kVariable = 2,
    kConstant = 3,
    kProcedure = 4,
    kType = 5,
    kGeneric = 6,
    kStorage = 7,
    kNamelist = 8,
    kAmbiguous = 9,  // a name USE made stand for entities of different modules (no entity)
    kPlacement = 10, // the member offsets and extent of a module storage that EQUIVALENCE overlaps
};

enum class Access : std::uint8_t { kPublic = 1, kPrivate = 4 };

// A procedure record's code: the unit kind of a module procedure (8
// subroutine, 9 function), or an EXTERNAL procedure the module names, whose
// type is a function's (flag kFunction when the type is declared); one of
// an interface body (flag kInterfaceBody) has its dummies as members.
constexpr std::uint8_t kExternalProcedure = 0;

// Entity flag bits.
namespace entity_flag {
constexpr std::uint32_t kPointer = 0x1;
constexpr std::uint32_t kAllocatable = 0x2;
constexpr std::uint32_t kTarget = 0x4;
constexpr std::uint32_t kFunction = 0x8;        // a procedure that is a function
constexpr std::uint32_t kPure = 0x10;
constexpr std::uint32_t kElemental = 0x20;
constexpr std::uint32_t kRecursive = 0x40;
constexpr std::uint32_t kOptional = 0x80;       // a dummy argument
constexpr std::uint32_t kIntentIn = 0x100;
constexpr std::uint32_t kIntentOut = 0x200;
constexpr std::uint32_t kSequence = 0x400;      // a derived type
constexpr std::uint32_t kAssignment = 0x800;    // a generic: ASSIGNMENT(=)
constexpr std::uint32_t kOperator = 0x1000;     // a generic: an operator, code in `code`
constexpr std::uint32_t kDefinedOperator = 0x2000;  // a generic: OPERATOR(.name.)
constexpr std::uint32_t kAssumedLength = 0x4000;    // a CHARACTER(*) dummy argument
constexpr std::uint32_t kDefaultInitialization = 0x8000;  // a derived type with initialized components
constexpr std::uint32_t kInitialValue = 0x10000;      // a component whose value bytes are its initial value
constexpr std::uint32_t kInitialRuns = 0x20000;       // ... as runs of a count and an element
constexpr std::uint32_t kInitialNull = 0x40000;       // a POINTER component initialized to NULL()
constexpr std::uint32_t kInitialUnwritten = 0x80000;  // a type with an initial value the file cannot hold
constexpr std::uint32_t kMemberUnwritten = 0x100000;  // a namelist group with an object the file cannot name
constexpr std::uint32_t kLengthFromDummies = 0x200000;  // a CHARACTER result or dummy of a length expression
constexpr std::uint32_t kInterfaceBody = 0x400000;  // an EXTERNAL procedure with the interface of its dummies and result
constexpr std::uint32_t kAlternateReturn = 0x800000;  // a procedure's alternate-return dummy (*)
constexpr std::uint32_t kDummyProcedure = 0x1000000;  // a dummy procedure (kFunction for a function)
constexpr std::uint32_t kThreadprivate = 0x2000000;   // a variable each thread keeps a copy of
constexpr std::uint32_t kStructure = 0x4000000;       // a derived type a STRUCTURE statement defined
constexpr std::uint32_t kPrivateComponents = 0x8000000;  // a derived type whose components are PRIVATE
constexpr std::uint32_t kEnumeration = 0x10000000;       // an ENUM's type: the integer type of the object
constexpr std::uint32_t kStartsUndefined = 0x20000000;   // a variable of the module's storage with no initial value
}  // namespace entity_flag

// The nodes of a result's or dummy's length expression (kLengthFromDummies): per node
// an item code, its operand bytes and the operator code that follows it;
// a level ends at its first node whose operator is no binary one.
namespace length_item {
constexpr std::uint8_t kConstant = 1;  // i64 value
constexpr std::uint8_t kDummy = 2;     // u32 position (from 1) of a scalar INTEGER dummy
constexpr std::uint8_t kLen = 3;       // LEN of the CHARACTER dummy at u32 position, u8 operator ending the argument
constexpr std::uint8_t kLenTrim = 4;   // LEN_TRIM, operands as kLen
constexpr std::uint8_t kGroup = 5;     // a parenthesised group: its level follows
constexpr std::uint8_t kSign = 6;      // a sign before an operand: the operator code is the sign
constexpr std::uint8_t kSize = 7;      // SIZE of the array dummy at u32 position, u8 dimension (0 whole), u8 closing operator
constexpr std::uint8_t kMax = 8;       // MAX of u8 arguments (at least 2), each a level ending at its comma or closing operator
constexpr std::uint8_t kMin = 9;       // MIN, operands as kMax
// LEN or LEN_TRIM (u8 kLen or kLenTrim) of TRIM, ADJUSTL or ADJUSTR (u8 one of
// the codes below) of the scalar CHARACTER dummy at u32 position, u8 operator
// ending the inner argument, u8 operator ending the outer one.
constexpr std::uint8_t kLenOfFunction = 10;
constexpr std::uint8_t kTrim = 1, kAdjustl = 2, kAdjustr = 3;
// The module's scalar INTEGER variable of the u32 record index.
constexpr std::uint8_t kVariable = 11;
// A component of the scalar derived-type dummy at u32 position: a u8 count
// of components, then each one's u32 place (from 1) among its type's.
constexpr std::uint8_t kComponent = 12;
// An element of the INTEGER array dummy at u32 position: a u8 count of
// subscripts, then each subscript's level, which ends at its comma or
// closing operator.
constexpr std::uint8_t kElement = 13;
// SUM, MAXVAL or MINVAL (u8 one of the codes below) of LEN_TRIM of the
// CHARACTER array dummy at u32 position, u8 operator ending the inner
// argument, u8 operator ending the outer one.
constexpr std::uint8_t kReductionOfLenTrim = 14;
constexpr std::uint8_t kSum = 1, kMaxval = 2, kMinval = 3;
// LEN_TRIM of an element of the CHARACTER array dummy at u32 position: a
// u8 count of subscripts, each subscript's level, then u8 operator ending
// LEN_TRIM's argument.
constexpr std::uint8_t kLenTrimOfElement = 15;
// INDEX, SCAN or VERIFY (u8 one of the codes below) of a u8 count (2 or 3)
// of arguments, each a u8 keyword (0 none, else one of the argument codes
// below), a u8 form and its operands: kSearchDummy u32 position of a scalar
// CHARACTER or LOGICAL dummy; kSearchOfFunction u8 kTrim, kAdjustl or
// kAdjustr and u32 position of a scalar CHARACTER dummy; kSearchCharacter u8
// length (at most kCharacterConstantLimit) and its text; kSearchLogical u8
// type code and the value's bytes (its kind many). The STRING and the
// SUBSTRING or SET are CHARACTER, BACK LOGICAL; each argument is closed by
// its comma, the last by the right parenthesis.
constexpr std::uint8_t kSearch = 16;
constexpr std::uint8_t kIndex = 1, kScan = 2, kVerify = 3;
constexpr std::uint8_t kStringArgument = 1, kSetArgument = 2, kBackArgument = 3;
constexpr std::uint8_t kSearchDummy = 1, kSearchOfFunction = 2, kSearchCharacter = 3, kSearchLogical = 4;
// A reference to a PURE or ELEMENTAL function of a scalar INTEGER result
// whose procedure record has the u32 index (a PRIVATE one too): a u8 count
// (1 to bound_code::kArgumentLimit) of arguments, each a level ending at
// its comma or closing operator, or a kActualDummy item.
constexpr std::uint8_t kFunction = 17;
// The dummy at u32 position passed whole (whatever its type and rank) as
// an argument of kFunction: the whole argument, its operator its comma or
// closing one.
constexpr std::uint8_t kActualDummy = 18;
// INDEX, SCAN or VERIFY of wider arguments: the u8 function and u8 count
// as kSearch's, then each argument's u8 keyword and its pieces, each a u8
// form, its operands and the u8 operator after it (kConcat: another piece
// follows; a comma or the right parenthesis closes the argument). The forms
// are kSearch's and kSearchElement (u32 position of a CHARACTER dummy array,
// u8 count of subscripts, its rank, each subscript's level),
// kSearchSubstring (u32 position of a scalar CHARACTER dummy, u8 parts
// given, kStartGiven and kEndGiven, and their levels, the start's closed by
// a colon) and kSearchElementSubstring (an element's operands, then a
// substring's parts). BACK is one piece of kSearchDummy or kSearchLogical.
constexpr std::uint8_t kSearchExpression = 20;
constexpr std::uint8_t kSearchElement = 5, kSearchSubstring = 6, kSearchElementSubstring = 7;
constexpr std::uint8_t kStartGiven = 1, kEndGiven = 2;
// LEN or LEN_TRIM (u8 kLen or kLenTrim) of a scalar CHARACTER component of
// the scalar derived-type dummy at u32 position: a u8 count of components,
// each one's u32 place (from 1) among its type's, as kComponent's, then u8
// operator ending the argument.
constexpr std::uint8_t kLenOfComponent = 21;
// An element of an INTEGER array component of the scalar derived-type
// dummy at u32 position: a u8 count of components, each one's u32 place,
// as kComponent's, then a u8 count of subscripts (the component's rank)
// and each one's level, closed by its comma or the right parenthesis.
constexpr std::uint8_t kComponentElement = 22;
// SIZE of an array component (POINTER and ALLOCATABLE ones too) of the
// scalar derived-type dummy at u32 position: a u8 count of components, each
// one's u32 place, as kComponent's, then u8 dimension (0 whole) and u8
// operator closing the reference's last argument.
constexpr std::uint8_t kSizeOfComponent = 23;
// An operand written as bound code: a u16 count of words (1 to
// kBoundCodeLimit), each an i64, one operand of intrinsic references
// (LBOUND and UBOUND of array components, SIZE along a dimension that is an
// expression, INT, NINT, CEILING and FLOOR of REAL dummies).
constexpr std::uint8_t kBoundOperand = 24;
}  // namespace length_item

// A type: the value type code, the kind or character length where it is
// constant (-1 assumed or not constant), and a derived type's record index.
struct TypeRef {
    std::uint8_t code = 0;
    std::int32_t length = 0;
    std::uint32_t derived = kNoRecord;
    bool operator==(const TypeRef&) const = default;
};

// A dimension's shape mark.
constexpr std::uint8_t kExplicitShape = 0;
constexpr std::uint8_t kDeferredShape = 1;
constexpr std::uint8_t kAssumedShape = 2;
constexpr std::uint8_t kAssumedSize = 3;
constexpr std::uint8_t kBoundsNotConstant = 4;  // explicit, but its bounds are not constant
constexpr std::uint8_t kUpperFromDummy = 5;     // a function result's: constant lower, upper the dummy at position `upper`
// A function result's bounds of expressions of the dummies: `code` holds
// the lower bound's words (`lower` of them; none: 1) and then the upper
// bound's (`upper` of them).
constexpr std::uint8_t kBoundExpressions = 6;

// The words of a bound expression, in postfix order: kConstant, kDummy
// and kVariable take the next word (the value, the dummy's position from
// 1, the variable's record index), the
// inquiries of a dummy array the next two (its position, the dimension
// from 1, for SIZE 0 for the whole array); the operators take their
// operands from the stack.
namespace bound_code {
constexpr std::int64_t kConstant = 1;
constexpr std::int64_t kDummy = 2;
constexpr std::int64_t kAdd = 3;
constexpr std::int64_t kSubtract = 4;
constexpr std::int64_t kMultiply = 5;
constexpr std::int64_t kDivide = 6;
constexpr std::int64_t kPower = 7;
constexpr std::int64_t kNegate = 8;
constexpr std::int64_t kSize = 9;
constexpr std::int64_t kLbound = 10;
constexpr std::int64_t kUbound = 11;
constexpr std::int64_t kVariable = 12;  // the module's scalar INTEGER variable of the next word's record index
constexpr std::int64_t kMax = 13;       // MAX of as many operands as the next word says (two or more)
constexpr std::int64_t kMin = 14;       // MIN, likewise
// A component of the scalar derived-type dummy at the next word's position,
// through as many components as the word after it says, each the place
// (from 1) among its type's components that the following words hold.
constexpr std::int64_t kComponent = 15;
// An element of the array dummy at the next word's position, whose
// subscripts are the operands before it, as many as the word after it says.
constexpr std::int64_t kElement = 16;
// LEN of the CHARACTER dummy at the next word's position (its elements'
// length for an array), and LEN_TRIM of the scalar one.
constexpr std::int64_t kLen = 17;
constexpr std::int64_t kLenTrim = 18;
// The whole array dummy at the next word's position (an array value), and
// LEN_TRIM of the CHARACTER array dummy at the next word's position (an
// INTEGER array value).
constexpr std::int64_t kArray = 19;
constexpr std::int64_t kArrayLenTrim = 20;
// The two operands before it compared by the relation the next word
// holds, both numeric or both CHARACTER: a LOGICAL array value when one
// of them is an array value, else a LOGICAL scalar (MERGE's mask).
constexpr std::int64_t kCompare = 21;
// The reduction the next word holds of the array value before it: COUNT
// of a LOGICAL one, the others of an INTEGER one or of a REAL one (a REAL
// scalar).
constexpr std::int64_t kReduction = 22;
// The whole REAL, and the whole CHARACTER, array dummy at the next word's
// position (array values of that type).
constexpr std::int64_t kRealArray = 23;
constexpr std::int64_t kCharacterArray = 24;
// A CHARACTER constant: its length in the next word (at most
// kCharacterConstantLimit), then its text, eight bytes a word from the
// lowest.
constexpr std::int64_t kCharacterConstant = 25;
// ABS of the value before it.
constexpr std::int64_t kAbs = 26;
// The scalar CHARACTER dummy at the next word's position (compared only).
constexpr std::int64_t kCharacterDummy = 27;
// kNegate, kAbs and the arithmetic codes also act on INTEGER and REAL array
// values element by element (an array with a scalar or with an array):
// their value is an array, REAL when an operand is.
// A REAL constant: its kind (4 or 8) in the next word, then its bytes
// (from the lowest) in the word after.
constexpr std::int64_t kRealConstant = 28;
// A section of the dummy array at the word after next, an array of the
// type the next word's code (kArray, kRealArray or kCharacterArray) names:
// then the count of its subscripts, one word for each (kSubscript, or
// kTriplet with kLowerGiven, kUpperGiven and kStrideGiven for the parts
// written) and a word for the substring of a CHARACTER one (0 none, else
// kTriplet with kLowerGiven and kUpperGiven). The parts written are the
// values before it, in order (a kVector subscript's an INTEGER array, the
// others scalars); one subscript at least is a triplet or a vector.
constexpr std::int64_t kSection = 29;
// MOD and MODULO of the two values before it, element by element where
// one is an array; MAX and MIN act so too when an operand is an array.
constexpr std::int64_t kMod = 30;
constexpr std::int64_t kModulo = 31;
// The scalar REAL dummy at the next word's position.
constexpr std::int64_t kRealDummy = 32;
// SIGN and DIM of the two values before it, and INT and NINT (INTEGER
// values) of the value before it, element by element where it is an array.
constexpr std::int64_t kSignOf = 33;
constexpr std::int64_t kDim = 34;
constexpr std::int64_t kInt = 35;
constexpr std::int64_t kNint = 36;
// IAND, IOR, IEOR, ISHFT, IBSET and IBCLR of the two INTEGER values before
// it, NOT of the one before it, IBITS of the three before it and ISHFTC
// of as many as the next word says (2 or 3), element by element where one
// is an array; BTEST of the two INTEGER values before it, one an array (a
// LOGICAL array value); CEILING and FLOOR (INTEGER values) of the REAL
// value before it.
constexpr std::int64_t kIand = 37;
constexpr std::int64_t kIor = 38;
constexpr std::int64_t kIeor = 39;
constexpr std::int64_t kIshft = 40;
constexpr std::int64_t kIbset = 41;
constexpr std::int64_t kIbclr = 42;
constexpr std::int64_t kNot = 43;
constexpr std::int64_t kIbits = 44;
constexpr std::int64_t kIshftc = 45;
constexpr std::int64_t kBtest = 46;
constexpr std::int64_t kCeiling = 47;
constexpr std::int64_t kFloor = 48;
// An array constructor: an INTEGER array value of the scalar INTEGER
// values before it, as many as the next word says (1 to
// kConstructorLimit); a vector subscript's.
constexpr std::int64_t kConstructor = 49;
constexpr std::int64_t kConstructorLimit = 64;
// MERGE of the three values before it: two INTEGER or two REAL ones, then
// a LOGICAL mask; a value of the first two's type, an array when the mask
// or one of them is.
constexpr std::int64_t kMerge = 50;
// An implied DO of an array constructor: kDoStart after its start, end and
// stride (scalar INTEGER values); then its items, scalar INTEGER values or
// implied DOs, in which kDoVariable and the next word d (1 the innermost)
// is the DO variable of the implied DO d levels out; then kImpliedDo and
// the item count (1 to kConstructorLimit). Its value is an item of a
// kConstructor or of an outer implied DO only.
constexpr std::int64_t kDoStart = 51;
constexpr std::int64_t kDoVariable = 52;
constexpr std::int64_t kImpliedDo = 53;
// The most implied DOs one inside another.
constexpr std::int64_t kImpliedDoDepthLimit = 7;
// INDEX, SCAN or VERIFY of scalar CHARACTER dummies and constants (a
// scalar INTEGER value): the next word the count (3 to kSearchBytesLimit) of
// the bytes that follow it, eight a word from the lowest: a
// length_item::kSearch item's operands, from its function code.
constexpr std::int64_t kSearch = 54;
constexpr std::int64_t kSearchBytesLimit = 160;
// INDEX, SCAN or VERIFY of substrings, elements and concatenations: as
// kSearch, the bytes a length_item::kSearchExpression item's.
constexpr std::int64_t kSearchExpression = 60;
// A reference to a PURE or ELEMENTAL module function of a scalar INTEGER
// result: the next word is its kind-4 record's index, the word after the
// argument count (1 to kArgumentLimit), the arguments the values before it
// in order, scalar INTEGER values or kActualDummy ones.
constexpr std::int64_t kFunction = 55;
// The dummy at the next word's position as an actual argument of a
// kFunction, whatever its type and rank (an operand of kFunction only).
constexpr std::int64_t kActualDummy = 56;
constexpr std::int64_t kArgumentLimit = 16;
// A kFunction reference to a function record no USE can name: a PRIVATE
// function of the module, or a PRIVATE record (with its home) of a function
// the module has by USE. Operands as kFunction's.
constexpr std::int64_t kHiddenFunction = 57;
// SIZE, LBOUND or UBOUND (the next word: kSize, kLbound or kUbound) of an
// array component of the scalar derived-type dummy, or LEN or LEN_TRIM
// (kLen or kLenTrim) of a scalar CHARACTER one: the word after it the
// dimension (0 for SIZE of the whole array, LEN and LEN_TRIM), then the
// dummy's position, the count of components and each one's place, as
// kComponent's.
constexpr std::int64_t kComponentInquiry = 61;
// An element of an INTEGER array component of the scalar derived-type
// dummy, its subscripts (one operand each, the last on top) before it: the
// dummy's position, the count of components and each one's place, as
// kComponent's, then the count of subscripts (the component's rank).
constexpr std::int64_t kComponentElement = 62;
// A whole LOGICAL dummy array of assumed shape or constant bounds (not
// OPTIONAL), the next word its position: an operand of COUNT and of
// MERGE's mask.
constexpr std::int64_t kLogicalArray = 63;
// SIZE of the array value before it (a scalar INTEGER value), and PACK of
// the array value before it by the LOGICAL array mask on top (an array of
// the first's type).
constexpr std::int64_t kArraySize = 64;
constexpr std::int64_t kPack = 65;
// REAL of the value before it, of the kind the next word holds (4 or 8,
// or 0 for REAL without KIND), and SQRT of the REAL value before it:
// element by element where it is an array.
constexpr std::int64_t kRealOf = 66;
constexpr std::int64_t kSqrt = 67;
// The scalar LOGICAL dummy at the next word's position (not OPTIONAL nor
// POINTER): a LOGICAL scalar, MERGE's mask. Comparisons of two scalars
// are LOGICAL scalars too; MERGE by a scalar mask is of its sources' shape.
constexpr std::int64_t kLogicalDummy = 68;
// A whole INTEGER array component (POINTER and ALLOCATABLE ones too) of
// the scalar derived-type dummy, an INTEGER array value: operands as
// kComponent's.
constexpr std::int64_t kComponentArray = 69;
// The scalar INTEGER component, through scalar components, of each
// element of the derived-type dummy array (of assumed shape or constant
// bounds, not OPTIONAL, POINTER nor ALLOCATABLE), an INTEGER array value
// of the dummy's shape: operands as kComponent's.
constexpr std::int64_t kElementsComponent = 70;
// An INTEGER named-constant array's values in array element order (an
// INTEGER array value): the next word their count (1 to
// kConstantArrayLimit), then the values, one word each.
constexpr std::int64_t kConstantArray = 71;
constexpr std::int64_t kConstantArrayLimit = 2048;
// The LOGICAL operator the next word holds (bound_logical) of the LOGICAL
// value before it (kNot) or of the two before it: an array when one is.
constexpr std::int64_t kLogical = 72;
// PACK of the array value, by the LOGICAL mask, with the VECTOR array
// value of the array's type: the three values before it, in that order (an
// array of the first's type and the vector's size).
constexpr std::int64_t kPackVector = 73;
// An element of the module's INTEGER array variable of constant bounds
// (neither POINTER nor ALLOCATABLE) whose record index the next word
// holds, its subscripts (one operand each, the last on top) before it, as
// many as the word after it holds (the variable's rank).
constexpr std::int64_t kVariableElement = 74;
// A scalar INTEGER component, through scalar components, of the module's
// scalar derived-type variable whose record index the next word holds:
// then the count of components and each one's place, as kComponent's.
constexpr std::int64_t kVariableComponent = 75;
// A section of the module's INTEGER array variable of constant bounds
// (neither POINTER nor ALLOCATABLE): words as kSection's, the array code
// kArray and the word after it the variable's record index.
constexpr std::int64_t kVariableSection = 76;
// A scalar INTEGER component, through scalar components, of an element of
// the module's derived-type array variable of constant bounds whose record
// index the next word holds, its subscripts (one operand each, the last on
// top) before it, as many as the word after it holds (the variable's
// rank); then the count of components and each one's place.
constexpr std::int64_t kVariableElementComponent = 77;
// ICHAR and IACHAR (scalar INTEGER values) of the scalar CHARACTER value
// before it.
constexpr std::int64_t kIchar = 78;
constexpr std::int64_t kIachar = 79;
// The last code.
constexpr std::int64_t kLastCode = kIachar;
}  // namespace bound_code
namespace bound_logical {
constexpr std::int64_t kNot = 1, kAnd = 2, kOr = 3, kEqv = 4, kNeqv = 5;
}
namespace bound_section {
constexpr std::int64_t kSubscript = 0, kTriplet = 1, kLowerGiven = 2, kUpperGiven = 4, kStrideGiven = 8;
// A vector subscript: its part is an INTEGER array value.
constexpr std::int64_t kVector = 16;
}
// The most characters one kCharacterConstant holds.
constexpr std::int64_t kCharacterConstantLimit = 64;
// The words a kCharacterConstant of that length takes after its code.
constexpr std::size_t character_constant_words(std::int64_t length) {
    return 1 + static_cast<std::size_t>((length + 7) / 8);
}
namespace bound_relation {
constexpr std::int64_t kEq = 1, kNe = 2, kLt = 3, kLe = 4, kGt = 5, kGe = 6;
}
namespace bound_reduction {
constexpr std::int64_t kSum = 1, kProduct = 2, kMaxval = 3, kMinval = 4, kCount = 5;
}
// The most components one kComponent reference passes through.
constexpr std::int64_t kComponentPathLimit = 16;
// The most words one dimension's expressions hold (a record holds at most
// kLargestUsedCount bytes).
constexpr std::size_t kBoundCodeLimit = 7168;

// A STRUCTURE's UNION and MAP blocks: a type record's specifics, one word
// per block mark in component order, the mark's code in the high byte and
// the count of the type's members before it in the low 24 bits.
namespace block_mark {
constexpr std::uint32_t kUnion = 1, kEndUnion = 2, kMap = 3, kEndMap = 4;
constexpr std::uint32_t word(std::uint32_t code, std::uint32_t members_before) { return code << 24 | members_before; }
constexpr std::uint32_t code_of(std::uint32_t word) { return word >> 24; }
constexpr std::uint32_t members_before(std::uint32_t word) { return word & 0xffffffu; }
}  // namespace block_mark

// Whether the words mark blocks that nest (a MAP directly in a UNION, a
// UNION at the top or in a MAP, every member of a UNION in one of its
// MAPs), all closed, in order over that many members.
bool valid_block_marks(const std::vector<std::uint32_t>& words, std::size_t members);

// Whether the words are one whole scalar INTEGER expression whose dummy
// positions are 1..dummies and whose dimensions are 1..7 (SIZE's also 0),
// array values feeding only elementwise operations, comparisons, MERGE,
// PACK, SIZE and reductions of their form, CHARACTER values only
// comparisons, LOGICAL scalars only MERGE's mask.
bool valid_bound_code(const std::int64_t* words, std::size_t count, std::size_t dummies);
// A kFunction reference of bound words: its record and, for each argument,
// the position of the dummy kActualDummy passes (0 for an INTEGER value).
struct BoundCall {
    std::int64_t record = 0;
    std::vector<std::int64_t> arguments;
};
// The same, listing the words' references (when calls is not null).
bool valid_bound_code(const std::int64_t* words, std::size_t count, std::size_t dummies, std::vector<BoundCall>* calls);

struct Dimension {
    Dimension() = default;
    Dimension(std::int64_t l, std::int64_t u, std::uint8_t mark, std::vector<std::int64_t> words = {})
        : lower(l), upper(u), deferred(mark), code(std::move(words)) {}
    std::int64_t lower = 1;
    std::int64_t upper = 0;
    std::uint8_t deferred = kExplicitShape;  // the shape mark; lower and upper hold for kExplicitShape
    std::vector<std::int64_t> code;          // kBoundExpressions: the bounds' words
    bool operator==(const Dimension&) const = default;
};

// A variable, named constant, dummy argument or component.
struct Object {
    std::string name;
    std::uint32_t flags = 0;
    TypeRef type;
    std::vector<Dimension> dims;
    // A component's initial value (kInitialValue); a length expression (kLengthFromDummies).
    std::vector<std::uint8_t> value;
    bool operator==(const Object&) const = default;
};

// One record of the file after the module record: record index = its place
// in `Image::entities` plus 2 (the header is record 0, the module record 1).
struct Entity {
    RecordKind kind = RecordKind::kVariable;
    Access access = Access::kPublic;
    Object object;                     // name, flags, type (a function's result), shape
    std::int32_t storage_index = -1;   // the member's place in its module storage
    // An entity the module has by USE: its home (a variable's module storage
    // name, a procedure's module) and its name there ("" when the same).
    std::string home;
    std::string home_name;
    std::vector<std::uint8_t> value;   // a named constant's value bytes
    std::uint8_t code = 0;             // a procedure's unit kind; a generic's operator code
    std::vector<Object> members;       // a procedure's dummies; a type's components
    std::vector<std::uint32_t> specifics;  // a generic's procedures, a namelist group's variables (record indices)
    bool operator==(const Entity&) const = default;
};

// Whether the entity's record fits in one block of the file.
bool entity_fits(const Entity& e);

// The module storage of a module this one uses: its block name and every
// member in order, so that a user lays the block out as its module does.
struct Storage {
    std::string name;
    std::vector<Object> members;
    bool operator==(const Storage&) const = default;
};

// Where each member of a module storage lies (in storage order) and the
// storage's extent, for a storage whose members EQUIVALENCE overlaps.
struct Placement {
    std::string storage;
    std::uint32_t extent = 0;
    std::vector<std::uint32_t> offsets;
    bool operator==(const Placement&) const = default;
};

struct Image {
    std::string name;
    OptionRecord options{};
    std::uint32_t flags = 0;
    std::string storage_name;          // the module storage's block name ("" none)
    std::vector<std::string> uses;     // the modules the module uses
    std::vector<Entity> entities;
    std::vector<Storage> storages;     // the used modules' storages its entities name
    std::vector<Placement> placements; // the storages not laid out member after member
    bool operator==(const Image&) const = default;
};

constexpr std::uint32_t first_entity_record = 2;

// Why a file was refused.
enum class ReadError {
    kNone,
    kCannotOpen,
    kTruncated,     // empty, or ends inside its frame or a block
    kNotModule,     // not a module information file of ours
    kVersion,       // ours, but of another (or the older) version
    kChecksum,      // the contents do not match the recorded CRC
    kMalformed,     // a block or a record contradicts itself
};

struct ReadResult {
    ReadError error = ReadError::kNone;
    Image image;
};

// The CRC-32 (polynomial 0xEDB88320) of the bytes.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size);

// The file's bytes; nullopt when a record does not fit in one block.
std::optional<std::vector<std::uint8_t>> encode(const Image& image);
ReadResult decode(const std::uint8_t* data, std::size_t size);

// The file through a temporary file renamed over path: false (and no file
// left but an older one) when it cannot be written.
bool write_file(const std::string& path, const Image& image);
ReadResult read_file(const std::string& path);

// The names of the modules the file's module uses, read as read_file reads
// them; a file is decoded again only when its status (size, time, identity)
// changed or write_file wrote that path since.
ReadError read_uses(const std::string& path, std::vector<std::string>* uses);

// "<dir>/<name>.mod", the name lower-cased unless names keep their case.
std::string file_name(std::string_view directory, std::string_view module, bool keep_case);

// The first directory holding the module's file: its path, or "".
std::string search(const std::vector<std::string>& directories, std::string_view module, bool keep_case);

}  // namespace rzq::modfile
