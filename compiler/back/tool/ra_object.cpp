// Writes a COFF object of a compile unit whose machine-level gens use
// virtual registers (PRG and STD values), through the compiler's own
// storage layout, register allocation, frame pass, code output and object
// writer:
//   FACT (N), linker name _fact_: the recursive INTEGER factorial, N by
//        reference;
//   FILLSUM (K, TOTAL), linker name _fillsum_: a recursive subroutine that
//        fills its 4,000-byte local array with I * K (I = 0 .. 999), sums
//        it, adds FILLSUM (K - 1) for K > 1 and stores the sum in TOTAL;
//   CHAR3 (N), linker name _char3_: a CHARACTER(3) function giving
//        "x", the digit N and "!";
//   MAIN, linker name _main: prints "fact=" FACT(5) and "fillsum="
//        FILLSUM(3) through tl_show, and CHAR3(7) through tl_puts.
// Usage: rzq_ra_object OUTPUT.obj
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "back/code_output.h"
#include "back/coff_writer.h"
#include "back/data_emitter.h"
#include "back/ra/register_allocation.h"
#include "back/storage_layout.h"
#include "back/tool/object_output.h"
#include "driver/static_data.h"
#include "il/backend_env.h"
#include "il/constants.h"
#include "il/memory_pool.h"
#include "il/operations.h"
#include "il/records.h"
#include "il/storage_refs.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"
#include "il/variables.h"

using namespace rzq;
using namespace rzq::back;

namespace {

constexpr int kLoad = 513, kStore = 514, kAddr = 517, kMove = 520, kAdd = 521, kSub = 522, kMult = 523,
              kConv = 555, kCall = 608, kEntry = 640, kCmp = 641, kReturn = 650, kPush = 697, kBltcc = 672,
              kBlecc = 673;

il::Cnt* constant(std::int32_t v, int type = il::type::kI4) {
    return il::make_il_constant(static_cast<il::ValueTypeCode>(type), v < 0 ? 0xffffffffu : 0,
                                static_cast<std::uint32_t>(v));
}

il::Ted* sized(int type, std::uint32_t size, int alignment) {
    return il::intern_type_descriptor(static_cast<il::ValueTypeCode>(type), constant(static_cast<std::int32_t>(size)),
                                      static_cast<std::int16_t>(alignment));
}

// Builds one program unit: its variables, blocks and gens.
class Unit {
public:
    Unit(il::Pud& unit, int kind, const char* name, const char* linker_name) : unit_(unit) {
        unit.kind = il::kind::kPud;
        unit.unit_kind = static_cast<std::uint8_t>(kind);
        unit.nesting_level = 1;
        unit.name = il::make_spelling(name);
        set_record_linker_name(&unit, linker_name);
    }
    il::Var* local(int type, std::uint32_t size, int alignment, bool array = false) {
        il::Var* v = il::add_pud_var(&unit_, sized(type, size, alignment), nullptr);
        v->storage_class = il::storage_class::kFortLocal;
        if (array) v->layout_flags |= il::var_layout::kArray;
        return v;
    }
    // A dummy argument: the VAR holding its address.
    il::Var* dummy() {
        il::Var* address = il::add_pud_var(&unit_, il::type_descriptor(il::type::kI4), nullptr);
        address->storage_class = il::storage_class::kAuto;
        auto* d = static_cast<il::DummyArgument*>(il::alloc_perm(sizeof(il::DummyArgument)));
        *d = il::DummyArgument{};
        d->address = address;
        il::DummyArgument** tail = &unit_.dummies;
        while (*tail) tail = &(*tail)->next;
        *tail = d;
        return address;
    }
    il::Prg* prg() { return il::new_prg(il::type::kI4, &unit_); }
    il::Std* std4(int type = il::type::kI4) { return il::new_std(static_cast<il::ValueTypeCode>(type)); }
    il::Oud* block() {
        il::Oud* b = il::new_oud(unit_.last_block, nullptr);
        if (!unit_.first_block) unit_.first_block = b;
        unit_.last_block = b;
        at_ = b->begin_marker();
        return b;
    }
    void at_end(il::Oud* b) { at_ = static_cast<il::Gen*>(reinterpret_cast<il::Record*>(b->end->previous)); }
    il::Gen* gen(int opcode, il::Record* a = nullptr, il::Record* b = nullptr, il::Record* c = nullptr,
                 int type = il::type::kI4) {
        il::Gen* g = il::new_gen(opcode, static_cast<il::ValueTypeCode>(type), at_, a, b, c);
        at_ = g;
        return g;
    }
    // [fp + the variable's offset + d], with an index register scaled by 4.
    il::Lgs* frame(il::Var* v, std::int32_t d = 0, il::Record* index = nullptr, int type = il::type::kI4) {
        return il::make_lgs(il::kind::kBxd, static_cast<il::ValueTypeCode>(type), v->offset + d, v, index ? 2 : 0,
                            index, il::pud_fp_var(&unit_), nullptr, nullptr, nullptr);
    }
    // [base + d]
    il::Lgs* at(il::Record* base, std::int32_t d = 0, int type = il::type::kI4) {
        return il::make_lgs(il::kind::kBxd, static_cast<il::ValueTypeCode>(type), d, nullptr, 0, nullptr, base,
                            nullptr, nullptr, nullptr);
    }
    il::Lgs* static_var(il::Var* v, int type = il::type::kI4) {
        return il::make_lgs(il::kind::kAxd, static_cast<il::ValueTypeCode>(type), 0, v, 0, nullptr, nullptr, nullptr,
                            nullptr, nullptr);
    }
    // Loads the value a dummy argument addresses.
    il::Record* argument_value(il::Var* address) {
        il::Std* p = std4();
        gen(kLoad, p, frame(address));
        il::Std* v = std4();
        gen(kLoad, v, at(p));
        return v;
    }
    il::Std* condition(il::Record* a, il::Record* b) {
        il::Std* cc = std4(il::type::kCc);
        gen(kCmp, cc, a, b);
        return cc;
    }
    void stack_release(int bytes) {
        il::Var* sp = il::pud_sp_var(&unit_);
        sp->flag_byte |= il::kVarByteFlagRegister;
        gen(kAdd, sp, sp, constant(bytes));
    }
    il::Pud& unit_;

private:
    il::ListPosition at_ = nullptr;
};

il::Record* external(const char* linker_name) {
    auto* erd = il::new_perm_record<il::Record>(il::kind::kErd);
    set_record_linker_name(erd, linker_name);
    return erd;
}

il::Record* string_address(const char* text) {
    il::Cnt* c = il::make_character_constant(text, static_cast<std::uint32_t>(std::strlen(text) + 1));
    c->flags |= il::cnt_flag::kMemory;
    return il::make_adc(il::type::kI4, 0, c);
}

void put_area(int section, int label_list, int number, const std::vector<char>& bytes) {
    obj_add_position_record(label_list, obj_item_counter(section), number);
    if (!bytes.empty()) obj_append_bytes(section, bytes.data(), static_cast<int>(bytes.size()), 1);
    obj_advance_section(section, obj_item_counter(section));
    obj_item_counter(section) = 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rzq_ra_object OUTPUT.obj\n");
        return 1;
    }
    il::create_il_pools();
    il::set_address_size(0);
    il::Cud cud{};
    il::BackendEnvironment& env = il::backend_env();
    env.compile_unit = &cud;
    env.phase_name = "ALO";
    il::rebuild_constant_tables();

    il::Pud fact_unit{}, fill_unit{}, char_unit{}, main_unit{};
    Unit f(fact_unit, 6, "FACT", "_fact_");
    Unit s(fill_unit, 5, "FILLSUM", "_fillsum_");
    Unit c(char_unit, 6, "CHAR3", "_char3_");
    Unit m(main_unit, 1, "MAIN", "_main");
    fact_unit.frame_flags = il::pud_frame::kRecursive;
    fill_unit.frame_flags = il::pud_frame::kRecursive;
    fact_unit.link = &fill_unit;
    fill_unit.link = &char_unit;
    char_unit.link = &main_unit;
    cud.first_unit = &fact_unit;

    // Declarations, then the layout, then the gens that address the places.
    il::Var* fact_n = f.dummy();
    il::Var* fact_arg = f.local(il::type::kI4, 4, 4);
    il::Var* fill_k = s.dummy();
    il::Var* fill_total = s.dummy();
    il::Var* fill_array = s.local(il::type::kI4, 4000, 4, true);
    il::Var* fill_kk = s.local(il::type::kI4, 4, 4);
    il::Var* fill_sub = s.local(il::type::kI4, 4, 4);
    char_unit.result = c.local(il::type::kChar, 3, 1);
    char_unit.result->storage_class = il::storage_class::kDummy;
    char_unit.result_address = c.dummy();
    char_unit.result_length = c.dummy();
    char_unit.dummies = nullptr;
    il::Var* char_n = c.dummy();
    il::Var* main_n = m.local(il::type::kI4, 4, 4);
    il::Var* main_total = m.local(il::type::kI4, 4, 4);
    il::Var* main_buffer = m.local(il::type::kChar, 4, 1);
    il::Record* fact_label = string_address("fact");
    il::Record* fill_label = string_address("fillsum");
    alo_phase();

    il::Record* show = external("_tl_show");
    il::Record* puts = external("_tl_puts");
    show->link = puts;
    cud.routine_list = show;

    // FACT: n <= 1 gives 1, else n * FACT(n - 1).
    {
        il::Oud* entry = f.block();
        f.gen(kEntry);
        il::Prg* n = f.prg();
        il::Std* p = f.std4();
        f.gen(kLoad, p, f.frame(fact_n));
        f.gen(kLoad, n, f.at(p));
        il::Oud* small = f.block();
        il::Std* one = f.std4();
        f.gen(kMove, one, constant(1));
        f.gen(kReturn, one);
        il::Oud* large = f.block();
        il::Std* m1 = f.std4();
        f.gen(kSub, m1, n, constant(1));
        f.gen(kStore, f.frame(fact_arg), m1);
        il::Std* a = f.std4();
        f.gen(kAddr, a, f.frame(fact_arg));
        f.gen(kPush, a);
        il::Std* r = f.std4();
        f.gen(kCall, r, &fact_unit, nullptr);
        f.stack_release(4);
        il::Std* product = f.std4();
        f.gen(kMult, product, r, n);
        f.gen(kReturn, product);
        f.at_end(entry);
        il::Std* cc = f.condition(n, constant(1));
        f.gen(kBlecc, small, cc);
        il::Gen* to_large = f.gen(664, large);
        (void)to_large;
    }

    // FILLSUM: the array, its sum and the recursion.
    {
        il::Oud* entry = s.block();
        s.gen(kEntry);
        il::Prg *k = s.prg(), *i = s.prg(), *sum = s.prg();
        il::Record* kv = s.argument_value(fill_k);
        s.gen(kMove, k, kv);
        s.gen(kMove, i, constant(0));
        il::Oud* fill = s.block();
        il::Std* t = s.std4();
        s.gen(kMult, t, i, k);
        s.gen(kStore, s.frame(fill_array, 0, i), t);
        s.gen(kAdd, i, i, constant(1));
        il::Std* cc = s.condition(i, constant(1000));
        s.gen(kBltcc, fill, cc);
        s.block();
        s.gen(kMove, sum, constant(0));
        s.gen(kMove, i, constant(0));
        il::Oud* add_up = s.block();
        il::Std* e = s.std4();
        s.gen(kLoad, e, s.frame(fill_array, 0, i));
        s.gen(kAdd, sum, sum, e);
        s.gen(kAdd, i, i, constant(1));
        il::Std* cc2 = s.condition(i, constant(1000));
        s.gen(kBltcc, add_up, cc2);
        il::Oud* test = s.block();
        il::Oud* recurse = s.block();
        il::Std* km1 = s.std4();
        s.gen(kSub, km1, k, constant(1));
        s.gen(kStore, s.frame(fill_kk), km1);
        il::Std* a_sub = s.std4();
        s.gen(kAddr, a_sub, s.frame(fill_sub));
        s.gen(kPush, a_sub);
        il::Std* a_kk = s.std4();
        s.gen(kAddr, a_kk, s.frame(fill_kk));
        s.gen(kPush, a_kk);
        s.gen(kCall, nullptr, &fill_unit, nullptr);
        s.stack_release(8);
        il::Std* v = s.std4();
        s.gen(kLoad, v, s.frame(fill_sub));
        s.gen(kAdd, sum, sum, v);
        il::Oud* done = s.block();
        il::Std* pt = s.std4();
        s.gen(kLoad, pt, s.frame(fill_total));
        s.gen(kStore, s.at(pt), sum);
        s.gen(kReturn);
        s.at_end(test);
        il::Std* cc3 = s.condition(k, constant(1));
        s.gen(kBlecc, done, cc3);
        (void)entry;
        (void)recurse;
    }

    // CHAR3: "x", the digit, "!" into the result.
    {
        c.block();
        c.gen(kEntry);
        il::Std* p = c.std4();
        c.gen(kLoad, p, c.frame(char_unit.result_address));
        c.gen(kStore, c.at(p, 0, il::type::kI1), constant('x', il::type::kI1), nullptr, il::type::kI1);
        il::Record* n = c.argument_value(char_n);
        il::Std* digit = c.std4();
        c.gen(kAdd, digit, n, constant('0'));
        il::Std* byte = c.std4(il::type::kI1);
        c.gen(kConv, byte, digit, nullptr, il::type::kI1);
        c.gen(kStore, c.at(p, 1, il::type::kI1), byte, nullptr, il::type::kI1);
        c.gen(kStore, c.at(p, 2, il::type::kI1), constant('!', il::type::kI1), nullptr, il::type::kI1);
        c.gen(kReturn);
    }

    // MAIN.
    {
        m.block();
        m.gen(kEntry);
        m.gen(kStore, m.static_var(main_n), constant(5));
        il::Std* a = m.std4();
        m.gen(kAddr, a, m.static_var(main_n));
        m.gen(kPush, a);
        il::Std* r = m.std4();
        m.gen(kCall, r, &fact_unit, nullptr);
        m.stack_release(4);
        m.gen(kPush, r);
        il::Std* label = m.std4();
        m.gen(kMove, label, fact_label);
        m.gen(kPush, label);
        m.gen(kCall, nullptr, show, nullptr);
        m.stack_release(8);

        m.gen(kStore, m.static_var(main_n), constant(3));
        il::Std* at = m.std4();
        m.gen(kAddr, at, m.static_var(main_total));
        m.gen(kPush, at);
        il::Std* ak = m.std4();
        m.gen(kAddr, ak, m.static_var(main_n));
        m.gen(kPush, ak);
        m.gen(kCall, nullptr, &fill_unit, nullptr);
        m.stack_release(8);
        il::Std* total = m.std4();
        m.gen(kLoad, total, m.static_var(main_total));
        m.gen(kPush, total);
        il::Std* label2 = m.std4();
        m.gen(kMove, label2, fill_label);
        m.gen(kPush, label2);
        m.gen(kCall, nullptr, show, nullptr);
        m.stack_release(8);

        m.gen(kStore, m.static_var(main_n), constant(7));
        il::Std* an = m.std4();
        m.gen(kAddr, an, m.static_var(main_n));
        m.gen(kPush, an);
        m.gen(kPush, constant(3));
        il::Std* ab = m.std4();
        m.gen(kAddr, ab, m.static_var(main_buffer));
        m.gen(kPush, ab);
        m.gen(kCall, nullptr, &char_unit, nullptr);
        m.stack_release(12);
        il::Std* ab2 = m.std4();
        m.gen(kAddr, ab2, m.static_var(main_buffer));
        m.gen(kPush, ab2);
        m.gen(kCall, nullptr, puts, nullptr);
        m.stack_release(4);
        il::Std* zero = m.std4();
        m.gen(kMove, zero, constant(0));
        m.gen(kReturn, zero);
    }

    env.phase_name = "RA";
    env.module_id = 0x81;
    ra::ra_phase();

    std::FILE* out = tool::begin_object_output(argv[1], "rzq_ra_object", "ra.f90");
    if (!out) return 2;
    // The unit's static area: the string constants where storage layout put them.
    const driver::StorageLayoutState& layout = alo_layout_state();
    std::vector<char> data(static_cast<std::size_t>(layout.static_data_size), 0);
    for (il::Record* r = cud.constant_lists[il::cnt_list::kChar]; r; r = r->link) {
        auto* k = static_cast<il::Cnt*>(r);
        if (k->flags & il::cnt_flag::kMemory)
            std::memcpy(data.data() + k->slot_offset, k->char_text(), k->char_length());
    }
    put_area(sect::kData, 5, alo_unit_counter(), data);
    env.phase_name = "CO";
    env.module_id = 0x8a;
    declare_external_symbols();
    co_phase();
    obj_end_unit();
    finish_code_output();
    obj_write_file();
    if (std::fclose(out) != 0) output_write_failed(argv[1]);
    il::release_unit_pools();
    return 0;
}
