// Writes a COFF object of a compile unit of IL gens through the compiler's
// instruction expansion (optimization level 0), registers given by hand,
// the frame pass, code output and the object writer:
//   ECHO (N), linker name _echo_: the INTEGER function returning N
//        (GETDAV of its argument, SETRC, RETURN);
//   MAIN, linker name _main: prints "echo=" ECHO(42) through tl_show and
//        "done" through tl_puts; returns 0.
// The constants live in the unit's read-only area "$R1".
// Usage: rzq_ie_object OUTPUT.obj
#include <cstdio>
#include <cstring>

#include "back/code_output.h"
#include "back/coff_writer.h"
#include "back/data_emitter.h"
#include "back/ie/ie.h"
#include "back/ie/ie_test_registers.h"
#include "back/object_output.h"
#include "driver/base/option_block.h"
#include "il/backend_env.h"
#include "il/constants.h"
#include "il/front_records.h"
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

constexpr int kCallpe = 96, kGetdav = 112, kReturn = 138, kSetrc = 142;
constexpr int kReadOnlyArea = 20;

// The read-only area: 42 at 0, "echo" at 4, "done" at 12.
constexpr char kReadOnly[] = "\x2a\0\0\0echo\0\0\0\0done";
constexpr std::int32_t kFortyTwo = 0, kEchoText = 4, kDoneText = 12;

class UnitBuilder {
public:
    UnitBuilder(il::Pud& unit, int unit_kind, const char* name, const char* linker_name,
                driver::OptionBlock& options)
        : unit_(unit) {
        unit.kind = il::kind::kPud;
        unit.unit_kind = static_cast<std::uint8_t>(unit_kind);
        unit.nesting_level = 1;
        unit.name = il::make_spelling(name);
        unit.option_block = &options;
        set_record_linker_name(&unit, linker_name);
        // One block: the unit's entry and its return.
        block_ = il::new_oud(nullptr, nullptr);
        block_->flags |= il::kOudAlternateEntry | il::kOudReturnBlock;
        unit.first_block = unit.last_block = unit.return_block = block_;
    }
    il::Gen* gen(int opcode, il::ValueTypeCode type, il::Record* a = nullptr, il::Record* b = nullptr,
                 il::Record* c = nullptr) {
        return il::new_gen(opcode, type, block_->end->previous, a, b, c);
    }

private:
    il::Pud& unit_;
    il::Oud* block_;
};

il::Cnt* int_constant(std::int32_t v) {
    return il::make_il_constant(il::type::kI4, v < 0 ? 0xffffffffu : 0, static_cast<std::uint32_t>(v));
}

// A constant of the read-only area at an offset.
il::Cnt* placed(il::Cnt* c, std::int32_t offset) {
    c->storage_class = kReadOnlyArea;
    c->slot_offset = offset;
    return c;
}

il::Cnt* text_constant(const char* text, std::int32_t offset) {
    return placed(il::make_character_constant(text, static_cast<std::uint32_t>(std::strlen(text) + 1)), offset);
}

il::Aae* argument(il::Record* value, bool by_value, int position = 0) {
    auto* e = il::new_perm_record<il::Aae>(il::kind::kAae);
    e->value = value;
    e->position = static_cast<std::uint16_t>(position);
    if (by_value) e->flags |= ie::kByValue;
    return e;
}

il::Aad* arguments(il::Pud* unit, std::initializer_list<il::Aae*> list) {
    il::Aad* aad = il::new_aad(unit);
    il::Record** tail = &aad->words[0];
    for (il::Aae* e : list) {
        *tail = e;
        tail = &e->link;
        aad->count++;
    }
    return aad;
}

il::Record* external(const char* linker_name) {
    auto* erd = il::new_external_reference();
    set_record_linker_name(erd, linker_name);
    return erd;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rzq_ie_object OUTPUT.obj\n");
        return 1;
    }
    il::Cud cud{};
    il::BackendEnvironment& env = tool::start_tool_units(cud, nullptr);
    emitter_state().label_number = 1;

    driver::OptionBlock options{};
    options.target_processor[0] = '8';
    options.target_processor[1] = 32;

    il::Pud echo_unit{}, main_unit{};
    UnitBuilder e(echo_unit, 6, "ECHO", "_echo_", options);
    UnitBuilder m(main_unit, 1, "MAIN", "_main", options);
    echo_unit.link = &main_unit;
    cud.first_unit = &echo_unit;

    il::Record* show = external("_tl_show");
    il::Record* puts = external("_tl_puts");
    show->link = puts;
    cud.routine_list = show;

    // ECHO: N's value through its address, the function value, RETURN.
    il::Var* n = il::add_pud_var(&echo_unit, il::type_descriptor(il::type::kI4), "N");
    il::Std* value = il::new_std(il::type::kI4);
    e.gen(kGetdav, il::type::kI4, value, argument(n, false, 1));
    e.gen(kSetrc, il::type::kI4, nullptr, value);
    e.gen(kReturn, il::type::kNone);

    // MAIN: tl_show("echo", ECHO(42)), tl_puts("done"), result 0.
    il::Std* result = il::new_std(il::type::kI4);
    m.gen(kCallpe, il::type::kI4, result, &echo_unit,
          arguments(&main_unit, {argument(placed(int_constant(42), kFortyTwo), false)}));
    m.gen(kCallpe, il::type::kNone, nullptr, show,
          arguments(&main_unit, {argument(text_constant("echo", kEchoText), false), argument(result, true)}));
    m.gen(kCallpe, il::type::kNone, nullptr, puts,
          arguments(&main_unit, {argument(text_constant("done", kDoneText), false)}));
    m.gen(kSetrc, il::type::kI4, nullptr, int_constant(0));
    m.gen(kReturn, il::type::kNone);

    env.module_id = 0x84;
    ie::IE_phase();
    for (il::Pud* unit : {&echo_unit, &main_unit}) {
        ie::testing::RegisterAssigner registers;
        registers.assign_unit(unit);
    }

    std::FILE* out = tool::begin_object_output(argv[1], "rzq_ie_object", "echo.f90");
    if (!out) return 2;
    env.module_id = 0x8a;
    env.phase_name = "CO";
    obj_add_position_record(6, obj_item_counter(sect::kRdata), 1);
    obj_append_bytes(sect::kRdata, kReadOnly, sizeof kReadOnly, 1);
    obj_advance_section(sect::kRdata, obj_item_counter(sect::kRdata));
    obj_item_counter(sect::kRdata) = 0;
    declare_external_symbols();
    co_phase();
    obj_end_unit();
    finish_code_output();
    obj_write_file();
    if (std::fclose(out) != 0) output_write_failed(argv[1]);
    il::release_unit_pools();
    return 0;
}
