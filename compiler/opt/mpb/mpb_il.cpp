#include "opt/mpb/mpb_il.h"

#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "opt/flow_graph.h"
#include "opt/placeholders.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Record;

namespace {

struct AttributeRow {
    int first, last;
    std::uint8_t c[7];
};
constexpr AttributeRow kRows[] = {
    {513, 513, {4, 1, 1, 16, 1, 0, 3}},  {514, 514, {7, 0, 1, 15, 0, 0, 4}},
    {517, 517, {13, 1, 1, 0, 1, 0, 0}},  {520, 520, {6, 1, 1, 0, 1, 0, 5}},
    {521, 521, {3, 1, 1, 1, 1, 0, 1}},   {522, 522, {2, 1, 1, 2, 1, 0, 2}},
    {523, 523, {0, 1, 1, 3, 1, 0, 1}},   {524, 524, {0, 1, 1, 4, 1, 0, 2}},
    {525, 525, {0, 1, 1, 0, 1, 0, 0}},   {528, 528, {0, 1, 1, 0, 1, 0, 0}},
    {544, 544, {8, 1, 1, 5, 1, 0, 2}},   {545, 545, {0, 1, 1, 6, 1, 0, 2}},
    {548, 548, {0, 1, 1, 7, 1, 0, 2}},   {555, 555, {1, 1, 1, 0, 0, 0, 0}},
    {558, 558, {0, 1, 1, 0, 0, 0, 6}},   {560, 560, {5, 1, 1, 8, 1, 1, 1}},
    {561, 561, {0, 1, 1, 9, 1, 1, 1}},   {562, 562, {0, 1, 1, 10, 1, 1, 1}},
    {563, 563, {0, 1, 1, 11, 1, 0, 0}},  {589, 589, {14, 0, 0, 0, 0, 0, 2}},
    {608, 608, {0, 0, 0, 0, 0, 0, 9}},   {641, 641, {14, 0, 0, 12, 0, 0, 2}},
    {650, 650, {0, 0, 0, 0, 0, 0, 8}},   {656, 659, {0, 0, 0, 13, 1, 0, 0}},
    {664, 664, {0, 0, 0, 14, 0, 0, 7}},  {672, 677, {0, 0, 0, 13, 1, 0, 0}},
    {689, 689, {0, 0, 0, 0, 0, 0, 10}},  {705, 705, {0, 0, 0, 0, 0, 0, 2}},
    {730, 730, {0, 1, 1, 0, 1, 0, 14}},
};

struct AttributeTable {
    std::uint8_t rows[256][7] = {};
    constexpr AttributeTable() {
        for (const AttributeRow& r : kRows)
            for (int op = r.first; op <= r.last; ++op)
                for (int c = 0; c < 7; ++c) rows[op - 512][c] = r.c[c];
    }
};
constexpr AttributeTable kTable{};

bool is_temp(const Record* r) { return r && r->kind == mkind::kTemp; }

void define_temp(Record* r, Gen* gen) {
    auto* t = static_cast<il::Std*>(r);
    t->link = gen;
    t->use_count = 0;
}
void use_temp(Record* r) {
    if (is_temp(r)) ++static_cast<il::Std*>(r)->use_count;
}

// One operand's share of the recount; answers the slots it takes.
int recount_operand(Gen* gen, Record* r, bool result) {
    if (!r) return 1;
    switch (r->kind) {
        case mkind::kTemp:
            if (result) define_temp(r, gen);
            else use_temp(r);
            return 1;
        case mkind::kPair: {
            auto* p = static_cast<il::Ctd*>(r);
            if (result) {
                p->link = gen;
                if (is_temp(p->first)) define_temp(p->first, gen);
                if (is_temp(p->second)) define_temp(p->second, gen);
            } else {
                use_temp(p->first);
                use_temp(p->second);
            }
            return 1;
        }
        case mkind::kArgList: {
            auto* a = static_cast<il::Aad*>(r);
            for (int i = 0; i < a->count && i < 8; ++i) use_temp(a->words[i]);
            return 2;
        }
        case il::kind::kBxd:
        case il::kind::kAxd:
        case il::kind::kExd: {
            auto* m = static_cast<il::Lgs*>(r);
            use_temp(m->second);
            use_temp(m->first);
            if (m->mode & 0x02) use_temp(m->third);
            return 1;
        }
        default: return 1;
    }
}

}  // namespace

const std::uint8_t (&mpb_opcode_attributes)[256][7] = kTable.rows;

bool mpb_passes_over(int opcode) {
    int high = (opcode >> 8) & 0xff;
    return high == 0x01 || high == 0x03;
}

int mpb_attribute(int opcode, int column) {
    if (opcode < 512 || opcode >= 768) return 0;
    return kTable.rows[opcode - 512][column];
}

bool mpb_first_operand_is_source(int opcode) {
    switch (opcode) {
        case mop::kStore:
        case mop::kCvstore:
        case mop::kVstore:
        case mop::kPush:
        case mop::kJmp:
        case mop::kReturn: return true;
        default: return false;
    }
}

bool is_int_or_logical_type(int t) {
    return (t >= il::type::kI1 && t <= il::type::kU8) || t == il::type::kL1 ||
           t == il::type::kL4 || t == il::type::kL2 || t == il::type::kL8;
}

bool is_eight_byte_integer(int t) {
    return t == il::type::kI8 || t == il::type::kU8 || t == il::type::kL8;
}

bool fits_signed_imm32(const il::Cnt* c) {
    int t = c->type;
    if ((t >= il::type::kI1 && t <= il::type::kI4) || (t >= il::type::kU1 && t <= il::type::kU4) ||
        t == il::type::kL1 || t == il::type::kL2 || t == il::type::kL4)
        return true;
    std::uint64_t v = c->word_pair();
    if (t == il::type::kI8) {
        auto s = static_cast<std::int64_t>(v);
        return s >= INT32_MIN && s <= INT32_MAX;
    }
    if (t == il::type::kU8 || t == il::type::kL8) return (v >> 31) == 0;
    return false;
}

bool fits_unsigned_imm32(const il::Cnt* c) {
    int t = c->type;
    if (t >= il::type::kI1 && t <= il::type::kI4) return true;
    if ((t >= il::type::kU1 && t <= il::type::kU4) || t == il::type::kL1 || t == il::type::kL2 ||
        t == il::type::kL4)
        return static_cast<std::int32_t>(c->word(0)) >= 0;
    if (t == il::type::kI8) {
        auto s = static_cast<std::int64_t>(c->word_pair());
        return s >= 0 && s <= INT32_MAX;
    }
    if (t == il::type::kU8 || t == il::type::kL8) return (c->word_pair() >> 31) == 0;
    return false;
}

bool is_constant(const Record* r) { return r && r->kind == mkind::kConstant; }
bool is_register_or_temp(const Record* r) {
    return r && (r->kind == mkind::kRegister || r->kind == mkind::kTemp);
}

void MPB_recount_gen_uses(Gen* gen) {
    if (gen->opcode < 0 || (il::opcode_property_table[gen->opcode].flags & il::opflag::kMarker))
        return;
    int n = il::operand_count(gen->opcode);
    const bool result = !mpb_first_operand_is_source(gen->opcode);
    for (int i = 1; i <= n;) {
        Record* r = gen->operand(i);
        i += recount_operand(gen, r, i == 1 && result);
    }
}

void MPB_recount_unit_uses(il::Pud* unit) {
    for (il::Oud* b = unit->first_block; b; b = next_block(b)) {
        if (b->flags & 0x02) continue;
        for (Record* r = b->begin; r; r = r->link) {
            Gen* g = as_gen(r);
            if (!g) break;
            MPB_recount_gen_uses(g);
            if (g == b->end) break;
        }
    }
}

void MPB_recount_temp_uses(il::Pud* unit) {
    MPB_recount_unit_uses(unit);
    MP_replace_std_unit(unit->first_block);
}

Gen* MPB_new_gen(Gen* position, bool before, int opcode) {
    il::ListPosition at = before ? il::ListPosition(position->previous) : il::ListPosition(position);
    return il::new_gen(opcode, il::type::kNone, at);
}

il::Std* MPB_load_into_temp(Gen* gen, Record* operand) {
    il::Std* t = il::new_std(operand->type);
    Gen* m = MPB_new_gen(gen, true, mop::kMove);
    m->type = operand->type;
    m->operand(1) = t;
    m->operand(2) = operand;
    t->link = m;
    t->use_count = 1;
    return t;
}

il::Std* MPB_convert_into_temp(Gen* gen, Record* operand) {
    il::Std* t = il::new_std(gen->type);
    Gen* c = MPB_new_gen(gen, true, mop::kConv);
    c->type = gen->type;
    c->operand(1) = t;
    c->operand(2) = operand;
    t->link = c;
    t->use_count = 1;
    return t;
}

Gen* MPB_move_into(Gen* gen, Record* destination, Record* source, bool before) {
    Gen* m = MPB_new_gen(gen, before, mop::kMove);
    m->type = destination->type;
    m->operand(1) = destination;
    m->operand(2) = source;
    return m;
}

Gen* MPB_next_real_gen(Gen* gen) {
    for (Gen* g = as_gen(gen->link); g; g = as_gen(g->link))
        if (g->opcode != mop::kSid && g->opcode != mop::kCont) return g;
    return nullptr;
}

void MPB_relink_gen(Gen* gen, Gen* position) {
    il::unlink_gen(gen);
    il::insert_gen_after(gen, il::ListPosition(position));
}

void MPB_make_cont(Gen* gen) { gen->opcode = mop::kCont; }

}  // namespace rzq::opt
