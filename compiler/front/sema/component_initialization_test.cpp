// Component default initializations in DATA form and the null start of
// allocatable components of module variables.
#include <gtest/gtest.h>

#include "front/sema/data_statements.h"
#include "front/sema/storage_test_util.h"

namespace rzq::sema {
namespace {

using front::kInteger4;

class ComponentInitializationTest : public testing::StorageFixture {
protected:
    scan::DerivedTypeDef* type(std::initializer_list<il::Var*> components, std::uint32_t flags = 0) {
        auto* t = record<scan::DerivedTypeDef>(scan::kDerivedTypeKind);
        t->type_flags = flags;
        il::Var** tail = &t->first_component;
        for (il::Var* c : components) {
            *tail = c;
            tail = reinterpret_cast<il::Var**>(&c->link);
            attributes(c)->owning_type = t;
        }
        return t;
    }
    scan::Attributes* attributes(il::Var* v) {
        if (!v->attributes) v->attributes = record<scan::Attributes>(scan::kAttributesKind);
        return scan::attributes_of(v);
    }
    il::Var* of_type(il::Var* v, scan::DerivedTypeDef* t) {
        v->type = 18;
        attributes(v)->derived_type = t;
        return v;
    }
    // The unit's variables, in order.
    void variables(std::initializer_list<il::Var*> list) {
        il::Var** tail = &pud_.variables;
        for (il::Var* v : list) {
            *tail = v;
            tail = reinterpret_cast<il::Var**>(&v->link);
        }
        *tail = nullptr;
    }
    static std::vector<std::string> path_names(const decl::DataItem* item) {
        std::vector<std::string> names;
        const auto* p = reinterpret_cast<const DataComponentPath*>(data_item_chain(*item));
        if (scan::record_kind(p) != kDataComponentKind) return names;
        for (int i = 0; i < p->part_count; ++i) {
            const il::Var* v = p->parts[i]->variable;
            names.push_back((v->flags & il::var_flag::kNumbered) ? "#" : v->name.spelling->text());
        }
        return names;
    }
};

TEST_F(ComponentInitializationTest, EveryVariableOfTheTypeGetsAnItem) {
    il::Var* k = entity("K", kInteger4);
    scan::DerivedTypeDef* t = type({k}, scan::kTypeFlagDefaultInitial);
    il::Var* v = of_type(static_entity("V", kInteger4), t);
    il::Var* w = of_type(static_entity("W", kInteger4, {{1, 4}}), t);
    variables({v, w});
    decl::DataItem* source = data(node(k, 48), value(nullptr, integer(kInteger4, 5)));
    run_data_statements(pud_);
    EXPECT_TRUE(messages().empty());
    decl::DataItem* list = pud_.data_list;
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->next, source);
    EXPECT_EQ(source->next, nullptr);
    EXPECT_EQ(path_names(source), (std::vector<std::string>{"V", "K"}));
    EXPECT_EQ(path_names(list), (std::vector<std::string>{"W", "K"}));
    for (const decl::DataItem* i : {list, source}) {
        const auto* p = reinterpret_cast<const DataComponentPath*>(data_item_chain(*i));
        EXPECT_TRUE(p->flags & kPathFromComponentInitialization);
    }
    std::int64_t count = 0;
    ASSERT_EQ(decl::integer_constant_value(list->values->repeat, &count), 1);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(source->values->repeat, nullptr);
}

TEST_F(ComponentInitializationTest, LocalsOfAProcedureInitializeThroughATemplate) {
    il::Var* k = entity("K", kInteger4);
    scan::DerivedTypeDef* t = type({k}, scan::kTypeFlagDefaultInitial);
    il::Var* x = of_type(entity("X", kInteger4), t);
    il::Var* y = of_type(entity("Y", kInteger4), t);
    variables({x, y});
    pud_.unit_kind = 5;
    decl::DataItem* source = data(node(k, 48), value(nullptr, integer(kInteger4, 5)));
    run_data_statements(pud_);
    EXPECT_TRUE(messages().empty());
    decl::DataItem* list = pud_.data_list;
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->next, source);
    const auto* first = reinterpret_cast<const DataComponentPath*>(data_item_chain(*list));
    const auto* second = reinterpret_cast<const DataComponentPath*>(data_item_chain(*source));
    il::Var* templ = first->parts[0]->variable;
    EXPECT_EQ(second->parts[0]->variable, templ);
    EXPECT_NE(templ, x);
    EXPECT_TRUE(templ->flags3 & kVar3InitialValueTemplate);
    EXPECT_EQ(templ->storage_class, il::storage_class::kStatic);
    EXPECT_EQ(pud_.variables, templ);
    EXPECT_EQ(x->storage_class, il::storage_class::kFortLocal);
}

TEST_F(ComponentInitializationTest, PointerAndAllocatableObjectsOfAMainProgramInitializeThroughATemplate) {
    for (const std::uint32_t attribute : {scan::kVar2Pointer, scan::kVar2Allocatable}) {
        SCOPED_TRACE(attribute);
        il::Var* k = entity("K", kInteger4);
        scan::DerivedTypeDef* t = type({k}, scan::kTypeFlagDefaultInitial);
        il::Var* p = of_type(static_entity("P", kInteger4), t);
        p->flags2 |= attribute;
        variables({p});
        pud_.unit_kind = 1;
        pud_.data_list = nullptr;
        decl::DataItem* source = data(node(k, 48), value(nullptr, integer(kInteger4, 5)));
        run_data_statements(pud_);
        EXPECT_TRUE(messages().empty());
        // The image ALLOCATE copies: the object's own storage is not initialised.
        const auto* path = reinterpret_cast<const DataComponentPath*>(data_item_chain(*source));
        il::Var* templ = path->parts[0]->variable;
        EXPECT_NE(templ, p);
        EXPECT_TRUE(templ->flags3 & kVar3InitialValueTemplate);
    }
}

TEST_F(ComponentInitializationTest, TemplateServesEveryComponentOfItsType) {
    il::Var* k = entity("K", kInteger4);
    il::Var* l = entity("L", kInteger4);
    scan::DerivedTypeDef* t = type({k, l}, scan::kTypeFlagDefaultInitial);
    variables({of_type(entity("X", kInteger4), t)});
    pud_.unit_kind = 5;
    data(node(k, 48), value(nullptr, integer(kInteger4, 5)));
    data(node(l, 48), value(nullptr, integer(kInteger4, 6)));
    run_data_statements(pud_);
    std::vector<std::vector<std::string>> paths;
    for (const decl::DataItem* i = pud_.data_list; i; i = i->next) paths.push_back(path_names(i));
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0][1], "K");
    EXPECT_EQ(paths[1][1], "L");
}

TEST_F(ComponentInitializationTest, TypeThatNoVariableUsesLeavesNoItem) {
    il::Var* k = entity("K", kInteger4);
    type({k});
    variables({static_entity("X", kInteger4)});
    data(node(k, 48), value(nullptr, integer(kInteger4, 5)));
    run_data_statements(pud_);
    EXPECT_EQ(pud_.data_list, nullptr);
}

TEST_F(ComponentInitializationTest, NestedAndRecursiveTypes) {
    // TYPE IN: K = 5; TYPE OUT: A, B of TYPE(IN), NEXT a POINTER to OUT.
    il::Var* k = entity("K", kInteger4);
    scan::DerivedTypeDef* in = type({k});
    il::Var* a = of_type(entity("A", kInteger4), in);
    il::Var* b = of_type(entity("B", kInteger4), in);
    il::Var* next = entity("NEXT", kInteger4);
    next->flags2 |= scan::kVar2Pointer;
    scan::DerivedTypeDef* out = type({a, b, next});
    of_type(next, out);
    il::Var* x = of_type(static_entity("X", kInteger4), out);
    variables({x});
    decl::DataItem* source = data(node(k, 48), value(nullptr, integer(kInteger4, 5)));
    run_data_statements(pud_);
    decl::DataItem* list = pud_.data_list;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->next, source);
    EXPECT_EQ(path_names(source), (std::vector<std::string>{"X", "A", "K"}));
    EXPECT_EQ(path_names(list), (std::vector<std::string>{"X", "B", "K"}));
}

TEST_F(ComponentInitializationTest, ArrayComponentOfAnArraySpreadsOverImpliedDos) {
    il::Var* k = entity("K", kInteger4, {{1, 3}});
    scan::DerivedTypeDef* t = type({k});
    il::Var* w = of_type(static_entity("W", kInteger4, {{1, 4}}), t);
    variables({w});
    decl::DataItem* source = data(node(k, 48), value(nullptr, integer(kInteger4, 5)));
    run_data_statements(pud_);
    EXPECT_TRUE(messages().empty());
    auto* first = static_cast<DataDoStart*>(data_item_chain(*source));
    ASSERT_EQ(scan::record_kind(first), kDataDoStartKind);
    auto* second = static_cast<DataDoStart*>(first->next);
    ASSERT_EQ(scan::record_kind(second), kDataDoStartKind);
    auto* path = static_cast<DataComponentPath*>(second->next);
    ASSERT_EQ(scan::record_kind(path), kDataComponentKind);
    EXPECT_EQ(path->parts[0]->kind, kDataElementKind);
    EXPECT_EQ(path->parts[1]->kind, kDataElementKind);
    auto* inner_end = static_cast<DataDoEnd*>(static_cast<void*>(path->next));
    ASSERT_EQ(scan::record_kind(inner_end), kDataDoEndKind);
    EXPECT_EQ(second->end, inner_end);
    EXPECT_EQ(scan::record_kind(inner_end->next), kDataDoEndKind);
    EXPECT_EQ(first->end, inner_end->next);
    // The scalar value serves every element the loops reach: 4 x 3.
    std::int64_t count = 0;
    ASSERT_NE(source->values->repeat, nullptr);
    ASSERT_EQ(decl::integer_constant_value(source->values->repeat, &count), 1);
    EXPECT_EQ(count, 12);
}

TEST_F(ComponentInitializationTest, ModuleVariablesStartWithNullAllocatableComponents) {
    il::Var* p = entity("P", kInteger4, {{1, 1}});
    p->flags2 |= scan::kVar2Allocatable;
    scan::DerivedTypeDef* t = type({entity("N", kInteger4), p}, scan::kTypeFlagAllocatableComponent);
    il::Var* v = of_type(static_entity("V", kInteger4), t);
    il::Var* u = of_type(static_entity("U", kInteger4), t);
    u->flags2 |= scan::kVar2Allocatable;
    variables({v, u});
    decl::DataItem* own = data(node(nullptr, 48), value(integer(kInteger4, 1), integer(kInteger4, 1)));
    pud_.unit_kind = 7;
    init_module_allocatable_components(pud_);
    decl::DataItem* list = pud_.data_list;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->next, own);
    EXPECT_EQ(path_names(list), (std::vector<std::string>{"V", "P"}));
    EXPECT_EQ(list->statement, nullptr);
    ASSERT_NE(list->values, nullptr);
    EXPECT_EQ(list->values->next, nullptr);
    EXPECT_EQ(list->values->repeat, nullptr);
    ASSERT_EQ(scan::record_kind(list->values->value), il::kind::kInd);
    EXPECT_EQ(static_cast<const il::Ind*>(list->values->value)->key, 254u);
}

TEST_F(ComponentInitializationTest, OnlyModulesGetNullItems) {
    il::Var* p = entity("P", kInteger4);
    p->flags2 |= scan::kVar2Allocatable;
    scan::DerivedTypeDef* t = type({p}, scan::kTypeFlagAllocatableComponent);
    variables({of_type(static_entity("V", kInteger4), t)});
    init_module_allocatable_components(pud_);
    EXPECT_EQ(pud_.data_list, nullptr);
}

}  // namespace
}  // namespace rzq::sema
