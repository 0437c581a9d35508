// A unit of LOAD, STORE, MOVE and ADDR gens expanded by the phase, given
// registers by hand, and written through the frame pass, code output and
// the COFF writer; the disassembler must decode all of its .text.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "back/code_output.h"
#include "back/coff_writer.h"
#include "back/data_emitter.h"
#include "back/gen_patterns.h"
#include "back/ie/ie.h"
#include "back/ie/ie_test_registers.h"
#include "back/ie/ie_object_test_util.h"
#include "back/ie/ie_test_support.h"
#include "back/machine_operand.h"
#include "back/object_output.h"

namespace rzq::back::ie {
namespace {

using namespace il::type;
using testing::IeTest;
using testing::RegisterAssigner;

constexpr int kLoadIl = 1, kStoreIl = 2, kAddrIl = 5, kMoveIl = 8;

TEST_F(IeTest, ExpandedUnitEncodesAndDisassembles) {
#ifndef RZQ_LLVM_OBJDUMP
    GTEST_SKIP() << "llvm-objdump not found";
#else
    emitter_state().label_number = 1;
    set_record_linker_name(&unit_, "_ieunit");
    Oud* b = block();
    b->flags |= 0x20 | 0x40;
    unit_.return_block = b;
    Var* a = variable(kI4, 2, -4);
    Var* c = variable(kI4, 2, -8);
    Var* p = variable(kU4, 2, -12);
    Var* x = variable(kR8, 2, -24);
    Var* y = variable(kR8, 2, -32);
    Var* s = variable(kI4, 7, 16);
    Var* w = variable(kI8, 2, -40);
    Record* t = il::new_std(kI4);
    Record* q = il::new_std(kI4);
    gen(b, kLoadIl, kI4, t, a);
    gen(b, kStoreIl, kI4, c, t);
    gen(b, kMoveIl, kI4, c, i4(7));
    gen(b, kAddrIl, kU4, p, a);
    gen(b, kMoveIl, kR8, x, y);
    gen(b, kLoadIl, kI4, q, s);
    gen(b, kStoreIl, kI4, s, q);
    gen(b, kMoveIl, kI8, w, il::make_il_constant(kI8, 0, 3));
    gen(b, 650, 0);
    IE_init_handler_table();
    IE_phase();
    RegisterAssigner registers;
    for (Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
        auto* g = static_cast<Gen*>(r);
        ASSERT_GE(g->opcode, il::op::kFirstMachineOpcode) << g->opcode;
        registers.assign(g);
    }

    std::string path = ::testing::TempDir() + "ie_object_test.obj";
    std::FILE* out = tool::begin_object_output(path.c_str(), "rzq_ie_tests", "ie.f90");
    ASSERT_NE(out, nullptr);
    il::backend_env().module_id = 0x8a;
    il::backend_env().phase_name = "CO";
    // The unit's static area "$S1" holds the static variable.
    static const char kStatic[32] = {};
    obj_add_position_record(5, obj_item_counter(sect::kData), 1);
    obj_append_bytes(sect::kData, kStatic, sizeof kStatic, 1);
    obj_advance_section(sect::kData, obj_item_counter(sect::kData));
    obj_item_counter(sect::kData) = 0;
    declare_external_symbols();
    co_phase();
    obj_end_unit();
    finish_code_output();
    obj_write_file();
    ASSERT_EQ(std::fclose(out), 0);
    reset_code_output();

    std::string dis = testing::run_command(std::string(RZQ_LLVM_OBJDUMP) + " -d " + path + " 2>&1");
    EXPECT_NE(dis.find("<_ieunit>:"), std::string::npos) << dis;
    EXPECT_EQ(dis.find("<unknown>"), std::string::npos) << dis;
    EXPECT_EQ(dis.find("(bad)"), std::string::npos) << dis;
    EXPECT_NE(dis.find("lea"), std::string::npos) << dis;
    EXPECT_NE(dis.find("ret"), std::string::npos) << dis;
    if (::testing::Test::HasFailure()) std::fprintf(stderr, "%s", dis.c_str());
    std::remove(path.c_str());
#endif
}

// Integer conversions, SIGN and an unrolled CSET, expanded and written the same way.
TEST_F(IeTest, ExpandedConversionsEncodeAndDisassemble) {
#ifndef RZQ_LLVM_OBJDUMP
    GTEST_SKIP() << "llvm-objdump not found";
#else
    constexpr int kConvIl = 43, kSignIl = 19, kCsetIl = 71;
    emitter_state().label_number = 1;
    set_record_linker_name(&unit_, "_ieconv");
    Oud* b = block();
    b->flags |= 0x20 | 0x40;
    unit_.return_block = b;
    Var* a = variable(kI4, 2, -4);
    Var* c = variable(kI1, 2, -5);
    Var* h = variable(kI2, 2, -8);
    Var* w = variable(kI8, 2, -16);
    Var* text = variable(kChar, 2, -32);
    Record* t = il::new_std(kI4);
    Record* u = il::new_std(kI1);
    Record* v = il::new_std(kI4);
    Record* sign = il::new_std(kI4);
    gen(b, kLoadIl, kI4, t, a);
    gen(b, kConvIl, kI1, u, t, il::type_descriptor(kI1));
    gen(b, kStoreIl, kI1, c, u);
    gen(b, kConvIl, kI2, h, u, il::type_descriptor(kI2));
    gen(b, kConvIl, kI8, w, t, il::type_descriptor(kI8));
    gen(b, kConvIl, kI4, v, w, il::type_descriptor(kI4));
    gen(b, kSignIl, kI4, sign, v, t);
    gen(b, kStoreIl, kI4, a, sign);
    Lgs* area = IE_CreateAXD(0, text, nullptr, kChar);
    area->fourth.operand = i4(7);
    area->flags |= il::lgs_flag::kFourthOperand;
    gen(b, kCsetIl, kChar, area, i4(32));
    gen(b, 650, 0);
    IE_init_handler_table();
    IE_phase();
    RegisterAssigner registers;
    for (Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
        auto* g = static_cast<Gen*>(r);
        ASSERT_GE(g->opcode, il::op::kFirstMachineOpcode) << g->opcode;
        registers.assign(g);
    }
    std::string dis = testing::write_and_disassemble("ie_conv_object_test.obj");
    EXPECT_NE(dis.find("<_ieconv>:"), std::string::npos) << dis;
    EXPECT_EQ(dis.find("<unknown>"), std::string::npos) << dis;
    EXPECT_EQ(dis.find("(bad)"), std::string::npos) << dis;
    EXPECT_NE(dis.find("movs"), std::string::npos) << dis;  // the sign-extending moves
    EXPECT_NE(dis.find("cmovge"), std::string::npos) << dis;
    EXPECT_NE(dis.find("imm = 0x20202020"), std::string::npos) << dis;
    if (::testing::Test::HasFailure()) std::fprintf(stderr, "%s", dis.c_str());
#endif
}

}  // namespace
}  // namespace rzq::back::ie
