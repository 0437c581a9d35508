// The SSE2 rewrite of one unit: REAL(4) and REAL(8) values held in
// variables move to frame slots, the scalar operations with an SSE2 form
// become their vector forms on one element, values pass through memory
// where an x87 operation and an SSE2 operation meet, and the SSE2 values
// become vector temporaries.
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "back/constant_slots.h"
#include "back/frames.h"
#include "back/sse2_internal.h"
#include "back/sse2_phase.h"
#include "il/constants.h"
#include "il/internal_error.h"
#include "il/storage_refs.h"

namespace rzq::back::sse2 {

namespace {

using il::Gen;
using il::Record;

bool is_real_value(const Record* r) {
    return r && (r->kind == il::kind::kStd || r->kind == il::kind::kPrg) && is_sse2_type(r->type);
}
bool is_real_std(const Record* r) { return r && r->kind == il::kind::kStd && is_sse2_type(r->type); }
bool is_real_prg(const Record* r) { return r && r->kind == il::kind::kPrg && is_sse2_type(r->type); }
bool is_storage(const Record* r) { return r && il::is_lgs_kind(r->kind); }
bool is_constant(const Record* r) { return r && r->kind == il::kind::kCnt; }
bool integer4(const Record* r) { return r && r->type == il::type::kI4; }

std::vector<Gen*> gens_of(il::Oud* b) {
    std::vector<Gen*> out;
    for (Record* r = b->begin ? b->begin->link : nullptr; r && r != b->end; r = r->link)
        if (r->kind == il::kind::kGen) out.push_back(static_cast<Gen*>(r));
    return out;
}

il::ListPosition before(Gen* g) { return il::ListPosition(g->previous); }
il::ListPosition after(Gen* g) { return il::ListPosition(static_cast<Record*>(g)); }

Gen* make(int opcode, int type, il::ListPosition at, Record* a = nullptr, Record* b = nullptr, Record* c = nullptr) {
    Gen* g = il::new_gen(opcode, static_cast<il::ValueTypeCode>(type), at, a, b, c);
    if (is_vector_opcode(opcode)) g->vector_length = 1;
    return g;
}

// Whether operand 1 of the gen is written (not read).
bool writes_first(const Gen* g) {
    const int op = g->opcode;
    if (il::operand_count(op) < 1) return false;
    const auto flags = il::opcode_property_table[static_cast<std::size_t>(op)].flags;
    if (flags & (il::opflag::kControl | il::opflag::kCompare)) return false;
    switch (op) {
    case mop::kStore: case 518: case 702: case mop::kPush: case mop::kReturn: case 640: case 850: case 851:
    case mop::kVstore: case 771: case 773:
        return false;
    default: return true;
    }
}

// ---- frame slots -------------------------------------------------------------------------

il::Lgs* constant_reference(il::Cnt* c) {
    allocate_constant_slot(c);
    return il::make_lgs(il::kind::kAxd, c->type, 0, c, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// The constant with every bit but the sign (abs), or the sign bit alone (negation).
il::Cnt* sign_constant(int type, bool sign_only) {
    if (type == il::type::kR4) {
        std::uint32_t bits = sign_only ? 0x80000000u : 0x7fffffffu;
        return il::make_r4_constant(&bits);
    }
    std::uint32_t words[2] = {sign_only ? 0u : 0xffffffffu, sign_only ? 0x80000000u : 0x7fffffffu};
    return il::make_r8_constant(words);
}

// ---- REAL variables to frame slots ----------------------------------------------------------

// Every REAL(4)/REAL(8) variable value (PRG) of the unit is kept in a frame
// slot of its own type: a read is a load before the gen, a write a store
// after it. A PRG in a place this does not know keeps the x87 handling.
struct PrgSlots {
    std::unordered_map<const Record*, std::int32_t> slots;
    std::unordered_set<const Record*> pinned;
};

void note_prg_places(il::Pud* unit, PrgSlots& s) {
    for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link))
        for (Gen* g : gens_of(b)) {
            const int n = il::operand_count(g->opcode);
            for (int k = 1; k <= n; ++k) {
                Record* r = g->operand(k);
                if (!r) continue;
                if (r->kind == il::kind::kEsd) {
                    auto* list = static_cast<il::Esd*>(r);
                    for (int i = 0; i < list->argument_count; ++i)
                        if (is_real_prg(list->entries()[i].operand)) s.pinned.insert(list->entries()[i].operand);
                } else if (r->kind == il::kind::kCtd) {
                    auto* pair = static_cast<il::Ctd*>(r);
                    if (is_real_prg(pair->first)) s.pinned.insert(pair->first);
                    if (is_real_prg(pair->second)) s.pinned.insert(pair->second);
                } else if (is_real_prg(r) && il::is_conditional_move(g->opcode) && k == 1) {
                    s.pinned.insert(r);
                }
            }
        }
}

void move_prgs_to_slots(il::Pud* unit, PrgSlots& s) {
    note_prg_places(unit, s);
    auto slot_of = [&](Record* prg) {
        std::int32_t& offset = s.slots[prg];
        if (!offset) offset = allocate_frame_slot(unit, prg->type);
        return offset;
    };
    for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link))
        for (Gen* g : gens_of(b)) {
            if (!real_gen(g)) continue;
            const int n = il::operand_count(g->opcode);
            const bool result = writes_first(g);
            for (int k = 1; k <= n; ++k) {
                Record* r = g->operand(k);
                if (!is_real_prg(r) || s.pinned.count(r)) continue;
                const int type = r->type;
                il::Std* t = il::new_std(static_cast<il::ValueTypeCode>(type));
                const std::int32_t offset = slot_of(r);
                if (k == 1 && result)
                    make(mop::kStore, type, after(g), frame_reference(unit, type, offset), t);
                else
                    make(mop::kLoad, type, before(g), t, frame_reference(unit, type, offset));
                g->operand(k) = t;
            }
        }
    // The moved values leave the unit's value list.
    il::Prg** link = &unit->prgs;
    while (*link) {
        il::Prg* prg = *link;
        if (s.slots.count(prg)) {
            *link = static_cast<il::Prg*>(prg->link);
            prg->link = nullptr;
        } else {
            link = reinterpret_cast<il::Prg**>(&prg->link);
        }
    }
}

// A conversion between INTEGER(4) and a REAL PRG that stays x87 code (a
// conditional move's result, say) has no x87 form: it converts through an
// STD, and an x87 move joins the STD and the PRG.
void convert_through_values(il::Pud* unit) {
    for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link))
        for (Gen* g : gens_of(b)) {
            if (g->opcode != mop::kConv) continue;
            Record* d = g->operand(1);
            Record* s = g->operand(2);
            if (is_real_prg(d) && integer4(s)) {
                il::Std* t = il::new_std(d->type);
                g->operand(1) = t;
                make(mop::kMove, d->type, after(g), d, t);
            } else if (is_real_prg(s) && integer4(d)) {
                il::Std* t = il::new_std(s->type);
                make(mop::kMove, s->type, before(g), t, s);
                g->operand(2) = t;
            }
        }
}

// ---- values read in other blocks ---------------------------------------------------------------

template <class F>
void for_each_source(Gen* g, F f);

// A REAL STD read in a block where no definition comes before the read goes
// through a frame slot of its type: each definition is stored to the slot,
// and each such block loads a value of its own before its first such read.
// Every value the rewrite sees is then defined in the block that reads it.
void values_across_blocks(il::Pud* unit) {
    std::unordered_map<const Record*, std::vector<Gen*>> definitions;
    for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link))
        for (Gen* g : gens_of(b))
            if (real_gen(g) && writes_first(g) && is_real_std(g->operand(1))) definitions[g->operand(1)].push_back(g);
    std::unordered_map<const Record*, std::int32_t> slots;
    for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link)) {
        std::unordered_set<const Record*> defined;
        std::unordered_map<const Record*, Record*> copies;
        for (Gen* g : gens_of(b)) {
            if (!real_gen(g)) continue;
            for_each_source(g, [&](Record*& r) {
                if (!is_real_std(r) || defined.count(r) || !definitions.count(r)) return;
                Record*& copy = copies[r];
                if (!copy) {
                    auto [it, fresh] = slots.try_emplace(r, 0);
                    if (fresh) {
                        it->second = allocate_frame_slot(unit, r->type);
                        for (Gen* d : definitions[r])
                            make(mop::kStore, r->type, after(d), frame_reference(unit, r->type, it->second), r);
                    }
                    copy = il::new_std(r->type);
                    make(mop::kLoad, r->type, before(g), copy, frame_reference(unit, r->type, it->second));
                }
                r = copy;
            });
            if (writes_first(g) && is_real_std(g->operand(1))) defined.insert(g->operand(1));
        }
    }
}

// ---- which gens become SSE2 code -------------------------------------------------------------

struct Block {
    Run& run;
    il::Oud* block;
    std::unordered_map<const Record*, Gen*> definition;  // REAL STDs by their defining gen
    std::unordered_set<const Gen*> sse;                  // the SSE2 gens
};

// A source the SSE2 form takes: an STD defined in the block, memory, or (for
// the forms that load it) a constant.
bool fits_source(const Block& b, const Record* r, bool constant_ok, bool memory_ok) {
    if (!r) return false;
    if (is_real_std(r)) return b.definition.count(r) != 0;
    if (is_constant(r)) return constant_ok && is_sse2_type(r->type);
    if (is_storage(r)) return memory_ok;
    return false;
}

bool fits_conversion(const Block& b, const Gen* g) {
    const Record* d = const_cast<Gen*>(g)->operand(1);
    const Record* s = const_cast<Gen*>(g)->operand(2);
    if (!d || !s || d->type == s->type) return false;
    if (is_real_std(d)) {
        if (is_sse2_type(s->type)) return fits_source(b, s, false, true);
        return integer4(s) && (s->kind == il::kind::kStd || s->kind == il::kind::kPrg || is_storage(s));
    }
    return integer4(d) && (d->kind == il::kind::kStd || d->kind == il::kind::kPrg) && is_sse2_type(s->type) &&
           fits_source(b, s, false, true);
}

bool has_sse2_form(const Block& b, const Gen* g) {
    Gen* m = const_cast<Gen*>(g);
    const int op = g->opcode;
    if (op == mop::kConv) return fits_conversion(b, g);
    if (!is_sse2_type(g->type)) return false;
    const int n = il::operand_count(op);
    switch (op) {
    case mop::kLoad: return is_real_std(m->operand(1)) && is_storage(m->operand(2)) && m->operand(2)->type == g->type;
    case mop::kStore:
        return is_storage(m->operand(1)) && m->operand(1)->type == g->type && fits_source(b, m->operand(2), false, false);
    case mop::kMove: return is_real_std(m->operand(1)) && fits_source(b, m->operand(2), true, false);
    case mop::kAdd: case mop::kSub: case mop::kMult: case mop::kDiv:
        return is_real_std(m->operand(1)) && fits_source(b, m->operand(2), true, true) &&
               fits_source(b, m->operand(3), true, true);
    case mop::kSqrt: case mop::kAbs: return is_real_std(m->operand(1)) && fits_source(b, m->operand(2), true, true);
    case mop::kUmin:
        return is_real_std(m->operand(1)) && fits_source(b, m->operand(2), true, true) && (n < 3 || !m->operand(3));
    case mop::kCmp:
        return m->operand(1) && fits_source(b, m->operand(2), true, true) && fits_source(b, m->operand(3), true, true);
    default: return false;
    }
}

// ---- the rewrite of one gen --------------------------------------------------------------------

// The operand as an STD of the gen's type: a constant or memory is loaded first.
Record* in_register(Gen* g, int k) {
    Record* r = g->operand(k);
    if (is_real_std(r)) return r;
    const int type = is_constant(r) ? r->type : g->type;
    il::Std* t = il::new_std(static_cast<il::ValueTypeCode>(type));
    Record* from = is_constant(r) ? constant_reference(static_cast<il::Cnt*>(r)) : r;
    make(mop::kVload, type, before(g), t, from);
    g->operand(k) = t;
    return t;
}

// A constant source of a two-source form is read from its slot.
void constant_to_memory(Gen* g, int k) {
    Record* r = g->operand(k);
    if (is_constant(r)) g->operand(k) = constant_reference(static_cast<il::Cnt*>(r));
}

// Scalar gens of the vector forms keep their operands 1 to 3; the vector
// forms have more slots, which stay empty.
Gen* renew(Gen* g, int opcode, int type, Record* a, Record* b, Record* c = nullptr) {
    Gen* n = make(opcode, type, before(g), a, b, c);
    n->flags = g->flags;
    il::unlink_gen(g);
    return n;
}

Gen* rewrite_scalar(Gen* g) {
    const int op = g->opcode;
    const int type = g->type;
    switch (op) {
    case mop::kLoad: return renew(g, mop::kVload, type, g->operand(1), g->operand(2));
    case mop::kStore: return renew(g, mop::kVstore, type, g->operand(1), g->operand(2));
    case mop::kMove: {
        Record* s = g->operand(2);
        if (is_constant(s)) {
            const auto* c = static_cast<const il::Cnt*>(s);
            if ((type == il::type::kR4 ? c->word(0) : c->word_pair()) == 0)
                return renew(g, mop::kVmove, type, g->operand(1), s);
            return renew(g, mop::kVload, type, g->operand(1), constant_reference(static_cast<il::Cnt*>(s)));
        }
        return renew(g, mop::kVmove, type, g->operand(1), s);
    }
    case mop::kAdd: case mop::kSub: case mop::kMult: case mop::kDiv: {
        in_register(g, 2);
        constant_to_memory(g, 3);
        return renew(g, op + mop::kVectorOffset, type, g->operand(1), g->operand(2), g->operand(3));
    }
    case mop::kSqrt:
        constant_to_memory(g, 2);
        return renew(g, mop::kVsqrt, type, g->operand(1), g->operand(2));
    case mop::kCmp:
        in_register(g, 2);
        constant_to_memory(g, 3);
        return renew(g, mop::kVcmp, type, g->operand(1), g->operand(2), g->operand(3));
    case mop::kAbs: case mop::kUmin: {
        Record* source = in_register(g, 2);
        il::Std* mask = il::new_std(static_cast<il::ValueTypeCode>(type));
        make(mop::kVload, type, before(g), mask, constant_reference(sign_constant(type, op == mop::kUmin)));
        return renew(g, op == mop::kAbs ? mop::kVand : mop::kVexor, type, g->operand(1), source, mask);
    }
    case mop::kConv: {
        Record* s = g->operand(2);
        return renew(g, mop::kVconv, s->type, g->operand(1), s);
    }
    default: break;
    }
    il::report_internal_error(0x8f0000);
}

// ---- where x87 and SSE2 code meet ------------------------------------------------------------

// Each source slot of the gen (operands, register pairs, argument values).
template <class F>
void for_each_source(Gen* g, F f) {
    const int n = il::operand_count(g->opcode);
    const bool result = writes_first(g);
    for (int k = 1; k <= n; ++k) {
        Record*& r = g->operand(k);
        if (!r) continue;
        if (r->kind == il::kind::kCtd && !(k == 1 && result)) {
            auto* pair = static_cast<il::Ctd*>(r);
            f(pair->first);
            f(pair->second);
        } else if (r->kind == il::kind::kEsd) {
            auto* list = static_cast<il::Esd*>(r);
            for (int i = 0; i < list->argument_count; ++i) f(list->entries()[i].operand);
        } else if (!(k == 1 && result)) {
            f(r);
        } else if (il::is_conditional_move(g->opcode)) {
            f(r);
        }
    }
}

// A REAL value defined by an SSE2 gen and read by an x87 one (or the other
// way) passes through a frame slot of its type.
void join_x87_and_sse2(Block& b) {
    il::Pud* unit = b.run.unit;
    std::unordered_map<const Record*, std::int32_t> slot;
    std::unordered_map<const Record*, Record*> copy;  // the value in the other code
    auto slot_of = [&](Record* v, bool stored_by_sse2) {
        auto it = slot.find(v);
        if (it != slot.end()) return it->second;
        std::int32_t offset = allocate_frame_slot(unit, v->type);
        slot[v] = offset;
        Gen* def = b.definition.at(v);
        Gen* store = make(stored_by_sse2 ? mop::kVstore : mop::kStore, v->type, after(def),
                          frame_reference(unit, v->type, offset), v);
        if (stored_by_sse2) {
            store->flags |= kSse2Mark;
            b.sse.insert(store);
        }
        return offset;
    };
    for (Gen* g : gens_of(b.block)) {
        if (!real_gen(g)) continue;
        const bool sse = b.sse.count(g) != 0;
        for_each_source(g, [&](Record*& r) {
            if (!is_real_std(r)) return;
            auto d = b.definition.find(r);
            if (d == b.definition.end()) return;
            const bool defined_by_sse2 = b.sse.count(d->second) != 0;
            if (defined_by_sse2 == sse) return;
            auto c = copy.find(r);
            if (c != copy.end()) {
                r = c->second;
                return;
            }
            const std::int32_t offset = slot_of(r, defined_by_sse2);
            il::Std* t = il::new_std(r->type);
            Gen* load = make(sse ? mop::kVload : mop::kLoad, r->type, before(g), t, frame_reference(unit, r->type, offset));
            if (sse) {
                load->flags |= kSse2Mark;
                b.sse.insert(load);
            }
            b.definition[t] = load;
            copy[r] = t;
            r = t;
        });
    }
}

// ---- vector temporaries ---------------------------------------------------------------------

void turn_operands(Run& run, il::Oud* block, std::unordered_map<const Record*, il::Vtd*>& vtds) {
    auto vtd_of = [&](Record* r) {
        il::Vtd*& v = vtds[r];
        if (!v) {
            v = make_vtd(run.unit, r->type);
            fields(v).replaced = r;
            fields(v).block = block;
        }
        return v;
    };
    for (Gen* g : gens_of(block)) {
        if (!real_gen(g) || !(g->flags & kSse2Mark) || !is_vector_opcode(g->opcode)) continue;
        const int n = il::operand_count(g->opcode);
        for (int k = 1; k <= n; ++k) {
            Record* r = g->operand(k);
            if (is_real_value(r)) {
                il::Vtd* v = vtd_of(r);
                if (k == 1 && writes_first(g)) fields(v).definition = g;
                else ++fields(v).uses;
                g->operand(k) = v;
            }
        }
    }
}

}  // namespace

// The gen after g stores the x87 status word (an x87 compare of its own).
bool reads_status_word_next(const il::Gen* g) {
    constexpr int kNstsw = 728;
    const Record* next = g->link;
    return next && next->kind == il::kind::kGen && static_cast<const Gen*>(next)->opcode == kNstsw;
}

bool real_gen(const il::Gen* g) {
    if (g->opcode < il::op::kFirstMachineOpcode) return false;
    if (g->opcode == mop::kCont) return false;
    return !(il::opcode_property_table[static_cast<std::size_t>(g->opcode)].flags & il::opflag::kMarker);
}

il::Vtd* make_vtd(il::Pud* unit, int type) {
    il::Vtd* v = il::new_vtd(static_cast<std::uint8_t>(type), unit);
    fields(v) = VtdFields{nullptr, nullptr, nullptr, 0, 0, 0, -1};
    return v;
}

il::Lgs* frame_reference(il::Pud* unit, int type, std::int32_t offset) {
    return il::make_lgs(il::kind::kBxd, static_cast<il::ValueTypeCode>(type), offset, nullptr, 0, nullptr,
                        il::pud_fp_var(unit), nullptr, nullptr, nullptr);
}

VtdFields& fields(il::Vtd* v) {
    static_assert(sizeof(VtdFields) <= sizeof(v->words));
    return *reinterpret_cast<VtdFields*>(v->words);
}

void rewrite_unit(Run& run) {
    il::Pud* unit = run.unit;
    PrgSlots prgs;
    move_prgs_to_slots(unit, prgs);
    convert_through_values(unit);
    values_across_blocks(unit);
    for (il::Oud* block = unit->first_block; block; block = static_cast<il::Oud*>(block->link)) {
        std::unordered_map<const Record*, il::Vtd*> vtds;
        Block b{run, block, {}, {}};
        std::vector<Gen*> gens = gens_of(block);
        for (Gen* g : gens) {
            if (!real_gen(g)) continue;
            if (writes_first(g) && is_real_std(g->operand(1))) b.definition[g->operand(1)] = g;
        }
        // Which gens take the SSE2 form: loads only when some reader does.
        std::unordered_set<const Gen*> fits;
        for (Gen* g : gens)
            if (real_gen(g) && !(g->flags & kSse2Mark) && !is_vector_opcode(g->opcode) && has_sse2_form(b, g))
                fits.insert(g);
        std::unordered_map<const Record*, bool> read_by_sse2;
        for (Gen* g : gens) {
            if (!real_gen(g)) continue;
            const bool sse = fits.count(g) != 0;
            for_each_source(g, [&](Record*& r) {
                if (is_real_std(r)) read_by_sse2[r] = read_by_sse2[r] || sse;
            });
        }
        for (Gen* g : gens) {
            if (!real_gen(g)) continue;
            if (g->flags & kSse2Mark) continue;
            if (is_vector_opcode(g->opcode)) {
                rewrite_vector_gen(run, block, g);
                continue;
            }
            if (g->opcode == mop::kCall && sse2_settings().vendor_library && !run.wide_addresses) {
                if (Gen* v = vendor_library_call(run, g)) {
                    b.sse.insert(v);
                    if (is_real_std(v->operand(1))) b.definition[v->operand(1)] = v;
                    run.found = true;
                }
                continue;
            }
            if (!fits.count(g)) {
                // A compare left to x87 code (a conditional move's result, say)
                // sets the flags its branch reads as the SSE2 compare would.
                if (g->opcode == mop::kCmp && is_sse2_type(g->type) && !reads_status_word_next(g))
                    g->opcode = mop::kFcmpi;
                continue;
            }
            if (g->opcode == mop::kLoad && !read_by_sse2[g->operand(1)]) continue;
            Record* result = writes_first(g) ? g->operand(1) : nullptr;
            Gen* n = rewrite_scalar(g);
            b.sse.insert(n);
            if (is_real_std(result)) b.definition[result] = n;
            run.found = true;
        }
        // The loads of constants and operands made before the gens.
        for (Gen* g : gens_of(block)) {
            if (!real_gen(g)) continue;
            if (is_vector_opcode(g->opcode) && !(g->flags & kSse2Mark) && g->vector_length <= 1 &&
                (g->opcode == mop::kVload || b.sse.count(g))) {
                b.sse.insert(g);
                if (writes_first(g) && is_real_std(g->operand(1))) b.definition[g->operand(1)] = g;
            }
        }
        for (const Gen* g : b.sse) const_cast<Gen*>(g)->flags |= kSse2Mark;
        join_x87_and_sse2(b);
        turn_operands(run, block, vtds);
    }
}

}  // namespace rzq::back::sse2
