// Intrinsic function references lowered from FE2's records of real sources:
// the inline sequences, the library calls and the check of their entries.
#include <cstring>
#include <string>
#include <vector>

#include "front/const/fatal_test_util.h"
#include "front/const/services.h"
#include "front/sema/intrinsic_references.h"
#include "front/sema/sema_test_util.h"
#include "front/const/symbols.h"
#include "il/memory_pool.h"
#include "lower/emit.h"
#include "lower/fe3.h"
#include "lower/intrinsic_lowering.h"
#include "lower/lower_test_util.h"
#include "lower/source_lowering_fixture.h"

namespace rzq::lower::testing {
namespace {

constexpr int kDiv = 12, kMod = 13, kAbs = 16, kRound = 17, kTrunc = 18, kSign = 19, kShftll = 32, kShftrl = 33,
              kShftal = 34, kOr = 49, kNot = 51, kAnd = 48;

class IntrinsicLoweringTest : public SourceLoweringFixture {
protected:
    // FE1, FE2 and FE3 over a main program; the operations of its body.
    std::vector<il::Gen*> lowered(const std::string& declarations, const std::string& statements,
                                  int level = 0) {
        block_.optimization_level = static_cast<std::uint8_t>(level);
        return lowered_body(declarations, statements);
    }
    static std::int64_t constant_of(const il::Record* r) {
        EXPECT_TRUE(r && r->kind == il::kind::kCnt);
        return r && r->kind == il::kind::kCnt ? static_cast<std::int32_t>(static_cast<const Cnt*>(r)->word(0)) : -1;
    }
};

TEST_F(IntrinsicLoweringTest, InlineSequences) {
    struct Case {
        const char* statement;
        std::vector<int> expected;  // the assignment's MOVE or STORE last
    };
    const Case cases[] = {
        {"j = abs(k)", {kAbs, opc::kMove}},
        {"j = mod(k, l)", {kMod, opc::kMove}},
        // A REAL remainder is the library's exact entry, never A - INT(A/P)*P.
        {"x = mod(y, z)", {opc::kCallpe, opc::kMove}},
        {"j = max(j, k, l)", {opc::kMax, opc::kMax, opc::kMove}},
        {"j = min(k, l)", {opc::kMin, opc::kMove}},
        {"j = nint(y)", {kRound, opc::kConv, opc::kMove}},
        {"x = aint(y)", {kTrunc, opc::kMove}},
        {"j = iand(k, l)", {kAnd, opc::kMove}},
        {"j = not(k)", {kNot, opc::kMove}},
        {"j = ishft(k, n)", {kShftal, opc::kMove}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        std::vector<il::Gen*> ops = lowered("integer j, k, l\nreal x, y, z\ninteger, parameter :: n = 3", c.statement);
        // A scalar PARAMETER count is a constant shift.
        std::vector<int> expected = c.expected;
        if (std::strcmp(c.statement, "j = ishft(k, n)") == 0) expected = {kShftll, opc::kMove};
        EXPECT_EQ(opcodes(ops), expected);
    }
}

TEST_F(IntrinsicLoweringTest, SignTakesTheSignArgumentFirst) {
    std::vector<il::Gen*> ops = lowered("integer j, k, l", "j = sign(k, l)");
    ASSERT_EQ(opcodes(ops), (std::vector<int>{kSign, opc::kMove}));
    EXPECT_EQ(ops[0]->operand(2), variable("L"));
    EXPECT_EQ(ops[0]->operand(3), variable("K"));
}

TEST_F(IntrinsicLoweringTest, ShiftByAConstantCount) {
    struct Case {
        const char* statement;
        int opcode;
        std::int64_t distance;  // -1: a MOVE of 0
    };
    const Case cases[] = {
        {"j = ishft(k, 3)", kShftll, 3},   {"j = ishft(k, 31)", kShftll, 31}, {"j = ishft(k, -1)", kShftrl, 1},
        {"j = ishft(k, 0)", kShftrl, 0},   {"j = ishft(k, 32)", opc::kMove, -1},
        {"j = ishft(k, -32)", opc::kMove, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        std::vector<il::Gen*> ops = lowered("integer j, k", c.statement);
        ASSERT_EQ(ops.size(), 2u);
        EXPECT_EQ(ops[0]->opcode, c.opcode);
        if (c.distance >= 0) EXPECT_EQ(constant_of(ops[0]->operand(3)), c.distance);
        else EXPECT_EQ(constant_of(ops[0]->operand(2)), 0);
    }
}

TEST_F(IntrinsicLoweringTest, BitSetWithAVariablePositionUnderOptimization) {
    std::vector<il::Gen*> ops = lowered("integer j, k, n", "j = ibset(k, n)", 2);
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(ops[0]->opcode, kShftll);
    EXPECT_EQ(constant_of(ops[0]->operand(2)), 1);
    EXPECT_EQ(ops[1]->opcode, kOr);
    ops = lowered("integer j, k, n", "j = ibclr(k, n)", 2);
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ((std::vector<int>{ops[0]->opcode, ops[1]->opcode, ops[2]->opcode}),
              (std::vector<int>{kShftll, kNot, kAnd}));
}

TEST_F(IntrinsicLoweringTest, LibraryCallsPassTheArgumentsByReference) {
    struct Case {
        const char* statement;
        int level;
        std::uint32_t routine;
    };
    const Case cases[] = {
        {"x = sin(y)", 0, 72}, {"x = cos(y)", 2, 78}, {"j = floor(y)", 0, 225},
        {"x = amod(y, z)", 0, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        std::vector<il::Gen*> ops = lowered("integer j, k, l\nreal x, y, z", c.statement, c.level);
        ASSERT_EQ(ops.size(), 2u);
        EXPECT_EQ(ops[0]->opcode, opc::kCallpe);
        const il::Record* routine = ops[0]->operand(2);
        ASSERT_TRUE(routine && routine->kind == il::kind::kInd);
        EXPECT_EQ(static_cast<const il::Ind*>(routine)->key, c.routine);
        const il::Record* list = ops[0]->operand(3);
        ASSERT_TRUE(list && list->kind == il::kind::kAad);
        for (auto* e = static_cast<const il::Aae*>(static_cast<const il::Aad*>(list)->words[0]); e;
             e = static_cast<const il::Aae*>(static_cast<const void*>(e->link)))
            EXPECT_FALSE(e->flags & 0x01);  // not by value
    }
    // Optimized too, AMOD and the generic MOD of REAL values call AMOD's entry.
    for (const char* statement : {"x = amod(y, z)", "x = mod(y, z)"}) {
        std::vector<il::Gen*> ops = lowered("real x, y, z", statement, 2);
        ASSERT_EQ(ops.size(), 2u) << statement;
        EXPECT_EQ(ops[0]->opcode, opc::kCallpe) << statement;
        EXPECT_EQ(static_cast<const il::Ind*>(ops[0]->operand(2))->key, 38u) << statement;
    }
}

TEST_F(IntrinsicLoweringTest, TheEntryFollowsTheKind) {
    struct Case {
        std::string declarations;
        const char* statement;
        std::uint32_t routine;
    };
    const std::string m = " r, a, b\nlogical(4) m\ninteger n";
    // MERGE by its result type: f_mrgi1 ... f_mrgj, g_mrgr, g_mrgd,
    // f_mrgl1, f_mrgl4, f_mrgl2, f_mrgl8; the bit functions by the kind
    // of their first argument.
    const Case cases[] = {
        {"integer(1)" + m, "r = merge(a, b, m)", 241}, {"integer(2)" + m, "r = merge(a, b, m)", 242},
        {"integer(4)" + m, "r = merge(a, b, m)", 243}, {"integer(8)" + m, "r = merge(a, b, m)", 244},
        {"real(4)" + m, "r = merge(a, b, m)", 245},    {"real(8)" + m, "r = merge(a, b, m)", 246},
        {"logical(1)" + m, "r = merge(a, b, m)", 251}, {"logical(4)" + m, "r = merge(a, b, m)", 252},
        {"logical(2)" + m, "r = merge(a, b, m)", 741}, {"logical(8)" + m, "r = merge(a, b, m)", 742},
        {"integer(1)" + m, "r = ishft(a, n)", 191},    {"integer(8)" + m, "r = ishft(a, n)", 194},
        {"integer(2)" + m, "r = ibset(a, n)", 196},    {"integer(8)" + m, "r = ibclr(a, n)", 202},
        {"integer(1)" + m, "m = btest(a, n)", 203},    {"integer(8)" + m, "m = btest(a, n)", 206},
        {"integer(2)" + m, "r = ishftc(a, n, n)", 214}, {"integer(8)" + m, "r = ishftc(a, n)", 216},
        {"integer(1)" + m, "r = ibits(a, n, n)", 217}, {"integer(8)" + m, "r = ibits(a, n, n)", 220},
        {"integer(4)" + m, "r = ibits(a, n, n)", 219},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declarations + ": " + c.statement);
        std::vector<il::Gen*> ops = lowered(c.declarations, c.statement);
        il::Gen* call = nullptr;
        for (il::Gen* op : ops)
            if (op->opcode == opc::kCallpe) call = op;
        ASSERT_NE(call, nullptr);
        const il::Record* routine = call->operand(2);
        ASSERT_TRUE(routine && routine->kind == il::kind::kInd);
        EXPECT_EQ(static_cast<const il::Ind*>(routine)->key, c.routine);
        EXPECT_TRUE(numbers().empty());
    }
}

TEST_F(IntrinsicLoweringTest, EntriesTheLibrariesExport) {
    EXPECT_TRUE(runtime_entry_exported("_g_sin"));
    EXPECT_TRUE(runtime_entry_exported("_f_amod"));
    EXPECT_TRUE(runtime_entry_exported("_rzv_ilst"));
    EXPECT_TRUE(runtime_entry_exported("_f_isftc"));
    EXPECT_TRUE(runtime_entry_exported("_g_tanq"));
    // The service routines of the extension intrinsics, and a service
    // routine under the name compiled code gives an external reference.
    for (const char* name : {"_zc_flush", "_zc_getenv", "_zc_system", "_zc_iosmsg", "_zc_exit", "_GETARG_"})
        EXPECT_TRUE(runtime_entry_exported(name)) << name;
    EXPECT_FALSE(runtime_entry_exported("_g_ire"));
    EXPECT_FALSE(runtime_entry_exported("_g_si"));
    EXPECT_FALSE(runtime_entry_exported(nullptr));
    il::Ind ind{};
    ind.kind = il::kind::kInd;
    ind.key = 72;
    ASSERT_NE(runtime_entry_name(&ind), nullptr);
    EXPECT_STREQ(runtime_entry_name(&ind), "_g_sin");
}

TEST_F(IntrinsicLoweringTest, ACallOfAnEntryNoLibraryExportsIsReported) {
    // Every intrinsic a source can reach has its entry now; the check is
    // driven with a helper entry the libraries do not export.
    lowered("real x, y", "x = y");
    ASSERT_TRUE(numbers().empty());
    il::Ind ind{};
    ind.kind = il::kind::kInd;
    ind.key = 2201;
    ASSERT_STREQ(runtime_entry_name(&ind), "__isnan");
    check_runtime_entry(&ind, "THE_HELPER");
    EXPECT_EQ(numbers(), (std::vector<int>{4391}));
    EXPECT_EQ(first_insert(), "THE_HELPER");
}

TEST_F(IntrinsicLoweringTest, OperatorHelpersAreCheckedToo) {
    // REAL ** REAL calls g_arxr, which the math library exports.
    lowered("real x, y, z", "x = y ** z");
    EXPECT_TRUE(numbers().empty());
    lowered("complex a, b, c", "a = b / c");
    EXPECT_TRUE(numbers().empty());
    // The COMPLEX(16) power calls g_azxz, which the math library exports.
    lowered("complex(16) a, b, c", "a = b ** c");
    EXPECT_TRUE(numbers().empty());
}

// SIZE of a variable as FE2 records it: the LBD of f_size, the array and DIM.
TEST_F(IntrinsicLoweringTest, SizeOfAVariableOfConstantExtentsIsAConstant) {
    lowered("integer arr(4, 3), n\nreal v(0:-2)", "n = 1");
    auto size_of = [&](const char* name, int dim) -> std::int64_t {
        auto* r = static_cast<scan::ProcedureReference*>(il::alloc_perm(sizeof(scan::ProcedureReference)));
        std::memset(static_cast<void*>(r), 0, sizeof *r);
        r->kind = scan::kProcedureReferenceKind;
        r->form = scan::kDfrFormFunction;
        r->procedure_class = 1;
        r->flags = sema::kDfrRuntimeRoutine | sema::kDfrInquiry;
        r->callee = front::note_service_routine(812, 3);
        auto* d = static_cast<Dco*>(il::alloc_perm(sizeof(Dco)));
        std::memset(static_cast<void*>(d), 0, sizeof *d);
        d->kind = kDcoKind;
        d->type = il::type::kI4;
        r->result = d;
        auto* list = static_cast<scan::ArgumentList*>(il::alloc_perm(sizeof(scan::ArgumentList)));
        std::memset(static_cast<void*>(list), 0, sizeof *list);
        list->kind = il::kind::kAad;
        auto item = [&](void* value, std::uint16_t position) {
            auto* a = static_cast<scan::ActualArgument*>(il::alloc_perm(sizeof(scan::ActualArgument)));
            std::memset(static_cast<void*>(a), 0, sizeof *a);
            a->kind = il::kind::kAae;
            a->value = value;
            a->position = position;
            return a;
        };
        list->first = item(variable(name), 1);
        list->count = 1;
        if (dim) {
            list->first->next = item(intrinsic_integer_constant(il::type::kI4, dim), 2);
            list->count = 2;
        }
        r->arguments = list;
        IntrinsicContext context;
        Record* value = lower_intrinsic_reference(*r, context, nullptr, nullptr, 0);
        return constant_of(value);
    };
    EXPECT_EQ(size_of("ARR", 0), 12);
    EXPECT_EQ(size_of("ARR", 1), 4);
    EXPECT_EQ(size_of("ARR", 2), 3);
    EXPECT_EQ(size_of("V", 1), 0);
}

TEST_F(IntrinsicLoweringTest, ClassesOfTheCodes) {
    struct Case {
        int code, klass;
    };
    const Case cases[] = {{0, 0},    {1, 1},   {21, 1},   {25, 6},   {38, 34}, {72, 6},  {163, 2},  {184, 4},
                          {187, 3},  {193, 9}, {197, 8},  {225, 6},  {235, 20}, {236, 22}, {812, 23}, {876, 35},
                          {980, 3},  {1018, 0}, {1019, 0}, {-1, 0}};
    for (const Case& c : cases) EXPECT_EQ(intrinsic_class_of(c.code), c.klass) << c.code;
}

}  // namespace
}  // namespace rzq::lower::testing

namespace rzq::lower::testing {
namespace {

// References built as FE2 leaves them, for forms FE2 does not produce yet.
class BuiltReferenceTest : public LowerFixture {
protected:
    void SetUp() override {
        LowerFixture::SetUp();
        start_state();
        block_ = open_block();
    }
    template <class T>
    static T* zeroed() {
        auto* p = static_cast<T*>(il::alloc_perm(sizeof(T)));
        std::memset(static_cast<void*>(p), 0, sizeof(T));
        return p;
    }
    static Dco* descriptor(int type) {
        auto* d = zeroed<Dco>();
        d->kind = kDcoKind;
        d->type = static_cast<std::uint8_t>(type);
        return d;
    }
    // An inline reference of the internal function (code, result type) of one argument.
    scan::ProcedureReference* inline_reference(int code, int result, il::Record* argument, int argument_type) {
        auto* dit = zeroed<sema::InternalFunction>();
        dit->kind = sema::kDitKind;
        dit->code = static_cast<std::uint16_t>(code);
        dit->type = static_cast<std::uint8_t>(result);
        auto* r = zeroed<scan::ProcedureReference>();
        r->kind = scan::kProcedureReferenceKind;
        r->form = scan::kDfrFormFunction;
        r->procedure_class = 1;
        r->flags = sema::kDfrInlineOperation;
        r->callee = dit;
        r->result = descriptor(result);
        r->arguments = zeroed<scan::ArgumentList>();
        r->arguments->kind = il::kind::kAad;
        auto* a = zeroed<scan::ActualArgument>();
        a->kind = il::kind::kAae;
        a->value = argument;
        a->position = 1;
        a->descriptor = descriptor(argument_type);
        r->arguments->first = a;
        r->arguments->count = 1;
        return r;
    }
    il::Oud* block_ = nullptr;
};

TEST_F(BuiltReferenceTest, ZeroExtensionsMaskTheArgumentsBytes) {
    namespace t = il::type;
    struct Case {
        int code, result, argument;
        std::uint32_t mask;
    };
    // IZEXT(-1_1) is 255: the one-byte argument is masked with 0xFF.
    const Case cases[] = {{980, t::kI2, t::kI1, 0xFF}, {982, t::kI4, t::kI2, 0xFFFF}, {982, t::kI4, t::kI1, 0xFF},
                          {984, t::kI4, t::kI4, 0xFFFFFFFFu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        scan::ProcedureReference* r = inline_reference(c.code, c.result, var("B", c.argument), c.argument);
        IntrinsicContext context;
        Record* value = lower_intrinsic_reference(*r, context, nullptr, nullptr, 0);
        ASSERT_NE(value, nullptr);
        std::vector<il::Gen*> ops = operations(block_);
        ASSERT_FALSE(ops.empty());
        il::Gen* g = ops.back();
        EXPECT_EQ(g->operand(1), value);
        EXPECT_EQ(g->opcode, 48);
        EXPECT_EQ(g->type, c.result);
        // AND is commutative: the emitter orders its sources.
        const il::Record* mask = g->operand(3)->kind == il::kind::kCnt ? g->operand(3) : g->operand(2);
        ASSERT_TRUE(mask && mask->kind == il::kind::kCnt);
        EXPECT_EQ(static_cast<const Cnt*>(mask)->word(0), c.mask);
        EXPECT_EQ(mask->type, c.result);
    }
}

TEST_F(BuiltReferenceTest, PresentComparesTheDummysAddressWithZero) {
    il::Var* x = var("X", il::type::kR4);
    x->flags1 |= scan::kVar1Dummy;
    x->flags2 |= scan::kVar2Optional;
    scan::ProcedureReference* r = inline_reference(240, il::type::kL4, x, il::type::kR4);
    IntrinsicContext context;
    Record* value = lower_intrinsic_reference(*r, context, nullptr, nullptr, 0);
    std::vector<il::Gen*> ops = operations(block_);
    ops.erase(ops.begin());  // the block's SID
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0]->opcode, 5);
    EXPECT_EQ(ops[0]->operand(2), x);
    EXPECT_EQ(ops[1]->opcode, 61);
    EXPECT_EQ(ops[1]->operand(1), value);
    EXPECT_EQ(value->type, il::type::kL4);
    const il::Record* a = ops[1]->operand(2);
    const il::Record* b = ops[1]->operand(3);
    const il::Record* zero = a->kind == il::kind::kCnt ? a : b;
    ASSERT_EQ(zero->kind, il::kind::kCnt);
    EXPECT_EQ(static_cast<const Cnt*>(zero)->word(0), 0u);
    // PRESENT of a variable that is no OPTIONAL dummy never reaches lowering.
    r = inline_reference(240, il::type::kL4, var("Y", il::type::kR4), il::type::kR4);
    RZQ_STOPS_WITH(context_, lower_intrinsic_reference(*r, context, nullptr, nullptr, 0), "3010");
}

TEST_F(BuiltReferenceTest, AClassWithoutAnInlineFormStops) {
    scan::ProcedureReference* r = inline_reference(186, il::type::kI4, var("I", il::type::kI4), il::type::kI4);
    static_cast<sema::InternalFunction*>(r->callee)->code = 820;  // an array intrinsic
    IntrinsicContext context;
    RZQ_STOPS_WITH(context_, lower_intrinsic_reference(*r, context, nullptr, nullptr, 0), "3022");
}

}  // namespace
}  // namespace rzq::lower::testing
