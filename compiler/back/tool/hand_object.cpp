// Writes a COFF object of hand-built machine-level procedures through the
// compiler's own code output and object writer:
//   _add2 (a, b): returns a + b (cdecl)
//   _main: prints "sum=" add2(7, 35) through tl_show, checks its result and
//          prints "done" through tl_puts; returns 0.
// Usage: rzq_hand_object OUTPUT.obj
#include <cstdio>
#include <cstring>
#include <vector>

#include "back/code_output.h"
#include "back/coff_writer.h"
#include "back/object_output.h"

using namespace rzq::back;

namespace {

void put_string(int key, const char* text) {
    obj_add_position_record(6, obj_item_counter(sect::kRdata), key);
    obj_append_bytes(sect::kRdata, text, static_cast<int>(std::strlen(text)) + 1, 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rzq_hand_object OUTPUT.obj\n");
        return 1;
    }
    std::FILE* out = tool::begin_object_output(argv[1], "rzq_hand_object", "hand.f90");
    if (!out) return 2;

    // Read-only strings of the unit: "$R1" and "$R2", "$R3".
    put_string(1, "sum");
    put_string(2, "bad");
    put_string(3, "done");
    obj_advance_section(sect::kRdata, obj_item_counter(sect::kRdata));
    obj_item_counter(sect::kRdata) = 0;

    MachineProcedure add2;
    add2.name = "_add2";
    MachineBlock a;
    a.label = 1;
    a.items = {statement_line(1),
               instruction(ins::kPush, 4, {reg_operand(reg::kEbp)}),
               instruction(ins::kMov, 4, {reg_operand(reg::kEbp), reg_operand(reg::kEsp)}),
               statement_line(2),
               instruction(ins::kMov, 4, {reg_operand(reg::kEax), mem_operand(reg::kEbp, 8)}),
               instruction(ins::kAdd, 4, {reg_operand(reg::kEax), mem_operand(reg::kEbp, 12)}),
               instruction(ins::kLeave, 0, {}),
               return_instruction()};
    add2.blocks.push_back(a);

    MachineProcedure main_proc;
    main_proc.name = "_main";
    MachineBlock m1;
    m1.label = 2;
    m1.items = {instruction(ins::kPush, 4, {reg_operand(reg::kEbp)}),
                instruction(ins::kMov, 4, {reg_operand(reg::kEbp), reg_operand(reg::kEsp)}),
                instruction(ins::kPush, 4, {reg_operand(reg::kEbx)}),
                instruction(ins::kPush, 4, {imm_operand(35)}),
                instruction(ins::kPush, 4, {imm_operand(7)}),
                instruction(ins::kCall, 4, {symbol_operand("_add2")}),
                instruction(ins::kAdd, 4, {reg_operand(reg::kEsp), imm_operand(8)}),
                instruction(ins::kPush, 4, {reg_operand(reg::kEax)}),
                instruction(ins::kPush, 4, {symbol_operand("$R1", 0, true)}),
                instruction(ins::kCall, 4, {symbol_operand("_tl_show")}),
                instruction(ins::kAdd, 4, {reg_operand(reg::kEsp), imm_operand(8)}),
                instruction(ins::kCmp, 4, {reg_operand(reg::kEax), imm_operand(127)}),
                instruction(ins::kJe, 4, {label_operand(4)})};
    MachineBlock m2;
    m2.label = 3;
    m2.items = {instruction(ins::kPush, 4, {symbol_operand("$R2", 0, true)}),
                instruction(ins::kCall, 4, {symbol_operand("_tl_puts")}),
                instruction(ins::kAdd, 4, {reg_operand(reg::kEsp), imm_operand(4)})};
    MachineBlock m3;
    m3.label = 4;
    m3.items = {instruction(ins::kPush, 4, {symbol_operand("$R3", 0, true)}),
                instruction(ins::kCall, 4, {symbol_operand("_tl_puts")}),
                instruction(ins::kAdd, 4, {reg_operand(reg::kEsp), imm_operand(4)}),
                instruction(ins::kXor, 4, {reg_operand(reg::kEax), reg_operand(reg::kEax)}),
                instruction(ins::kMov, 4, {reg_operand(reg::kEbx), mem_operand(reg::kEbp, -4)})};
    // The explicit epilogue and return.
    MachineBlock m4;
    m4.label = 5;
    m4.items = {instruction(ins::kPop, 4, {reg_operand(reg::kEbx)}), instruction(ins::kLeave, 0, {}),
                return_instruction()};
    main_proc.blocks = {m1, m2, m3, m4};
    main_proc.register_use = 1u << reg::kEbx;

    enter_name("_tl_show", false);
    enter_name("_tl_puts", false);
    std::vector<MachineProcedure> unit = {add2, main_proc};
    co_write_unit(unit, 1);
    obj_end_unit();
    finish_code_output();
    obj_write_file();
    if (std::fclose(out) != 0) output_write_failed(argv[1]);
    return 0;
}
