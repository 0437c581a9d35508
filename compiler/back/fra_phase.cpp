#include "back/fra_phase.h"

#include "back/fra_allocate.h"
#include "back/frames.h"
#include "back/linker_names.h"
#include "driver/base/option_block.h"
#include "il/backend_env.h"
#include "il/internal_error.h"
#include "il/operations.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/unit_state.h"

namespace rzq::back {

namespace {

constexpr int kBpfcc = 671;
constexpr int kFirstFloatBranch = 678;  // fbeqcc
constexpr int kLastFloatBranch = 687;   // fbultcc
constexpr int kFirstFloatMove = 731;    // movefeq
constexpr int kLastFloatMove = 744;     // movefult

// The integer-flag branch of each floating branch, and whether an unordered
// compare takes the branch.
struct FloatBranch {
    int integer_opcode;
    bool unordered_taken;
};
constexpr FloatBranch kFloatBranches[10] = {
    {674, false},  // fbeqcc -> beqcc
    {677, true},   // fbnecc -> bnecc
    {656, false},  // fbltcc -> bltucc
    {657, false},  // fblecc -> bleucc
    {659, false},  // fbgtcc -> bgtucc
    {658, false},  // fbgecc -> bgeucc
    {658, true},   // fbugecc -> bgeucc
    {659, true},   // fbugtcc -> bgtucc
    {657, true},   // fbulecc -> bleucc
    {656, true},   // fbultcc -> bltucc
};

bool unoptimised(const il::Pud* unit) {
    const auto* b = static_cast<const driver::OptionBlock*>(unit->option_block);
    return (unit->flag_byte & il::pud_byte::kNotOptimized) || !b || b->optimization_level == 0 || fra_settings().a;
}

template <class F>
void for_each_gen(il::Oud* block, F f) {
    for (il::Record* r = block->begin ? block->begin->link : nullptr; r && r != block->end;) {
        il::Record* next = r->link;
        if (r->kind == il::kind::kGen) f(static_cast<il::Gen*>(r));
        r = next;
    }
}

void prepare_procedure(il::Pud* unit) {
    for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link)) {
        for_each_gen(b, [](il::Gen* g) {
            clear_operand_registers(g);
            if (g->opcode >= kFirstFloatMove && g->opcode <= kLastFloatMove &&
                il::operand_count(g->opcode) >= 2 && g->operand(2) &&
                g->operand(2)->kind != il::kind::kCtd)
                g->operand(2) = il::new_ctd(g->type, g->operand(1), g->operand(2));
        });
    }
}

// Floating PRG values become memory temporaries, but for the globals of
// loop regions kept on the stack across their blocks; each block is
// allocated on the stack model.
void allocate_procedure(il::Pud* unit, bool optimised) {
    fra::Procedure p;
    p.unit = unit;
    p.optimised = optimised;
    fra::collect_temporaries(p);
    fra::plan_globals(p);
    for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link)) fra::allocate_block(p, b);
    fra::finish_procedure(p);
}

}  // namespace

FraSettings& fra_settings() {
    static FraSettings settings;
    return settings;
}

void fra_options(const char* letters) {
    FraSettings& s = fra_settings();
    for (const char* p = letters; p && *p; ++p) {
        switch (*p) {
            case 'E': s.E = true; break;
            case 'e': s.e = true; break;
            case 'I': s.I = true; break;
            case 'i': s.I = false; break;
            case 'Q': s.Q = true; break;
            case 'S': s.S = true; break;
            case 'a': s.a = true; break;
            case 'b': s.b = true; break;
            case 'c': s.c = true; break;
            case 'd': s.d = true; break;
            case 'g': s.g = true; break;
            case 'l': s.l = false; break;
            case 'm': s.m = true; break;
            case 'o': s.o = false; break;
            case 'p': s.p = false; break;
            case 's': s.s = true; break;
            case 'x': s.x = false; break;
            case 'r':
                if (p[1] >= '0' && p[1] <= '9') s.depth_limit = *++p - '0';
                break;
            case 't':
                if (p[1]) ++p;
                break;
            default: break;
        }
    }
}

void fra_phase() {
    FraSettings& s = fra_settings();
    for (il::Pud* unit = il::next_pud(0, nullptr); unit; unit = il::next_pud(0, unit)) {
        if (unit->unit_kind == unit_kind::kBlockData || unit->unit_kind == unit_kind::kModule)
            continue;
        const bool optimised = !unoptimised(unit);
        if (!optimised) s.Q = true;
        prepare_procedure(unit);
        if (optimised) opt::MP_restore_unit_state(unit);
        allocate_procedure(unit, optimised);
        if (optimised) opt::MP_save_unit_state(unit);
    }
    fra_final_branch_pass();
}

void fra_final_branch_pass() {
    const FraSettings& s = fra_settings();
    for (il::Pud* unit = il::next_pud(0, nullptr); unit; unit = il::next_pud(0, unit)) {
        // The option block has no switch that lets floating compares ignore
        // unordered results: it reads as off, so the test goes in unless E.
        const bool insert_test = s.e || !s.E;
        for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link)) {
            auto* fall_through = static_cast<il::Oud*>(b->link);
            for_each_gen(b, [&](il::Gen* g) {
                if (g->opcode < kFirstFloatBranch || g->opcode > kLastFloatBranch) return;
                const FloatBranch& f = kFloatBranches[g->opcode - kFirstFloatBranch];
                g->opcode = static_cast<std::int16_t>(f.integer_opcode);
                if (!insert_test) return;
                il::Record* target = f.unordered_taken ? g->operand(1) : fall_through;
                if (!target) return;
                il::Gen* test = il::new_gen(kBpfcc, g->type, il::ListPosition(g->previous),
                                            target, g->operand(2));
                clear_operand_registers(test);
            });
        }
    }
}

}  // namespace rzq::back
