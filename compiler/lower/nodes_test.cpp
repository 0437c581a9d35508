#include <string>
#include <vector>

#include "lower/lower_test_util.h"

namespace rzq::lower::testing {
namespace {

class NodesTest : public LowerFixture {
protected:
    void SetUp() override {
        LowerFixture::SetUp();
        start_state();
    }
};

TEST_F(NodesTest, ComplexPendingValueHasRealParts) {
    Record* r = new_node_of_kind(nullptr, il::kind::kCtd, il::type::kC16);
    auto* c = static_cast<il::Ctd*>(r);
    EXPECT_EQ(c->type, il::type::kC16);
    ASSERT_NE(c->first, nullptr);
    EXPECT_EQ(c->first->kind, il::kind::kStd);
    EXPECT_EQ(c->first->type, il::type::kR8);
    EXPECT_EQ(c->second->type, il::type::kR8);
}

TEST_F(NodesTest, EmptyArgumentListIsAppended) {
    Record** values = nullptr;
    ArgumentDescriptor* descriptors = nullptr;
    il::Esd* a = make_call_arg_list(nullptr, &values, &descriptors, 0, 5);
    il::Esd* b = make_call_arg_list(nullptr, &values, &descriptors, 2, 5);
    EXPECT_EQ(unit_->esd_list, a);
    EXPECT_EQ(a->link, b);
    EXPECT_EQ(unit_->esd_tail, b);
    EXPECT_EQ(a->argument_count, 0);
    EXPECT_EQ(descriptors[0].third, 1);
    EXPECT_EQ(descriptors[1].third, 1);
}

TEST_F(NodesTest, NameConstantIsCut) {
    std::string name(300, 'A');
    name[0] = 'B';
    il::Cnt* c = make_name_constant(var(name.c_str(), il::type::kI4), 1);
    EXPECT_EQ(c->type, il::type::kChar);
    EXPECT_EQ(c->char_length(), 255u);
    EXPECT_EQ(std::string(c->char_text(), 255), name.substr(0, 255));
    EXPECT_TRUE(c->flags & il::cnt_flag::kMemory);
}

TEST_F(NodesTest, TypeRecordsShared) {
    il::Ted* shared = il::new_perm_record<il::Ted>(il::kind::kTed);
    shared->type = il::type::kI4;
    front::temporary_types() = shared;
    EXPECT_EQ(get_type_record(il::type::kI4, nullptr, 4), shared);
    EXPECT_EQ(get_type_record(il::type::kI4, nullptr, 4), shared);
    // CHARACTER with a non-constant length: always a new record.
    Record* length = var("N", il::type::kI4);
    il::Ted* a = get_type_record(il::type::kChar, length, 0);
    il::Ted* b = get_type_record(il::type::kChar, length, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->size, length);
}

TEST_F(NodesTest, SingleArgumentList) {
    il::Var* v = var("V", il::type::kR8);
    il::Aad* made = il::new_aad(lowering_unit());
    il::Aad* list = make_single_argument_list(v);
    auto* item = static_cast<il::Aae*>(list->words[0]);
    EXPECT_EQ(item->value, v);
    EXPECT_EQ(item->position, 1);
    EXPECT_EQ(item->flags, 1);
    EXPECT_EQ(item->type, il::type::kR8);
    // On the unit's list of argument lists, with one il::new_aad made before
    // and another the lowering makes after.
    il::Aad* next = make_single_argument_list(v);
    std::vector<const Record*> listed;
    for (const Record* a = lowering_unit()->aads; a; a = a->link) listed.push_back(a);
    EXPECT_EQ(listed, (std::vector<const Record*>{next, list, made}));
}

TEST_F(NodesTest, ManagedValueRoutines) {
    EXPECT_EQ(net_value_routine_code(il::type::kI4), 3505);
    EXPECT_EQ(net_value_routine_code(il::type::kChar), 3502);
    EXPECT_EQ(net_value_routine_code(il::type::kL8), 3511);
    EXPECT_EQ(net_value_routine_code(il::type::kC8), 0);
}

}  // namespace
}  // namespace rzq::lower::testing
