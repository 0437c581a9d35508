// The graph-colouring allocator's driver: register sets of a class run, the
// numbering scan, the retry reasons and consistency failures.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "back/data_emitter.h"
#include "back/frames.h"
#include "back/gen_patterns.h"
#include "back/ra/newra/allocator.h"
#include "back/ra/newra/options.h"
#include "back/ra/newra/spill.h"
#include "back/ra/ra_internal.h"
#include "back/ra/ra_opcodes.h"
#include "driver/base/context.h"
#include "driver/base/option_block.h"
#include "il/backend_env.h"
#include "il/il_dump.h"
#include "il/memory_pool.h"
#include "il/unit_records.h"
#include "il/walkers.h"

namespace rzq::back::ra::newra {

namespace {

bool integer_value(const il::Record* r) {
    if (!r || (r->kind != il::kind::kPrg && r->kind != il::kind::kStd)) return false;
    if (r->kind == il::kind::kPrg && r->type == il::type::kCc) return false;
    return il::type_in_class(r->type, il::type_class::kInteger);
}

bool register_record(const il::Record* r) {
    return r && (r->kind == il::kind::kPrg || r->kind == il::kind::kStd || r->kind == il::kind::kVtd ||
                 r->kind == il::kind::kCtd);
}

}  // namespace

[[noreturn]] void newra_abort(const char* text) {
    std::fputs(text, il::error_stream());
    std::fflush(il::error_stream());
    std::abort();
}

const char* retry_reason_text(std::uint32_t reasons, char* buffer, std::size_t size) {
    if (!size) return buffer;
    buffer[0] = 0;
    const char* words[] = {"coalesce ", "spill ", "liverange-inconsistency "};
    for (int i = 0; i < 3; ++i)
        if (reasons & (1u << i)) std::strncat(buffer, words[i], size - std::strlen(buffer) - 1);
    return buffer;
}

rregsets* rproc_make_regsets(RaContext* context, int reg_class, bool reserved_ebx, bool frame_pointer) {
    auto* s = ra_make<rregsets>(context, rregsets_class);
    s->reg_class = reg_class;
    const int ebx = reserved_ebx ? -1 : 3, ebp = frame_pointer ? -1 : 5;
    const std::vector<std::vector<int>> integer = {
        {},
        {6, 7, ebx},                 // halfword access across a call
        {2, 0, 1, 6, 7, ebx},        // halfword access
        {ebx},                       // byte access across a call
        {2, 0, 1, ebx},              // byte access
        {ebx, 6, 7, ebp},            // across a call
        {2, 0, 1, ebx, 6, 7, ebp},   // no constraint
        {},                          // across a call that preserves nothing
    };
    for (int set = 1; set <= kRegisterSetCount; ++set) {
        s->lists[set] = ra_vector_new(context, 8);
        if (reg_class == kFloatingClass) {
            if (set == 6)
                for (int r = 16; r <= 23; ++r) ra_vector_append(s->lists[set], static_cast<RaWord>(r));
            continue;
        }
        for (int r : integer[static_cast<std::size_t>(set)])
            if (r >= 0) ra_vector_append(s->lists[set], static_cast<RaWord>(r));
    }
    return s;
}

ra_vector* rregsets_locations(rregsets* sets, int set) {
    if (sets->caches[set]) return sets->caches[set];
    ra_vector* list = sets->lists[set];
    ra_vector* cache = ra_vector_new(sets->owner, ra_vector_size(list));
    for (std::uint32_t i = 0; i < ra_vector_size(list); ++i)
        ra_vector_append_object(cache, rlocation_new(sets->owner, location_kind::kRegister,
                                                     static_cast<std::int64_t>(ra_vector_get(list, i))));
    sets->caches[set] = cache;
    return cache;
}

int regalloc_is_precoloured(const rproc* p, int number) {
    if (number >= p->first_memory && p->first_memory > 0) return 1;
    if (p->reg_class == kIntegerClass) return number >= 0 && number <= 7;
    const int last_xmm = il::address_width() == 64 ? 31 : 23;
    return (number >= 16 && number <= last_xmm) || (number >= 32 && number <= 39);
}

int regalloc_is_scratch(const rproc* p, int number) {
    return number >= p->scratch_base && number < p->scratch_base + p->scratch_count;
}

void rproc_scan_registers(rproc* p, RaContext* context, int reg_class) {
    (void)context;
    p->reg_class = reg_class;
    int input_max = -1, gens = 0;
    auto consider = [&](int n) {
        if (n > input_max) input_max = n;
    };
    auto allocatable = [&](int n) { return n != 4 && n != 5 && !(n == 3 && p->reserved_ebx); };
    for (il::Oud* b = p->unit->first_block; b; b = static_cast<il::Oud*>(b->link)) {
        for (il::Record* r = b->begin; r; r = r->link) {
            auto* g = static_cast<il::Gen*>(r);
            ++gens;
            g->flags &= ~kCoalesceCancelled;  // a cancelled coalescing lasts one class run
            if (g->opcode >= 0 && g->extra) {
                const int n = il::operand_count(g->opcode);
                for (int k = 1; k <= n; ++k) {
                    il::Record* o = g->operand(k);
                    if (!o) continue;
                    const int primary = primary_register(g, k), secondary = secondary_register(g, k);
                    if (reg_class == kIntegerClass && integer_value(o)) consider(primary);
                    if (reg_class == kFloatingClass && o->kind == il::kind::kVtd) consider(primary);
                    if (o->kind == il::kind::kCtd) {
                        auto* pair = static_cast<il::Ctd*>(o);
                        auto part = [&](const il::Record* v) {
                            return reg_class == kFloatingClass ? v && v->kind == il::kind::kVtd : integer_value(v);
                        };
                        if (part(pair->first)) consider(primary);
                        if (part(pair->second)) consider(secondary);
                    }
                    if (reg_class == kIntegerClass &&
                        (o->kind == il::kind::kBxd || o->kind == il::kind::kAxd || o->kind == il::kind::kExd)) {
                        if (lgs_base(o) && allocatable(primary)) consider(primary);
                        if (register_record(lgs_index(o)) && allocatable(secondary)) consider(secondary);
                    }
                }
            }
            if (r == b->end) break;
        }
    }
    p->gen_count = gens;
    p->input_max = input_max;
    p->scratch_count = reg_class == kIntegerClass ? 3 : 2;
    p->scratch_base = (input_max > 41 ? input_max : 41) + rah_switches().scratch_offset;
    p->first_memory = p->scratch_base + p->scratch_count;
    if (p->next_free < p->first_memory) p->next_free = p->first_memory;
    // The rewrites of the scan.
    for (il::Oud* b = p->unit->first_block; b; b = static_cast<il::Oud*>(b->link)) {
        for (il::Record* r = b->begin; r && r != b->end; r = r->link) {
            auto* g = static_cast<il::Gen*>(r);
            if (g->opcode == opc::kTrans) {
                const il::Record* to = g->operand(1);
                const il::Record* from = g->operand(2);
                // A transfer from a floating value keeps its form.
                if (to && from && (to->type == il::type::kI4 || to->type == il::type::kU4) &&
                    il::is_type_code(from->type) && !il::type_in_class(from->type, il::type_class::kReal) &&
                    il::type_property_table[from->type].size == il::type_property_table[to->type].size)
                    g->opcode = opc::kMove;
            } else if (g->opcode == opc::kNoopt) {
                g->opcode = opc::kCont;
            } else if (rah_switches().replace_memory && (g->flags & kReloadCandidate)) {
                const bool floating = reg_class == kFloatingClass;
                if (g->opcode == (floating ? opc::kVload : opc::kLoad)) replace_memory_operand(p, g, 2);
                else if (g->opcode == (floating ? opc::kVstore : opc::kStore)) replace_memory_operand(p, g, 1);
            }
        }
    }
}

void replace_memory_operand(rproc* p, il::Gen* g, int k) {
    il::Record* memory = g->operand(k);
    // Only a frame slot can become a spill slot of the procedure.
    if (!memory || memory->kind != il::kind::kBxd || lgs_base(memory) != il::pud_fp_var(p->unit) ||
        lgs_index(memory))
        return;
    const bool floating = p->reg_class == kFloatingClass;
    const std::int64_t d = static_cast<il::Lgs*>(memory)->displacement;
    rspillslot* slot = spill_slot_for(p, p->next_free, d);
    const il::ValueTypeCode type = static_cast<il::ValueTypeCode>(memory->type);
    g->operand(k) = floating ? static_cast<il::Record*>(il::new_vtd(type, p->unit)) : il::new_std(type);
    g->opcode = static_cast<std::int16_t>(floating ? opc::kVmove : opc::kMove);
    set_registers(g, k, slot->slot_number, -1);
    slot->fixed = 1;
}

}  // namespace rzq::back::ra::newra

namespace rzq::back::ra::newra {

namespace {
constexpr int kIterationLimit = 200;
}  // namespace

int regalloc_allocate_class(il::Pud* unit, int reg_class, bool frame_pointer, bool reserved_ebx) {
    const bool pooled = rah_switches().pooled;
    RaContext* run = pooled ? ra_context_new() : nullptr;
    rproc* base = rproc_new(run, unit, reg_class);
    base->reserved_ebx = reserved_ebx;
    if (rah_switches().trace_level) {
        rah_trace("## input for %s\n", static_symbol_of(unit).name);
        rproc_dump_gens(unit);
    }
    rproc_scan_registers(base, run, reg_class);
    rregsets* sets = rproc_make_regsets(run, reg_class, base->reserved_ebx, frame_pointer);
    int give_up = 0, result = 1;
    for (int i = 0;; ++i) {
        RaContext* iteration = pooled ? ra_context_new() : nullptr;
        rproc* copy = rproc_new(iteration, unit, reg_class);
        copy->parent = base;
        copy->next_free = base->next_free;
        copy->reserved_ebx = base->reserved_ebx;
        copy->input_max = base->input_max;
        copy->scratch_base = base->scratch_base;
        copy->scratch_count = base->scratch_count;
        copy->first_memory = base->first_memory;
        copy->spill_slots = base->spill_slots;  // slots outlive the iteration
        copy->listed = 1;
        // Spill code addresses its slots through the frame register.
        if (!frame_pointer && ra_vector_size(base->spill_slots)) {
            frame_pointer = true;
            sets = rproc_make_regsets(run, reg_class, base->reserved_ebx, true);
        }
        if (rah_switches().progress == 1 || rah_switches().trace_level || rah_switches().memory_dumps)
            rah_trace("start %s outside iteration of #%d (%s) %ld\n", static_symbol_of(unit).name, i, name_of_class(reg_class), il::read_clock());
        regalloc* ra = regalloc_build(iteration, copy, sets, i, give_up, reg_class);
        std::uint32_t reasons;
        if (ra->forced_retry) {
            if (rah_switches().trace_level) rah_trace("regalloc: force retry\n");
            reasons = ra->retry_reasons;
        } else {
            regalloc_allocate(ra);
            reasons = ra->retry_reasons;
            give_up = ra->give_up;
            base->next_free = copy->next_free;
        }
        const bool spilled = reasons & retry_reason::kSpill;
        ra_context_delete(iteration);
        if (!reasons) break;
        char text[64];
        if (rah_switches().progress == 1 || rah_switches().trace_level || rah_switches().memory_dumps)
            rah_trace("repeat because of %s %ld\n", retry_reason_text(reasons, text, sizeof text), il::read_clock());
        // Spilling shortens live ranges every round; a run that keeps
        // spilling is given up.
        if (spilled && i + 1 >= kIterationLimit) {
            result = 0;
            break;
        }
    }
    ra_context_delete(run);
    return result;
}

}  // namespace rzq::back::ra::newra

namespace rzq::back::ra::newra {

rcallgraph* build_procedure_list(RaContext* context) {
    auto* g = ra_make<rcallgraph>(context, rcallgraph_class);
    g->procs = rvector_new(context, 512);
    for (il::Pud* unit = il::next_pud(1, nullptr); unit; unit = il::next_pud(1, unit)) {
        rproc* p = rproc_new(context, unit, kIntegerClass);
        p->listed = 1;
        ra_vector_append_object(g->procs, p);
    }
    return g;
}

void rproc_dump_gens(il::Pud* unit) {
    std::FILE* f = rah_trace_stream();
    for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link)) {
        rah_trace("label_%d\n", static_cast<int>(b->label_id));
        for (il::Record* r = b->begin; r; r = r->link) {
            auto* g = static_cast<il::Gen*>(r);
            il::print_il_node_line(g, f);
            rah_trace("  ");
            if (g->extra && g->opcode >= 0) {
                for (int k = 1; k <= il::operand_count(g->opcode); ++k)
                    rah_trace("r%d r%d ", primary_register(g, k), secondary_register(g, k));
                for (int k = 0; k < 4; ++k) rah_trace("d%d ", gen_fixed_register(g, k));
            }
            rah_trace("\n");
            if (r == b->end) break;
        }
    }
}

namespace {

// The spill loads and stores left in a unit, on the error stream.
void report_spill_code(il::Pud* unit) {
    int loads = 0, stores = 0;
    for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link))
        for (il::Gen* g : block_gens(b)) {
            if (!(g->flags & kSpillCode)) continue;
            loads += g->opcode == opc::kLoad || g->opcode == opc::kVload;
            stores += g->opcode == opc::kStore || g->opcode == opc::kVstore;
        }
    std::fprintf(il::error_stream(), "newRA %s spill load=%d store=%d\n", static_symbol_of(unit).name, loads, stores);
}

}  // namespace

int newra_allocate_unit() {
    const driver::OptionBlock* o = driver::g_context ? driver::ctx().current_options : nullptr;
    const bool reserved_option = o && o->reserved_ebx;
    RaContext* context = rah_switches().pooled ? ra_context_new() : nullptr;
    rcallgraph* list = build_procedure_list(context);
    int done = 1;
    for (std::uint32_t i = 0; i < ra_vector_size(list->procs); ++i) {
        il::Pud* unit = ra_vector_at<rproc>(list->procs, i)->unit;
        if (!unit->first_block || (unit->frame_flags & il::pud_frame::kNoAllocation)) continue;
        // The aligned-stack prologue takes ebx for the locals' frame and
        // keeps the arguments' base in ebp.
        const bool aligned = align_stack(unit);
        const bool reserved_ebx = reserved_option || aligned;
        const bool frame_pointer = needs_frame_pointer(unit) || aligned;
        done &= regalloc_allocate_class(unit, kFloatingClass, frame_pointer, reserved_ebx);
        if (rah_switches().trace_level) {
            rah_trace("## result of floating\n");
            rproc_dump_gens(unit);
        }
        done &= regalloc_allocate_class(unit, kIntegerClass, frame_pointer, reserved_ebx);
        if (rah_switches().trace_level) {
            rah_trace("## result of integer %s\n", static_symbol_of(unit).name);
            rproc_dump_gens(unit);
        }
        rproc_finish_moves(unit);
        if (rah_switches().spill_dumps) report_spill_code(unit);
    }
    if (rah_switches().trace_level) rah_trace("## output\n");
    ra_context_delete(context);
    return done;
}

}  // namespace rzq::back::ra::newra
