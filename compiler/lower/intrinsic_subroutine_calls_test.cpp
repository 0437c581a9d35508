// CALLs of intrinsic subroutines lowered from real sources: the lists the
// run-time routines read.
#include <string>
#include <vector>

#include "front/const/temporaries.h"
#include "il/variables.h"
#include "lower/emit.h"
#include "lower/intrinsic_subroutine_calls.h"
#include "lower/source_lowering_fixture.h"

namespace rzq::lower::testing {
namespace {

namespace t = il::type;

class IntrinsicSubroutineLoweringTest : public SourceLoweringFixture {
protected:
    // The one call of the body: its routine code and its argument operand.
    il::Gen* call_of(const std::string& declarations, const std::string& statements) {
        std::vector<il::Gen*> ops = lowered_body(declarations, statements);
        il::Gen* found = nullptr;
        for (il::Gen* g : ops)
            if (g->opcode == opc::kCallpe) {
                EXPECT_EQ(found, nullptr) << "more than one call";
                found = g;
            }
        EXPECT_NE(found, nullptr);
        return found;
    }
    static int code_of(il::Gen* call) {
        const il::Record* r = call->operand(2);
        return r && r->kind == il::kind::kLbd ? static_cast<const il::Lbd*>(r)->key : -1;
    }
    static il::Esd* list_of(il::Gen* call) {
        il::Record* r = call->operand(3);
        return r && r->kind == il::kind::kEsd ? static_cast<il::Esd*>(r) : nullptr;
    }
    // An entry's form: "a:NAME" (address of a variable or of an operand
    // based on it, "a:list" of a
    // sub-list, "a:c=N" of a constant), "i:TYPE:N", "v:N" (value of a constant).
    std::string form(const il::EsdEntry& e) const {
        switch (e.kind) {
            case 1: {
                const il::Record* op = e.operand;
                if (il::is_lgs_kind(op->kind)) op = op->link;  // an operand of the variable
                if (op->kind == il::kind::kEsd) return "a:list";
                if (op->kind == il::kind::kCnt) return "a:c=" + std::to_string(front::integer_value(static_cast<const il::Cnt*>(op)));
                for (const auto& [name, v] : names_)
                    if (v == op) return "a:" + name;
                return "a:?";
            }
            case 2:
                if (e.operand->kind == il::kind::kCnt)
                    return "v:" + std::to_string(front::integer_value(static_cast<const il::Cnt*>(e.operand)));
                return "v:?";
            case 3:
                return "i:" + std::to_string(e.bytes[0]) + ":" +
                       std::to_string(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(e.operand)));
            default: return "?";
        }
    }
    std::vector<std::string> forms(il::Esd* list) const {
        std::vector<std::string> out;
        for (int i = 0; list && i < list->argument_count; ++i) out.push_back(form(list->entries()[i]));
        return out;
    }
    static il::Esd* sub_list(il::Esd* list, int k) {
        return static_cast<il::Esd*>(list->entries()[k].operand);
    }
    using Forms = std::vector<std::string>;
};

TEST_F(IntrinsicSubroutineLoweringTest, SystemClockPassesAddressesInTheMainList) {
    il::Gen* call = call_of("integer c, r", "call system_clock(c, r)");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(code_of(call), 251);
    EXPECT_EQ(forms(list_of(call)), (Forms{"a:C", "a:R", "i:3:0"}));
    EXPECT_EQ(list_of(call)->list_kind, 1);
    // COUNT_MAX alone: two empty entries before it; INTEGER(8) takes the wide routine.
    call = call_of("integer(8) m", "call system_clock(count_max=m)");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(code_of(call), 301);
    EXPECT_EQ(forms(list_of(call)), (Forms{"i:3:0", "i:3:0", "a:M"}));
}

TEST_F(IntrinsicSubroutineLoweringTest, DateAndTimeDescribesEachArgument) {
    il::Gen* call = call_of("character(8) d\ncharacter(10) t\ninteger v(8)", "call date_and_time(d, t, values=v)");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(code_of(call), 250);
    il::Esd* main = list_of(call);
    EXPECT_EQ(forms(main), (Forms{"a:list", "a:list", "i:3:0", "a:list"}));
    EXPECT_EQ(forms(sub_list(main, 0)), (Forms{"a:D", "i:5:17", "i:5:0", "i:5:0", "i:5:0", "v:8"}));
    EXPECT_EQ(forms(sub_list(main, 1)), (Forms{"a:T", "i:5:17", "i:5:0", "i:5:0", "i:5:0", "v:10"}));
    // VALUES: its element size, then the cells of its stride and extent.
    EXPECT_EQ(forms(sub_list(main, 3)), (Forms{"a:V", "i:5:3", "i:5:1", "i:5:0", "i:5:0", "v:4", "a:c=4", "a:c=8"}));
    EXPECT_EQ(sub_list(main, 3)->list_kind, 1);
}

// An assumed-length DATE passes the length the dummy receives.
TEST_F(IntrinsicSubroutineLoweringTest, DateOfRunTimeLength) {
    std::vector<il::Gen*> ops = lowered_source("subroutine s(d)\ncharacter(*) d\ncall date_and_time(d)\nend\n");
    il::Gen* call = nullptr;
    for (il::Gen* g : ops)
        if (g->opcode == opc::kCallpe && code_of(g) == 250) call = g;
    ASSERT_NE(call, nullptr);
    il::Esd* record = sub_list(list_of(call), 0);
    ASSERT_EQ(record->argument_count, 6);
    const il::EsdEntry& length = record->entries()[5];
    EXPECT_EQ(length.kind, 2);
    EXPECT_NE(length.operand->kind, il::kind::kCnt);
    EXPECT_EQ(length.operand->type, t::kI4);
}

TEST_F(IntrinsicSubroutineLoweringTest, RandomNumberRecordsTheHarvestsShape) {
    il::Gen* call = call_of("real(8) x(3, 4)", "call random_number(x)");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(code_of(call), 252);
    il::Esd* main = list_of(call);
    ASSERT_EQ(forms(main), (Forms{"a:list"}));
    EXPECT_EQ(forms(sub_list(main, 0)), (Forms{"a:X", "i:5:10", "i:5:2", "i:5:0", "i:5:3", "i:3:0", "a:c=8", "a:c=3",
                                               "a:c=24", "a:c=4"}));
    // A scalar: the REAL(8) routine and a record without length and dimensions.
    call = call_of("real(8) y", "call random_number(y)");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(code_of(call), 260);
    EXPECT_EQ(forms(sub_list(list_of(call), 0)), (Forms{"a:Y", "i:5:10", "i:5:0", "i:5:0", "i:5:3"}));
}

TEST_F(IntrinsicSubroutineLoweringTest, RandomSeedAndCpuTime) {
    il::Gen* call = call_of("integer n", "call random_seed(size=n)");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(code_of(call), 302);
    il::Esd* main = list_of(call);
    EXPECT_EQ(forms(main), (Forms{"a:list", "i:3:0", "i:3:0"}));
    EXPECT_EQ(forms(sub_list(main, 0)), (Forms{"a:N", "i:5:3", "i:5:0", "i:5:0", "i:5:0", "i:3:0"}));
    call = call_of("", "call random_seed()");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(forms(list_of(call)), (Forms{"i:3:0", "i:3:0", "i:3:0"}));
    call = call_of("real(8) s", "call cpu_time(s)");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(code_of(call), 258);
    EXPECT_EQ(forms(list_of(call)), (Forms{"a:S", "i:5:10", "i:5:0", "i:2:0"}));
}

TEST_F(IntrinsicSubroutineLoweringTest, RandomSeedPutDescribesTheArray) {
    il::Gen* call = call_of("integer q(1)", "call random_seed(put=q)");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(forms(sub_list(list_of(call), 1)),
              (Forms{"a:Q", "i:5:3", "i:5:1", "i:5:0", "i:5:0", "i:3:0", "a:c=4", "a:c=1"}));
}

TEST_F(IntrinsicSubroutineLoweringTest, MvbitsPassesItsOperandsByReference) {
    il::Gen* call = call_of("integer i, j\ninteger(2) k", "call mvbits(i, k, 4, j, 2)");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(code_of(call), 256);
    const il::Record* r = call->operand(3);
    ASSERT_TRUE(r && r->kind == il::kind::kAad);
    const auto* list = static_cast<const il::Aad*>(r);
    ASSERT_EQ(list->count, 5);
    std::vector<int> types;
    const il::Record* first = nullptr;
    for (auto* e = static_cast<const il::Aae*>(list->words[0]); e; e = static_cast<const il::Aae*>(e->link)) {
        if (!first) first = e->value;
        types.push_back(e->value->type);
    }
    EXPECT_EQ(first, named("I"));
    // FROMPOS of INTEGER(2) is passed as INTEGER(4).
    EXPECT_EQ(types, (std::vector<int>{t::kI4, t::kI4, t::kI4, t::kI4, t::kI4}));
}

// The service subroutines pass their arguments by reference with the
// CHARACTER lengths in a length list; BREAK alone passes a zero by value.
TEST_F(IntrinsicSubroutineLoweringTest, ServiceSubroutinesAndFree) {
    block_.extension_language = 1;
    il::Gen* call = call_of("character(4) n\ncharacter(20) v", "call getenv(n, v)");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(code_of(call), 875);
    ASSERT_TRUE(call->operand(3) && call->operand(3)->kind == il::kind::kAad);
    auto* list = static_cast<il::Aad*>(call->operand(3));
    EXPECT_EQ(list->count, 2);
    EXPECT_EQ(forms(static_cast<il::Esd*>(list->words[2])), (Forms{"v:4", "v:20"}));
    call = call_of("", "call break");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(code_of(call), 879);
    list = static_cast<il::Aad*>(call->operand(3));
    ASSERT_EQ(list->count, 1);
    auto* item = static_cast<il::Aae*>(list->words[0]);
    EXPECT_TRUE(item->flags & 0x01);  // by value
    ASSERT_EQ(item->value->kind, il::kind::kCnt);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(item->value)), 0);
    block_.malloc_free = 1;
    call = call_of("integer a", "call free(a)");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(code_of(call), 905);
    list = static_cast<il::Aad*>(call->operand(3));
    ASSERT_EQ(list->count, 1);
    EXPECT_EQ(static_cast<il::Aae*>(list->words[0])->value, named("A"));
}

TEST(IntrinsicSubroutineLists, SizesOfTheLists) {
    EXPECT_EQ(subroutine_main_entries(250), 4);
    EXPECT_EQ(subroutine_main_entries(258), 4);
    EXPECT_EQ(subroutine_main_entries(301), 3);
    EXPECT_EQ(subroutine_main_entries(260), 1);
    // DATE_AND_TIME: 6 scalar, 8 array; one more under 64-bit addressing.
    EXPECT_EQ(subroutine_sub_entries(250, 0, false), 6);
    EXPECT_EQ(subroutine_sub_entries(250, 1, true), 9);
    // RANDOM_NUMBER: 2 x rank + 6, 5 for a scalar.
    EXPECT_EQ(subroutine_sub_entries(252, 3, false), 12);
    EXPECT_EQ(subroutine_sub_entries(259, 0, false), 5);
    // RANDOM_SEED: a scalar of the INTEGER(4) routine has no record.
    EXPECT_EQ(subroutine_sub_entries(253, 0, false), 0);
    EXPECT_EQ(subroutine_sub_entries(253, 0, true), 6);
    EXPECT_EQ(subroutine_sub_entries(302, 0, false), 6);
    EXPECT_EQ(subroutine_sub_entries(302, 1, false), 8);
}

}  // namespace
}  // namespace rzq::lower::testing
