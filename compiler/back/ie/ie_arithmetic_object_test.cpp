// A unit of integer arithmetic expanded by the phase, given registers by
// hand, and written through the frame pass, code output and the COFF
// writer; the disassembler must decode all of its .text.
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

constexpr int kLoadIl = 1, kStoreIl = 2, kAddIl = 9, kSubIl = 10, kMultIl = 11, kDivIl = 12, kAbsIl = 16, kMaxIl = 21,
              kAndIl = 48, kOrIl = 49, kNotIl = 51, kShftllIl = 32;

TEST_F(IeTest, ExpandedArithmeticEncodesAndDisassembles) {
#ifndef RZQ_LLVM_OBJDUMP
    GTEST_SKIP() << "llvm-objdump not found";
#else
    emitter_state().label_number = 1;
    set_record_linker_name(&unit_, "_iearith");
    Oud* b = block();
    b->flags |= 0x20 | 0x40;
    unit_.return_block = b;
    Var* a = variable(kI4, 2, -4);
    Var* c = variable(kI4, 2, -8);
    Record* t = il::new_std(kI4);
    Record* u = il::new_std(kI4);
    Record* v = il::new_std(kI4);
    gen(b, kLoadIl, kI4, t, a);
    gen(b, kLoadIl, kI4, u, c);
    gen(b, kAddIl, kI4, v, t, u);
    gen(b, kSubIl, kI4, v, v, i4(3));
    gen(b, kMultIl, kI4, v, v, u);
    gen(b, kMultIl, kI4, v, v, i4(10));
    gen(b, kMultIl, kI4, v, v, i4(12345));
    gen(b, kDivIl, kI4, v, v, i4(8));
    gen(b, kAndIl, kI4, v, v, u);
    gen(b, kOrIl, kI4, v, v, i4(1));
    gen(b, kNotIl, kI4, v, v);
    gen(b, kShftllIl, kI4, v, v, i4(2));
    gen(b, kAbsIl, kI4, v, v);
    gen(b, kMaxIl, kI4, v, v, u);
    gen(b, kStoreIl, kI4, c, v);
    gen(b, 650, 0);
    options_.optimization_level = 1;
    IE_init_handler_table();
    IE_phase();
    RegisterAssigner registers;
    registers.assign_unit(&unit_);
    for (Oud* o = unit_.first_block; o; o = static_cast<Oud*>(o->link))
        for (Record* r = o->begin; r && r->kind == il::kind::kGen; r = r->link)
            ASSERT_GE(static_cast<Gen*>(r)->opcode, il::op::kFirstMachineOpcode) << static_cast<Gen*>(r)->opcode;

    std::string dis = testing::write_and_disassemble("ie_arithmetic_object_test.obj");
    EXPECT_NE(dis.find("<_iearith>:"), std::string::npos) << dis;
    EXPECT_EQ(dis.find("<unknown>"), std::string::npos) << dis;
    EXPECT_EQ(dis.find("(bad)"), std::string::npos) << dis;
    for (const char* m : {"imull\t%", "imull\t$12345", "sarl\t$3", "cmovle", "notl", "xorl"})
        EXPECT_NE(dis.find(m), std::string::npos) << m << dis;
    if (::testing::Test::HasFailure()) std::fprintf(stderr, "%s", dis.c_str());
    if (std::getenv("RZQ_SHOW")) std::fprintf(stderr, "%s", dis.c_str());
#endif
}

}  // namespace
}  // namespace rzq::back::ie
