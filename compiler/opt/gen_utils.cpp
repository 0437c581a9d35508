#include "opt/gen_utils.h"

#include <unordered_map>
#include <vector>

#include "front/const/diagnostic_api.h"
#include "il/constant_convert.h"
#include "il/constant_fold.h"
#include "il/fold_status.h"
#include "il/internal_error.h"
#include "il/storage_refs.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/unit_state.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Record;

bool is_kind(const Record* r, std::uint8_t k) { return r && r->kind == k; }

void adjust_value(Record* r, int delta) {
    if (is_kind(r, il::kind::kStd)) {
        auto* s = static_cast<il::Std*>(r);
        s->use_count = static_cast<std::int16_t>(s->use_count + delta);
    } else if (is_kind(r, il::kind::kCtd)) {
        auto* c = static_cast<il::Ctd*>(r);
        adjust_value(c->first, delta);
        adjust_value(c->second, delta);
    }
}

// The values a storage reference reads: its indexes (and, but for an AXD,
// its second address operand) and a length operand.
void adjust_reference(il::Lgs* l, int delta) {
    adjust_value(l->first, delta);
    if (l->kind != il::kind::kAxd) adjust_value(l->second, delta);
    adjust_value(l->fourth_operand(), delta);
}

void adjust_read(Record* r, int delta) {
    if (!r) return;
    if (il::is_lgs_kind(r->kind)) adjust_reference(static_cast<il::Lgs*>(r), delta);
    else if (!MP_each_list_item(r, [delta](Record*& item) { adjust_read(item, delta); })) adjust_value(r, delta);
}

void set_definition(Gen* g) {
    if (il::operand_count(g->opcode) < 1) return;
    Record* first = g->operand(1);
    if (is_kind(first, il::kind::kStd)) {
        first->link = g;
    } else if (is_kind(first, il::kind::kCtd)) {
        auto* c = static_cast<il::Ctd*>(first);
        c->link = g;
        if (is_kind(c->first, il::kind::kStd)) c->first->link = g;
        if (is_kind(c->second, il::kind::kStd)) c->second->link = g;
    }
}

il::ListPosition position_for(Gen* place, int mode) {
    if (mode != kBefore) return il::ListPosition(place);
    return il::ListPosition(place->previous);
}

// The operand slots a gen's record was made with are not recorded; a
// rewrite in place may use as many as the opcode it now has.
int slots(const Gen* g) { return il::operand_count(g->opcode); }

constexpr std::int16_t kContOpcode = 181;

// The slots of an operand that MP_replace_operand_uses looks at, each given
// to `take` with whether it is a read: a reference's base (not in a gen's
// first operand outside mode 1), index and base register, list items, and
// the slot itself. `whole` (a reference or list) is taken as one record.
template <class Take>
void each_use_slot(Record*& slot, bool first, int mode, const Record* whole, Take& take) {
    Record* r = slot;
    if (!r) return;
    if (il::is_lgs_kind(r->kind) && r != whole) {
        auto* l = static_cast<il::Lgs*>(r);
        if (!first || mode == 1) take(l->link, false);
        take(l->first, true);
        take(l->second, true);
        if (l->flags & il::lgs_flag::kFourthOperand) take(l->fourth.operand, true);
        return;
    }
    if (r != whole && MP_each_list_item(r, [&](Record*& item) { each_use_slot(item, false, mode, whole, take); }))
        return;
    if (first && mode != 1) return;
    take(slot, !first);
}

// One replacement site: a slot holding a record.
struct Replacer {
    Record* old_operand;
    Record* new_operand;
    ReplaceCounts counts;

    void operator()(Record*& slot, bool read) {
        if (slot != old_operand) return;
        ++counts.found;
        if (read) {
            adjust_value(old_operand, -1);
            adjust_value(new_operand, +1);
        }
        slot = new_operand;
        ++counts.replaced;
    }
};

}  // namespace

Gen*& MP_last_copied_gen() {
    static Gen* last = nullptr;
    return last;
}

Gen* MP_copy_gen_template(const GenTemplate& t, Gen* place, int mode) {
    const Record* const* o = t.operands;
    Gen* g = il::new_gen(t.opcode, t.type, position_for(place, mode), const_cast<Record*>(o[0]),
                         const_cast<Record*>(o[1]), const_cast<Record*>(o[2]), const_cast<Record*>(o[3]),
                         const_cast<Record*>(o[4]), const_cast<Record*>(o[5]), const_cast<Record*>(o[6]));
    g->flags = t.flags;
    set_definition(g);
    return g;
}

Gen* MP_make_gen_from_template(int opcode, il::ValueTypeCode type, Record* op1, Record* op2, Record* op3, Gen* place,
                               int mode) {
    GenTemplate t;
    t.opcode = opcode;
    t.type = type;
    t.operands[0] = op1;
    t.operands[1] = op2;
    t.operands[2] = op3;
    return MP_copy_gen_template(t, place, mode);
}

Gen* MP_copy_gen_near(Gen* gen, Gen* place, int mode, int adjust) {
    GenTemplate t;
    t.opcode = gen->opcode;
    t.type = gen->type;
    t.flags = gen->flags;
    for (int i = 1; i <= slots(gen); ++i) t.operands[i - 1] = gen->operand(i);
    if (adjust == 1) MP_adjust_use_counts(gen, +1);
    Gen* copy = MP_copy_gen_template(t, place, mode);
    copy->vector_length = gen->vector_length;
    MP_last_copied_gen() = copy;
    return copy;
}

Gen* MP_copy_gen_at(const GenTemplate& t, Gen* gen) {
    if (il::operand_count(t.opcode) > slots(gen)) {
        Gen* copy = MP_copy_gen_template(t, gen, kBefore);
        il::unlink_gen(gen);
        return copy;
    }
    gen->opcode = static_cast<std::int16_t>(t.opcode);
    gen->type = t.type;
    gen->flags = t.flags;
    for (int i = 1; i <= slots(gen); ++i) gen->operand(i) = t.operands[i - 1];
    set_definition(gen);
    return gen;
}

namespace {

bool is_leaf_operand(const Record* r) {
    switch (r->kind) {
        case il::kind::kVar: case il::kind::kCnt: case il::kind::kPrg: case il::kind::kStd: return true;
        default: return false;
    }
}

// An argument's operand: the same record, or (neither a leaf operand)
// structurally equal records.
bool same_argument(const Record* a, const Record* b) {
    if (a == b) return true;
    if (!a || !b || is_leaf_operand(a) || is_leaf_operand(b)) return false;
    return MP_same_structure(a, b);
}

bool same_references(const il::Lgs* a, const il::Lgs* b) {
    if (a->type != b->type || a->link != b->link || a->displacement != b->displacement || a->mode != b->mode ||
        a->flag_byte != b->flag_byte)
        return false;
    if ((a->flags & il::lgs_flag::kFourthOperand) != (b->flags & il::lgs_flag::kFourthOperand)) return false;
    if (a->fourth_operand() != b->fourth_operand()) return false;
    if (a->first != b->first) return false;
    // Only a BXD's base register may be an equal address constant.
    if (a->kind == il::kind::kBxd ? !MP_same_base_register(a->second, b->second) : a->second != b->second)
        return false;
    return MP_same_subscripts(a->third, b->third);
}

bool same_lists(const il::Esd* a, const il::Esd* b) {
    if (a->list_kind == 2 || b->list_kind == 2) return false;
    if (a->argument_count != b->argument_count || a->list_kind != b->list_kind) return false;
    const il::EsdEntry* x = const_cast<il::Esd*>(a)->entries();
    const il::EsdEntry* y = const_cast<il::Esd*>(b)->entries();
    for (int i = 0; i < a->argument_count; ++i) {
        if (x[i].kind != y[i].kind || x[i].bytes[0] != y[i].bytes[0]) return false;
        if (x[i].kind == il::esd_entry::kImmediate ? x[i].operand != y[i].operand
                                                   : !same_argument(x[i].operand, y[i].operand))
            return false;
    }
    return true;
}

bool same_descriptors(const il::Aad* a, const il::Aad* b) {
    if (a->count != b->count) return false;
    for (int i = 1; i < 8; ++i)
        if (a->words[i] != b->words[i] && !same_argument(a->words[i], b->words[i])) return false;
    const auto* x = static_cast<const il::Aae*>(a->words[0]);
    const auto* y = static_cast<const il::Aae*>(b->words[0]);
    for (; x && y; x = static_cast<const il::Aae*>(x->link), y = static_cast<const il::Aae*>(y->link))
        if (x->use != y->use || x->flags != y->flags || !same_argument(x->value, y->value)) return false;
    return !x && !y;
}

}  // namespace

bool MP_same_operand(const Record* a, const Record* b) {
    if (a == b) return true;
    if (!a || !b || a->kind != b->kind) return false;
    switch (a->kind) {
        case il::kind::kVar: case il::kind::kPrg: case il::kind::kStd: return false;
        case il::kind::kCnt: {
            const auto* x = static_cast<const il::Cnt*>(a);
            const auto* y = static_cast<const il::Cnt*>(b);
            // Real constants are interned: equal values that are different
            // records differ in their bits (+0.0 and -0.0).
            if (x->type != y->type || x->type < il::type::kI1 || x->type > il::type::kU8) return false;
            il::Cnt* equal = MP_fold(il::fold_code::kEqual, x->type, x, y);
            return equal && il::is_nonzero_constant(equal);
        }
        default: return MP_same_structure(a, b);
    }
}

bool MP_same_structure(const Record* a, const Record* b) {
    if (!a || !b || a->kind != b->kind) return false;
    switch (a->kind) {
        case il::kind::kAad: return same_descriptors(static_cast<const il::Aad*>(a), static_cast<const il::Aad*>(b));
        case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd:
            return same_references(static_cast<const il::Lgs*>(a), static_cast<const il::Lgs*>(b));
        case il::kind::kLpe: {
            const auto* x = static_cast<const il::Lpe*>(a);
            const auto* y = static_cast<const il::Lpe*>(b);
            return x->offset == y->offset && MP_same_operand(x->target, y->target);
        }
        case il::kind::kAdc: {
            const auto* x = static_cast<const il::Adc*>(a);
            const auto* y = static_cast<const il::Adc*>(b);
            return x->link == y->link && x->displacement == y->displacement;
        }
        case il::kind::kEsd: return same_lists(static_cast<const il::Esd*>(a), static_cast<const il::Esd*>(b));
        default: return false;
    }
}

bool MP_same_base_register(const Record* a, const Record* b) {
    if (!a || !b) return a == b;
    if (a->kind != b->kind) return false;
    if (a->kind == il::kind::kAdc) return MP_same_structure(a, b);
    return a == b && is_leaf_operand(a);
}

bool MP_same_subscripts(const Record* a, const Record* b) {
    if (a == b) return true;
    if (!a || !b || a->kind != il::kind::kSst || b->kind != il::kind::kSst) return false;
    const auto* x = static_cast<const il::Sst*>(a);
    const auto* y = static_cast<const il::Sst*>(b);
    for (; x && y; x = static_cast<const il::Sst*>(x->link), y = static_cast<const il::Sst*>(y->link)) {
        if (x->count != y->count || x->flags != y->flags) return false;
        const il::SstEntry* p = const_cast<il::Sst*>(x)->entries();
        const il::SstEntry* q = const_cast<il::Sst*>(y)->entries();
        for (int i = 0; i < x->count; ++i)
            if (p[i].operand != q[i].operand || p[i].kind != q[i].kind) return false;
    }
    return !x && !y;
}

Record* MP_unlink_gen(Gen* gen) { return il::unlink_gen(gen); }

bool MP_is_pseudo_gen(const Gen* gen) {
    return (il::opcode_property_table[static_cast<std::uint16_t>(gen->opcode) & 0x3ff].flags & il::opflag::kMarker) !=
           0;
}

namespace {

// The gen before, across statement markers inside the block; null at the
// block's begin marker, whose predecessor word is the block's list head
// (no gen: its kind byte is the low byte of the aligned end-marker address).
Gen* previous_in_list(Gen* gen) {
    if (!gen->previous) return nullptr;
    Record* p = reinterpret_cast<Record*>(gen->previous);
    if (p->kind != il::kind::kGen || p->link != gen) return nullptr;
    return static_cast<Gen*>(p);
}

}  // namespace

Gen* MP_prev_real_gen(Gen* gen) {
    for (Gen* g = gen ? previous_in_list(gen) : nullptr; g; g = previous_in_list(g))
        if (!MP_is_pseudo_gen(g)) return g;
    return nullptr;
}

Gen* MP_next_real_gen(Gen* gen) {
    for (Record* r = gen ? gen->link : nullptr; r && r->kind == il::kind::kGen; r = r->link)
        if (!MP_is_pseudo_gen(static_cast<Gen*>(r))) return static_cast<Gen*>(r);
    return nullptr;
}

Gen* MP_first_real_gen(il::Oud* block) {
    if (!block || !block->begin) return nullptr;
    for (Record* r = block->begin->link; r && r != block->end && r->kind == il::kind::kGen; r = r->link)
        if (!MP_is_pseudo_gen(static_cast<Gen*>(r))) return static_cast<Gen*>(r);
    return nullptr;
}

Gen* MP_last_real_gen(il::Oud* block) {
    if (!block || !block->end) return nullptr;
    Gen* g = MP_prev_real_gen(block->end);
    return g && g != block->begin ? g : nullptr;
}

int MP_load_div_hook(Gen*) { return 0; }

void MP_move_gen_after(Gen* gen, Gen* place) {
    if (!gen || !place || gen == place) return;
    il::unlink_gen(gen);
    il::insert_gen_after(gen, il::ListPosition(place));
}

void MP_adjust_use_counts(Gen* gen, int delta) {
    for (int i = 1; i <= slots(gen); ++i) {
        Record* r = gen->operand(i);
        if (i == 1 && !(r && il::is_lgs_kind(r->kind))) continue;
        adjust_read(r, delta);
    }
}

Record* MP_delete_gen(Gen* gen, Gen** predecessor, int release) {
    if (predecessor) *predecessor = gen_previous(gen);
    if (release == 1) MP_adjust_use_counts(gen, -1);
    return il::unlink_gen(gen);
}

ReplaceCounts MP_replace_operand_uses(Record* old_operand, Record* new_operand, Gen* first, Gen* last, int mode) {
    Replacer r{old_operand, new_operand, {}};
    for (Gen* g = first; g && g->kind == il::kind::kGen; g = static_cast<Gen*>(g->link)) {
        for (int i = 1; i <= slots(g); ++i) each_use_slot(g->operand(i), i == 1, mode, old_operand, r);
        if (g == last) break;
    }
    return r.counts;
}

void MP_raise_std_use_counts(Gen* first, Gen* last) {
    std::unordered_map<il::Std*, int> found;
    auto count = [&found](Record*& slot, bool) {
        if (slot && slot->kind == il::kind::kStd) ++found[static_cast<il::Std*>(slot)];
    };
    for (Gen* g = first; g && g->kind == il::kind::kGen; g = static_cast<Gen*>(g->link)) {
        for (int i = 1; i <= slots(g); ++i) each_use_slot(g->operand(i), i == 1, 0, nullptr, count);
        if (g == last) break;
    }
    for (auto [s, n] : found)
        if (s->use_count < n) s->use_count = static_cast<std::int16_t>(n);
}

namespace {

// A record an operand slot may hold: a value, a constant or a reference.
bool storable(const Record* r) {
    if (!r) return true;
    switch (r->kind) {
        case il::kind::kStd: case il::kind::kCtd: case il::kind::kVar: case il::kind::kCnt: case il::kind::kPrg:
        case il::kind::kVtd: case il::kind::kVct:
            return true;
        default: return il::is_lgs_kind(r->kind);
    }
}

}  // namespace

void MP_store_operand(Record*& slot, Record* new_operand) {
    if (!storable(slot) || !storable(new_operand)) il::backend_internal_error(0x420000);
    adjust_read(slot, -1);
    slot = new_operand;
    adjust_read(slot, +1);
}

il::Cnt* MP_fold_convert(il::ValueTypeCode type, const il::Cnt* constant) {
    if (!constant) return nullptr;
    il::Cnt* c = il::convert_il_constant(type, constant);
    if (!c || il::fold_status == il::fold::kOverflow) return nullptr;
    return c;
}

il::Cnt* MP_fold(int fold_code, il::ValueTypeCode type, const il::Cnt* a, const il::Cnt* b) {
    if (a && a->type != type) {
        a = MP_fold_convert(type, a);
        if (!a) return nullptr;
    }
    if (b) {
        il::ValueTypeCode wanted = type;
        if (fold_code == il::fold_code::kPower)
            wanted = (b->type == il::type::kI4 || b->type == il::type::kI8) ? b->type : il::type::kI4;
        if (b->type != wanted) {
            b = MP_fold_convert(wanted, b);
            if (!b) return nullptr;
        }
    }
    il::fold_status = il::fold::kOk;
    il::Cnt* c = il::fold_il_operation(fold_code, a, b);
    switch (il::fold_status) {
        case il::fold::kOverflow: case il::fold::kIntegerDivisionByZero: case il::fold::kRealDivisionByZero:
            return nullptr;
        default:
            return c;
    }
}

il::Cnt* MP_make_typed_constant(il::ValueTypeCode type, std::uint32_t high, std::uint32_t low) {
    if (type < il::type::kI1 || type > il::type::kU8) il::backend_internal_error(0x420000);
    il::Cnt* c = il::make_il_constant(type, high, low);
    if (!c) il::backend_internal_error(0x420000);
    return c;
}

Gen* MP_new_gen(Gen* place, int before, int opcode) {
    return il::new_gen(opcode, il::type::kNone, position_for(place, before == 1 ? kBefore : kAfter));
}

Gen* MP_change_gen_opcode(Gen* gen, int opcode) {
    if (il::operand_count(opcode) > slots(gen)) {
        Gen* previous = gen_previous(gen);
        il::ListPosition at = previous ? il::ListPosition(previous) : il::ListPosition(gen->previous);
        il::unlink_gen(gen);
        return il::new_gen(opcode, il::type::kNone, at);
    }
    for (int i = 1; i <= slots(gen); ++i) gen->operand(i) = nullptr;
    gen->opcode = static_cast<std::int16_t>(opcode);
    gen->type = il::type::kNone;
    gen->vector_length = 0;
    gen->flags = 0;
    return gen;
}

void MP_move_gen_range(Gen* place, int mode, Gen* first, Gen* last) {
    if (!place || !first || !last) return;
    std::vector<Gen*> chain;
    for (Gen* g = first;; g = static_cast<Gen*>(g->link)) {
        if (g == place) return;  // the place lies inside the range
        chain.push_back(g);
        if (g == last || !g->link) break;
    }
    for (Gen* g : chain) il::unlink_gen(g);
    Gen* after = mode == kBefore ? gen_previous(place) : place;
    il::ListPosition at = after ? il::ListPosition(after) : il::ListPosition(place->previous);
    for (Gen* g : chain) {
        il::insert_gen_after(g, at);
        at = il::ListPosition(g);
    }
}

Gen* MP_make_gen1(int opcode, il::ValueTypeCode type, Record* op1, Gen* place, int mode) {
    return MP_make_gen_from_template(opcode, type, op1, nullptr, nullptr, place, mode);
}

void MP_gen_to_cont(Gen* gen) {
    MP_adjust_use_counts(gen, -1);
    for (int i = 1; i <= slots(gen); ++i) gen->operand(i) = nullptr;
    gen->opcode = kContOpcode;
    gen->type = il::type::kNone;
    gen->flags = 0;
}

il::Cnt* MP_index_constant(std::uint32_t low, std::uint32_t) {
    return il::make_il_constant(il::type::kI4, 0, low);
}

bool MP_is_statement_marker(const Gen* gen) {
    if (!gen || !il::is_begin_marker(gen->opcode)) return false;
    const Record* s = const_cast<Gen*>(gen)->operand(1);
    return s && s->kind == il::kind::kSib;
}

Gen* MP_prev_statement_marker(Gen* gen) {
    for (Gen* g = gen; g; g = gen_previous(g))
        if (MP_is_statement_marker(g)) return g;
    return nullptr;
}

const char* MP_statement_file_name(const Record* statement) {
    if (!statement || statement->kind != il::kind::kSib) return "";
    const auto* s = reinterpret_cast<const front::StatementPosition*>(statement);
    return s->file ? s->file->text : "";
}

int MP_statement_line(const Record* statement) {
    if (!statement || statement->kind != il::kind::kSib) return 0;
    return reinterpret_cast<const front::PositionRecord*>(statement)->line;
}

const char* MP_marker_file_name(Gen* gen) {
    return MP_is_statement_marker(gen) ? MP_statement_file_name(gen->operand(1)) : "";
}

int MP_marker_line(Gen* gen) { return MP_is_statement_marker(gen) ? MP_statement_line(gen->operand(1)) : 0; }

const char* MP_gen_file_name(Gen* gen) {
    Gen* m = MP_prev_statement_marker(gen);
    return m ? MP_marker_file_name(m) : "";
}

int MP_block_line(il::Oud* block) { return block ? MP_marker_line(block->begin_marker()) : 0; }

int MP_region_line(Record* region) {
    if (!region || region->kind != il::kind::kScr) return 0;
    return MP_block_line(static_cast<il::Scr*>(region)->first_member);
}

Record* MP_gen_statement(Gen* gen) {
    for (Gen* g = gen; g; g = gen_previous(g)) {
        if (!il::is_begin_marker(g->opcode)) continue;
        Record* s = g->operand(1);
        return s && s->kind == il::kind::kSib ? s : nullptr;
    }
    return nullptr;
}

int MP_statement_fusion_id(const Record* statement) {
    if (!statement || statement->kind != il::kind::kSib) return 0;
    return reinterpret_cast<const front::PositionRecord*>(statement)->fusion_id;
}

void MP_set_statement_fusion_id(Record* statement, int id) {
    if (!statement || statement->kind != il::kind::kSib) return;
    reinterpret_cast<front::PositionRecord*>(statement)->fusion_id =
        static_cast<std::uint8_t>(id <= 0 ? 0 : (id - 1) % 255 + 1);
}

int MP_gen_line(Gen* gen) {
    Record* s = MP_gen_statement(gen);
    return s ? reinterpret_cast<const front::PositionRecord*>(s)->line : 0;
}

int MP_power_call_args(il::Gen* call, il::Record** x, il::Record** y) {
    *x = *y = nullptr;
    il::Record* list = call->operand(3);
    if (!list || list->kind != il::kind::kAad) return 0;
    auto* aad = static_cast<il::Aad*>(list);
    auto* first = static_cast<il::Aae*>(aad->words[0]);
    if (!first || !first->link || first->link->link) return 0;
    *x = first->value;
    *y = static_cast<il::Aae*>(first->link)->value;
    return 1;
}

}  // namespace rzq::opt
