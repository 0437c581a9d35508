// The block work of the FRA phase: memory temporaries of floating PRG
// values, operands made consumable, and the allocation of each block on the
// x87 register-stack model with its spill retries.
#pragma once

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace rzq::il {
struct Pud;
struct Oud;
struct Prg;
struct Record;
struct Scr;
}  // namespace rzq::il

namespace rzq::back::fra {

// Opcodes of the machine gens FRA treats.
namespace opc {
inline constexpr int kLoad = 513, kStore = 514, kMove = 520, kAdd = 521, kSub = 522, kMult = 523, kDiv = 524,
                     kAbs = 528, kRound = 529, kSqrt = 542, kConv = 555, kTrans = 558, kFcmpi = 590,
                     kCall = 608, kCmp = 641, kReturn = 650, kSid = 688, kCont = 693, kCvload = 701,
                     kCvstore = 702, kXch = 714, kCos = 715, kSin = 716, kSincos = 717, kAtan = 718,
                     kRem = 719, kRem1 = 720, kTan = 721, kChs = 722, kScale = 723, kSeparate = 724,
                     kF2xm1 = 725, kYl2x = 726, kYl2xp1 = 727, kUmin = 730, kMovefeq = 731, kMovefne = 732,
                     kMovefugt = 738, kMovefule = 743, kMovefult = 744, kVcallpe = 864;
}  // namespace opc

// The stack model: values bottom first, the highest depth reached in the
// block and the stack at that point.
class StackModel {
public:
    static constexpr int kCapacity = 512;
    void clear();
    void push(void* value);
    void pop();
    bool empty() const { return depth_ == 0; }
    int depth() const { return depth_; }
    void* top() const;
    void* below_top(int i) const;  // 0: the top
    int position(const void* value) const;  // 0 the top, -1 absent
    void exchange(int i);                   // the top with position i
    void replace(int i, void* value);
    int highest() const { return highest_; }
    void* deepest(int i) const { return snapshot_[i]; }  // bottom first

private:
    void* values_[kCapacity] = {};
    void* snapshot_[kCapacity] = {};
    int depth_ = 0;
    int highest_ = 0;
};

// The floating PRG values of a procedure as memory temporaries: the frame
// offset of each one's slot, 0 until one is allocated.
struct Procedure {
    il::Pud* unit = nullptr;
    bool optimised = false;
    std::unordered_map<il::Prg*, std::int32_t> temporaries;
    std::unordered_set<const void*> sse2_values;  // floating PRGs of SSE2 gens: XMM values

    // Global values of loop regions, kept on the stack across the region's
    // blocks: each region's list, and what each block does with it.
    enum class Role : std::uint8_t { kBody, kEntry, kExit };
    struct BlockRole {
        Role role;
        const std::vector<il::Prg*>* globals;
    };
    std::deque<std::vector<il::Prg*>> region_globals;
    std::unordered_map<il::Oud*, BlockRole> roles;
    // The values each block finds on the stack at its start and leaves
    // there at its end, bottom first; neither kind is ever spilled.
    std::unordered_map<il::Oud*, std::vector<il::Record*>> entry_values, exit_values;
    std::unordered_set<const void*> kept_values;  // the exit values
    std::unordered_set<const void*> pinned_values;  // entry and exit values
    std::unordered_set<const void*> global_values;  // every STD of a global in a carrying block
};

// Takes the procedure's floating PRG values out of its PRG list as memory
// temporaries.
void collect_temporaries(Procedure& p);
// Chooses the global values of the procedure's innermost loop regions
// (optimised procedures; before its blocks are allocated).
void plan_globals(Procedure& p);
// Steps of one block: memory temporaries become loads and stores, operands
// are made consumable, the block is allocated (spilling and retrying until
// its depth fits) and its 80-bit spill code is retyped.
void allocate_block(Procedure& p, il::Oud* block);

// The procedure's steps after its blocks: the loop-end scheduling (letter s).
void finish_procedure(Procedure& p);

// The spill type of a value type.
int spill_type(int type);

}  // namespace rzq::back::fra
