#include <cstring>

#include "front/const/symbols.h"
#include "lower/call_services.h"
#include "lower/lower_test_util.h"

namespace rzq::lower::testing {
namespace {

using il::type::kI4;

class OperandHelpersTest : public LowerFixture {
protected:
    void SetUp() override {
        LowerFixture::SetUp();
        start_state();
        block_ = open_block();
    }
    front::Sfd* list_of(std::initializer_list<Record*> entries) {
        auto* l = static_cast<front::Sfd*>(il::alloc_perm(sizeof(front::Sfd)));
        std::memset(static_cast<void*>(l), 0, sizeof(front::Sfd));
        l->kind = il::kind::kSfd;
        for (Record* r : entries) l->multipliers[l->rank++] = r;
        return l;
    }
    il::Var* module_entity(const char* name, const void* module) {
        il::Var* v = var(name, kI4);
        v->fe_flag_byte |= 0x4;
        v->flags2 |= 0x40;
        auto* a = il::new_perm_record<scan::Attributes>(scan::kAttributesKind);
        a->name = il::make_spelling(name);
        a->top_unit = module;
        v->attributes = a;
        return v;
    }
    il::Oud* block_ = nullptr;
};

TEST_F(OperandHelpersTest, ConstantListIsUsedUnchanged) {
    front::Sfd* l = list_of({i4(4), i4(8), i4(16)});
    EXPECT_EQ(materialize_operand_list(reinterpret_cast<Record*>(l), 16), reinterpret_cast<Record*>(l));
    EXPECT_EQ(operations(block_).size(), 1u);
}

TEST_F(OperandHelpersTest, ListWithAPendingValueIsCopiedFirst) {
    Record* value = new_node_of_kind(nullptr, il::kind::kStd, kI4);
    front::Sfd* l = list_of({i4(4), value});
    auto* copy = reinterpret_cast<front::Sfd*>(materialize_operand_list(reinterpret_cast<Record*>(l), 16));
    ASSERT_NE(copy, l);
    EXPECT_EQ(l->multipliers[1], value);
    ASSERT_EQ(copy->multipliers[1]->kind, il::kind::kVar);
    std::vector<il::Gen*> ops = operations(block_);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[1]->opcode, opc::kMove);
    EXPECT_EQ(ops[1]->operand(1), copy->multipliers[1]);
    EXPECT_EQ(ops[1]->operand(2), value);
}

TEST_F(OperandHelpersTest, ModuleEntitiesUnify) {
    int module = 0;
    int other_module = 0;
    il::Var* a = module_entity("ARR", &module);
    il::Var* b = module_entity("ARR", &module);
    il::Var* c = module_entity("ARR", &other_module);
    EXPECT_EQ(unify_module_entity(a), a);
    EXPECT_EQ(unify_module_entity(b), a);
    EXPECT_EQ(unify_module_entity(c), c);
    il::Var* plain = var("P", kI4);
    EXPECT_EQ(unify_module_entity(plain), plain);
}

}  // namespace
}  // namespace rzq::lower::testing
