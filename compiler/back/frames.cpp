// Frames: frame slots, the frame-pointer decision and the frame pass. The
// frame pass writes each procedure's prologue and epilogues as machine gens
// (push, pop, move, load, store, add, sub, and, addr, call, leave), moves
// every frame-relative operand to its final base register and displacement,
// passes static links and turns short left shifts into additions.
#include "back/frames.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "back/data_emitter.h"
#include "back/gen_patterns.h"
#include "back/machine_operand.h"
#include "back/patterns.h"
#include "back/storage_layout.h"
#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "driver/base/option_block.h"
#include "il/backend_env.h"
#include "il/constants.h"
#include "il/front_records.h"
#include "il/internal_error.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"

namespace rzq::back {

namespace {

constexpr int kLoad = 513, kStore = 514, kAddr = 517, kMove = 520, kAdd = 521, kSub = 522, kSll = 544,
              kAnd = 560, kCall = 608, kVectorCall = 864, kEntry = 640, kLeave = 649, kReturn = 650, kPush = 697,
              kPop = 698;

struct PassState {
    std::unordered_map<const il::Pud*, std::uint64_t> sets;
    std::unordered_map<const il::Pud*, FrameDescription> frames;
    il::Record* probe_routine = nullptr;
};
PassState& pass() {
    static PassState s;
    return s;
}

PaloSwitches& palo() {
    static PaloSwitches s;
    return s;
}

il::Gen* next_gen(il::Record* r) { return static_cast<il::Gen*>(r); }

template <class F>
void for_each_gen(const il::Pud* unit, F f) {
    for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link)) {
        il::Gen* g = b->begin_marker();
        while (g && !il::is_end_marker(g->opcode)) {
            il::Gen* next = next_gen(g->link);
            f(b, g);
            g = next;
        }
    }
}

bool is_fp_var(const il::Record* r) {
    return r && r->kind == il::kind::kVar && static_cast<const il::Var*>(r)->area_kind == il::area_kind::kFp;
}

// A frame-relative storage reference: a BXD whose base is a frame variable.
bool is_frame_reference(const il::Record* r) {
    return r && r->kind == il::kind::kBxd && is_fp_var(static_cast<const il::Lgs*>(r)->second);
}

// A register value naming one hardware register.
il::Prg* register_value(int type = il::type::kI4) {
    auto* p = il::new_perm_record<il::Prg>(il::kind::kPrg);
    p->type = static_cast<std::uint8_t>(type);
    return p;
}

il::Record* constant(std::int32_t v) {
    return il::make_il_constant(il::type::kI4, v < 0 ? 0xffffffffu : 0, static_cast<std::uint32_t>(v));
}

il::Record* memory(std::int32_t displacement) {
    return il::make_lgs(il::kind::kBxd, il::type::kI4, displacement, nullptr, 0, nullptr, register_value(),
                        nullptr, nullptr, nullptr);
}

// Builds gens one after the other from a position.
class Emitter {
public:
    explicit Emitter(il::ListPosition at) : at_(at) {}
    il::Gen* gen(int opcode, il::Record* a = nullptr, il::Record* b = nullptr, il::Record* c = nullptr) {
        il::Gen* g = il::new_gen(opcode, il::type::kI4, at_, a, b, c);
        at_ = g;
        return g;
    }
    void push(int r) { set_registers(gen(kPush, register_value()), 1, r); }
    void pop(int r) { set_registers(gen(kPop, register_value()), 1, r); }
    void move(int to, int from) {
        il::Gen* g = gen(kMove, register_value(), register_value());
        set_registers(g, 1, to);
        set_registers(g, 2, from);
    }
    // to := [base + d]
    void load(int to, int base, std::int32_t d) {
        il::Gen* g = gen(kLoad, register_value(), memory(d));
        set_registers(g, 1, to);
        set_registers(g, 2, base);
    }
    // [base + d] := from
    void store(int base, std::int32_t d, int from) {
        il::Gen* g = gen(kStore, memory(d), register_value());
        set_registers(g, 1, base);
        set_registers(g, 2, from);
    }
    void lea(int to, int base, std::int32_t d) {
        il::Gen* g = gen(kAddr, register_value(), memory(d));
        set_registers(g, 1, to);
        set_registers(g, 2, base);
    }
    void arithmetic(int opcode, int r, std::int32_t n) {
        il::Gen* g = gen(opcode, register_value(), register_value(), constant(n));
        set_registers(g, 1, r);
        set_registers(g, 2, r);
    }
    void call(il::Record* callee) { gen(kCall, nullptr, callee, nullptr); }

private:
    il::ListPosition at_;
};

il::Record* probe_routine() {
    PassState& s = pass();
    if (!s.probe_routine) {
        auto* erd = il::new_external_reference();
        set_record_linker_name(erd, "__chkstk");
        il::Cud* cud = il::current_compile_unit();
        erd->link = cud->routine_list;
        cud->routine_list = erd;
        s.probe_routine = erd;
    }
    return s.probe_routine;
}

// Moving the stack by n: sub esp, n, or the probe.
void move_stack(Emitter& e, il::Pud* unit, std::int32_t n) {
    if (unit_needs_probe(unit, false)) {
        il::Gen* g = e.gen(kMove, register_value(), constant(n));
        set_registers(g, 1, reg::kEax);
        e.call(probe_routine());
    } else {
        e.arithmetic(kSub, reg::kEsp, n);
    }
}

const int kSaveOrder[] = {reg::kEbx, reg::kEdi, reg::kEsi};

bool saves(const FrameDescription& f, int r) {
    return r == reg::kEbx ? f.saves_ebx : r == reg::kEdi ? f.saves_edi : f.saves_esi;
}

}  // namespace

bool align_stack(const il::Pud* unit) {
    const driver::OptionBlock* o = options_of(unit);
    return palo().align_stack || (o && o->stack_alignment);
}

namespace {

int frame_register(const il::Pud* unit) { return align_stack(unit) ? reg::kEbx : reg::kEbp; }

// The fork-join hands a region the frame base (ebp) of the unit that holds
// it; under the aligned-stack prologue such a unit keeps its frame register
// in the word below that base.
constexpr std::int32_t kRegionFrameOffset = -4;

bool holds_regions(const il::Pud* unit) {
    for (const il::Pud* c = unit->first_child; c; c = static_cast<const il::Pud*>(c->link))
        if (c->prl_marks & il::pud_prl::kParallelRegion) return true;
    return false;
}

void insert_prologue(il::Pud* unit, il::Gen* entry, const FrameDescription& f) {
    Emitter e(il::ListPosition(entry->previous));
    std::int32_t a = f.adjustment;
    if (!align_stack(unit)) {
        if (f.frame_pointer) {
            e.push(reg::kEbp);
            e.move(reg::kEbp, reg::kEsp);
            if (f.saved_count == 1 && a != 0) {
                move_stack(e, unit, a + 4);
                e.store(reg::kEbp, -4, f.last_pushed);
            } else {
                for (int r : kSaveOrder)
                    if (saves(f, r)) e.push(r);
                if (a != 0) move_stack(e, unit, a);
            }
        } else {
            if (f.ebp_ordinary) e.push(reg::kEbp);
            for (int r : kSaveOrder)
                if (saves(f, r)) e.push(r);
            if (a != 0) move_stack(e, unit, a);
        }
    } else {
        e.push(reg::kEbp);
        e.move(reg::kEbp, reg::kEsp);
        const bool forks = f.frame_pointer && holds_regions(unit);
        if (forks) e.arithmetic(kSub, reg::kEsp, 4);
        e.arithmetic(kAnd, reg::kEsp, -16);
        if (f.frame_pointer) {
            e.push(reg::kEbx);
            e.push(reg::kEbx);
            e.load(reg::kEbx, reg::kEbp, 4);
            e.store(reg::kEsp, 4, reg::kEbx);
            e.move(reg::kEbx, reg::kEsp);
        }
        if (forks) e.store(reg::kEbp, kRegionFrameOffset, reg::kEbx);
        for (int r : kSaveOrder)
            if (saves(f, r)) e.push(r);
        if (a != 0) move_stack(e, unit, a);
        if (f.frame_pointer && f.has_children) e.store(reg::kEbx, kArgumentBaseOffset, reg::kEbp);
    }
    // The static link arrives in ecx; a parallel region's unit has it as its
    // fourth argument (the fork-join hands it the frame of its host).
    if (f.has_host && !(unit->frame_flags & il::pud_frame::kNoStaticLink)) {
        if (unit->prl_marks & il::pud_prl::kParallelRegion) {
            e.load(reg::kEcx, reg::kEbp, frame_argument_base(unit) + 12);
            if (unit->parent && align_stack(unit->parent)) e.load(reg::kEcx, reg::kEcx, kRegionFrameOffset);
        }
        e.store(frame_register(unit), -16, reg::kEcx);
    }
    il::unlink_gen(entry);
}

void insert_epilogue(il::Pud* unit, il::Gen* ret, const FrameDescription& f) {
    Emitter e(il::ListPosition(ret->previous));
    std::int32_t a = f.adjustment;
    bool dynamic = unit->frame_flags & il::pud_frame::kDynamicStack;
    auto pop_saved = [&] {
        for (auto it = std::rbegin(kSaveOrder); it != std::rend(kSaveOrder); ++it)
            if (saves(f, *it)) e.pop(*it);
    };
    auto leave = [&] {
        if (palo().leave) {
            e.gen(kLeave, nullptr);
        } else {
            e.move(reg::kEsp, reg::kEbp);
            e.pop(reg::kEbp);
        }
    };
    if (!align_stack(unit)) {
        if (f.frame_pointer) {
            if (f.saved_count == 1 && a != 0) {
                e.load(f.last_pushed, reg::kEbp, -4);
                e.arithmetic(kAdd, reg::kEsp, a + 4);
            } else if ((a != 0 && f.saved_count != 0) || dynamic) {
                e.lea(reg::kEsp, reg::kEbp, -4 * f.saved_count);
                pop_saved();
            } else {
                pop_saved();
            }
            leave();
        } else {
            if (a != 0) e.arithmetic(kAdd, reg::kEsp, a);
            pop_saved();
            if (f.pushes_ebp) e.pop(reg::kEbp);
        }
    } else {
        if (f.frame_pointer) {
            if ((a != 0 && f.saved_count != 0) || dynamic) e.lea(reg::kEsp, reg::kEbx, -4 * f.saved_count);
            pop_saved();
            e.move(reg::kEsp, reg::kEbx);
            e.pop(reg::kEbx);
        } else {
            if (a != 0) e.arithmetic(kAdd, reg::kEsp, a);
            pop_saved();
        }
        leave();
    }
}

// The static link before a call of an internal procedure of this compile unit.
void insert_static_link(il::Pud* unit, il::Gen* call) {
    const il::Record* callee = call->operand(2);
    if (!callee || callee->kind != il::kind::kPud) return;
    const auto* target = static_cast<const il::Pud*>(callee);
    if (!target->parent || target->parent->unit_kind == 7) return;
    int fr = frame_register(unit);
    Emitter e(il::ListPosition(call->previous));
    int caller = unit->nesting_level, level = target->nesting_level;
    if (level == caller + 1) {
        e.move(reg::kEcx, fr);
        return;
    }
    e.load(reg::kEcx, fr, kStaticLinkOffset);
    for (int k = caller - level; k > 0; --k) e.load(reg::kEcx, reg::kEcx, kStaticLinkOffset);
}

// The unit that owns a frame variable: the unit or the host at its level.
const il::Pud* owner_of(const il::Pud* unit, const il::Var* fp) {
    for (const il::Pud* u = unit; u; u = u->parent)
        if (u->fp_var == fp || u->nesting_level == fp->nesting_level) return u;
    return unit;
}

// Whether a frame reference names an argument slot (above the frame
// pointer) rather than a local: a local's own offset decides, since a
// constant subscript folded into the displacement may make it positive.
bool names_argument_slot(const il::Lgs* m) {
    const il::Record* s = m->link;
    if (s && s->kind == il::kind::kVar) {
        const auto* v = static_cast<const il::Var*>(s);
        if ((v->area_kind == il::area_kind::kInstak || v->area_kind == il::area_kind::kInstakUnder4k) &&
            (v->layout_flags & il::var_layout::kOffsetAssigned))
            return v->offset > 0;
    }
    return m->displacement > 0;
}

void rewrite_frame_operands(il::Pud* unit, const FrameDescription& f, std::unordered_set<il::Lgs*>& done) {
    bool aligned = align_stack(unit);
    for_each_gen(unit, [&](il::Oud*, il::Gen* g) {
        if (g->opcode < il::op::kFirstMachineOpcode || !g->extra) return;
        int n = il::operand_count(g->opcode);
        for (int k = 1; k <= n; ++k) {
            il::Record* r = g->operand(k);
            if (!is_frame_reference(r)) continue;
            auto* m = static_cast<il::Lgs*>(r);
            if (m->flags & il::lgs_flag::kFrameHeaderWord) done.insert(m);
            const auto* fp = static_cast<const il::Var*>(m->second);
            bool own = fp == unit->fp_var || fp->nesting_level == unit->nesting_level;
            std::int32_t offset = m->displacement;
            bool argument = names_argument_slot(m);
            if (!done.count(m)) {
                done.insert(m);
                int alignment = m->alignment ? m->alignment : 1;
                if (f.frame_pointer || !own || (aligned && argument)) {
                    // Arguments of the aligned-stack prologue without a
                    // frame pointer stay where ebp finds them.
                    const FrameDescription* owner = own ? &f : procedure_frame(owner_of(unit, fp));
                    std::int32_t b = owner ? owner->header_block : f.header_block;
                    if (!argument) m->displacement = offset - (b - 8);
                    m->field16 = static_cast<std::uint16_t>(((m->displacement - 8) % alignment + alignment) % alignment);
                } else {
                    m->displacement = argument ? f.distance + offset - 8 : f.distance + offset - f.header_block;
                    m->field16 = static_cast<std::uint16_t>((offset % alignment + alignment) % alignment);
                }
            }
            if (!own) continue;
            int base = f.frame_pointer ? (aligned && !argument ? reg::kEbx : reg::kEbp)
                                       : (aligned && argument ? reg::kEbp : reg::kEsp);
            set_registers(g, k, base, secondary_register(g, k));
        }
    });
}

void expand_short_shifts(il::Pud* unit) {
    for_each_gen(unit, [&](il::Oud*, il::Gen* g) {
        if (g->opcode != kSll || !g->extra) return;
        const il::Record* r = g->operand(1);
        const il::Record* count = g->operand(3);
        if (!is_register_value(r) || !il::type_in_class(r->type, 0x104)) return;
        if (!count || count->kind != il::kind::kCnt) return;
        std::uint32_t n = static_cast<const il::Cnt*>(count)->word(0);
        if (n < 1 || n > 3) return;
        int target = primary_register(g, 1);
        Emitter e(il::ListPosition(g->previous));
        for (std::uint32_t i = 0; i < n; ++i) {
            il::Gen* add = e.gen(kAdd, g->operand(1), g->operand(1), g->operand(1));
            add->type = g->type;
            for (int k = 1; k <= 3; ++k) set_registers(add, k, target);
        }
        il::unlink_gen(g);
    });
}

bool unit_has_call(const il::Pud* unit) {
    bool found = false;
    for_each_gen(unit, [&](il::Oud*, il::Gen* g) {
        if (g->opcode == kCall || g->opcode == kVectorCall) found = true;
    });
    return found;
}

}  // namespace

const driver::OptionBlock* options_of(const il::Pud* unit) {
    if (unit && unit->option_block) return static_cast<const driver::OptionBlock*>(unit->option_block);
    if (driver::g_context) return driver::ctx().current_options;
    return nullptr;
}

// ---- slots and tests --------------------------------------------------------------------

void check_frame_slot_limit(const il::Pud* unit, std::uint64_t size, std::uint64_t alignment) {
    if (alo_switches().no_checks) return;
    std::uint64_t limit = il::address_width() == 64 ? 0x100000000ull : 0x80000000ull;
    std::uint64_t used = size + alignment + static_cast<std::uint64_t>(static_cast<std::int64_t>(unit->frame_extent) -
                                                                       static_cast<std::int64_t>(unit->frame_offset));
    if (used > limit) driver::report_fatal_unit_error(8641, nullptr, unit);
}

std::int32_t allocate_frame_slot(il::Pud* unit, int type) {
    if (type == 0) return unit->frame_offset;
    int size = 0, alignment = 1;
    if (type == kExtendedSlotType) {
        size = 12;
        alignment = 4;
    } else if (il::is_type_code(type) && il::type_property_table[type].size > 0) {
        size = il::type_property_table[type].size;
        alignment = il::type_property_table[type].alignment;
    } else {
        il::report_internal_error(0xf10002);
    }
    check_frame_slot_limit(unit, static_cast<std::uint64_t>(size), static_cast<std::uint64_t>(alignment));
    std::int64_t offset = static_cast<std::int64_t>(unit->frame_offset) - size;
    if (alignment > 1) {
        std::int64_t r = offset % alignment;
        if (r != 0) offset -= r < 0 ? r + alignment : r;
    }
    unit->frame_offset = static_cast<std::int32_t>(offset);
    return unit->frame_offset;
}

bool host_frame_required(const il::Pud* unit) {
    const il::Pud* host = unit->parent;
    if (!host || host->unit_kind == 7) return false;
    const driver::OptionBlock* o = options_of(unit);
    if (o && o->automatic_storage) return true;
    if (host->frame_flags & il::pud_frame::kRecursive) return true;
    for (const il::Record* r = host->variables; r; r = r->link) {
        if (r->kind != il::kind::kVar) continue;
        switch (static_cast<const il::Var*>(r)->area_kind) {
        case 0: case 5: case 7: case 9: case 11: case 15: case 19: case 20: case 31: case 32: case 33: break;
        default: return true;
        }
    }
    return false;
}

bool unit_needs_probe(il::Pud* unit, bool ask_only) {
    if (unit->frame_flags & il::pud_frame::kNoProbe) return false;
    // A frame of size 0 is never probed.
    if (unit->frame_offset == 0 && unit->frame_extent == 0) return false;
    ProbeQuery q;
    const driver::OptionBlock* o = options_of(unit);
    q.option_probe = o && o->stack_check;
    q.procedure_probe = unit->frame_flags & il::pud_frame::kRecursive;
    q.frame_offset = unit->frame_offset;
    q.kept = &unit->probe_answer;
    return needs_stack_probe(q, ask_only);
}

bool can_omit_frame_pointer(il::Pud* unit, bool ask_only) {
    const driver::OptionBlock* o = options_of(unit);
    if (!o || o->optimization_level == 0 || (unit->flag_byte & il::pud_byte::kNotOptimized)) return false;
    if (!o->omit_frame_pointer) return false;
    if (unit->frame_flags & (il::pud_frame::kFrameDemand | il::pud_frame::kFrameDemand2 | il::pud_frame::kDynamicStack))
        return false;
    if (unit_needs_probe(unit, ask_only)) return false;
    if (unit->parent || unit->first_child) return false;
    return !host_frame_required(unit);
}

bool needs_frame_pointer(il::Pud* unit) { return !can_omit_frame_pointer(unit); }


int frame_argument_base(const il::Pud* unit) {
    const driver::OptionBlock* o = nullptr;
    if (unit && unit->option_block) o = static_cast<const driver::OptionBlock*>(unit->option_block);
    else if (driver::g_context) o = driver::ctx().current_options;
    return o && o->target_processor[0] == 'F' ? 0 : 8;
}

FrameDescription describe_frame(il::Pud* unit, std::uint64_t set) {
    FrameDescription f;
    auto has = [&](int bit) { return (set >> bit) & 1; };
    f.saves_ebx = has(reg::kEbx);
    f.saves_edi = has(reg::kEdi);
    f.saves_esi = has(reg::kEsi);
    f.ebp_ordinary = has(use_bit::kEbpUsed);
    f.frame_pointer = needs_frame_pointer(unit);
    f.pushes_ebp = f.frame_pointer || f.ebp_ordinary;
    f.saved_count = f.saves_ebx + f.saves_edi + f.saves_esi;
    f.last_pushed = f.saves_esi ? reg::kEsi : f.saves_edi ? reg::kEdi : f.saves_ebx ? reg::kEbx : 0;
    // The extent at the bottom of the frame holds the outgoing argument area
    // that calls store their arguments into.
    std::int64_t outgoing = (static_cast<std::int64_t>(unit->outgoing_area_size) + 3) / 4 * 4;
    f.extent = static_cast<std::int32_t>(std::max<std::int64_t>(unit->frame_extent, outgoing));
    std::int64_t local = -static_cast<std::int64_t>(allocate_frame_slot(unit, 0));
    f.local_area = static_cast<std::int32_t>((local + 3) / 4 * 4);
    f.pad = 16 - (f.extent + f.local_area) % 16;
    f.header_bytes = 4 * (f.saved_count + (f.pushes_ebp ? 1 : 0)) + 4;
    f.has_host = unit->parent != nullptr && unit->parent->unit_kind != 7;
    f.has_children = unit->first_child != nullptr;
    f.header_block = f.header_bytes <= 16 ? 16 : 32;
    if (f.has_host || f.has_children) f.header_block = kNestedHeaderBlock;
    f.has_call = unit_has_call(unit);
    if (f.local_area == 0 && f.extent == 0 && !f.has_call) {
        f.adjustment = 0;
        f.header_pad = 0;
        f.distance = f.header_bytes;
    } else {
        f.header_pad = f.header_block - f.header_bytes;
        f.adjustment = f.extent + (f.header_block - f.header_bytes) + f.local_area + f.pad;
        f.distance = f.extent + f.header_block + f.local_area + f.pad;
    }
    return f;
}

PaloSwitches& palo_switches() { return palo(); }

void palo_options(const char* word) {
    if (!word) return;
    if (std::strcmp(word, "leave") == 0) palo().leave = true;
    else if (std::strcmp(word, "alignsp") == 0) palo().align_stack = true;
}

std::uint64_t scan_register_use(const il::Pud* unit) {
    std::uint64_t set = 0;
    auto mark = [&](int r, bool frame_base) {
        if (r >= 0 && r < 62) set |= std::uint64_t{1} << r;
        if (r == reg::kEbp && !frame_base) set |= std::uint64_t{1} << use_bit::kEbpUsed;
    };
    for_each_gen(unit, [&](il::Oud*, il::Gen* g) {
        if (g->opcode < il::op::kFirstMachineOpcode || !g->extra) return;
        int n = il::operand_count(g->opcode);
        for (int k = 1; k <= n; ++k) {
            const il::Record* r = g->operand(k);
            if (!r) continue;
            bool frame_base = false;
            if (is_fp_var(r)) {
                set |= std::uint64_t{1} << use_bit::kFrameVariable;
                frame_base = true;
            }
            if (is_frame_reference(r)) {
                set |= std::uint64_t{1} << use_bit::kFrameVariable;
                frame_base = true;
            }
            int primary = primary_register(g, k);
            if (frame_base && primary == reg::kEbp) {
                set |= std::uint64_t{1} << reg::kEbp;
            } else {
                mark(primary, false);
            }
            mark(secondary_register(g, k), false);
        }
    });
    return set;
}

namespace {

// A frame VAR whose slot the frame pass moves below the frame header, as it
// moves the operands that reach it.
bool moves_below_header(const il::Record* r) {
    if (r->kind != il::kind::kVar) return false;
    const auto* v = static_cast<const il::Var*>(r);
    return v->area_kind == il::area_kind::kInstak && v->offset < 0 && (v->layout_flags & il::var_layout::kOffsetAssigned);
}

}  // namespace

void frame_pass() {
    PassState& s = pass();
    s.sets.clear();
    s.frames.clear();
    s.probe_routine = nullptr;
    std::unordered_set<il::Lgs*> done;
    for (il::Pud* unit = il::next_pud(0, nullptr); unit; unit = il::next_pud(0, unit)) {
        if (!unit->first_block) continue;
        std::uint64_t set = scan_register_use(unit);
        FrameDescription f = describe_frame(unit, set);
        s.frames[unit] = f;
        rewrite_frame_operands(unit, f, done);
        if (!f.frame_pointer) {
            unit->frame_flags |= il::pud_frame::kFramePointerFree;
            if (((set >> reg::kEbp) & 1) && !f.ebp_ordinary) set &= ~(std::uint64_t{1} << reg::kEbp);
        }
        // A unit that is not optimised has its frame VARs moved for the readers of offsets.
        const driver::OptionBlock* o = options_of(unit);
        if (f.frame_pointer && (!o || o->optimization_level == 0 || (unit->flag_byte & il::pud_byte::kNotOptimized))) {
            for (il::Record* r = unit->variables; r; r = r->link) {
                auto* v = static_cast<il::Var*>(r);
                if (moves_below_header(v)) v->offset -= f.header_block - 8;
            }
            s.frames[unit].variables_moved = true;
        }
        s.sets[unit] = set;
        for_each_gen(unit, [&](il::Oud*, il::Gen* g) {
            if (g->opcode == kEntry)
                insert_prologue(unit, g, f);
            else if (g->opcode == kReturn)
                insert_epilogue(unit, g, f);
            else if (g->opcode == kCall)
                insert_static_link(unit, g);
        });
        expand_short_shifts(unit);
    }
}

std::uint64_t procedure_register_use(const il::Pud* unit) {
    auto it = pass().sets.find(unit);
    return it == pass().sets.end() ? 0 : it->second;
}

const FrameDescription* procedure_frame(const il::Pud* unit) {
    auto it = pass().frames.find(unit);
    return it == pass().frames.end() ? nullptr : &it->second;
}

std::int32_t frame_variable_offset(const il::Pud* unit, const il::Var* v) {
    const FrameDescription* f = procedure_frame(unit);
    if (!f || f->variables_moved || !moves_below_header(v)) return v->offset;
    return v->offset - (f->header_block - 8);
}

void reset_frame_pass() {
    pass().sets.clear();
    pass().frames.clear();
    pass().probe_routine = nullptr;
}

void clear_operand_registers(il::Gen* gen) {
    if (!gen->extra) return;
    int n = il::operand_count(gen->opcode);
    for (int k = 1; k <= n; ++k) set_registers(gen, k, -1, -1);
}

void clear_unit_operand_registers(il::Pud* unit) {
    if (unit->unit_kind == 2 || unit->unit_kind == 7) return;
    for_each_gen(unit, [&](il::Oud*, il::Gen* g) { clear_operand_registers(g); });
}

}  // namespace rzq::back
