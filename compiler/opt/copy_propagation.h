// Work inside one block: copy and constant propagation of a move (SIMS),
// the dead-definition test, and deletion of a gen together with the gens
// that only computed its inputs.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "il/operations.h"
#include "opt/bit_vector.h"

namespace rzq::il {
struct Var;
}

namespace rzq::opt {

// Bits of an STD's second flag byte that the local passes read.
namespace std_flag2 {
inline constexpr std::uint8_t kQueued = 0x80;      // its uses in other blocks wait to be renewed
inline constexpr std::uint8_t kNoLateMove = 0x40;  // its definition stays where it is
}  // namespace std_flag2

// A call: the call property of the opcode, and the internal-procedure and
// intrinsic calls 97 and 99 that the opcode table leaves without one.
bool MP_is_call_gen(const il::Gen* gen);

// The ids the gen defines and reads (either vector may be null), cleared
// first; false when either is unknown (the gen's effect cannot be told).
bool MP_gen_def_ref(il::Gen* gen, Bvd* def, Bvd* ref);
// MP_gen_def_ref into vectors the caller cleared (the marks are ORed in).
bool MP_gen_def_ref_into(il::Gen* gen, Bvd* def, Bvd* ref);

// Remembers MP_gen_def_ref of gens while a GenEffectMemo lives (one at a
// time). Its owner drops it when a gen's operands may have changed. Over a
// block swept from its end, it also indexes the gens already passed (see
// MP_walk_passed_gens); the sweep tells it of each gen it keeps.
class GenEffectMemo {
public:
    explicit GenEffectMemo(il::Oud* block = nullptr);
    ~GenEffectMemo();
    GenEffectMemo(const GenEffectMemo&) = delete;
    GenEffectMemo& operator=(const GenEffectMemo&) = delete;
    void forget();
    // The sweep passed the gen and kept it (never the block's end marker).
    void passed(il::Gen* gen);
};

// What stops a dead-store walk over later gens: a call or a gen of unknown
// effect; a source whose storage may overlap the target's; a gen of the
// opcode whose result may be the same reference as the target; a gen that
// reads a word of `read_words` or defines a word of `defined_words`.
struct WalkStops {
    int opcode;
    il::Record* target;
    const std::vector<int>* read_words;
    const std::vector<int>* defined_words;
};
// Calls `visit` on the gens from `from` up to the block's end marker that
// may be stops, nearest first, until it answers true, and answers true;
// every gen not visited is no stop. Answers false (nothing visited) when no
// index of the block lives: the caller walks the gens itself.
template <class Visit>
bool MP_walk_passed_gens(il::Gen* from, il::Oud* block, const WalkStops& stops, Visit&& visit);
bool MP_walk_passed_gens_with(il::Gen* from, il::Oud* block, const WalkStops& stops, bool (*visit)(il::Gen*, void*),
                              void* context);
template <class Visit>
bool MP_walk_passed_gens(il::Gen* from, il::Oud* block, const WalkStops& stops, Visit&& visit) {
    using V = std::remove_reference_t<Visit>;
    return MP_walk_passed_gens_with(
        from, block, stops, [](il::Gen* g, void* c) { return (*static_cast<V*>(c))(g); }, &visit);
}

// The variable of a memory operand or VAR whose storage no other variable
// shares; null otherwise. Two operands' storage may overlap unless both
// have one and they differ.
il::Var* MP_private_storage_variable(il::Record* r);
// MP_gen_def_ref_into for a reader of only the given words of def and ref:
// those words are cleared and set as MP_gen_def_ref_into would set them
// (from the live memo when there is one).
bool MP_gen_def_ref_words(il::Gen* gen, Bvd* def, Bvd* ref, const std::vector<int>& words);
// The reads of the operand in the gen: source slots, the index operands of
// storage references, argument lists and the parts of two-part values.
int MP_count_operand_reads(il::Gen* gen, const il::Record* operand);

// A gen that may write memory: a call, a barrier, or a storage reference
// as its result.
bool MP_gen_writes_memory(il::Gen* gen);
// Whether a storage reference of the gen has the variable as its base.
bool MP_gen_names_base(il::Gen* gen, const il::Record* variable);

// Set when a use of a move's result could not be replaced by its source.
bool& sims_partial_substitution();

// Substitutes the source of a `move` (or value-preserving `conv`) for its
// result in the gens of the block from `first` on. Answers 0 when the scan
// reached the block's end with the substitution still valid there, 1 when
// it stopped inside. `removable`: the move can go; `changed`: a use was
// replaced.
int MP_sims_forward(il::Oud* block, il::Gen* move, il::Gen* first, int* removable, int* changed);
// The copy-propagation step of one move in its block. `changed` may be null.
void MP_sims(il::Gen* move, il::Oud* block, int* removable, int* source_is_std, int* changed);

// 1 when defining the variable also defines other coordinate ids.
int MP_var_has_overlaps(il::Var* variable);

// Sets `dead` to 1 when the gen's definition is not needed.
void MP_reds(il::Gen* gen, il::Oud* block, int* dead);

// Deletes the gen (mode 1: also releases the index operands of its result
// reference) and the gens that only fed it; calls of procedures stay.
// Answers the gen after which a walk over the block resumes.
il::Gen* MP_delete_gen_tree(il::Gen* gen, il::Oud* block, int mode);

// MOVE x = s, s a temporary used once: the gen defining s writes x and the
// move goes. 1 when done.
int MP_fold_move_into_def(il::Gen* move);
// A `conv` whose source already has the result's type becomes a `move`.
void MP_conv_same_type_to_move(il::Gen* gen);
// When the reference's first index is a temporary made by a `conv` from
// INTEGER(4) to the 4-byte unsigned type, that `conv` becomes a `move`.
void MP_strip_int_conversion(il::Gen* gen, il::Record* reference);

}  // namespace rzq::opt
