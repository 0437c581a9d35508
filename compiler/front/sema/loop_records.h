// FE2's records of subscripted and substring references (DSU, DAS, DSG)
// and the services of the assignment checks and the designator analyses:
// the conversion of character constants to other types, the intrinsic
// assignment check, array element/section and substring references.
#pragma once

#include <cstdint>

#include "front/const/expression_copy.h"
#include "front/scan/statement_items.h"
#include "il/storage_refs.h"
#include "front/sema/expression_analysis.h"

namespace rzq::sema {

// ---- record kinds ---------------------------------------------------------------------
inline constexpr std::uint8_t kDsgKind = 175;             // substring range
inline constexpr std::uint8_t kDasKind = 194;             // triplet or vector subscript
inline constexpr std::uint8_t kDsuKind = 196;             // subscript list

// Dsb::flags_b of a subscripted reference.
inline constexpr std::uint8_t kDsbSection = 0x02;
inline constexpr std::uint8_t kDsbLogicalSubscript = 0x10;
inline constexpr std::uint8_t kDsbVector = 0x20;          // with kDsbSection
inline constexpr std::uint8_t kDsbTriplet = 0x40;         // with kDsbSection
inline constexpr std::uint8_t kDsbContiguous = 0x80;
// The tag of a subscripted or substring reference.
inline constexpr std::uint8_t kDsbDesignator = 1;

// DSU: one slot per dimension: the scalar subscript (entity, constant or
// expression node) or a DAS.
struct Dsu {
    Dsu* next;
    std::uint8_t kind;          // kDsuKind
    std::int16_t count;         // the declared rank
    const void* slots[decl::kMaxRank];
};

// DAS::flags
inline constexpr std::uint16_t kDasVector = 0x1, kDasZeroSize = 0x2;
inline constexpr std::uint16_t kDasSectionMark = 0x4;   // FE3: a vector subscript of a section with allocatable components
// A triplet (lower, upper, stride), or a vector subscript (lower: the
// vector's DCO, upper: the vector).
struct Das {
    Das* next;
    std::uint8_t kind;          // kDasKind
    const void* lower;
    const void* upper;
    const void* stride;
    std::uint16_t flags;        // kDas...
};

// DSG: a substring range; the constant length an INTEGER(4) constant or null.
struct Dsg {
    Dsg* next;
    std::uint8_t kind;          // kDsgKind
    const void* start;          // null: from 1
    const void* end;            // null: to the declared length
    const void* lowering_words[2];
    const void* constant_length;
};

// ---- subscript linear forms (il::Sst, kind 53) --------------------------------------------
// The front end's marks in Sst::flags.
inline constexpr std::uint16_t kSstTriplet = 0x1;        // three form pointers: lower, upper, stride
inline constexpr std::uint16_t kSstWholeExtent = 0x4;    // a triplet over the whole extent
// Phase flag: the forms are wanted outside array contexts (loop controls).
inline constexpr std::uint32_t kPhaseLoopForms = 1u << 28;
// The linear forms of a subscript list (up to its closing or end token),
// chained in subscript order; null when the forms are not wanted.
il::Sst* make_subscript_linear_forms(front::Dex* first);

// ---- implied-DO nests of I/O lists as one array transfer ----------------------------------
inline constexpr std::uint8_t kDssKind = 197;
// One term of an array-transfer item's subscript: a nest DO variable and
// its coefficient (an INTEGER(4) constant). The invariant rest is not kept:
// the item itself, evaluated at the levels' initial values, gives the
// first element.
struct Dss {
    Dss* next;
    std::uint8_t kind;          // kDssKind
    il::Var* variable;
    const void* expression;
};
// A nest from its opening token: its levels (outermost first), the item
// tokens of its innermost list and its last closing token.
struct ArrayTransferNest {
    const scan::ImpliedDoControl* levels[8];
    int depth;
    front::Dex* items[8];
    int count;
    front::Dex* last;
};
// 1 when the implied-DO nest opened at open in a statement of the code can
// be handed to the run time as one array item (nest filled in), 0 when it
// runs as loops.
int implied_do_as_array_transfer(int statement_code, front::Dex* open, ArrayTransferNest& nest);
// The terms of an accepted item's subscripts, by subscript.
Dsu* linear_do_terms(const front::Dex* item, const ArrayTransferNest& nest);
// The levels' parameters analysed (innermost first into levels); 1 when a
// check failed.
int check_array_transfer_levels(const ArrayTransferNest& nest, DdoLevel* levels);
// Internal error: an accepted array-transfer item analysed to another form.
inline constexpr int kErrorArrayTransferItem = 2971;
// A variable whose storage other names may reach (COMMON, EQUIVALENCE, dummy).
bool may_alias_variable(const il::Var* v);

// ---- array constructors -------------------------------------------------------------------
inline constexpr std::uint8_t kDadKind = 202;             // array constructor
inline constexpr std::uint8_t kDaeKind = 204;             // constructor element
inline constexpr std::uint8_t kDaoKind = 213;             // implied DO of a constructor
// One element: a value with its descriptor.
struct Dae {
    Dco* descriptor;            // in the link word's place
    std::uint8_t kind;          // kDaeKind
    std::uint8_t type;
    const void* value;
};
// An implied DO: its control (constants in the DO variable's type), the
// temporary standing for its DO variable and its items (DAE or DAO).
struct Dao {
    Dco* descriptor;
    std::uint8_t kind;          // kDaoKind
    std::uint8_t type;
    const void* trip_count;     // a constant, or null
    const void* start;
    const void* end;
    const void* stride;         // null: 1
    il::Var* temporary;
    std::uint32_t count;
    const void** items;
};
struct Dad {
    Dco* descriptor;
    std::uint8_t kind;          // kDadKind
    std::uint8_t type;          // the constructor's type
    std::uint32_t count;
    const void** elements;      // DAE or DAO
};

// An array constructor token of the expression pass: 0 with the DAD in the
// top operand slot, 1 failed.
int analyse_array_constructor(front::Dex* token);
// The constant length of a character value (an INTEGER constant), or null;
// an array constructor's is that of its first element.
const il::Cnt* expression_constant_length(const void* value);
// The same as a number, or -1.
std::int64_t constant_length_value(const void* value);
// Clears the implied-DO temporaries of the unit.
void clear_constructor_temporaries();

// ---- IOD: loop descriptor ----------------------------------------------------------------
inline constexpr std::uint8_t kIodKind = 34;
// Iod::loop_kind
inline constexpr std::uint8_t kLoopRoot = 0, kLoopWhile = 1, kLoopUntil = 2, kLoopCounted = 3;
// Iod::mark_word
inline constexpr std::uint32_t kIodVariableRedefined = 0x4, kIodStepIsVariable = 0x10;
// One node of the unit's loop tree: the root, a DO, DO WHILE, DO UNTIL or implied DO.
struct Iod {
    Iod* next;                  // the next loop at the same level
    std::uint8_t kind;          // kIodKind
    Iod* parent;
    Iod* first_inner;
    il::Oud* head;
    il::Oud* end;
    il::Oud* exit;
    const void* control;        // the DO record of a counted DO
    std::int16_t level;         // 0 for the root
    std::uint8_t marks;         // the loop marks of the DO record
    std::uint8_t loop_kind;     // kLoop...
    std::uint32_t mark_word;    // kIod...
    const void* end_position;   // the closing statement
    il::Var* step_variable;
    std::uint32_t statement_count;
    il::Sst* linear_forms;      // of start, end and step (count 3, or 2 without a step)
};

// ---- analysed DO statements -------------------------------------------------------------
// AnalysedDo::marks
inline constexpr std::uint8_t kDoReported = 0x1;     // a problem was reported for the loop control
inline constexpr std::uint8_t kDoNoControl = 0x2;    // DO without loop control
inline constexpr std::uint8_t kDoImplied = 0x4;      // an implied DO
inline constexpr std::uint8_t kDoUnitStep = 0x8;     // an implied DO stepping by an INTEGER(2) or (4) constant 1
// FE2's mark on FE1's DO WHILE / DO UNTIL record: the construct failed its check.
inline constexpr std::uint8_t kWhileFailed = 0x20;

// FE2 replaces FE1's DO item (code 12) by this one; FE1's DO record stays.
struct AnalysedDo : scan::DoItem {
    std::uint8_t marks;         // kDo...
    const void* trip_count;     // the constant trip count, or null
    const void* start;          // the analysed parameters (constants in the DO variable's type)
    const void* end;
    const void* step;
    il::Oud* zero_trip_label;   // the label FE3 branches to when the loop runs no time
    Iod* loop;
    std::uint32_t statement_counter;
    const void* end_position;
};

// FE2 replaces FE1's DO WHILE / DO UNTIL item (codes 13, 14) by this one.
struct AnalysedWhile : scan::WhileItem {
    const void* analysed_condition;
    Dco* condition_descriptor;
    Iod* loop;
};

// The root of the unit's loop tree, made before its statements are walked.
Iod* open_root_loop_descriptor();
Iod* unit_loop_tree();
// A new loop descriptor at the current depth (raised by the caller), linked
// into the tree.
Iod* open_do_loop_descriptor(const void* record, Iod** out, int loop_kind);
// The FE2 DO depth (1 outside every loop once the root is open).
int fe2_do_depth();
// An entity that is the DO variable of an open DO loop.
bool is_enclosing_do_variable(const il::Var* v);
// An actual argument that is the DO variable of an open DO loop marks that
// loop's descriptor (the argument may redefine it).
void mark_do_variable_argument(const il::Var* v);
// 2320 (1) when an implied-DO nest of an I/O list, from its opening token,
// reuses the DO variable of an enclosing implied DO or DO loop.
int check_io_implied_do_variables(front::Dex* open);
void fe2_do_statement();
void fe2_do_while_statement();
void fe2_end_do_statement();

// An implied DO of an I/O list opened as a loop: a DO statement node (code
// 12, marked implied) over a new DO record made from the implied DO's
// control, checked as a DO statement's; null when the check failed.
AnalysedDo* open_io_implied_do(const scan::ImpliedDoControl& implied);
// Closes the innermost implied DO: its END node (code 16, the same DO record).
scan::LoopItem* close_io_implied_do(AnalysedDo& a);

// FE2 replaces FE1's CYCLE / EXIT item (codes 17, 18) by this one: the
// label it branches to (the loop's end for CYCLE, its exit for EXIT).
struct AnalysedCycleExit : scan::LoopItem {
    il::Oud* target;
};
void fe2_cycle_exit_statement();

// A CHARACTER constant as a constant of a numeric or logical type (its
// first characters as the value's bytes; the small kinds sign-extended or
// placed in the high bytes).
const void* character_constant_to_type(int type, const void* constant);
// A CHARACTER constant as a LOGICAL(1) value: the code of its last character.
const void* character_constant_to_logical1(const void* constant);

// The intrinsic-assignment checks of an analysed assignment: types,
// compile-time conversions of constant expressions, character overlap and
// shapes; stores the assignment descriptor on success.
void check_intrinsic_assignment(AnalysedAssignment& a);

// When the simple operand of token names a unit, no data object: 2542 for
// the main program, 1764 for a procedure; 2018 for a variable without a
// type (an intrinsic's name); true after the message.
bool unit_operand_refused(const front::Dex* t);

// The operand analyses of a token of the expression pass (an element or
// section of an array name, a substring of a scalar name, an array
// constructor): 0 with the
// reference in the top operand slot, 1 failed after a message, -1 when the
// form is not one of theirs.
int analyse_designator_operand(front::Dex* token);
// The last token of the designator that starts at token: the substring group
// that follows an array element or section, or the token itself.
front::Dex* designator_last_token(front::Dex* token);
// The substring group after a component chain token, analysed into the
// chain's last part: 0 (also when there is none), 1 failed after a message.
int analyse_component_substring(front::Dex* token, Dse* chain);
// The compile-time bounds check of one constant subscript: 1 after 2153.
int check_constant_subscript(const void* value, const void* lower, const void* upper, const scan::LineRecord* line,
                             int column);
// The last subscript value a constant triplet selects, or null.
const il::Cnt* triplet_last_element(const Das& triplet);

}  // namespace rzq::sema
