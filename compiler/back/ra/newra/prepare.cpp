// Register preparation for graph colouring: virtual register numbers for
// the values of the machine gens, hard registers through copies next to
// the instructions that need them, the check of a coloured unit and the
// copy of the gens that a fallback restores.
#include "back/ra/newra/prepare.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "back/gen_patterns.h"
#include "back/ra/newra/prera.h"
#include "back/ra/ra_internal.h"
#include "back/ra/ra_opcodes.h"
#include "il/backend_env.h"
#include "il/operations.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"

namespace rzq::back::ra::newra {

namespace {

constexpr int kFirstVirtual = 128;
// Room above the numbering for scratch registers, renaming and spill slots.
constexpr int kVirtualLimit = 16000;
constexpr int kEax = 0, kEcx = 1, kEdx = 2, kEsi = 6, kEdi = 7;

int size_of_type(int t) { return il::is_type_code(t) ? il::type_property_table[t].size : 0; }
bool floating_type(int t) { return il::is_type_code(t) && il::type_in_class(t, il::type_class::kReal); }

// A value that lives in one general register: a PRG or STD of an integer,
// logical or character type of at most four bytes (not a condition code).
bool integer_value(const il::Record* r) {
    if (!r || (r->kind != il::kind::kPrg && r->kind != il::kind::kStd)) return false;
    const int t = r->type;
    if (t == il::type::kCc || t == il::type::kCcr || !il::is_type_code(t) || floating_type(t)) return false;
    const int size = size_of_type(t);
    return size >= 1 && size <= 4;
}

// esp, ebp and ebx for the VARs of the register areas.
int area_register(const il::Record* r) {
    if (!r || r->kind != il::kind::kVar) return -1;
    switch (static_cast<const il::Var*>(r)->area_kind) {
    case il::area_kind::kSp: return 4;
    case il::area_kind::kFp: return 5;
    case il::area_kind::kGotBase: return 3;
    default: return -1;
    }
}

bool real_gen(const il::Gen* g) {
    return g->opcode >= il::op::kFirstMachineOpcode && g->extra &&
           !(il::opcode_property_table[g->opcode].flags & il::opflag::kMarker);
}

std::vector<il::Gen*> unit_gens(il::Pud* unit) {
    std::vector<il::Gen*> out;
    for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link))
        for (il::Gen* g : block_gens(b)) out.push_back(g);
    return out;
}

bool takes_part(const il::Pud* unit) {
    return unit->first_block && !(unit->frame_flags & il::pud_frame::kNoAllocation);
}

bool is_tied(int op) {
    switch (op) {
    case opc::kNot: case opc::kUmin: return true;
    default: return is_two_address(op);
    }
}

bool in_kinds(const il::Record* r, std::initializer_list<int> kinds) {
    if (!r) return true;
    for (int k : kinds)
        if (r->kind == k) return true;
    return false;
}

class UnitPreparer {
public:
    explicit UnitPreparer(il::Pud* unit) : unit_(unit) {}

    bool run() {
        for (il::Gen* g : unit_gens(unit_)) {
            if (!real_gen(g)) continue;
            const int n = il::operand_count(g->opcode);
            for (int k = 1; k <= n; ++k) fill(g, k);
            shape(g);
            if (next_ >= kVirtualLimit) return false;
        }
        // A move of a value into its own register is not needed.
        for (il::Gen* g : unit_gens(unit_))
            if (g->opcode == opc::kMove && g->extra && !floating_type(g->type) && integer_value(g->operand(1)) &&
                integer_value(g->operand(2)) && primary_register(g, 1) == primary_register(g, 2))
                delete_gen(g);
        return true;
    }

private:
    int number(const il::Record* r) {
        auto [it, fresh] = numbers_.try_emplace(r, next_);
        if (fresh) ++next_;
        return it->second;
    }
    int fresh() { return next_++; }

    // The register fields of operand k from its value records.
    void fill(il::Gen* g, int k) {
        il::Record* r = g->operand(k);
        if (!r) return;
        if (integer_value(r)) return set_registers(g, k, number(r), -1);
        if (r->kind == il::kind::kCtd) {
            auto* pair = static_cast<il::Ctd*>(r);
            int p = primary_register(g, k), s = secondary_register(g, k);
            if (integer_value(pair->first)) p = number(pair->first);
            if (integer_value(pair->second)) s = number(pair->second);
            return set_registers(g, k, p, s);
        }
        if (il::is_lgs_kind(r->kind)) {
            auto address = [&](il::Record* v) { return integer_value(v) ? number(v) : area_register(v); };
            return set_registers(g, k, address(lgs_base(r)), address(lgs_index(r)));
        }
        if (r->kind == il::kind::kCnt) return set_registers(g, k, -1, -1);
        if (int a = area_register(r); a >= 0) set_registers(g, k, a, -1);
    }

    il::Std* temporary(int type, il::Gen* definition) {
        il::Std* s = il::new_std(static_cast<il::ValueTypeCode>(type));
        s->use_count = 1;
        s->link = definition;
        return s;
    }

    // A move of `from` (its register word given) into a new temporary in
    // register `reg`, right before the gen.
    il::Std* copy_into(il::Gen* g, il::Record* from, std::uint32_t from_word, int type, int reg) {
        il::Std* t = temporary(type, nullptr);
        il::Gen* m = il::new_gen(opc::kMove, static_cast<il::ValueTypeCode>(type), il::ListPosition(g->previous), t, from);
        set_registers(m, 1, reg, -1);
        m->extra->words()[1] = from_word;
        t->link = m;
        return t;
    }
    // A move of a new temporary in register `reg` into `to`, right after the gen.
    il::Std* copy_out_of(il::Gen* g, il::Record* to, int type, int reg) {
        il::Std* t = temporary(type, g);
        il::Gen* m = il::new_gen(opc::kMove, static_cast<il::ValueTypeCode>(type), il::ListPosition(g), to, t);
        set_registers(m, 1, number(to), -1);
        set_registers(m, 2, reg, -1);
        return t;
    }
    static std::uint32_t word(const il::Gen* g, int k) { return const_cast<il::Gen*>(g)->extra->words()[k - 1]; }
    static std::uint32_t register_word(int reg) { return static_cast<std::uint16_t>(reg) | 0xffff0000u; }

    // Operand k read from register `reg`.
    void pin_source(il::Gen* g, int k, int reg) {
        il::Record* v = g->operand(k);
        if (!v) return;
        const int type = v->kind == il::kind::kCnt || il::is_lgs_kind(v->kind) ? g->type : v->type;
        g->operand(k) = copy_into(g, v, word(g, k), type, reg);
        set_registers(g, k, reg, -1);
    }
    // Operand k, a value, written in register `reg`.
    void pin_result(il::Gen* g, int k, int reg) {
        il::Record* v = g->operand(k);
        if (!integer_value(v)) return;
        g->operand(k) = copy_out_of(g, v, v->type, reg);
        set_registers(g, k, reg, -1);
    }
    // A register pair written in `first` and `second`.
    void pin_pair_result(il::Gen* g, int k, int first, int second) {
        auto* pair = static_cast<il::Ctd*>(g->operand(k));
        il::Record* parts[2] = {pair->first, pair->second};
        const int regs[2] = {first, second};
        int fields[2] = {primary_register(g, k), secondary_register(g, k)};
        for (int i = 0; i < 2; ++i)
            if (integer_value(parts[i])) {
                parts[i] = copy_out_of(g, parts[i], parts[i]->type, regs[i]);
                fields[i] = regs[i];
            }
        g->operand(k) = il::new_ctd(static_cast<il::ValueTypeCode>(pair->type), parts[0], parts[1]);
        g->operand(k)->link = g;
        set_registers(g, k, fields[0], fields[1]);
    }
    // A register pair read from `first` and `second`.
    void pin_pair_source(il::Gen* g, int k, int first, int second) {
        auto* pair = static_cast<il::Ctd*>(g->operand(k));
        il::Record* parts[2] = {pair->first, pair->second};
        const int regs[2] = {first, second};
        int fields[2] = {primary_register(g, k), secondary_register(g, k)};
        for (int i = 0; i < 2; ++i)
            if (integer_value(parts[i])) {
                parts[i] = copy_into(g, parts[i], register_word(fields[i]), parts[i]->type, regs[i]);
                fields[i] = regs[i];
            }
        g->operand(k) = il::new_ctd(static_cast<il::ValueTypeCode>(pair->type), parts[0], parts[1]);
        set_registers(g, k, fields[0], fields[1]);
    }

    // The result of a two-address instruction and its first source share
    // one number: the source is copied into it before, the result copied
    // out of it after.
    void tie(il::Gen* g) {
        if (floating_type(g->type) || il::operand_count(g->opcode) < 2) return;
        il::Record* d = g->operand(1);
        il::Record* s = g->operand(2);
        if (!d || !s || s->kind == il::kind::kCtd) return;
        il::Record* result = d->kind == il::kind::kCtd ? static_cast<il::Ctd*>(d)->first : d;
        if (!integer_value(result) || s == result) return;
        const int t = fresh();
        g->operand(2) = copy_into(g, s, word(g, 2), result->type, t);
        set_registers(g, 2, t, -1);
        il::Std* out = copy_out_of(g, result, result->type, t);
        if (d->kind == il::kind::kCtd) {
            const int second = secondary_register(g, 1);
            g->operand(1) = il::new_ctd(static_cast<il::ValueTypeCode>(d->type), out, static_cast<il::Ctd*>(d)->second);
            g->operand(1)->link = g;
            set_registers(g, 1, t, second);
        } else {
            g->operand(1) = out;
            set_registers(g, 1, t, -1);
        }
    }

    // A string instruction's address and count registers.
    void pin_string(il::Gen* g, std::initializer_list<std::pair<int, int>> places) {
        il::Record* count = nullptr;
        for (auto [k, reg] : places) {
            auto* ref = static_cast<il::Lgs*>(g->operand(k));
            if (!count) count = ref->fourth_operand();
            il::Record* base = lgs_base(ref);
            const int field = primary_register(g, k);
            copy_into(g, base, register_word(field), base->type, reg);
            set_registers(g, k, reg, -1);
        }
        if (integer_value(count)) copy_into(g, count, register_word(number(count)), count->type, kEcx);
        if (g->opcode == opc::kCmove && g->operand(3) == count && count) set_registers(g, 3, kEcx, -1);
    }

    void shape(il::Gen* g) {
        const int op = g->opcode;
        if (is_tied(op)) tie(g);
        if (is_shift(op) && integer_value(g->operand(3))) pin_source(g, 3, kEcx);
        switch (op) {
        case opc::kDivmod86:
            pin_source(g, 2, kEax);
            pin_source(g, 4, kEdx);
            pin_pair_result(g, 1, kEax, kEdx);
            break;
        case opc::kCdq:
            pin_source(g, 2, kEax);
            pin_pair_result(g, 1, kEax, kEdx);
            break;
        case opc::kCall: case opc::kVcallpe:
            if (g->operand(1) && g->operand(1)->kind == il::kind::kCtd) pin_pair_result(g, 1, kEax, kEdx);
            else pin_result(g, 1, kEax);
            break;
        case opc::kReturn:
            if (g->operand(1) && g->operand(1)->kind == il::kind::kCtd) pin_pair_source(g, 1, kEax, kEdx);
            else if (integer_value(g->operand(1))) pin_source(g, 1, kEax);
            break;
        case opc::kNstsw: pin_result(g, 1, kEax); break;
        case opc::kCcmp: pin_string(g, {{2, kEsi}, {3, kEdi}}); break;
        case opc::kCmove: pin_string(g, {{1, kEdi}, {2, kEsi}}); break;
        case opc::kCset:
            pin_string(g, {{1, kEdi}});
            if (integer_value(g->operand(2))) pin_source(g, 2, kEax);
            break;
        case opc::kLoad: case opc::kStore: case opc::kStorei: case opc::kMove:
            // A byte access to a wider value goes through a byte register.
            if (size_of_type(g->type) == 1) {
                if (op != opc::kStore && op != opc::kStorei && integer_value(g->operand(1)) &&
                    size_of_type(g->operand(1)->type) > 1)
                    pin_result(g, 1, kEax);
                if (op != opc::kLoad && integer_value(g->operand(2)) && size_of_type(g->operand(2)->type) > 1)
                    pin_source(g, 2, kEdx);
            }
            break;
        default: break;
        }
    }

    il::Pud* unit_;
    std::unordered_map<const il::Record*, int> numbers_;
    int next_ = kFirstVirtual;
};

// The base of a string instruction's reference: a value, no index, no displacement.
bool plain_string_reference(const il::Record* r) {
    if (!r || r->kind != il::kind::kBxd) return false;
    const auto* l = static_cast<const il::Lgs*>(r);
    return integer_value(l->second) && !l->first && l->displacement == 0;
}

// Whether the allocator's flow graph follows the gen's transfer of
// control: a branch or goto to a block, a jump (through a target list or
// to a computed place), a return, a call; a goto to a computed place is
// not followed.
bool followed_transfer(il::Gen* g) {
    const int op = g->opcode;
    if (!(il::opcode_property_table[op].flags & il::opflag::kControl) || op == opc::kReturn || op == opc::kJmp)
        return true;
    const il::Record* target = g->operand(1);
    const bool branch = (op >= 656 && op <= 661) || (op >= 671 && op <= 687) || op == opc::kGoto;
    return branch && target && target->kind == il::kind::kOud;
}

}  // namespace

int newra_unit_preparable(il::Pud* unit, const char** why) {
    auto refuse = [&](const char* text) {
        if (why) *why = text;
        return 0;
    };
    if (!takes_part(unit)) return 1;
    static const std::initializer_list<int> kSourceKinds = {il::kind::kVar, il::kind::kCnt, il::kind::kStd,
                                                            il::kind::kPrg};
    for (il::Gen* g : unit_gens(unit)) {
        if (!real_gen(g)) continue;
        const int op = g->opcode;
        if (op == opc::kAsmst) {
            std::fputs("!! asm statment is not supported.\n", il::error_stream());
            std::fflush(il::error_stream());
            std::abort();
        }
        if (op == opc::kCscan || op == opc::kGetGotBase || op == opc::kDivmod) {
            if (op != opc::kDivmod || floating_type(g->type)) return refuse("an instruction the preparation does not take");
            for (int k : {2, 3})
                if (!in_kinds(g->operand(k), {il::kind::kPrg, il::kind::kStd, il::kind::kBxd, il::kind::kAxd}))
                    return refuse("a division operand of another kind");
        }
        if (!followed_transfer(g)) return refuse("a transfer of control the flow graph does not follow");
        const int n = il::operand_count(op);
        for (int k = 1; k <= n; ++k) {
            const il::Record* r = g->operand(k);
            if (!r) continue;
            if (r->kind == il::kind::kVtd) return refuse("a vector value");
            // An eight-byte value of the 32-bit mode is a pair, never one operand.
            if ((r->kind == il::kind::kPrg || r->kind == il::kind::kStd) && !integer_value(r) &&
                r->type != il::type::kCc && r->type != il::type::kCcr && !floating_type(r->type) &&
                size_of_type(r->type) == 8)
                return refuse("an eight-byte value outside a register pair");
        }
        if (floating_type(g->type)) continue;
        const PreraEntry& e = prera_entry(op);
        if ((e.overwrite_operand || op == opc::kAdd || op == opc::kSub) && n >= 2) {
            if (!in_kinds(g->operand(2), kSourceKinds)) return refuse("a two-address source of another kind");
            if ((op == opc::kAdd || op == opc::kSub) && n >= 3 && !in_kinds(g->operand(3), kSourceKinds))
                return refuse("an addition operand of another kind");
        }
        if (is_shift(op) && area_register(g->operand(3)) < 0 && g->operand(3) &&
            g->operand(3)->kind == il::kind::kVar)
            return refuse("a shift count in memory");
        if (op == opc::kCcmp && (!plain_string_reference(g->operand(2)) || !plain_string_reference(g->operand(3))))
            return refuse("a string operand of another form");
        if ((op == opc::kCmove && (!plain_string_reference(g->operand(1)) || !plain_string_reference(g->operand(2)))) ||
            (op == opc::kCset && !plain_string_reference(g->operand(1))))
            return refuse("a string operand of another form");
    }
    return 1;
}

int newra_prepare_unit() {
    for (il::Pud* unit = il::next_pud(0, nullptr); unit; unit = il::next_pud(0, unit)) {
        if (!takes_part(unit)) continue;
        UnitPreparer p(unit);
        if (!p.run()) return 0;
    }
    return 1;
}

namespace {

bool same_place(const il::Gen* g, int k) {
    const il::Record* a = const_cast<il::Gen*>(g)->operand(1);
    const il::Record* b = const_cast<il::Gen*>(g)->operand(k);
    if (!a || !b) return a == b;
    const bool ar = a->kind != il::kind::kCnt && !il::is_lgs_kind(a->kind);
    const bool br = b->kind != il::kind::kCnt && !il::is_lgs_kind(b->kind);
    if (ar && br) return primary_register(g, 1) == primary_register(g, k);
    if (il::is_lgs_kind(a->kind) && il::is_lgs_kind(b->kind)) {
        if (a == b) return true;
        const auto* x = static_cast<const il::Lgs*>(a);
        const auto* y = static_cast<const il::Lgs*>(b);
        return x->kind == y->kind && x->displacement == y->displacement && x->second == y->second &&
               x->first == y->first && x->mode == y->mode && x->third == y->third &&
               primary_register(g, 1) == primary_register(g, k) && secondary_register(g, 1) == secondary_register(g, k);
    }
    return false;
}

bool general_register(int r) { return r >= 0 && r <= 7 && r != 4; }

}  // namespace

int newra_unit_allocated(il::Pud* unit, const char** why) {
    auto fail = [&](const char* text) {
        if (why) *why = text;
        return 0;
    };
    if (!takes_part(unit)) return 1;
    for (il::Gen* g : unit_gens(unit)) {
        if (!real_gen(g)) continue;
        const int op = g->opcode;
        if (op == opc::kCont || op == opc::kNoopt || op == opc::kEntry) continue;
        const int n = il::operand_count(op);
        const bool byte_access = size_of_type(g->type) == 1 &&
                                 (op == opc::kLoad || op == opc::kStore || op == opc::kStorei || op == opc::kMove);
        for (int k = 1; k <= n; ++k) {
            const il::Record* r = g->operand(k);
            if (!r) continue;
            const int p = primary_register(g, k), s = secondary_register(g, k);
            auto fits = [&](const il::Record* v, int reg) {
                if (!general_register(reg)) return false;
                return !(size_of_type(v->type) == 1 || byte_access) || reg <= 3;
            };
            if (integer_value(r) && !fits(r, p)) return fail("value operand without a machine register");
            if (r->kind == il::kind::kCtd) {
                const auto* pair = static_cast<const il::Ctd*>(r);
                if ((integer_value(pair->first) && !fits(pair->first, p)) ||
                    (integer_value(pair->second) && !fits(pair->second, s)))
                    return fail("register pair without machine registers");
            }
            if (il::is_lgs_kind(r->kind)) {
                const il::Record* base = lgs_base(const_cast<il::Record*>(r));
                const il::Record* index = lgs_index(const_cast<il::Record*>(r));
                if (integer_value(base) && !general_register(p)) return fail("address base without a register");
                if (area_register(base) >= 0 && p != area_register(base)) return fail("area base in another register");
                if (integer_value(index) && !general_register(s)) return fail("address index without a register");
            }
            if (area_register(r) >= 0 && p != area_register(r)) return fail("area variable in another register");
        }
        // Gens that code output writes without a pattern.
        if (op == opc::kAsmst || op == 953 || op == 954) continue;
        const Pattern* pattern = select_pattern(g);
        if (!pattern) return fail("no instruction pattern");
        const int letters = static_cast<int>(std::strlen(pattern->letters));
        for (int k = 2; k <= letters && k <= n; ++k)
            if (pattern->letters[k - 1] == '1' && !same_place(g, k)) return fail("two-address operands apart");
    }
    return 1;
}

// ---- the copy of the gens --------------------------------------------------------------------------

struct GenCheckpoint::State {
    struct GenState {
        il::Gen* gen;
        il::Gen fixed;
        std::vector<il::Record*> operands;
        il::Hdi* extra;
        std::vector<std::uint32_t> words;
        std::uint8_t bytes[2];
        std::uint16_t field;
    };
    std::vector<GenState> gens;
    std::vector<std::pair<il::Oud*, std::vector<unsigned char>>> blocks;
    std::vector<std::pair<il::Record*, std::vector<unsigned char>>> records;
    std::vector<std::pair<il::Pud*, void*>> units;
    std::unordered_set<const il::Record*> seen;

    template <class T>
    void keep(il::Record* r) {
        if (!seen.insert(r).second) return;
        std::vector<unsigned char> bytes(sizeof(T));
        std::memcpy(bytes.data(), static_cast<const void*>(r), sizeof(T));
        records.emplace_back(r, std::move(bytes));
    }
    void keep_operand(il::Record* r) {
        if (!r || seen.count(r)) return;
        switch (r->kind) {
        case il::kind::kStd: keep<il::Std>(r); break;
        case il::kind::kPrg: keep<il::Prg>(r); break;
        case il::kind::kCtd: {
            keep<il::Ctd>(r);
            auto* pair = static_cast<il::Ctd*>(r);
            keep_operand(pair->first);
            keep_operand(pair->second);
            break;
        }
        case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd: {
            keep<il::Lgs>(r);
            auto* l = static_cast<il::Lgs*>(r);
            keep_operand(l->first);
            keep_operand(l->second);
            keep_operand(l->fourth_operand());
            break;
        }
        default: break;
        }
    }
};

GenCheckpoint::GenCheckpoint() : state_(std::make_unique<State>()) {
    State& s = *state_;
    for (il::Pud* unit = il::next_pud(0, nullptr); unit; unit = il::next_pud(0, unit)) {
        s.units.emplace_back(unit, unit->allocation_link);
        for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link)) {
            // A label of an unoptimized compile has no optimizer fields,
            // which the allocator does not change.
            std::vector<unsigned char> bytes(il::oud_head_size());
            std::memcpy(bytes.data(), static_cast<const void*>(b), bytes.size());
            s.blocks.emplace_back(b, std::move(bytes));
            for (il::Record* r = b->begin; r; r = r->link) {
                auto* g = static_cast<il::Gen*>(r);
                State::GenState gs{};
                gs.gen = g;
                std::memcpy(static_cast<void*>(&gs.fixed), static_cast<const void*>(g), sizeof(il::Gen));
                const int n = g->opcode >= 0 ? il::operand_count(g->opcode) : 0;
                for (int k = 1; k <= n; ++k) {
                    gs.operands.push_back(g->operand(k));
                    s.keep_operand(g->operand(k));
                }
                gs.extra = g->extra;
                if (g->extra) {
                    for (int k = 0; k < n; ++k) gs.words.push_back(g->extra->words()[k]);
                    gs.bytes[0] = g->extra->bytes[0];
                    gs.bytes[1] = g->extra->bytes[1];
                    gs.field = g->extra->field;
                }
                s.gens.push_back(std::move(gs));
                if (r == b->end) break;
            }
        }
    }
}

GenCheckpoint::~GenCheckpoint() = default;

void GenCheckpoint::restore() {
    State& s = *state_;
    for (auto& [b, bytes] : s.blocks) std::memcpy(static_cast<void*>(b), bytes.data(), bytes.size());
    for (auto& [r, bytes] : s.records) std::memcpy(static_cast<void*>(r), bytes.data(), bytes.size());
    for (State::GenState& gs : s.gens) {
        il::Gen* g = gs.gen;
        std::memcpy(static_cast<void*>(g), static_cast<const void*>(&gs.fixed), sizeof(il::Gen));
        for (std::size_t k = 0; k < gs.operands.size(); ++k) g->operands()[k] = gs.operands[k];
        g->extra = gs.extra;
        if (g->extra) {
            for (std::size_t k = 0; k < gs.words.size(); ++k) g->extra->words()[k] = gs.words[k];
            g->extra->bytes[0] = gs.bytes[0];
            g->extra->bytes[1] = gs.bytes[1];
            g->extra->field = gs.field;
        }
    }
    for (auto& [unit, link] : s.units) unit->allocation_link = link;
}

}  // namespace rzq::back::ra::newra
