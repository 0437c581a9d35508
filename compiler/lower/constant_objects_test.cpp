// Static copies of named-constant arrays, through FE1, FE2 and FE3.
#include <string>
#include <vector>

#include "front/const/init_expression.h"
#include "front/const/declaration_records.h"
#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "front/const/data_items.h"
#include "lower/constant_objects.h"
#include "lower/source_lowering_fixture.h"

namespace rzq::lower::testing {
namespace {

class ConstantObjectTest : public SourceLoweringFixture {
protected:
    // The variables of the unit that hold a copy of the named constant.
    std::vector<il::Var*> copies_of(const il::Var* k) const {
        std::vector<il::Var*> out;
        for (il::Record* r = unit->variables; r; r = r->link)
            if (r != k && r->kind == il::kind::kVar && static_cast<il::Var*>(r)->attributes == k->attributes)
                out.push_back(static_cast<il::Var*>(r));
        return out;
    }
    // The DATA items that initialise v.
    std::vector<const decl::DataItem*> items_of(const il::Var* v) const {
        std::vector<const decl::DataItem*> out;
        for (const decl::DataItem* d = unit->data_list; d; d = d->next) {
            const auto* o = reinterpret_cast<const sema::DataItem*>(d->objects);
            if (o && o->kind == sema::kDataVariableKind && o->variable == v) out.push_back(d);
        }
        return out;
    }
};

// Whole references, run-time subscripts and arguments all read one copy:
// an initialised static array of the constant's values.
TEST_F(ConstantObjectTest, OneStaticCopyPerUnitHoldsTheValues) {
    lowered_source(
        "program p\ninteger, parameter :: k(3) = (/ 1, 2, 3 /)\ninteger i\ni = 2\nprint *, k\nprint *, k(i)\n"
        "call s(k)\nend\n");
    il::Var* k = named("K");
    ASSERT_NE(k, nullptr);
    std::vector<il::Var*> c = copies_of(k);
    ASSERT_EQ(c.size(), 1u);
    il::Var* copy = c[0];
    EXPECT_FALSE(copy->flags2 & scan::kVar2NamedConstant);
    EXPECT_TRUE(k->flags2 & scan::kVar2NamedConstant);
    EXPECT_EQ(copy->storage_class, il::storage_class::kStatic);
    EXPECT_TRUE(copy->flags1 & scan::kVar1Initialised);
    EXPECT_NE(copy->alignment, 0);
    std::vector<const decl::DataItem*> items = items_of(copy);
    ASSERT_EQ(items.size(), 1u);
    ASSERT_NE(items[0]->values, nullptr);
    EXPECT_EQ(items[0]->values->value, front::named_constant_value(k));
    EXPECT_EQ(items[0]->values->next, nullptr);
    // Asking again, for the same unit, gives the same copy.
    const front::CurrentUnitScope scope(unit);
    EXPECT_EQ(constant_array_storage(k), copy);
    EXPECT_EQ(items_of(copy).size(), 1u);
}

// An element with constant subscripts stays the element's constant: no copy.
TEST_F(ConstantObjectTest, ConstantSubscriptsNeedNoCopy) {
    lowered_source("program p\ninteger, parameter :: k(3) = (/ 1, 2, 3 /)\nprint *, k(2)\nend\n");
    il::Var* k = named("K");
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(copies_of(k).empty());
}

// A folded constructor is a constant object: its copy has its own array
// specification of the object's shape and the object as its values.
TEST_F(ConstantObjectTest, FoldedConstructorGetsAStaticCopy) {
    lowered_source("program p\nprint *, (/ 4, 5, 6 /)\ncall s((/ 7, 8 /))\nend\n");
    std::vector<il::Var*> found;
    for (il::Record* r = unit->variables; r; r = r->link) {
        if (r->kind != il::kind::kVar) continue;
        auto* v = static_cast<il::Var*>(r);
        const scan::Attributes* a = scan::attributes_of(v);
        if (a && a->value && front::is_array_object(a->value->value)) found.push_back(v);
    }
    ASSERT_EQ(found.size(), 2u);
    const front::CurrentUnitScope scope(unit);
    for (il::Var* copy : found) {
        const auto* object = static_cast<il::Var*>(const_cast<void*>(scan::attributes_of(copy)->value->value));
        EXPECT_FALSE(front::is_constant_object(copy));
        EXPECT_EQ(copy->storage_class, il::storage_class::kStatic);
        const auto* spec = static_cast<const decl::ArraySpec*>(scan::attributes_of(copy)->dimension);
        ASSERT_NE(spec, nullptr);
        EXPECT_EQ(spec->rank, 1u);
        EXPECT_EQ(front::integer_value(static_cast<const il::Cnt*>(spec->extents->extents[0])),
                  front::element_count(object));
        EXPECT_EQ(front::integer_value(static_cast<const il::Cnt*>(spec->total_size)), 4 * front::element_count(object));
        std::vector<const decl::DataItem*> items = items_of(copy);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0]->values->value, object);
        EXPECT_EQ(constant_object_storage(const_cast<il::Var*>(object)), copy);
    }
}

TEST_F(ConstantObjectTest, ScalarsAndVariablesAreNotCopied) {
    lowered_source("program p\ninteger, parameter :: n = 4\ninteger v(2)\nv(1) = n\nend\n");
    il::Var* n = named("N");
    il::Var* v = named("V");
    ASSERT_NE(n, nullptr);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(constant_array_storage(n), nullptr);
    EXPECT_EQ(stored_constant_array(v), v);
}

}  // namespace
}  // namespace rzq::lower::testing
