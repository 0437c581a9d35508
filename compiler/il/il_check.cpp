#include "il/il_check.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "il/backend_env.h"
#include "il/il_dump.h"
#include "il/internal_error.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"

namespace rzq::il {

namespace {

// ---- phase selection ------------------------------------------------------------

int g_chosen = -1;

constexpr int kVshape = 182;

struct PhasePrefix {
    const char* text;
    int checkpoint;
    bool machine;
    bool mpa;
    bool register_phase;
};
constexpr PhasePrefix kPhasePrefixes[] = {
    {"MPA2", checkpoint::kMpa2, false, false, false},
    {"FFE", checkpoint::kFe, false, false, false},
    {"MPA", checkpoint::kMpa, false, true, false},
    {"Instruction Extension phase", checkpoint::kIe, true, false, false},
    {"MPB", checkpoint::kMpb, true, false, false},
    {"RA", checkpoint::kRa, true, false, true},
    {"FRA", checkpoint::kRa, true, false, true},
};

constexpr const char* kCheckLabels[] = {
    "OUD連鎖のCHECK\n",        "IS/IP対応のCHECK\n",       "ISと分岐のCHECK\n",
    "言連鎖のCHECK\n",          "言とオペランドのCHECK\n",  "言とオペランドの型のCHECK\n",
    "分岐先の存在のCHECK\n",    "PRG簿のCHECK\n",           "coordinate_idのCHECK\n",
    "一時名簿のCHECK\n",        "PRG簿のCHECK\n",
};

// ---- operand tables --------------------------------------------------------------

// Opcode ranges: 0 IL (0-255), 1 IL (256-511), 2 machine (512-767), 3 machine (768-1023).
constexpr int kRanges = 4;
constexpr int kEmptySlot = 256;  // the index of an empty slot's kind bit

struct KindBit {
    int kind;
    std::uint32_t bits[kRanges];
};
constexpr KindBit kKindBits[] = {
    {kEmptySlot, {0x100000, 0x4000, 0x10000, 0x20}},
    {5, {0x1000000, 0x10000, 0x80000, 0}},
    {6, {0x8, 0x10, 0x4, 0}},
    {7, {0x2000, 0x200, 0x100, 0}},
    {8, {0x800000, 0x8000, 0x40000, 0}},
    {12, {0x800, 0x100, 0x200, 0}},
    {16, {0x10000, 0x400, 0x800, 0}},
    {17, {0x200, 0x80, 0x40, 0x8}},
    {20, {0x4000000, 0x40000, 0x200000, 0x40}},
    {21, {0x10000000, 0x100000, 0x800000, 0x80}},
    {22, {0, 0x2, 0, 0x1}},
    {23, {0x200000, 0x2000, 0x20000, 0}},
    {24, {0, 0x200000, 0, 0}},
    {28, {0x4, 0, 0, 0}},
    {29, {0, 0x20000, 0, 0}},
    {30, {0x1, 0x4, 0x1, 0x2}},
    {32, {0x40, 0, 0x8, 0}},
    {37, {0x20000, 0, 0, 0}},
    {38, {0x400000, 0, 0, 0}},
    {39, {0x100, 0x40, 0x20, 0}},
    {40, {0x1000, 0, 0, 0}},
    {61, {0x80000, 0, 0x8000, 0}},
    {64, {0x8000000, 0, 0x400000, 0}},
    {65, {0x4000, 0, 0x400, 0}},
    {72, {0x20000000, 0, 0x1000000, 0}},
    {75, {0, 0x20, 0, 0}},
    {102, {0x8000, 0x800, 0x2000, 0x10}},
    {103, {0x2, 0x8, 0x2, 0x4}},
    {104, {0x2000000, 0x80000, 0, 0}},
    {105, {0, 0, 0x100000, 0}},
    {106, {0x40000000, 0, 0, 0}},
    {112, {0x400, 0, 0x80, 0}},
    {113, {0x80, 0, 0x10, 0}},
    {114, {0, 0, 0x1000, 0}},
    {128, {0x40000, 0x1000, 0x4000, 0}},
    {129, {0x10, 0, 0, 0}},
    {130, {0, 0x1, 0, 0}},
    {139, {0x20, 0, 0, 0}},
};

int range_of(int opcode) { return (opcode >> 8) & 3; }

// The kind's bit in the range's table; 0 when the kind is not listed.
std::uint32_t kind_bit(int kind_code, int range) {
    for (const KindBit& k : kKindBits)
        if (k.kind == kind_code) return k.bits[range];
    return 0;
}

// Kind masks of the rows below, by kind codes.
std::uint32_t kinds(int range, std::initializer_list<int> codes) {
    std::uint32_t m = 0;
    for (int c : codes) m |= kind_bit(c, range);
    return m;
}

std::uint32_t type_bit(int code, bool machine) {
    if ((code >= 0 && code <= 18) || code == 23 || code == 25 || code == 26 || (code >= 28 && code <= 30) ||
        (machine && code == 24))
        return 1u << code;
    return 0x80000000u;
}

std::uint32_t types(std::initializer_list<int> codes) {
    std::uint32_t m = 0;
    for (int c : codes) m |= 1u << c;
    return m;
}

constexpr std::uint32_t kAll = 0xffffffffu;

std::uint32_t integer_real_logical_types() {
    return types({type::kI1, type::kI2, type::kI4, type::kI8, type::kU1, type::kU2, type::kU4, type::kU8,
                  type::kR4, type::kR8, type::kR16, type::kR10, type::kL1, type::kL2, type::kL4, type::kL8});
}
std::uint32_t logical_types() { return types({type::kL1, type::kL2, type::kL4, type::kL8}); }
std::uint32_t real_types() { return types({type::kR4, type::kR8, type::kR16, type::kR10}); }

struct SlotMasks {
    std::uint32_t kind = kAll;
    std::uint32_t type = kAll;
};

// The masks of an opcode's operand slot: the rows the checker knows, every
// kind and type elsewhere.
SlotMasks slot_masks(int opcode, int slot) {
    const int r = range_of(opcode);
    const int empty = kEmptySlot;
    SlotMasks m;
    auto values = [&] { return kinds(r, {kind::kVar, kind::kPrg, kind::kStd}); };
    auto references = [&] { return kinds(r, {kind::kBxd, kind::kAxd, kind::kExd}); };
    switch (opcode) {
        case 1:  // load
            m.kind = slot == 1 ? values() : slot == 2 ? references() : kAll;
            m.type = integer_real_logical_types();
            break;
        case 2:  // store
            if (slot == 1) m.kind = references();
            if (slot == 2) m.kind = values() | kind_bit(kind::kCnt, r);
            break;
        case 8:  // move
            if (slot == 1) m.kind = values();
            if (slot == 2) m.kind = values() | kind_bit(kind::kCnt, r);
            break;
        case 9:  // add
            if (slot == 1) m.type = kAll & ~logical_types();
            break;
        case 43:  // conv
            if (slot == 3) m.kind = kind_bit(kind::kTed, r);
            break;
        case 95:  // calle
            if (slot == 1) m.kind = values() | references() | kind_bit(empty, r);
            if (slot == 2)
                m.kind = kinds(r, {kind::kPud, kind::kErd, kind::kInd, kind::kLbd, kind::kVar, kind::kCnt,
                                   kind::kPrg, kind::kStd, kind::kSed});
            if (slot == 3) m.kind = kinds(r, {kind::kAad, kind::kEsd, empty});
            if (slot == 4) m.kind = kind_bit(empty, r);
            if (slot == 5) m.kind = kinds(r, {kind::kGpl, empty});
            break;
        case 152: case 160: case 161: case 162: case 163: case 164: case 165:  // goto, branches
            if (slot == 1) {
                m.kind = kind_bit(kind::kOud, r);
                m.type = type_bit(type::kNone, false);
            }
            break;
        case 23:  // select
            if (slot == 4) m.type = logical_types();
            break;
        case 154:  // gotbl
            if (slot == 1) m.kind = kind_bit(kind::kBtl, r);
            if (slot == 3) m.kind = kind_bit(kind::kCnt, r);
            break;
        case 176:  // sid
            if (slot == 1) m.kind = kinds(r, {kind::kSib, empty});
            break;
        case 513:  // machine load
            if (slot == 1) m.kind = kinds(r, {kind::kPrg, kind::kStd, kind::kCtd});
            if (slot == 2) m.kind = kinds(r, {kind::kBxd, kind::kAxd});
            break;
        case 530:  // machine trunc
            if (slot == 2) {
                m.kind = kinds(r, {kind::kPrg, kind::kStd});
                m.type = real_types();
            }
            break;
        case 609: case 615:  // machine lt and blt take no operand
            m.kind = 0;
            m.type = 0;
            break;
        default:
            break;
    }
    if (r == 3) m.type = kAll;
    return m;
}

// ---- the run ---------------------------------------------------------------------

struct Run {
    std::uint32_t mask = 0;
    bool machine = false;
    bool mpa = false;
    bool register_phase = false;
    bool fra = false;
    std::FILE* err = nullptr;
};

unsigned word_of(const void* p) { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p)); }

const char* op_name(const Gen* g) {
    if (g->opcode < 0 || g->opcode >= 1024) return "UNKNOWN";
    const char* n = opcode_property_table[g->opcode].name;
    return n ? n : "UNKNOWN";
}

int opcode_flags(int opcode) {
    if (opcode < 0 || opcode >= 1024) return 0;
    return opcode_property_table[opcode].flags;
}

bool is_used_opcode(int opcode) {
    return opcode >= 0 && opcode < 1024 && opcode_property_table[opcode].opcode != kUnusedOpcode;
}

Gen* first_gen(const Oud* b) { return static_cast<Gen*>(b->begin); }
Gen* next_gen(const Gen* g) { return static_cast<Gen*>(g->link); }
// The operation before g in its block, or null at the head.
Gen* previous_gen(const Oud* b, const Gen* g) {
    if (!g->previous || g->previous == &const_cast<Oud*>(b)->begin) return nullptr;
    return reinterpret_cast<Gen*>(g->previous);
}

// Edge lists: successor (ISD) and predecessor (IPD) records hold the other
// block in their third word.
Oud* edge_block(Record* edge) { return static_cast<Oud*>(*record_word(edge, 3)); }
bool has_successor(const Oud* b, const Oud* target) {
    for (Record* e = b->successors; e; e = e->link)
        if (edge_block(e) == target) return true;
    return false;
}
bool has_predecessor(const Oud* b, const Oud* source) {
    for (Record* e = b->predecessors; e; e = e->link)
        if (edge_block(e) == source) return true;
    return false;
}

bool is_control(int opcode) { return (opcode_flags(opcode) & opflag::kControl) != 0; }
bool is_marker(int opcode) { return (opcode_flags(opcode) & opflag::kMarker) != 0; }

// The slot of a transfer's target block; 0 for transfers without one.
int target_slot(const Gen* g) {
    switch (g->opcode) {
        case 138: case 650: case 153: case 155: case 157: return 0;
        case 174: case 605: case 122: {
            int n = operand_count(g->opcode);
            return n < 3 ? n : 3;
        }
        default: return operand_count(g->opcode) >= 1 ? 1 : 0;
    }
}

Btl* branch_table(Gen* g) {
    for (int i = 1; i <= operand_count(g->opcode); ++i) {
        Record* r = g->operand(i);
        if (r && r->kind == kind::kBtl) return static_cast<Btl*>(r);
    }
    return nullptr;
}

struct UnitLists {
    std::unordered_set<const Record*> blocks;
    std::unordered_set<const Record*> variables;  // the unit's and its hosts'
    std::unordered_set<const Record*> prgs;
    std::unordered_set<const Record*> aads;
    std::unordered_set<const Record*> esds;
};

void collect_lists(Pud* unit, UnitLists& lists) {
    for (Oud* b = unit->first_block; b; b = static_cast<Oud*>(b->link)) {
        if (!lists.blocks.insert(b).second) break;
        if (b == unit->last_block) break;
    }
    for (Pud* u = unit; u; u = u->parent)
        for (Record* v = u->variables; v; v = v->link)
            if (!lists.variables.insert(v).second) break;
    for (Record* p = unit->prgs; p; p = p->link)
        if (!lists.prgs.insert(p).second) break;
    for (Record* a = unit->aads; a; a = a->link)
        if (!lists.aads.insert(a).second) break;
    for (Record* e = unit->esd_list; e; e = e->link)
        if (!lists.esds.insert(e).second) break;
}

// The records below an operand that the membership and temporaries checks
// read: the operand itself and the operands of storage references and
// register pairs within it.
// With walked_lists, an ESD met again (one descriptor that several calls
// name) is not walked again: each of its entries is one slot. With
// laid_out (machine level, where IE has stored a call's arguments by
// operations of their own), an ESD below the slot (an argument, a storage
// reference's base) is its image alone, and a storage reference among a
// call's arguments only the memory the call reaches: what is below them is
// not walked.
void nested_operands(Record* r, std::vector<Record*>& out, int depth = 0,
                     std::unordered_set<const Record*>* walked_lists = nullptr, bool laid_out = false) {
    if (!r || depth > 16) return;
    if (walked_lists && r->kind == kind::kEsd && !walked_lists->insert(r).second) return;
    out.push_back(r);
    if (laid_out && depth > 0 && r->kind == kind::kEsd) return;
    if (is_lgs_kind(r->kind)) {
        auto* l = static_cast<Lgs*>(r);
        nested_operands(l->link, out, depth + 1, walked_lists, laid_out);
        nested_operands(l->first, out, depth + 1, walked_lists, laid_out);
        nested_operands(l->second, out, depth + 1, walked_lists, laid_out);
        nested_operands(l->fourth_operand(), out, depth + 1, walked_lists, laid_out);
    } else if (r->kind == kind::kCtd) {
        auto* c = static_cast<Ctd*>(r);
        nested_operands(c->first, out, depth + 1, walked_lists, laid_out);
        nested_operands(c->second, out, depth + 1, walked_lists, laid_out);
    } else if (r->kind == kind::kEsd) {
        for (auto* e = static_cast<Esd*>(r); e; e = static_cast<Esd*>(e->link)) {
            for (int i = 0; i < e->argument_count; ++i)
                if (e->entries()[i].kind != esd_entry::kImmediate) nested_operands(e->entries()[i].operand, out, depth + 1, walked_lists, laid_out);
            if (!(e->flags & 0x08)) break;
        }
    } else if (r->kind == kind::kAad) {
        auto* a = static_cast<Aad*>(r);
        for (Record* item = a->words[0]; item; item = item->link) {
            Record* value = static_cast<Aae*>(item)->value;
            if (laid_out && value && is_lgs_kind(value->kind)) out.push_back(value);
            else nested_operands(value, out, depth + 1, walked_lists, laid_out);
        }
        nested_operands(a->words[2], out, depth + 1, walked_lists, laid_out);
        nested_operands(a->words[3], out, depth + 1, walked_lists, laid_out);
    }
}

class Checker {
public:
    Checker(const Run& run) : run_(run) {}

    void unit(Pud* u);
    void coordinate_ids(Pud* u);

private:
    void block_chain(Pud* u, Oud* b);
    void edges(Oud* b);
    void branch_edges(Oud* b);
    void first_operation(Oud* b);
    void operation_chain(Oud* b, Gen* g);
    void operands_machine(Oud* b, Gen* g);
    void operands_il(Oud* b, Gen* g);
    void branch_targets(Oud* b, Gen* g, bool after_transfer);
    void membership(Pud* u, Oud* b, Gen* g);
    void temporaries(Oud* b, Gen* g);

    const Run& run_;
    UnitLists lists_;
    std::unordered_set<const Gen*> seen_;
};

void Checker::block_chain(Pud* u, Oud* b) {
    if (b == u->first_block && !(b->flags & kOudAlternateEntry))
        std::fprintf(run_.err, "label_%d: error: 連鎖の先頭が入口処理単位ではありません\n", b->label_id);
    auto* next = static_cast<Oud*>(b->link);
    if (next && b != u->last_block && next->previous != b)
        std::fprintf(run_.err, "label_%d: error: OUD連鎖に誤りがあります\n", next->label_id);
}

void Checker::edges(Oud* b) {
    for (Record* e = b->successors; e; e = e->link) {
        Oud* t = edge_block(e);
        if (!t || !has_predecessor(t, b))
            std::fprintf(run_.err, "label_%d,label_%d: error: IS/IPの対応がとれていません\n", b->label_id,
                         t ? t->label_id : 0);
    }
    for (Record* e = b->predecessors; e; e = e->link) {
        Oud* s = edge_block(e);
        if (!s || !has_successor(s, b))
            std::fprintf(run_.err, "label_%d,label_%d: error: IS/IPの対応がとれていません\n", b->label_id,
                         s ? s->label_id : 0);
    }
}

void Checker::branch_edges(Oud* b) {
    Gen* after = nullptr;
    for (Gen* g = b->end; g; after = g, g = previous_gen(b, g)) {
        int op = g->opcode;
        if (is_marker(op)) continue;
        bool call = op == 96 || op == 608;
        Btl* table = branch_table(g);
        if (!is_control(op) && !(call && table)) break;
        if (op == 138 || op == 153 || op == 155 || op == 650) break;
        auto report = [&](const Oud* t) {
            std::fprintf(run_.err, "label_%d,%s(%.8x),label_%d: error: IS連鎖上に存在しません\n", b->label_id,
                         op_name(g), word_of(g), t ? static_cast<int>(t->label_id) : 0);
        };
        if (op == 96 || op == 154 || op == 156 || op == 608 || op == 666) {
            if (!table) continue;
            for (int i = 0; i < table->count; ++i)
                if (table->targets()[i] && !has_successor(b, table->targets()[i])) report(table->targets()[i]);
            if (table->default_target && !has_successor(b, table->default_target)) report(table->default_target);
            continue;
        }
        if (after && after->opcode == 664) continue;
        int slot = target_slot(g);
        if (!slot) continue;
        Record* t = g->operand(slot);
        if (t && t->kind == kind::kOud && !has_successor(b, static_cast<Oud*>(t))) report(static_cast<Oud*>(t));
    }
}

void Checker::first_operation(Oud* b) {
    Gen* g = first_gen(b);
    if (!g) {
        std::fprintf(run_.err, "label_%d: error: 先頭言が存在しません\n", b->label_id);
        return;
    }
    if (!is_begin_marker(g->opcode) || g->previous != &b->begin)
        std::fprintf(run_.err, "label_%d,%s(%.8x): error: 先頭言に誤りがあります\n", b->label_id, op_name(g),
                     word_of(g));
}

void Checker::operation_chain(Oud* b, Gen* g) {
    Gen* s = next_gen(g);
    if (s && s->previous != &g->link)
        std::fprintf(run_.err, "label_%d,%s(%.8x): error: 言連鎖に誤りがあります\n", b->label_id, op_name(g),
                     word_of(g));
    if (is_end_marker(g->opcode) && (s || g != b->end))
        std::fprintf(run_.err, "label_%d,%s(%.8x): error: 最終言に誤りがあります\n", b->label_id, op_name(g),
                     word_of(g));
}

std::uint32_t checked_kind_bit(const Record* r, int range) {
    int code = r ? r->kind : kEmptySlot;
    std::uint32_t bit = kind_bit(code, range);
    if (!bit) report_internal_error(kIeUnsupportedFold);
    return bit;
}

void Checker::operands_machine(Oud* b, Gen* g) {
    int op = g->opcode;
    if (!is_used_opcode(op)) {
        std::fprintf(run_.err, "label_%d,%#.x(%.8x): error: invalid GEN\n", b->label_id, op, word_of(g));
        return;
    }
    // ldcw (710) and nstcw (711) move the x87 control word: IE gives them no value type.
    bool typeless = is_marker(op) || is_control(op) || op == 606 || op == 608 || op == 640 || op == 692 ||
                    op == 696 || op == 710 || op == 711 || op == 745;
    if (g->type >= type::kCount || (g->type == type::kNone && !typeless)) {
        std::fprintf(run_.err, "label_%d,%s(%.8x): error: invalid GEN type\n", b->label_id, op_name(g),
                     word_of(g));
        return;
    }
    int range = range_of(op);
    for (int i = 1; i <= operand_count(op); ++i) {
        Record* r = g->operand(i);
        if (!r) continue;
        SlotMasks m = slot_masks(op, i);
        if (!(m.kind & checked_kind_bit(r, range)))
            std::fprintf(run_.err, "label_%d,%s(%.8x): error: invalid operand (%d) BO %s(%#.x).\n", b->label_id,
                         op_name(g), word_of(g), i, record_kind_name(r->kind), r->kind);
        if (!(m.type & type_bit(r->type, true)))
            std::fprintf(run_.err, "label_%d,%s(%.8x): error: invalid operand (%d) TYPE %s(%#.x).\n",
                         b->label_id, op_name(g), word_of(g), i,
                         is_type_code(r->type) ? type_property_table[r->type].name : "?", r->type);
        if (r->kind == kind::kVar) {
            auto* v = static_cast<Var*>(r);
            if (v->area_kind == area_kind::kFp) {
                std::fprintf(run_.err, "label_%d,%s(%.8x): error: invalid operand (%d) BO fp(%s,%#.x)\n",
                             b->label_id, op_name(g), word_of(g), i, record_kind_name(r->kind), r->kind);
            } else if ((v->area_kind < area_kind::kSp || v->area_kind > area_kind::kCw) && !(op == 608 && i == 1) &&
                       op != 692) {
                std::fprintf(run_.err, "label_%d,%s(%.8x): error: invalid operand (%d) BO %s(%#.x).\n",
                             b->label_id, op_name(g), word_of(g), i, record_kind_name(r->kind), r->kind);
            }
        }
        if (i == 1 && r->kind == kind::kStd && !run_.register_phase && !reads_slot_one(g->opcode) &&
            static_cast<Std*>(r)->definition() != g)
            std::fprintf(run_.err, "label_%d,%s(%.8x): error: BAD STD(%#.x) STD_definepoint_tn (%#.x)\n",
                         b->label_id, op_name(g), word_of(g), word_of(r),
                         word_of(static_cast<Std*>(r)->definition()));
    }
}

void Checker::operands_il(Oud* b, Gen* g) {
    int op = g->opcode;
    if (op >= op::kFirstMachineOpcode || !is_used_opcode(op)) {
        std::fprintf(run_.err, "label_%d,%#.x(%.8x): error: invalid GEN\n", b->label_id, op, word_of(g));
        return;
    }
    if (g->type >= type::kCount) {
        std::fprintf(run_.err, "label_%d,%s(%.8x): error: invalid GEN type\n", b->label_id, op_name(g),
                     word_of(g));
        return;
    }
    bool typeless = is_marker(op) || op == 94 || op == 96 || op == 138 || (op >= 152 && op <= 157) ||
                    op == 178 || op == 179 || op == 180 || op == 182 || op == 184 || op == 352;
    if (g->type == type::kNone && !typeless) {
        std::fprintf(run_.err, "label_%d,%s(%.8x): error: invalid GEN type (0x%x==%s)\n", b->label_id,
                     op_name(g), word_of(g), g->type, type_property_table[g->type].name);
        return;
    }
    int range = range_of(op);
    int n = operand_count(op);
    for (int i = 1; i <= n; ++i) {
        Record* r = g->operand(i);
        std::uint32_t bit = checked_kind_bit(r, range);
        if (r && (r->kind == kind::kSzd || r->kind == kind::kVsr)) continue;
        if (!(slot_masks(op, i).kind & bit))
            std::fprintf(run_.err, "label_%d,%s(%.8x): error: invalid operand (%d) BO %s(%#.x)\n", b->label_id,
                         op_name(g), word_of(g), i, r ? record_kind_name(r->kind) : "nil", r ? r->kind : 0);
    }
    if (run_.mask & check_bit::kOperandTypes) {
        bool missed = false;
        for (int i = 1; i <= n; ++i) {
            Record* r = g->operand(i);
            if (!(slot_masks(op, i).type & type_bit(r ? r->type : type::kNone, false))) {
                std::fprintf(run_.err, "label_%d,%s(%.8x): error: invalid operand(%d) type\n", b->label_id,
                             op_name(g), word_of(g), i);
                missed = true;
            }
        }
        if (missed) print_il_node_line(g, run_.err);
    }
    if (op >= 9 && op <= 14 && n >= 1) {
        bool size4 = type_property_table[g->type].size == 4;
        for (int i = 1; i <= n; ++i) {
            Record* r = g->operand(i);
            if (!r) continue;
            bool ok = size4 ? is_type_code(r->type) && type_property_table[r->type].size == 4 : r->type == g->type;
            if (!ok) {
                std::fprintf(run_.err, "label_%d,%s(%.8x): error: invalid operand type\n", b->label_id, op_name(g),
                             word_of(g));
                break;
            }
        }
    }
    if (op == 5 && n >= 1) {
        Record* r = g->operand(1);
        int t = r ? r->type : type::kNone;
        bool wide = address_width() == 64;
        if (!(t == type::kI4 || t == type::kU4 || (wide && (t == type::kI8 || t == type::kU8))))
            std::fprintf(run_.err, "label_%d,%s(%.8x): error: invalid Addr-GEN type\n", b->label_id, op_name(g),
                         word_of(g));
    }
    if (op == 1 || op == 2) {
        Record* r = g->operand(op == 1 ? 2 : 1);
        if (r && is_lgs_kind(r->kind) && (static_cast<Lgs*>(r)->flags & lgs_flag::kFourthOperand) &&
            !type_in_class(r->type, type_class::kAggregate) && r->type != type::kChar && r->type != type::kNchar) {
            std::fprintf(run_.err, "label_%d,%s(%.8x): error: LGS_stringdata_att\n", b->label_id, op_name(g),
                         word_of(g));
            print_il_node_line(g, run_.err);
        }
    }
    if (run_.mpa && n >= 1) {
        Record* r = g->operand(1);
        if (r && r->kind == kind::kStd && static_cast<Std*>(r)->definition() != g)
            std::fprintf(run_.err, "label_%d,%s(%.8x): error: BAD STD(%#.x) STD_definepoint_tn (%#.x)\n",
                         b->label_id, op_name(g), word_of(g), word_of(r),
                         word_of(static_cast<Std*>(r)->definition()));
    }
}

void Checker::branch_targets(Oud* b, Gen* g, bool after_transfer) {
    int op = g->opcode;
    if (after_transfer && !is_marker(op) && !is_control(op)) {
        std::fprintf(run_.err, "label_%d,%s(%.8x): error: 分岐言の後に実行言が存在します\n", b->label_id,
                     op_name(g), word_of(g));
        return;
    }
    auto check_target = [&](const Oud* t) {
        if (!t)
            std::fprintf(run_.err, "label_%d: error:分岐先がNULLです\n", b->label_id);
        else if (!lists_.blocks.count(t))
            std::fprintf(run_.err, "label_%d,%s(%.8x),label_%d: error: 分岐先が存在しません\n", b->label_id,
                         op_name(g), word_of(g), t->label_id);
    };
    bool call = op == 96 || op == 608;
    if (!is_control(op) && !call) return;
    if (Btl* table = branch_table(g)) {
        for (int i = 0; i < table->count; ++i) check_target(table->targets()[i]);
        if (table->default_target) check_target(table->default_target);
        return;
    }
    if (call) return;
    int slot = target_slot(g);
    if (!slot) return;
    Record* t = g->operand(slot);
    if (!t)
        check_target(nullptr);
    else if (t->kind == kind::kOud)
        check_target(static_cast<Oud*>(t));
}

void Checker::membership(Pud* u, Oud* b, Gen* g) {
    std::vector<Record*> records;
    for (int i = 1; i <= operand_count(g->opcode); ++i) {
        // A vshape's shape variable belongs to the compile unit, on no
        // unit's variable list.
        if (i == 1 && g->opcode == kVshape) continue;
        nested_operands(g->operand(i), records);
    }
    // A record of the unit's list, else one line naming the list.
    auto listed = [&](const Record* r, const std::unordered_set<const Record*>& list, const char* what) {
        if (list.count(r)) return true;
        std::fprintf(run_.err, "label_%d,%s(0x%x),%s(0x%x): error: NO %s in PUD chain\n", b->label_id, op_name(g),
                     word_of(g), record_kind_name(r->kind), word_of(r), what);
        return false;
    };
    for (Record* r : records) {
        switch (r->kind) {
            case kind::kVar: {
                auto* v = static_cast<Var*>(r);
                if (listed(r, lists_.variables, "VAR") && v->nesting_level > u->nesting_level)
                    std::fprintf(run_.err,
                                 "label_%d,%s(0x%x): error: var(0x%x) level (%d) in pud(0x%x) level (%d)\n",
                                 b->label_id, op_name(g), word_of(g), word_of(r), v->nesting_level, word_of(u),
                                 u->nesting_level);
                break;
            }
            case kind::kPrg: {
                if (listed(r, lists_.prgs, "PRG") && run_.register_phase && unit_optimization_level(u) != 0 &&
                    b->region && static_cast<Scr*>(b->region)->back_target &&
                    static_cast<Prg*>(r)->coordinate_id <= 0) {
                    std::fprintf(run_.err, "label_%d,%s(0x%x),%s(0x%x): error:BAD coordinate_id(%d)\n", b->label_id,
                                 op_name(g), word_of(g), record_kind_name(r->kind), word_of(r),
                                 static_cast<Prg*>(r)->coordinate_id);
                }
                break;
            }
            case kind::kAad:
                listed(r, lists_.aads, "AAD");
                break;
            case kind::kEsd:
                listed(r, lists_.esds, "ESD");
                break;
            case kind::kExd:
                if (!r->link)
                    std::fprintf(run_.err, "label_%d,%s(0x%x),%s(0x%x): error: EXD_baseaddr==NULL\n", b->label_id,
                                 op_name(g), word_of(g), record_kind_name(r->kind), word_of(r));
                break;
            default:
                break;
        }
    }
}

void Checker::temporaries(Oud* b, Gen* g) {
    std::vector<Record*> records;
    int n = operand_count(g->opcode);
    auto below = [this](Record* r, std::vector<Record*>& out) { nested_operands(r, out, 0, nullptr, run_.machine); };
    for (int i = 1; i <= n; ++i) {
        Record* r = g->operand(i);
        // The result slot defines its temporaries: a STD, or those of a CTD
        // (a result with its condition code); a conditional move also reads them.
        if (i == 1 && r && !is_conditional_move(g->opcode)) {
            if (r->kind == kind::kStd) continue;
            if (r->kind == kind::kCtd) {
                for (Record* part : {static_cast<Ctd*>(r)->first, static_cast<Ctd*>(r)->second})
                    if (part && part->kind != kind::kStd) below(part, records);
                continue;
            }
        }
        below(r, records);
    }
    for (Record* r : records) {
        if (r->kind != kind::kStd) continue;
        const Gen* d = static_cast<Std*>(r)->definition();
        if (!d || !seen_.count(d))
            std::fprintf(run_.err, "label_%d,%s(%.8x),%s(%.8x): error: UNDEFINED.\n", b->label_id, op_name(g),
                         word_of(g), record_kind_name(r->kind), word_of(r));
    }
    seen_.insert(g);
}

void Checker::coordinate_ids(Pud* u) {
    std::unordered_map<int, const Record*> holders;
    auto note = [&](const Record* r, int id) {
        if (id == 0 || id == -1 || id < 0 || id > 8191) return;
        auto [it, fresh] = holders.emplace(id, r);
        if (!fresh)
            std::fprintf(run_.err, "%s(%.8x),%s(%.8x),%s(%.8x),coordinate_id(%d): error: コーディネート番号が重複しています\n",
                         record_kind_name(u->kind), word_of(u), record_kind_name(it->second->kind),
                         word_of(it->second), record_kind_name(r->kind), word_of(r), id);
    };
    std::unordered_set<const Record*> seen;
    for (Record* v = u->variables; v && seen.insert(v).second; v = v->link)
        note(v, static_cast<Var*>(v)->coordinate_id);
    for (Record* p = u->prgs; p && seen.insert(p).second; p = p->link)
        note(p, static_cast<Prg*>(p)->coordinate_id);
}

void Checker::unit(Pud* u) {
    collect_lists(u, lists_);
    const bool optimized = unit_optimization_level(u) != 0;
    const std::uint32_t mask = run_.mask;
    if ((mask & check_bit::kEdges) && optimized && u->region_root) {
        auto* root = static_cast<Scr*>(u->region_root);
        for (Scr* s = next_scr_node(1, root); s; s = next_scr_node(1, s)) {
            if (s->back_target) {
                int count = 0;
                for (Record* e = s->back_target->successors; e; e = e->link) ++count;
                if (count != 1)
                    std::fprintf(run_.err, "label_%d,OUD_is_num=%d: error: back targetのISが複数あります\n",
                                 s->back_target->label_id, count);
            }
            if (s == root) break;
        }
    }
    if ((mask & check_bit::kCoordinateIds) && optimized) coordinate_ids(u);
    std::unordered_set<const Oud*> visited;
    for (Oud* b = u->first_block; b; b = static_cast<Oud*>(b->link)) {
        if (!visited.insert(b).second) break;
        if (mask & check_bit::kBlockChain) block_chain(u, b);
        if ((mask & check_bit::kEdges) && optimized) edges(b);
        if ((mask & check_bit::kBranchEdges) && optimized) branch_edges(b);
        first_operation(b);
        bool after_transfer = false;
        std::unordered_set<const Gen*> ops;
        for (Gen* g = first_gen(b); g; g = next_gen(g)) {
            if (!ops.insert(g).second) break;
            if (mask & check_bit::kOperationChain) operation_chain(b, g);
            if ((mask & check_bit::kOperands) && !run_.fra) {
                if (run_.machine)
                    operands_machine(b, g);
                else
                    operands_il(b, g);
            }
            int op = g->opcode;
            if ((mask & check_bit::kBranchTargets) && (is_control(op) || op == 96 || op == 608 || after_transfer))
                branch_targets(b, g, after_transfer);
            if (mask & check_bit::kListMembership) membership(u, b, g);
            if (mask & check_bit::kTemporaries) temporaries(b, g);
            if (is_control(op)) after_transfer = true;
            if (g == b->end) break;
        }
        if (b == u->last_block) break;
    }
}

// ---- storage-reference sharing -----------------------------------------------------

template <class Visit>
void each_operation(Visit visit) {
    for (Pud* u = next_pud(0, nullptr); u; u = next_pud(0, u)) {
        std::unordered_set<const Oud*> visited;
        for (Oud* b = u->first_block; b && visited.insert(b).second; b = static_cast<Oud*>(b->link)) {
            std::unordered_set<const Gen*> ops;
            for (Gen* g = first_gen(b); g && ops.insert(g).second; g = next_gen(g)) {
                visit(b, g);
                if (g == b->end) break;
            }
            if (b == u->last_block) break;
        }
    }
}

// The storage references below an operation's slots (asmst and OpenMP
// records are not walked).
std::vector<Lgs*> storage_references(Gen* g, std::unordered_set<const Record*>& walked_lists) {
    std::vector<Record*> records;
    if (g->opcode != 184 && g->opcode != 696)
        for (int i = 1; i <= operand_count(g->opcode); ++i) {
            Record* r = g->operand(i);
            if (r && r->kind != 61) nested_operands(r, records, 0, &walked_lists);
        }
    std::vector<Lgs*> out;
    for (Record* r : records)
        if (is_lgs_kind(r->kind)) out.push_back(static_cast<Lgs*>(r));
    return out;
}

void storage_sharing(std::FILE* err) {
    std::unordered_set<const Record*> walked_lists;
    each_operation([&walked_lists](Oud*, Gen* g) {
        for (Lgs* l : storage_references(g, walked_lists)) l->flags &= ~lgs_flag::kInUse;
    });
    walked_lists.clear();
    each_operation([err, &walked_lists](Oud* b, Gen* g) {
        for (Lgs* l : storage_references(g, walked_lists)) {
            if (l->flags & lgs_flag::kInUse)
                std::fprintf(err, "label_%d,%s(0x%x),%s(0x%x): error: re-use LGS\n", b->label_id, op_name(g),
                             word_of(g), record_kind_name(l->kind), word_of(l));
            l->flags |= lgs_flag::kInUse;
        }
    });
}

}  // namespace

int chosen_checkpoint() { return g_chosen; }
void reset_chosen_checkpoint() { g_chosen = -1; }

void check_il(const CheckRequest& request) {
    BackendEnvironment& env = backend_env();
    Run run;
    run.err = error_stream();
    const char* phase = env.phase_name ? env.phase_name : "";
    if (request.trace) std::fprintf(run.err, "phase %s\n", phase);
    for (const PhasePrefix& p : kPhasePrefixes) {
        if (std::strncmp(phase, p.text, std::strlen(p.text)) != 0) continue;
        g_chosen = p.checkpoint;
        run.machine = p.machine;
        run.mpa = p.mpa;
        run.register_phase = p.register_phase;
        run.fra = std::strncmp(phase, "FRA", 3) == 0;
        break;
    }
    if (g_chosen < 0 || !request.masks) return;
    run.mask = request.masks[g_chosen];
    if (request.verbose)
        for (int i = 0; i < 11; ++i)
            if (run.mask & (1u << i)) std::fputs(kCheckLabels[i], run.err);
    Cud* cud = env.compile_unit;
    if (!cud || !run.mask) return;
    Pud* first = cud->first_unit;
    if (run.mpa && first && unit_optimization_level(first) != 0 && request.rebuild_flow_graphs)
        request.rebuild_flow_graphs();
    if ((run.mask & check_bit::kStorageSharing) && !run.machine) storage_sharing(run.err);
    for (Pud* u = next_pud(0, nullptr); u; u = next_pud(0, u)) {
        Checker c(run);
        c.unit(u);
    }
    std::fflush(run.err);
}

}  // namespace rzq::il
