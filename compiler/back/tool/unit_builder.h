// Builders of hand-made machine-level units for the test objects: program
// units with variables, blocks and gens in virtual registers, and the end
// of the run that writes the object through code output.
#pragma once

#include <cstdio>
#include <cstring>
#include <vector>

#include "back/code_output.h"
#include "back/coff_writer.h"
#include "back/data_emitter.h"
#include "back/storage_layout.h"
#include "back/object_output.h"
#include "back/layout_state.h"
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

namespace rzq::back::tool {

inline constexpr int kLoad = 513, kStore = 514, kAddr = 517, kMove = 520, kAdd = 521, kSub = 522, kMult = 523,
              kConv = 555, kCall = 608, kEntry = 640, kCmp = 641, kReturn = 650, kPush = 697, kBltcc = 672,
              kBlecc = 673;

inline il::Cnt* constant(std::int32_t v, int type = il::type::kI4) {
    return il::make_il_constant(static_cast<il::ValueTypeCode>(type), v < 0 ? 0xffffffffu : 0,
                                static_cast<std::uint32_t>(v));
}

inline il::Ted* sized(int type, std::uint32_t size, int alignment) {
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
    // Two loops over i: array(i) = i * factor for i < n, then sum = the sum
    // of the elements; the code goes on in the block after the second loop.
    void fill_and_sum(il::Var* array, il::Record* factor, il::Prg* i, il::Prg* sum, std::int32_t n) {
        gen(kMove, i, constant(0));
        il::Oud* fill = block();
        il::Std* t = std4();
        gen(kMult, t, i, factor);
        gen(kStore, frame(array, 0, i), t);
        gen(kAdd, i, i, constant(1));
        gen(kBltcc, fill, condition(i, constant(n)));
        block();
        gen(kMove, sum, constant(0));
        gen(kMove, i, constant(0));
        il::Oud* add_up = block();
        il::Std* e = std4();
        gen(kLoad, e, frame(array, 0, i));
        gen(kAdd, sum, sum, e);
        gen(kAdd, i, i, constant(1));
        gen(kBltcc, add_up, condition(i, constant(n)));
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

inline il::Record* external(const char* linker_name) {
    auto* erd = il::new_external_reference();
    set_record_linker_name(erd, linker_name);
    return erd;
}

inline il::Record* string_address(const char* text) {
    il::Cnt* c = il::make_character_constant(text, static_cast<std::uint32_t>(std::strlen(text) + 1));
    c->flags |= il::cnt_flag::kMemory;
    return il::make_adc(il::type::kI4, 0, c);
}

inline void put_area(int section, int label_list, int number, const std::vector<char>& bytes) {
    obj_add_position_record(label_list, obj_item_counter(section), number);
    if (!bytes.empty()) obj_append_bytes(section, bytes.data(), static_cast<int>(bytes.size()), 1);
    obj_advance_section(section, obj_item_counter(section));
    obj_item_counter(section) = 0;
}

// Code output of the compile unit into the object `path`, with the static
// area holding the string constants where storage layout put them; false
// (after a message) when the file cannot be written.
inline bool write_unit_object(const char* path, const char* program, const char* source) {
    std::FILE* out = begin_object_output(path, program, source);
    if (!out) return false;
    const back::StorageLayoutState& layout = alo_layout_state();
    std::vector<char> data(static_cast<std::size_t>(layout.static_data_size), 0);
    il::Cud& cud = *il::backend_env().compile_unit;
    for (il::Record* r = cud.constant_lists[il::cnt_list::kChar]; r; r = r->link) {
        auto* k = static_cast<il::Cnt*>(r);
        if (k->flags & il::cnt_flag::kMemory)
            std::memcpy(data.data() + k->slot_offset, k->char_text(), k->char_length());
    }
    put_area(sect::kData, 5, alo_unit_counter(), data);
    il::BackendEnvironment& env = il::backend_env();
    env.phase_name = "CO";
    env.module_id = 0x8a;
    declare_external_symbols();
    co_phase();
    obj_end_unit();
    finish_code_output();
    obj_write_file();
    if (std::fclose(out) != 0) output_write_failed(path);
    return true;
}

}  // namespace rzq::back::tool
