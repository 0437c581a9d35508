// Clean-ups of each expanded unit: single-use address arithmetic folded into
// the references that use it, the two-address form of integer operations,
// and REAL(4) and REAL(8) values that are only copied moved as integers.
#include <unordered_map>
#include <vector>

#include "back/ie/ie.h"
#include "il/type_descriptors.h"

namespace rzq::back::ie {

using namespace il::type;

namespace {

Gen* definition_of(Record* v) {
    return is_kind(v, il::kind::kStd) && is_kind(v->link, il::kind::kGen) ? static_cast<Gen*>(v->link) : nullptr;
}

// A value slot used once and defined by a gen that has it as operand 1.
Gen* single_use_definition(Record* v, ValueTypeCode type) {
    if (!is_kind(v, il::kind::kStd) || v->type != type || value_uses(v) != 1) return nullptr;
    Gen* d = definition_of(v);
    return d && il::operand_count(d->opcode) >= 1 && d->operand(1) == v ? d : nullptr;
}

bool usable_value(Record* x, Gen* definition, Gen* use) {
    if (is_kind(x, il::kind::kStd)) return true;
    return is_kind(x, il::kind::kPrg) && IE_operand_unchanged(x, definition, use);
}

bool small_constant(const Record* c) {
    if (!is_kind(c, il::kind::kCnt) || c->type != kI4) return false;
    std::uint32_t v = static_cast<const Cnt*>(c)->word(0);
    return v >= 1 && v <= 3;
}

bool static_like(const Record* e) {
    if (ie_settings().managed || is_kind(e, il::kind::kBtl)) return true;
    switch (entity_area(e)) {
        case 7: case 20: case 9: case 11: case 19: case 15: return true;
        default: return false;
    }
}

bool is_routine(const Record* e) {
    return is_kind(e, il::kind::kPud) || is_kind(e, il::kind::kErd) || is_kind(e, il::kind::kInd) ||
           is_kind(e, il::kind::kLbd);
}

void fold_index(Gen* gen, Lgs* l) {
    if (l->mode & 3) return;
    Record* index = l->first;
    Gen* d = single_use_definition(index, kI4);
    while (d && d->opcode == mop::kMove && single_use_definition(d->operand(2), kI4)) {
        Record* j = d->operand(2);
        l->first = j;
        il::unlink_gen(d);
        d = single_use_definition(j, kI4);
    }
    if (!d) return;
    if (d->opcode == mop::kSll && d->type == kI4 && small_constant(d->operand(3)) && d->operand(2) &&
        d->operand(2)->type == kI4 && usable_value(d->operand(2), d, gen)) {
        l->first = d->operand(2);
        l->mode = static_cast<std::uint8_t>((l->mode & ~3) | static_cast<Cnt*>(d->operand(3))->word(0));
        il::unlink_gen(d);
    } else if (d->opcode == mop::kAdd && d->type == kI4 && d->operand(2) == d->operand(3) &&
               usable_value(d->operand(2), d, gen)) {
        Record* x = d->operand(2);
        if (is_kind(x, il::kind::kStd)) value_uses(x)--;
        l->first = x;
        l->mode = static_cast<std::uint8_t>((l->mode & ~3) | 1);
        il::unlink_gen(d);
    } else if (d->opcode == mop::kAddr && is_kind(d->operand(2), il::kind::kBxd) && l->kind == il::kind::kBxd &&
               !l->second) {
        auto* b = static_cast<Lgs*>(d->operand(2));
        if (usable_value(b->first, d, gen) && usable_value(b->second, d, gen)) {
            l->first = b->first;
            l->second = b->second;
            l->mode = static_cast<std::uint8_t>((l->mode & ~3) | (b->mode & 3));
            l->displacement += b->displacement;
            il::unlink_gen(d);
        }
    }
}

void fold_address_constant(Gen*, Lgs* l) {
    if (ie_settings().opt_level != 0 || l->kind != il::kind::kBxd) return;
    Record* second = l->second;
    Gen* d = is_kind(second, il::kind::kStd) && (second->type == kI4 || second->type == kU4)
                 ? single_use_definition(second, second->type)
                 : nullptr;
    if (!d || d->opcode != mop::kMove || !is_kind(d->operand(2), il::kind::kAdc) || !static_like(l->link)) return;
    auto* a = static_cast<il::Adc*>(d->operand(2));
    l->kind = il::kind::kAxd;
    l->second = nullptr;
    l->displacement = a->displacement + entity_offset(a->link) + (l->displacement - entity_offset(l->link));
    il::unlink_gen(d);
}

void fold_memory_operand(Gen* gen, Record* op) {
    if (!is_kind(op, il::kind::kBxd) && !is_kind(op, il::kind::kAxd)) return;
    fold_index(gen, static_cast<Lgs*>(op));
    fold_address_constant(gen, static_cast<Lgs*>(op));
}

void fold_add_index(Gen* gen) {
    // A low half's add whose carry the high half takes stays an add.
    if (is_kind(gen->operand(1), il::kind::kCtd)) return;
    Gen* d = single_use_definition(gen->operand(2), kI4);
    if (!d) d = single_use_definition(gen->operand(2), kU4);
    if (!d) return;
    Record* x = nullptr;
    int scale = 0;
    if (d->opcode == mop::kAdd && d->type == kI4 && d->operand(2) == d->operand(3) && usable_value(d->operand(2), d, gen)) {
        x = d->operand(2);
        if (is_kind(x, il::kind::kStd)) value_uses(x)--;
        scale = 1;
    } else if (d->opcode == mop::kSll && small_constant(d->operand(3)) && d->operand(2) && d->operand(2)->type == kI4 &&
               usable_value(d->operand(2), d, gen)) {
        x = d->operand(2);
        scale = static_cast<int>(static_cast<Cnt*>(d->operand(3))->word(0));
    } else {
        return;
    }
    Record* b = gen->operand(3);
    bool constant = is_kind(b, il::kind::kCnt);
    Lgs* l = IE_CreateBXDScaled(constant ? static_cast<std::int32_t>(static_cast<Cnt*>(b)->word(0)) : 0,
                                il::type_descriptor(kI4), x, constant ? nullptr : b, scale, kI4);
    il::unlink_gen(d);
    gen->opcode = mop::kAddr;
    gen->operand(2) = l;
    gen->operand(3) = nullptr;
}

void fold_push_address(Gen* gen) {
    bool push = gen->opcode == mop::kPush;
    Record*& slot = gen->operand(push ? 1 : 2);
    Gen* d = single_use_definition(slot, slot ? slot->type : 0);
    if (!d || d->opcode != mop::kAddr || !is_kind(d->operand(2), il::kind::kAxd)) return;
    auto* a = static_cast<Lgs*>(d->operand(2));
    if (a->first || a->second) return;
    Record* e = a->link;
    if (push ? !(is_routine(e) || static_like(e)) : (is_routine(e) || !static_like(e))) return;
    il::unlink_gen(d);
    il::Adc* adc = il::make_adc(kU4, a->displacement, e);
    slot = adc;
}

template <class F>
void for_each_gen(Oud* b, F f) {
    for (Record* r = b->begin; r && r->kind == il::kind::kGen;) {
        Gen* g = static_cast<Gen*>(r);
        Record* next = g->link;
        f(g);
        if (g == b->end) break;
        r = next;
    }
}

Record* first_part(Record* d) { return is_kind(d, il::kind::kCtd) ? static_cast<Ctd*>(d)->first : d; }

Gen* insert_before(Gen* g, int opcode, ValueTypeCode type) {
    Gen* n = il::new_gen(opcode, type, nullptr);
    n->extra = il::new_perm_record<il::Hdi>(il::kind::kHdi, sizeof(std::uint32_t) * il::operand_count(opcode));
    n->id = g->id;
    n->link = g;
    n->previous = g->previous;
    *g->previous = n;
    g->previous = &n->link;
    return n;
}

Gen* insert_after(Gen* g, int opcode, ValueTypeCode type) {
    Gen* n = il::new_gen(opcode, type, g);
    n->extra = il::new_perm_record<il::Hdi>(il::kind::kHdi, sizeof(std::uint32_t) * il::operand_count(opcode));
    n->id = g->id;
    return n;
}

// ---- f2i ----------------------------------------------------------------------------------
bool floating_value(const Record* v) {
    return (is_kind(v, il::kind::kStd) || is_kind(v, il::kind::kPrg)) && (v->type == kR4 || v->type == kR8);
}

template <class F>
void for_each_value(Record* op, F f) {
    if (!op) return;
    switch (op->kind) {
        case il::kind::kStd: case il::kind::kPrg: f(op); break;
        case il::kind::kGpl:
            for (Record* item = op; item; item = item->link) for_each_value(gpl_value(item), f);
            break;
        case il::kind::kCtd:
            for_each_value(static_cast<Ctd*>(op)->first, f);
            for_each_value(static_cast<Ctd*>(op)->second, f);
            break;
        case il::kind::kAad: for_each_value(static_cast<il::Aad*>(op)->words[1], f); break;
        case 113: ie_error(err::kGeneral);
        default: break;
    }
}

bool plain_copy(const Gen* g) {
    if (g->opcode != mop::kLoad && g->opcode != mop::kStore && g->opcode != mop::kMove) return false;
    const Record* a = g->operands()[0];
    const Record* b = g->operands()[1];
    return a && b && a->type == b->type;
}

struct HalfMap {
    std::unordered_map<Record*, Record*> halves;    // value slots, per block
    std::unordered_map<Record*, Record*>* prg_halves;  // PRG values, per unit
};

Record* second_half(Record* v, HalfMap& map) {
    if (is_kind(v, il::kind::kStd)) {
        auto it = map.halves.find(v);
        if (it != map.halves.end()) return it->second;
        if (map.halves.size() >= 1024) ie_error(0x84033d);
        Record* h = IE_CreateTemp(kI4);
        value_uses(h) = value_uses(v);
        map.halves[v] = h;
        return h;
    }
    auto* p = static_cast<Prg*>(v);
    auto it = map.prg_halves->find(p);
    if (it != map.prg_halves->end()) return it->second;
    auto* h = il::new_perm_record<Prg>(il::kind::kPrg);
    h->type = kI4;
    h->register_number = kNoRegister;
    h->link = p->link;
    p->link = h;
    p->type = kI4;
    (*map.prg_halves)[p] = h;
    return h;
}

}  // namespace

bool IE_operand_unchanged(const Record* value, Gen* definition, Gen* use) {
    for (Record* r = definition ? definition->link : nullptr; r && r != use; r = r->link) {
        if (r->kind != il::kind::kGen) return false;
        auto* g = static_cast<Gen*>(r);
        if (g->opcode == mop::kAsmst) return false;
        if (il::operand_count(g->opcode) >= 1) {
            Record* o1 = g->operand(1);
            if (o1 == value) return false;
            if (is_kind(o1, il::kind::kCtd) &&
                (static_cast<Ctd*>(o1)->first == value || static_cast<Ctd*>(o1)->second == value))
                return false;
        }
    }
    return true;
}

void IE_two_address_form(Gen* gen) {
    Record* d = first_part(gen->operand(1));
    Record* s1 = gen->operand(2);
    Record* s2 = il::operand_count(gen->opcode) >= 3 ? gen->operand(3) : nullptr;
    if (!d || !s1 || s1->type != d->type || !(is_kind(d, il::kind::kStd) || is_kind(d, il::kind::kPrg)))
        ie_error(err::kTypeError);
    if (is_kind(d, il::kind::kStd)) {
        Pud* unit = ie_state().unit;
        d->kind = il::kind::kPrg;
        d->link = unit->prgs;
        unit->prgs = static_cast<Prg*>(d);
    }
    if (s1 == d) return;
    if (s2 != d) {
        Gen* m = insert_before(gen, mop::kMove, d->type);
        m->operand(1) = d;
        m->operand(2) = s1;
        gen->operand(2) = d;
        return;
    }
    Record* t = IE_NewPrg(d->type);
    Gen* after = insert_after(gen, mop::kMove, d->type);
    after->operand(1) = d;
    after->operand(2) = t;
    gen->operand(1) = t;
    gen->operand(2) = t;
    Gen* before = insert_before(gen, mop::kMove, d->type);
    before->operand(1) = t;
    before->operand(2) = s1;
}

void IE_float_moves_as_integer(Pud* unit) {
    auto blocks = [&](auto f) {
        for (Oud* b = unit->first_block; b; b = static_cast<Oud*>(b->link)) {
            f(b);
            if (b == unit->return_block) break;
        }
    };
    auto skipped = [](const Gen* g) {
        return g->opcode == mop::kSid || (il::opcode_property_table[g->opcode].flags & il::opflag::kMarker);
    };
    blocks([&](Oud* b) {
        for_each_gen(b, [&](Gen* g) {
            if (skipped(g)) return;
            for (int i = 1; i <= il::operand_count(g->opcode); ++i)
                for_each_value(g->operand(i), [](Record* v) { value_mark(v) &= ~kMarkSeen; });
        });
    });
    blocks([&](Oud* b) {
        for_each_gen(b, [&](Gen* g) {
            if (skipped(g) || plain_copy(g)) return;
            for (int i = 1; i <= il::operand_count(g->opcode); ++i)
                for_each_value(g->operand(i), [](Record* v) {
                    if (il::type_in_class(v->type, il::type_class::kReal)) value_mark(v) |= kMarkSeen;
                });
        });
    });
    for (bool changed = true; changed;) {
        changed = false;
        blocks([&](Oud* b) {
            for_each_gen(b, [&](Gen* g) {
                if (g->opcode != mop::kMove || (g->type != kR4 && g->type != kR8)) return;
                Record* a = g->operand(1);
                Record* s = g->operand(2);
                if (!floating_value(a) || !floating_value(s)) return;
                bool ma = value_mark(a) & kMarkSeen, ms = value_mark(s) & kMarkSeen;
                if (ma != ms) {
                    value_mark(a) |= kMarkSeen;
                    value_mark(s) |= kMarkSeen;
                    changed = true;
                }
            });
        });
    }
    std::unordered_map<Record*, Record*> prg_halves;
    blocks([&](Oud* b) {
        HalfMap map{{}, &prg_halves};
        for_each_gen(b, [&](Gen* g) {
            if (g->type != kR4 && g->type != kR8) return;
            bool r8 = g->type == kR8;
            switch (g->opcode) {
                case mop::kLoad: {
                    Record* v = g->operand(1);
                    if (!floating_value(v) && !(is_kind(v, il::kind::kStd) || is_kind(v, il::kind::kPrg)))
                        ie_error(0x84046c);
                    if (value_mark(v) & kMarkSeen) return;
                    auto* ref = static_cast<Lgs*>(g->operand(2));
                    if (!is_kind(ref, il::kind::kBxd) && !is_kind(ref, il::kind::kAxd)) ie_error(0x84037b);
                    Record* high = r8 ? second_half(v, map) : nullptr;
                    g->type = kI4;
                    ref->type = kI4;
                    v->type = kI4;
                    if (r8) {
                        Gen* h = insert_after(g, mop::kLoad, kI4);
                        Lgs* copy = il::copy_lgs(ref);
                        copy->displacement += 4;
                        h->operand(1) = high;
                        h->operand(2) = copy;
                        if (is_kind(high, il::kind::kStd)) high->link = h;
                    }
                    break;
                }
                case mop::kStore: {
                    auto* ref = static_cast<Lgs*>(g->operand(1));
                    Record* v = g->operand(2);
                    if (!is_kind(ref, il::kind::kBxd) && !is_kind(ref, il::kind::kAxd)) ie_error(0x840357);
                    if (is_kind(v, il::kind::kCnt)) {
                        // A constant stored directly (0.0): the I4 words of its value.
                        auto* c = static_cast<Cnt*>(v);
                        g->type = kI4;
                        ref->type = kI4;
                        g->operand(2) = il::make_il_constant(kI4, 0, c->word(0));
                        if (r8) {
                            Gen* h = insert_after(g, mop::kStore, kI4);
                            Lgs* copy = il::copy_lgs(ref);
                            copy->displacement += 4;
                            h->operand(1) = copy;
                            h->operand(2) = il::make_il_constant(kI4, 0, c->word(1));
                        }
                        break;
                    }
                    if (!(is_kind(v, il::kind::kStd) || is_kind(v, il::kind::kPrg))) ie_error(0x840358);
                    if (value_mark(v) & kMarkSeen) return;
                    Record* high = r8 ? second_half(v, map) : nullptr;
                    g->type = kI4;
                    ref->type = kI4;
                    v->type = kI4;
                    if (r8) {
                        Gen* h = insert_after(g, mop::kStore, kI4);
                        Lgs* copy = il::copy_lgs(ref);
                        copy->displacement += 4;
                        h->operand(1) = copy;
                        h->operand(2) = high;
                    }
                    break;
                }
                case mop::kMove: {
                    Record* d = g->operand(1);
                    Record* s = g->operand(2);
                    if (!(is_kind(d, il::kind::kStd) || is_kind(d, il::kind::kPrg)))
                        ie_error(is_kind(s, il::kind::kCnt) ? 0x8403a7 : 0x8403d4);
                    if (value_mark(d) & kMarkSeen) return;
                    if (is_kind(s, il::kind::kCnt)) {
                        auto* c = static_cast<Cnt*>(s);
                        Record* high = r8 ? second_half(d, map) : nullptr;
                        g->type = kI4;
                        d->type = kI4;
                        g->operand(2) = il::make_il_constant(kI4, 0, c->word(0));
                        if (r8) {
                            Gen* h = insert_after(g, mop::kMove, kI4);
                            h->operand(1) = high;
                            h->operand(2) = il::make_il_constant(kI4, 0, c->word(1));
                            if (is_kind(high, il::kind::kStd)) high->link = h;
                        }
                    } else {
                        if (!(is_kind(s, il::kind::kStd) || is_kind(s, il::kind::kPrg))) ie_error(0x8403d5);
                        Record* dh = r8 ? second_half(d, map) : nullptr;
                        Record* sh = r8 ? second_half(s, map) : nullptr;
                        g->type = kI4;
                        d->type = kI4;
                        s->type = kI4;
                        if (r8) {
                            Gen* h = insert_after(g, mop::kMove, kI4);
                            h->operand(1) = dh;
                            h->operand(2) = sh;
                            if (is_kind(dh, il::kind::kStd)) dh->link = h;
                        }
                    }
                    break;
                }
                default: break;
            }
        });
    });
}

void IE_finish_unit(Pud* unit) {
    if (unit->unit_kind == 2 || unit->unit_kind == 7) return;
    ie_state().unit = unit;
    for (Oud* b = unit->first_block; b; b = static_cast<Oud*>(b->link)) {
        for_each_gen(b, [](Gen* g) {
            switch (g->opcode) {
                case mop::kLoad: fold_memory_operand(g, g->operand(2)); break;
                case mop::kStore:
                    fold_memory_operand(g, g->operand(1));
                    fold_push_address(g);
                    break;
                case mop::kPush: fold_push_address(g); break;
                case mop::kAddr:
                    if (!is_kind(g->operand(2), il::kind::kAdc)) fold_memory_operand(g, g->operand(2));
                    break;
                case mop::kAdd:
                    if (g->type == kI4 || g->type == kU4) fold_add_index(g);
                    break;
                default: break;
            }
        });
        if (ie_switches().e) {
            for_each_gen(b, [](Gen* g) {
                if (g->type == kR4 || g->type == kR8) return;
                switch (g->opcode) {
                    case mop::kAdd: case mop::kSub: case mop::kMult: case mop::kSubwb: case mop::kAddwc:
                    case mop::kSll: case mop::kSrl: case mop::kSra: case mop::kAnd: case mop::kOr: case mop::kExor:
                    case mop::kRor: case mop::kRol: IE_two_address_form(g); break;
                    default: break;
                }
            });
        }
        if (b == unit->return_block) break;
    }
    if (ie_switches().f2i) IE_float_moves_as_integer(unit);
}

}  // namespace rzq::back::ie
