// The descriptors a caller passes for assumed-shape dummies, lowered from
// real sources: an omitted OPTIONAL actual and an assumed-shape dummy
// passed on.
#include <string>
#include <vector>

#include "front/const/temporaries.h"
#include "lower/source_lowering_fixture.h"

namespace rzq::lower::testing {
namespace {

constexpr int kGetadv = 115;

class CallDescriptorTest : public SourceLoweringFixture {
protected:
    // The one call of a user procedure among the operations.
    static il::Gen* user_call(const std::vector<il::Gen*>& ops) {
        il::Gen* call = nullptr;
        for (il::Gen* g : ops)
            if (g->opcode == opc::kCallpe && g->operand(2) && g->operand(2)->kind == il::kind::kErd) call = g;
        return call;
    }
    // The descriptor record passed at the 1-based argument position, or null.
    static il::Var* descriptor_at(il::Gen* call, int position) {
        const auto* list = static_cast<const il::Aad*>(call->operand(3));
        auto* words = static_cast<il::Esd*>(list->words[3]);
        if (!words || words->argument_count < position) return nullptr;
        const il::EsdEntry& e = words->entries()[position - 1];
        return e.kind == 1 ? static_cast<il::Var*>(e.operand) : nullptr;
    }
    // The values moved into the record's words, in word order.
    static std::vector<il::Record*> words_of(const std::vector<il::Gen*>& ops, const il::Var* record) {
        std::vector<il::Record*> out;
        for (il::Gen* g : ops) {
            if (g->opcode != opc::kStore || !g->operand(1) || g->operand(1)->kind != il::kind::kAxd) continue;
            const auto* word = static_cast<const il::Lgs*>(g->operand(1));
            if (word->link != record) continue;
            const auto n = static_cast<std::size_t>(word->displacement / 4);
            if (out.size() <= n) out.resize(n + 1);
            out[n] = g->operand(2);
        }
        return out;
    }
    // The source lowered into ops_, and the descriptor record its one user
    // call passes for the first argument (null when none).
    il::Var* first_descriptor(const std::string& source) {
        ops_ = lowered_source(source);
        il::Gen* call = user_call(ops_);
        EXPECT_NE(call, nullptr);
        return call ? descriptor_at(call, 1) : nullptr;
    }
    std::vector<il::Gen*> ops_;
    static bool is_zero(const il::Record* r) {
        return r && r->kind == il::kind::kCnt && front::integer_value(static_cast<const il::Cnt*>(r)) == 0;
    }
};

// An omitted actual of an assumed-shape dummy: the zero address, and a
// descriptor of zero extents and strides of the dummy's rank, so that the
// callee always has a descriptor to read.
TEST_F(CallDescriptorTest, OmittedAssumedShapeActualGetsAZeroDescriptor) {
    il::Var* record = first_descriptor(
        "program p\ninterface\nsubroutine show(a, k)\ninteger, optional :: a(:,:,:)\ninteger k\n"
        "end subroutine\nend interface\ncall show(k=1)\nend\n");
    ASSERT_NE(record, nullptr);
    const std::vector<il::Record*> words = words_of(ops_, record);
    ASSERT_EQ(words.size(), 6u);
    for (const il::Record* w : words) EXPECT_TRUE(is_zero(w));
}

// An assumed-shape dummy (OPTIONAL, so possibly absent) passed on to another
// assumed-shape dummy: the new descriptor holds the extents and strides the
// prologue read from the caller's descriptor, in the same order.
TEST_F(CallDescriptorTest, AssumedShapeDummyPassesOnWhatItReceived) {
    il::Var* record = first_descriptor(
        "subroutine as1(a)\ninteger, dimension(:,:), optional :: a\ninterface\nsubroutine as2(b)\n"
        "integer, dimension(:,:), optional :: b\nend subroutine\nend interface\ncall as2(a)\nend\n");
    ASSERT_NE(record, nullptr);
    std::vector<il::Record*> received;
    for (il::Gen* g : ops_)
        if (g->opcode == kGetadv) received.push_back(g->operand(1));
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(words_of(ops_, record), received);
}

}  // namespace
}  // namespace rzq::lower::testing
