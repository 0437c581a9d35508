// Writes a COFF object of a compile unit of machine-level IL gens (as
// register allocation leaves them) through the compiler's own frame pass,
// code output and object writer:
//   ADD2 (a, b), linker name _add2: returns a + b (cdecl), its arguments
//        read from the frame; its ENTRY point TWICE (a), linker name
//        _twice, returns a + a; both marked for export;
//   INITP, linker name _initp, marked for the initialisation section:
//        prints "init" through tl_puts before the main program runs;
//   MAIN, linker name _main: prints "sum=" ADD2(7, 35) and "twice="
//        TWICE(21) through tl_show and "done" through tl_puts, the strings
//        in the unit's read-only and initialised data; returns 0.
// With a second file name the unit is also written as MASM text there.
// Usage: rzq_gen_object OUTPUT.obj [OUTPUT.asm]
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "back/code_output.h"
#include "back/coff_writer.h"
#include "back/data_emitter.h"
#include "back/frames.h"
#include "back/gen_patterns.h"
#include "back/object_output.h"
#include "il/backend_env.h"
#include "il/constants.h"
#include "il/front_records.h"
#include "il/memory_pool.h"
#include "il/operations.h"
#include "il/records.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"

using namespace rzq;
using namespace rzq::back;

namespace {

constexpr int kLoad = 513, kMove = 520, kAdd = 521, kCall = 608, kEntry = 640, kReturn = 650, kPush = 697;

// Builds a program unit's blocks and gens one after the other.
class UnitBuilder {
public:
    UnitBuilder(il::Pud& unit, int unit_kind, const char* name, const char* linker_name) : unit_(unit) {
        unit.kind = il::kind::kPud;
        unit.unit_kind = static_cast<std::uint8_t>(unit_kind);
        unit.name = il::make_spelling(name);
        set_record_linker_name(&unit, linker_name);
    }
    il::Oud* block() {
        il::Oud* b = il::new_oud(unit_.last_block, nullptr);
        if (!unit_.first_block) unit_.first_block = b;
        unit_.last_block = b;
        at_ = b->begin_marker();
        return b;
    }
    // A new block that starts the ENTRY point `name`.
    il::Sed* entry_block(const char* name) {
        il::Oud* b = block();
        b->flags |= il::kOudAlternateEntry;
        auto* e = il::new_perm_record<il::Sed>(il::kind::kSed);
        e->name = il::make_spelling(name);
        e->unit = &unit_;
        e->block = b;
        e->link = unit_.entries;
        unit_.entries = e;
        return e;
    }
    // A register operand; its number goes to the gen's register record.
    il::Record* reg(int number) {
        auto* p = il::new_perm_record<il::Prg>(il::kind::kPrg);
        p->type = il::type::kI4;
        p->register_number = static_cast<std::uint8_t>(number);
        return p;
    }
    // [base + displacement] with the base register given like reg().
    il::Record* frame_word(int base, std::int32_t displacement) {
        return il::make_lgs(il::kind::kBxd, il::type::kI4, displacement, nullptr, 0, nullptr, reg(base), nullptr,
                            nullptr, nullptr);
    }
    il::Record* constant(std::int32_t value) {
        return il::make_il_constant(il::type::kI4, value < 0 ? 0xffffffffu : 0, static_cast<std::uint32_t>(value));
    }
    il::Gen* gen(int opcode, il::Record* a = nullptr, il::Record* b = nullptr, il::Record* c = nullptr) {
        il::Gen* g = il::new_gen(opcode, il::type::kI4, at_, a, b, c);
        il::Record* ops[3] = {a, b, c};
        for (int k = 1; k <= 3 && k <= il::operand_count(opcode); ++k) {
            const il::Record* r = ops[k - 1];
            if (r && r->kind == il::kind::kPrg) {
                set_registers(g, k, static_cast<const il::Prg*>(r)->register_number);
            } else if (r && r->kind == il::kind::kBxd) {
                // The base register of the reference; no index.
                set_registers(g, k, static_cast<const il::Prg*>(static_cast<const il::Lgs*>(r)->second)->register_number);
            }
        }
        at_ = g;
        return g;
    }

private:
    il::Pud& unit_;
    il::ListPosition at_ = nullptr;
};

il::Record* external(const char* linker_name) {
    auto* erd = il::new_external_reference();
    set_record_linker_name(erd, linker_name);
    return erd;
}

// The address of a string constant at an offset of a static area (7 the
// initialised data "$S", 20 the read-only data "$R").
il::Record* string_address(const char* text, int area, std::int32_t offset) {
    il::Cnt* c = il::make_character_constant(text, static_cast<std::uint32_t>(std::strlen(text)));
    c->storage_class = static_cast<std::uint8_t>(area);
    c->slot_offset = offset;
    return il::make_adc(il::type::kI4, 0, c);
}

void put_area(int section, int label_list, const char* bytes, int length) {
    obj_add_position_record(label_list, obj_item_counter(section), 1);
    obj_append_bytes(section, bytes, length, 1);
    obj_advance_section(section, obj_item_counter(section));
    obj_item_counter(section) = 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: rzq_gen_object OUTPUT.obj [OUTPUT.asm]\n");
        return 1;
    }
    il::Cud cud{};
    il::BackendEnvironment& env = tool::start_tool_units(cud, "CO");
    env.module_id = 0x8a;
    emitter_state().label_number = 1;

    il::Pud add2{}, main_unit{};
    UnitBuilder a(add2, 6, "ADD2", "_add2");
    a.block();
    a.gen(kEntry);
    a.gen(kLoad, a.reg(reg::kEax), a.frame_word(reg::kEbp, 8));
    a.gen(kAdd, a.reg(reg::kEax), a.reg(reg::kEax), a.frame_word(reg::kEbp, 12));
    a.gen(kReturn);
    add2.marks = il::pud_mark::kExport;
    il::Sed* twice = a.entry_block("twice");
    twice->flags = il::sed_flag::kExport;
    a.gen(kEntry);
    a.gen(kLoad, a.reg(reg::kEax), a.frame_word(reg::kEbp, 8));
    a.gen(kAdd, a.reg(reg::kEax), a.reg(reg::kEax), a.reg(reg::kEax));
    a.gen(kReturn);

    il::Record* show = external("_tl_show");
    il::Record* puts = external("_tl_puts");
    show->link = puts;
    cud.routine_list = show;
    il::Pud init_unit{};
    UnitBuilder i(init_unit, 5, "INITP", "_initp");
    init_unit.marks = il::pud_mark::kInitSection;
    i.block();
    i.gen(kEntry);
    i.gen(kMove, i.reg(reg::kEax), string_address("init", 7, 5));
    i.gen(kPush, i.reg(reg::kEax));
    i.gen(kCall, nullptr, puts, nullptr);
    i.gen(kAdd, i.reg(reg::kEsp), i.reg(reg::kEsp), i.constant(4));
    i.gen(kReturn);

    UnitBuilder m(main_unit, 1, "MAIN", "_main");
    m.block();
    m.gen(kEntry);
    m.gen(kPush, m.constant(35));
    m.gen(kPush, m.constant(7));
    m.gen(kCall, nullptr, &add2, nullptr);
    m.gen(kAdd, m.reg(reg::kEsp), m.reg(reg::kEsp), m.constant(8));
    m.gen(kMove, m.reg(reg::kEbx), m.reg(reg::kEax));
    m.gen(kPush, m.reg(reg::kEbx));
    m.gen(kMove, m.reg(reg::kEax), string_address("sum", 20, 4));
    m.gen(kPush, m.reg(reg::kEax));
    m.gen(kCall, nullptr, show, nullptr);
    m.gen(kAdd, m.reg(reg::kEsp), m.reg(reg::kEsp), m.constant(8));
    m.gen(kPush, m.constant(21));
    m.gen(kCall, nullptr, twice, nullptr);
    m.gen(kAdd, m.reg(reg::kEsp), m.reg(reg::kEsp), m.constant(4));
    m.gen(kPush, m.reg(reg::kEax));
    m.gen(kMove, m.reg(reg::kEax), string_address("twice", 20, 8));
    m.gen(kPush, m.reg(reg::kEax));
    m.gen(kCall, nullptr, show, nullptr);
    m.gen(kAdd, m.reg(reg::kEsp), m.reg(reg::kEsp), m.constant(8));
    m.gen(kMove, m.reg(reg::kEax), string_address("done", 7, 0));
    m.gen(kPush, m.reg(reg::kEax));
    m.gen(kCall, nullptr, puts, nullptr);
    m.gen(kAdd, m.reg(reg::kEsp), m.reg(reg::kEsp), m.constant(4));
    m.gen(kMove, m.reg(reg::kEax), m.constant(0));
    m.gen(kReturn);
    add2.link = &init_unit;
    init_unit.link = &main_unit;
    cud.first_unit = &add2;

    // Object output.
    std::FILE* out = tool::begin_object_output(argv[1], "rzq_gen_object", "gens.f90");
    if (!out) return 2;
    // The unit's static areas: "$R1" holds "sum" at 4 and "twice" at 8,
    // "$S1" "done" at 0 and "init" at 5.
    put_area(sect::kRdata, 6, "bad\0sum\0twice", 14);
    put_area(sect::kData, 5, "done\0init", 10);
    declare_external_symbols();
    co_phase();
    obj_end_unit();
    finish_code_output();
    obj_write_file();
    if (std::fclose(out) != 0) output_write_failed(argv[1]);

    // The same unit as text: the frame pass has already run.
    if (argc == 3) {
        std::FILE* text = std::fopen(argv[2], "w");
        if (!text) {
            std::perror(argv[2]);
            return 2;
        }
        reset_code_output();
        set_code_output_streams(text, nullptr);
        set_code_output_names("rzq_gen_object", argv[2]);
        select_output_kind('A');
        std::vector<MachineProcedure> procedures = {machine_procedure_of(&add2), machine_procedure_of(&init_unit),
                                                    machine_procedure_of(&main_unit)};
        co_write_unit(procedures, 0);
        declare_external_symbols();
        finish_code_output();
        if (std::fclose(text) != 0) output_write_failed(argv[2]);
    }
    il::release_unit_pools();
    return 0;
}
