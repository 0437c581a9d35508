// Test fixture: writes, through the compiler's code output and object
// writer, a COFF object whose main program _MAIN__ calls the library
// identification entries of the math and intrinsic libraries and returns.
// Usage: rzq_drv_main_object OUTPUT.obj
#include <cstdio>
#include <vector>

#include "back/code_output.h"
#include "back/coff_writer.h"
#include "back/object_output.h"

using namespace rzq::back;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: rzq_drv_main_object OUTPUT.obj\n");
        return 1;
    }
    std::FILE* out = tool::begin_object_output(argv[1], "rzq_drv_main_object", "hello.f90");
    if (!out)
        return 2;
    MachineProcedure main_program;
    main_program.name = "_MAIN__";
    MachineBlock b;
    b.label = 1;
    b.items = {statement_line(1),
               instruction(ins::kPush, 4, {reg_operand(reg::kEbp)}),
               instruction(ins::kMov, 4, {reg_operand(reg::kEbp), reg_operand(reg::kEsp)}),
               instruction(ins::kCall, 4, {symbol_operand("_rzv_glid")}),
               instruction(ins::kCall, 4, {symbol_operand("_rzv_flid")}),
               instruction(ins::kLeave, 0, {}),
               return_instruction()};
    main_program.blocks.push_back(b);
    enter_name("_rzv_glid", false);
    enter_name("_rzv_flid", false);
    std::vector<MachineProcedure> unit = {main_program};
    co_write_unit(unit, 1);
    obj_end_unit();
    finish_code_output();
    obj_write_file();
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 2;
    }
    return 0;
}
