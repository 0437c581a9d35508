// The SFG dependence analysis: element references registered by coordinate
// id, the <f,g> pairs between them and their dependence values per loop level.
#pragma once

#include <cstdint>
#include <vector>

#include "il/records.h"
#include "opt/sfg/dep_terms.h"

namespace rzq::il {
struct Lgs;
struct Sst;
struct Gen;
struct Oud;
struct Scr;
struct Pud;
}  // namespace rzq::il

namespace rzq::opt::sfg {

inline constexpr std::uint32_t kSfgInternalError = 0x420000;

// Dependence values of one level.
namespace dep {
inline constexpr int kPlus = 101;        // "+"
inline constexpr int kZeroPlus = 102;    // "0+"
inline constexpr int kAny = 103;         // "*"
inline constexpr int kHash = 104;        // "#"
inline constexpr int kUnknown = 105;     // "?"
inline constexpr int kNone = 106;        // "NU"
inline constexpr int kMinus = -101;      // "-"
inline constexpr int kZeroMinus = -102;  // "0-"
inline constexpr int kMaxDistance = 100;
}  // namespace dep
// The dump text of a value (" %2d" for a distance).
const char* dep_value_text(int value, char* buffer);

inline constexpr int kMaxLevels = 8;
inline constexpr int kMaxSubscripts = 31;

// Reasons a dependence could not be disproved.
namespace reason {
inline constexpr int kNoSign = 2201;
inline constexpr int kNoRelation = 2202;
inline constexpr int kDifferentLoops = 2203;
inline constexpr int kStepSign = 2204;
inline constexpr int kControlSign = 2205;
inline constexpr int kNotAnalysable = 2206;
inline constexpr int kModifiedInLoop = 2207;
inline constexpr int kNotLinear = 2209;
inline constexpr int kMayOverlap = 2210;
inline constexpr int kOtherArea = 2211;
inline constexpr int kTypesDiffer = 2213;
inline constexpr int kRanksDiffer = 2214;
inline constexpr int kBoundsDiffer = 2215;
inline constexpr int kCallArgument = 2216;
inline constexpr int kBackward = 2217;
inline constexpr int kScalarCarried = 2219;
inline constexpr int kNegative = 2220;
inline constexpr int kTypeDescriptor = 2221;
inline constexpr int kFirst = 2201;
inline constexpr int kCount = 21;
}  // namespace reason

// A relation item of the loop's optimization-control list: specifier 12
// {variable, constant or operand, relation} or 11 {variable, variable, relation}.
namespace relation {
inline constexpr int kLt = 1, kLe = 2, kEq = 3, kNe = 4, kGt = 5, kGe = 6;
}
struct OclItem {
    OclItem* next = nullptr;
    std::uint8_t specifier = 0;  // 1 NOVREC, 11, 12, 67 DISJOINT, 84 NOALIAS, 92 INDEPENDENT
    std::uint8_t relation = 0;
    il::Record* first = nullptr;  // the operand; null: every operand
    il::Record* second = nullptr;
    std::int64_t constant = 0;  // specifier 12 with a constant
    bool has_constant = false;
};

struct SfgReason {
    SfgReason* next = nullptr;
    std::uint8_t kind = 0;
    const void* first_statement = nullptr;
    const void* last_statement = nullptr;
    il::Record* operands[3] = {};
};

// One element reference.
namespace zelm_flag {
inline constexpr std::uint8_t kInd = 0x01;
inline constexpr std::uint8_t kSide = 0x02;
inline constexpr std::uint8_t kWhole = 0x04;
inline constexpr std::uint8_t kMini = 0x08;
inline constexpr std::uint8_t kSimpleVar = 0x10;
}  // namespace zelm_flag
namespace lgs_role {
inline constexpr std::uint8_t kDirect = 0, kVar = 1, kIdx = 2, kBas = 3, kLen = 4;
}
struct Zelm {
    std::uint32_t link_word = 0;
    std::uint8_t kind = 0;
    Zelm* next = nullptr;
    il::Gen* gen = nullptr;
    il::Oud* oud = nullptr;
    il::Record* element = nullptr;
    il::Record* aux = nullptr;
    const void* statement = nullptr;
    std::int16_t seq1 = 0;
    std::int16_t seq2 = 0;
    std::uint8_t o = 0;
    std::uint8_t r = 0;
    std::uint8_t lgs = 0;
    std::uint8_t flags = 0;
};

namespace sfg_attr {
inline constexpr std::uint8_t kSelf = 0x01;
inline constexpr std::uint8_t kFromAttribute = 0x08;
inline constexpr std::uint8_t kScalar = 0x10;
}  // namespace sfg_attr
struct Sfg {
    Sfg* next = nullptr;
    std::uint8_t kind = 0;
    Zelm* f = nullptr;
    Zelm* g = nullptr;
    il::Record* f_aux = nullptr;
    il::Record* g_aux = nullptr;
    DepTerm* distance = nullptr;
    std::uint8_t attribute = 0;
    std::int8_t values[kMaxLevels + 1] = {};  // from 1

    int value(int level) const { return values[level]; }
};

// One loop level as the solver sees it: the induction variable and its
// triplet; control names the loop's trip counter (equal controls: one range).
struct LevelLoop {
    il::Record* variable = nullptr;
    DepTerm* initial = nullptr;
    DepTerm* limit = nullptr;
    DepTerm* step = nullptr;
    const void* control = nullptr;
};

// One subscript of one reference.
struct Subscript {
    DepTerm* form = nullptr;  // not for a triplet
    bool triplet = false;
    DepTerm* initial = nullptr;  // a triplet's sub-forms
    DepTerm* limit = nullptr;
    DepTerm* step = nullptr;
};

// One reference of an array pair: its subscripts and the loops from the
// analysed loop (level 1) to the reference's innermost loop.
struct ArrayRef {
    const Subscript* subscripts = nullptr;
    int count = 0;
    const LevelLoop* loops = nullptr;  // loops[1..depth]
    int depth = 0;
    il::Record* base = nullptr;
};

// One side of a subscript-table position.
struct PositionSide {
    std::uint8_t level = 0;  // 0 not analysable, 255 invariant
    il::Record* variable = nullptr;
    const LevelLoop* loop = nullptr;
    const Subscript* subscript = nullptr;
};
namespace position_flag {
inline constexpr std::uint8_t kFTriplet = 0x1;
inline constexpr std::uint8_t kGTriplet = 0x2;
}
struct Position {
    std::uint8_t flags = 0;
    PositionSide f, g;
};
inline constexpr std::uint8_t kInvariantLevel = 255;

struct SfgState {
    il::Scr* loop = nullptr;
    int levels = 1;
    Zelm** slot_table = nullptr;  // slots -1 .. C + 2 at [0 .. C + 3]
    int slot_count = 0;           // C + 2
    int element_count = 0;
    Sfg* pairs = nullptr;
    Sfg* pending_pairs = nullptr;
    Zelm* f = nullptr;
    Zelm* g = nullptr;
    int slot = 0;
    bool self_pairs = false;
    bool self_filter = false;
    bool read_pairs = false;
    bool keep_independent = false;
    bool collect_reasons = false;
    bool same_type_overlap = false;
    bool invariant_check = false;
    bool propagate = false;
    bool pattern_check = false;
    bool arrays_only = false;
    int reason = 0;
    il::Record* reason_operands[3] = {};
    SfgReason* reasons[reason::kCount] = {};
    Position subscript_table[kMaxSubscripts];
    int positions = 0;
    il::Record* bases[2] = {};  // the pair's two base operands, named by reasons
    il::Record* distance_variable = nullptr;
    OclItem* loop_ocl = nullptr;
    bool has_ocl = false;
    bool array_statements = false;
};
SfgState& sfg_state();
void reset_sfg_state();

// An array variable (a whole reference to it is a reference to every element).
bool is_array_var(const il::Record* r);

// Sets the current reason unless one is set.
void set_reason(int code, il::Record* a = nullptr, il::Record* b = nullptr, il::Record* c = nullptr);
void clear_reason();

// Relation queries on the loop's control list.
std::uint8_t MP_ocl_sign_of_var(il::Record* variable);
std::uint8_t MP_ocl_relation(il::Record* first, il::Record* second);
bool MP_ocl_bound_of_var(il::Record* variable, int* relation, il::Record** operand, std::int64_t* constant);
bool MP_ocl_noalias(il::Record* operand);
bool MP_ocl_novrec(il::Record* operand);
bool MP_ocl_disjoint(il::Record* operand);
bool MP_ocl_independent_proc(il::Record* operand);
// The class of a variable compared with a constant by a relation.
std::uint8_t relation_constant_class(int relation, std::int64_t constant);

// The solver: fills the subscript table of two references, tests their
// ranges and solves each level into values[1..levels]. Answers 1 when the
// references never meet.
int fill_subscript_table(const ArrayRef& f, const ArrayRef& g);
int MP_sfg_range_test();
int MP_sfg_solve_levels(std::int8_t* values, int levels, DepTerm** distance);
// Both steps for one array pair: values[1..levels].
void solve_array_pair(const ArrayRef& f, const ArrayRef& g, int levels, std::int8_t* values, DepTerm** distance);

// Where a storage reference's subscript list and a loop's level forms come
// from. Without a subscript reader a reference's subscripts are the forms
// the lowering attached while they still describe it; without a loop reader
// no loop has forms, so array pairs stay 105.
using SubscriptListReader = il::Sst* (*)(const il::Lgs* reference);
using LoopFormReader = bool (*)(il::Scr* loop, LevelLoop* out);
void set_subscript_list_reader(SubscriptListReader reader);
void set_loop_form_reader(LoopFormReader reader);
// Forward substitution into a subscript's term list of the scalar values
// the reference's iteration gives before it; `levels` holds the forms of
// the reference's loops (entry 0 unused). Without one, forms stay as built.
using FormSubstituter = void (*)(const Zelm* reference, DepTerm** form, const std::vector<LevelLoop>& levels);
void set_form_substituter(FormSubstituter substituter);
il::Sst* subscript_list_of(const il::Record* element);

// Unit and nest entry points.
void MP_sfg_prepare_unit();
Zelm** MP_sfg_new_table(int size);
Zelm** MP_sfg_table_slot(int slot);
void MP_sfg_table_push(int slot, Zelm* element);
void MP_sfg_add_gen_refs(il::Gen* gen, il::Record* aux, const void* statement, il::Oud* block, int address_parts);
il::Record* MP_sfg_build_pairs();
il::Record* MP_sfg_ref_operand(const Zelm* element);
void MP_sfg_classify_pair();
void MP_sfg_set_all_values(int value);
void MP_sfg_record_reason();
void MP_dump_zelm();
void MP_dump_zsfg();

}  // namespace rzq::opt::sfg
