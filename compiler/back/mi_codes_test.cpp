#include "back/mi_codes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "back/gs_phase.h"
#include "il/constants.h"
#include "il/il_test_support.h"
#include "il/operations.h"
#include "il/variables.h"

namespace rzq::back {
namespace {

using namespace il::type;

class MachineInstructionCodes : public il::testing::BackendRunTest {
protected:
    void SetUp() override {
        BackendRunTest::SetUp();
        gs_settings() = GsSettings{};
    }
    void TearDown() override {
        gs_settings() = GsSettings{};
        BackendRunTest::TearDown();
    }
    static il::Record* value(il::ValueTypeCode t) {
        auto* p = il::new_perm_record<il::Prg>(il::kind::kPrg);
        p->type = t;
        return p;
    }
    static il::Record* vector(il::ValueTypeCode t) {
        auto* v = il::new_perm_record<il::Record>(il::kind::kVtd);
        v->type = t;
        return v;
    }
};

TEST_F(MachineInstructionCodes, NamesAndFlagClasses) {
    struct Row {
        int code;
        const char* name;
        int flag_class;
    };
    const Row rows[] = {{0, "NONE", 0},        {6, "ADD_RR", 1},      {49, "MOV", 0},     {148, "FCOM", 2},
                        {153, "FUCOMI", 2},    {186, "FSAVE", 2},     {208, "MIX_FCC", 2}, {209, "PSEUDO", 0},
                        {210, "INST_CVTDQ2PS_XX", 0}, {440, "INST_EMMS", 0}, {441, "INST_DEC", 0},
                        {450, "MOVECC", 0},    {452, "ADD", 1},       {471, "XOR", 1},    {470, "XCHG", 0},
                        {477, "FSQRT_EP", 0},  {21, "CALL", 1},       {85, "REP", 1},     {207, "MIX_ICC", 1}};
    for (const Row& r : rows) {
        EXPECT_STREQ(mi_name_table[r.code], r.name);
        EXPECT_EQ(mi_code_named(r.name), r.code);
        EXPECT_EQ(mi_flag_class(r.code), r.flag_class) << r.name;
    }
    EXPECT_EQ(mi_code_named("FROB"), -1);
    EXPECT_EQ(mi_flag_class(kMiCodeCount), 0);
}

// The Part's edge cases and the fixed rules, default mode and "gs=cod".
TEST_F(MachineInstructionCodes, CodesAndCostsOfGens) {
    struct Row {
        const char* what;
        bool own_table;
        int opcode;
        il::ValueTypeCode type;
        int operands;  // 0 values, 1 operand 2 a constant, 2 all vector temporaries
        const char* code;
        int cost;
    };
    const Row rows[] = {
        {"move of a constant", false, 520, kI4, 1, "MOV", 1},
        {"move of a value", false, 520, kI4, 0, "MOV", 0},
        {"integer add", false, 521, kI4, 0, "ADD_RR", 1},
        {"floating compare", false, 641, kR8, 0, "FCOM", 2},
        {"vmult, not vectors, REAL(8)", false, 779, kR8, 0, "MOVECC_F", 0},
        {"vmult, not vectors, INTEGER(4)", false, 779, kI4, 0, "MOVECC", 0},
        {"vmult of vectors, length 0", false, 779, kR4, 2, "INST_MULPS_XX", 0},
        {"vand of vectors", false, 816, kR8, 2, "INST_ANDPD_XX", 0},
        {"vadd of vectors", false, 777, kR8, 2, "INST_ADDPD_XX", 0},
        {"vadd, not vectors", false, 777, kR8, 0, "ADD", 1},
        {"vload REAL(4)", false, 769, kR4, 0, "INST_MOVUPS_XX", 0},
        {"vstore REAL(8)", false, 770, kR8, 0, "INST_MOVDQA_XX", 0},
        {"vmove CHARACTER", false, 776, kChar, 0, "MOV", 0},
        {"divmod REAL(8)", false, 526, kR8, 0, "FDIV", 0},
        {"divmod INTEGER(4)", false, 526, kI4, 0, "IDIV", 0},
        {"umin REAL(4)", false, 730, kR4, 0, "MIX_FCC", 2},
        {"umin INTEGER(4)", false, 730, kI4, 0, "MIX_ICC", 1},
        {"cset", false, 703, kI4, 0, "MIX_ICC", 1},
        {"prefetch", false, 745, kNone, 0, "PSEUDO", 0},
        {"noopt", false, 692, kNone, 0, "NONE", 0},
        {"compare-and-branch", false, 674, kNone, 0, "JCC", 0},
        {"movefeq", false, 731, kR8, 0, "MOVECC_F", 0},
        {"vgt", false, 828, kR8, 0, "FADD", 0},
        {"entry", false, 640, kNone, 0, "NONE", 0},
        {"sid (a pseudo)", false, 688, kNone, 0, "NONE", 0},
        {"own: load REAL(8)", true, 513, kR8, 0, "FLD", 0},
        {"own: load INTEGER(4)", true, 513, kI4, 0, "MOV", 0},
        {"own: store", true, 514, kR8, 0, "FST", 0},
        {"own: mult INTEGER(4)", true, 523, kI4, 0, "IMUL", 1},
        {"own: cmp REAL(8)", true, 641, kR8, 0, "FCOM", 2},
        {"own: bltcc", true, 672, kI4, 0, "MOV", 0},
        {"own: return", true, 650, kNone, 0, "RET", 0},
        {"own: anything else", true, 555, kI4, 0, "PSEUDO", 0},
    };
    for (const Row& r : rows) {
        gs_settings().own_mi_table = r.own_table;
        il::Record* ops[3] = {};
        for (int k = 0; k < 3; ++k) ops[k] = r.operands == 2 ? vector(r.type) : value(r.type);
        if (r.operands == 1) ops[1] = il::make_il_constant(r.type, 0, 7);
        int n = il::operand_count(r.opcode);
        il::Gen* g = il::new_gen(r.opcode, r.type, nullptr, n > 0 ? ops[0] : nullptr, n > 1 ? ops[1] : nullptr,
                                 n > 2 ? ops[2] : nullptr);
        EXPECT_STREQ(mi_name_table[mi_code_of(g)], r.code) << r.what;
        EXPECT_EQ(mi_cost(g), r.cost) << r.what;
        if (!r.own_table) {
            EXPECT_NE(g->extra, nullptr) << r.what;
        }
    }
}

TEST_F(MachineInstructionCodes, VmultFollowsTheVectorLength) {
    il::Gen* g = il::new_gen(779, kR8, nullptr, vector(kR8), vector(kR8), vector(kR8));
    mi_vector_length() = 2;
    EXPECT_STREQ(mi_name_table[mi_code_of(g)], "INST_MULPD_XX");
    mi_vector_length() = 0;
    EXPECT_STREQ(mi_name_table[mi_code_of(g)], "INST_MULPS_XX");
}

}  // namespace
}  // namespace rzq::back
