// The DATA driver and its item records on FE1 object tokens built in the test.
#include "front/sema/data_statements.h"

#include <gtest/gtest.h>

#include "front/const/fatal_test_util.h"
#include "front/const/services.h"
#include "front/sema/storage_test_util.h"

namespace rzq::sema {
namespace {

using front::kCharacter;
using front::kInteger4;
using front::kReal4;

class DataItemTest : public testing::StorageFixture {
protected:
    void* chain_of(const decl::DataItem* item) { return data_item_chain(*item); }

    // A compile-time list as text: "((10) - (2) + (3)) / (3)".
    static std::string render(const CompileTimeToken* t) {
        std::string out;
        for (; t; t = t->next) {
            if (t->operand) {
                if (scan::record_kind(t->operand) == il::kind::kVar)
                    out += static_cast<const il::Var*>(t->operand)->name.spelling->text();
                else
                    out += std::to_string(front::integer_value(static_cast<const front::Cnt*>(t->operand)));
            }
            switch (t->code) {
            case 1: out += "+"; break;
            case 2: out += "-"; break;
            case 3: out += " + "; break;
            case 4: out += " - "; break;
            case 5: out += " * "; break;
            case 6: out += " / "; break;
            case 7: out += " ** "; break;
            case 27: out += " = "; break;
            case 32: out += "("; break;
            case 37: out += ")"; break;
            default: break;
            }
        }
        std::string tidy;
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (out[i] == ' ' && !tidy.empty() && tidy.back() == ' ') continue;
            tidy += out[i];
        }
        return tidy;
    }
    static std::string render(const void* list) { return render(static_cast<const CompileTimeToken*>(list)); }
};

TEST_F(DataItemTest, SectionOfAnArray) {
    il::Var* a = static_entity("A", kInteger4, {{1, 10}});
    decl::DataItem* item = data(chain({element(a, 1, {number(2, 22), number(8, 22), number(3, 37)}), node(nullptr, 48)}),
                                value(integer(kInteger4, 3), integer(kInteger4, 0)));
    run_data_statements(pud_);
    EXPECT_TRUE(messages().empty());
    auto* d = static_cast<DataItem*>(chain_of(item));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, kDataSectionKind);
    EXPECT_EQ(d->variable, a);
    EXPECT_EQ(d->dimension_count, 1);
    EXPECT_EQ(render(d->triplets[0].start), "2");
    EXPECT_EQ(render(d->triplets[0].end), "8");
    EXPECT_EQ(render(d->triplets[0].stride), "3");
    EXPECT_EQ(d->next, nullptr);
}

TEST_F(DataItemTest, ArraysOfTheDeclarations) {
    il::Var* a = declared_array("A", kInteger4, {{1, 10}});
    a->storage_class = il::storage_class::kStatic;
    decl::DataItem* good = data(chain({element(a, 1, {number(10, 37)}), node(nullptr, 48)}),
                                value(integer(kInteger4, 1), integer(kInteger4, 0)));
    decl::DataItem* outside = data(chain({element(a, 1, {number(11, 37)}), node(nullptr, 48)}),
                                   value(integer(kInteger4, 1), integer(kInteger4, 0)));
    decl::DataItem* whole = data(chain({element(a, 1, {node(nullptr, 22), node(nullptr, 37)}), node(nullptr, 48)}),
                                 value(integer(kInteger4, 10), integer(kInteger4, 0)));
    run_data_statements(pud_);
    EXPECT_EQ(messages(), std::vector<int>{2222});
    EXPECT_NE(chain_of(good), nullptr);
    EXPECT_EQ(chain_of(outside), nullptr);
    auto* d = static_cast<DataItem*>(chain_of(whole));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(render(d->triplets[0].start), "1");
    EXPECT_EQ(render(d->triplets[0].end), "10");
}

TEST_F(DataItemTest, SectionBoundsTakenFromTheDeclaration) {
    il::Var* a = static_entity("A", kInteger4, {{0, 9}});
    struct Case {
        const char* what;
        std::vector<front::Dex*> nodes;
        const char* start;
        const char* end;
        const char* stride;
    } cases[] = {
        {"A(:)", {node(nullptr, 22), node(nullptr, 37)}, "0", "9", "1"},
        {"A(2:)", {number(2, 22), node(nullptr, 37)}, "2", "9", "1"},
        {"A(:5)", {node(nullptr, 22), number(5, 37)}, "0", "5", "1"},
        {"A(::2)", {node(nullptr, 22), node(nullptr, 22), number(2, 37)}, "0", "9", "2"},
        {"A(1:(2 + 3))", {number(1, 22), parenthesised(nullptr, {number(2, 3), number(3, 37)}, 37)}, "1", "(2 + 3)", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_lists();
        front::Dex* head = node(a, 29);
        head->item_count = 1;
        front::Dex** tail = &head->next;
        for (front::Dex* n : c.nodes) {
            *tail = n;
            tail = &n->next;
        }
        decl::DataItem* item = data(chain({node(head, 48, 1), node(nullptr, 48)}), value(nullptr, integer(kInteger4, 0)));
        run_data_statements(pud_);
        auto* d = static_cast<DataItem*>(chain_of(item));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->kind, kDataSectionKind);
        EXPECT_EQ(render(d->triplets[0].start), c.start);
        EXPECT_EQ(render(d->triplets[0].end), c.end);
        EXPECT_EQ(render(d->triplets[0].stride), c.stride);
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(DataItemTest, ImpliedDoGivesStartItemAndEnd) {
    il::Var* a = static_entity("A", kInteger4, {{1, 10}});
    il::Var* i = entity("I", kInteger4);
    decl::DataItem* item = data(chain({open_do(i, number(2, 48), number(10, 48), number(3, 48)),
                                       element(a, 1, {node(i, 37)}), close_do(), node(nullptr, 48)}),
                                value(integer(kInteger4, 3), integer(kInteger4, 1)));
    run_data_statements(pud_);
    EXPECT_TRUE(messages().empty());
    auto* start = static_cast<DataDoStart*>(chain_of(item));
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(start->kind, kDataDoStartKind);
    EXPECT_EQ(start->depth, 1);
    EXPECT_EQ(render(start->trip_count), "((10) - (2) + (3)) / (3)");
    EXPECT_EQ(render(start->start_assignment), "I = 2");
    auto* element_item = static_cast<DataItem*>(start->next);
    ASSERT_NE(element_item, nullptr);
    EXPECT_EQ(element_item->kind, kDataElementKind);
    EXPECT_EQ(render(element_item->subscripts[0]), "I");
    auto* end = static_cast<DataDoEnd*>(static_cast<void*>(element_item->next));
    ASSERT_NE(end, nullptr);
    ASSERT_EQ(end->kind, kDataDoEndKind);
    EXPECT_EQ(end->depth, 1);
    EXPECT_EQ(render(end->increment), "3");
    EXPECT_EQ(end->first_body_item, element_item);
    EXPECT_EQ(start->end, end);
    EXPECT_EQ(start->last_body_item, element_item);
    EXPECT_EQ(end->next, nullptr);
}

TEST_F(DataItemTest, SubstringsWithOmittedBounds) {
    il::Var* s = static_entity("S", kCharacter, {}, 4);
    decl::DataItem* head = data(chain({parenthesised(s, {node(nullptr, 22), number(2, 37)}), node(nullptr, 48)}),
                                value(integer(kInteger4, 1), text(kCharacter, "AB")));
    decl::DataItem* tail = data(chain({parenthesised(s, {number(3, 22), node(nullptr, 37)}), node(nullptr, 48)}),
                                value(integer(kInteger4, 1), text(kCharacter, "CD")));
    run_data_statements(pud_);
    EXPECT_TRUE(messages().empty());
    for (auto [item, start, end] : {std::tuple{head, "1", "2"}, std::tuple{tail, "3", "4"}}) {
        auto* d = static_cast<DataItem*>(chain_of(item));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->kind, kDataSubstringKind);
        EXPECT_EQ(render(d->substring_start), start);
        EXPECT_EQ(render(d->substring_end), end);
    }
}

TEST_F(DataItemTest, InitializationKeepsItsValueWithoutCount) {
    il::Var* k = static_entity("K", kInteger4, {{1, 3}});
    decl::DataItem* item = data(node(k, 48), value(nullptr, integer(kInteger4, 7)));
    run_data_statements(pud_);
    EXPECT_TRUE(messages().empty());
    auto* d = static_cast<DataItem*>(chain_of(item));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, kDataVariableKind);
    EXPECT_EQ(d->variable, k);
    EXPECT_EQ(item->values->repeat, nullptr);
}

TEST_F(DataItemTest, NegativeRepeatCountBecomesOne) {
    il::Var* n = named_constant("N", integer(kInteger4, -1));
    il::Var* x = static_entity("X", kReal4);
    decl::DataItem* item = data(chain({node(x, 48), node(nullptr, 48)}), value(n, real4(2.0f)));
    run_data_statements(pud_);
    EXPECT_EQ(messages(), std::vector<int>{1113});
    std::int64_t count = 0;
    ASSERT_EQ(decl::integer_constant_value(item->values->repeat, &count), 1);
    EXPECT_EQ(count, 1);
    EXPECT_NE(chain_of(item), nullptr);
}

TEST_F(DataItemTest, SubscriptThatIsNoDoVariable) {
    il::Var* a = static_entity("A", kReal4, {{1, 3}});
    il::Var* i = entity("I", kInteger4);
    il::Var* j = entity("J", kInteger4);
    decl::DataItem* item = data(chain({open_do(i, number(1, 48), number(3, 48), nullptr), element(a, 1, {node(j, 37)}),
                                       close_do(), node(nullptr, 48)}),
                                value(integer(kInteger4, 3), real4(0.0f)));
    run_data_statements(pud_);
    EXPECT_EQ(messages(), std::vector<int>{2033});
    EXPECT_EQ(insert_of(2033), "J");
    EXPECT_EQ(chain_of(item), nullptr);
}

TEST_F(DataItemTest, NestedDoWithTheSameVariable) {
    il::Var* a = static_entity("A", kInteger4, {{1, 3}, {1, 3}});
    il::Var* i = entity("I", kInteger4);
    data(chain({open_do(i, number(1, 48), number(3, 48), nullptr, 28), open_do(i, number(1, 48), number(3, 48), nullptr, 17),
                element(a, 2, {node(i, 21), node(i, 37)}), close_do(), close_do(), node(nullptr, 48)}),
         value(integer(kInteger4, 9), integer(kInteger4, 0)));
    run_data_statements(pud_);
    ASSERT_EQ(messages(), std::vector<int>{2320});
    EXPECT_EQ(insert_of(2320), "I");
    EXPECT_EQ(unit_.message_groups->first->column, 17);
}

TEST_F(DataItemTest, ErrorInsideADoCutsTheChainAtTheLastCompleteItem) {
    il::Var* a = static_entity("A", kReal4, {{1, 3}});
    il::Var* x = static_entity("X", kReal4);
    il::Var* i = entity("I", kInteger4);
    il::Var* j = entity("J", kInteger4);
    decl::DataItem* item = data(chain({node(x, 48), open_do(i, number(1, 48), number(3, 48), nullptr),
                                       element(a, 1, {node(j, 37)}), close_do(), node(nullptr, 48)}),
                                value(integer(kInteger4, 4), real4(0.0f)));
    run_data_statements(pud_);
    auto* d = static_cast<DataItem*>(chain_of(item));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->variable, x);
    EXPECT_EQ(d->next, nullptr);
}

TEST_F(DataItemTest, InitializationOfAnotherShape) {
    il::Var* b = static_entity("B", kInteger4, {{1, 2}});
    b->flags2 |= scan::kVar2NamedConstant;
    il::Var* a = static_entity("A", kInteger4, {{1, 3}});
    decl::DataItem* item = data(node(a, 48), value(nullptr, b));
    run_data_statements(pud_);
    EXPECT_EQ(messages(), std::vector<int>{2035});
    EXPECT_EQ(insert_of(2035), "A");
    EXPECT_EQ(chain_of(item), nullptr);
}

TEST_F(DataItemTest, ObjectsThatCannotBeInitialized) {
    struct Case {
        std::uint8_t storage;
        int message;
    } cases[] = {{il::storage_class::kAuto, 2250}, {il::storage_class::kExtrRef, 2250}, {il::storage_class::kStatic, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storage);
        clear_lists();
        unit_.message_groups = nullptr;
        il::Var* a = entity("A", kInteger4, {{1, 3}});
        a->storage_class = c.storage;
        data(chain({element(a, 1, {number(1, 37)}), node(nullptr, 48)}), value(integer(kInteger4, 1), integer(kInteger4, 1)));
        run_data_statements(pud_);
        EXPECT_EQ(messages(), c.message ? std::vector<int>{c.message} : std::vector<int>{});
    }
}

TEST_F(DataItemTest, OperatorsOutsideTheArithmeticOnes) {
    il::Var* a = static_entity("A", kInteger4, {{1, 3}});
    data(chain({element(a, 1, {number(1, 8), number(2, 37)}), node(nullptr, 48)}),
         value(integer(kInteger4, 1), integer(kInteger4, 1)));
    run_data_statements(pud_);
    EXPECT_EQ(messages(), std::vector<int>{2202});
}

TEST_F(DataItemTest, ElementSubstring) {
    il::Var* a = static_entity("A", kCharacter, {{1, 3}}, 4);
    // The object token wraps the element and its substring group.
    front::Dex* designator = chain({element(a, 1, {number(2, 37)}, 30), parenthesised(nullptr, {number(1, 22), number(2, 37)}, 21)});
    decl::DataItem* item = data(chain({node(designator, 48), node(nullptr, 48)}),
                                value(integer(kInteger4, 1), text(kCharacter, "AB")));
    run_data_statements(pud_);
    EXPECT_TRUE(messages().empty());
    auto* d = static_cast<DataItem*>(chain_of(item));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, kDataElementSubstringKind);
    EXPECT_EQ(render(d->subscripts[0]), "2");
    EXPECT_EQ(render(d->substring_start), "1");
    EXPECT_EQ(render(d->substring_end), "2");
    EXPECT_EQ(d->next, nullptr);
}

TEST_F(DataItemTest, ComponentPaths) {
    // TYPE T: K, L(3); TYPE(T) V, W(4).
    il::Var* k = entity("K", kInteger4);
    il::Var* l = entity("L", kInteger4, {{1, 3}});
    auto* t = record<scan::DerivedTypeDef>(scan::kDerivedTypeKind);
    t->first_component = k;
    k->link = l;
    auto typed = [&](il::Var* v) {
        v->type = 18;
        auto* d = record<scan::Attributes>(scan::kAttributesKind);
        d->derived_type = t;
        v->attributes = d;
        return v;
    };
    il::Var* v = typed(static_entity("V", kInteger4));
    il::Var* w = typed(static_entity("W", kInteger4, {{1, 4}}));
    auto component = [&](il::Var* base, il::Var* c) {
        front::Dex* b = node(base, 51);
        b->next = node(c, 48);
        return node(b, 48, 7);
    };
    decl::DataItem* good = data(chain({component(v, k), node(nullptr, 48)}), value(integer(kInteger4, 1), integer(kInteger4, 1)));
    decl::DataItem* two_arrays = data(chain({component(w, l), node(nullptr, 48)}),
                                      value(integer(kInteger4, 12), integer(kInteger4, 1)));
    run_data_statements(pud_);
    auto* path = static_cast<DataComponentPath*>(chain_of(good));
    ASSERT_EQ(scan::record_kind(path), kDataComponentKind);
    ASSERT_EQ(path->part_count, 2);
    EXPECT_EQ(path->parts[0]->variable, v);
    EXPECT_EQ(path->parts[1]->variable, k);
    EXPECT_EQ(path->parts[1]->kind, kDataVariableKind);
    EXPECT_EQ(chain_of(two_arrays), nullptr);
    EXPECT_EQ(messages(), std::vector<int>{2241});
    EXPECT_EQ(insert_of(2241), "W");
}

TEST_F(DataItemTest, ImpliedDoControlsAndObjectsThatFail) {
    il::Var* a = static_entity("A", kInteger4, {{1, 3}});
    il::Var* i = entity("I", kInteger4);
    il::Var* r = entity("R", kReal4);
    il::Var* s = static_entity("S", kCharacter, {}, 4);
    il::Var* k = entity("K", kInteger4);
    k->flags2 |= scan::kVar2NamedConstant;
    struct Case {
        const char* what;
        front::Dex* objects;
        int message;
        const char* insert;
    } cases[] = {
        {"section in a DO", chain({open_do(i, number(1, 48), number(3, 48), nullptr),
                                   element(a, 1, {number(1, 22), number(2, 37)}), close_do(), node(nullptr, 48)}),
         2032, "A"},
        {"REAL DO variable", chain({open_do(r, number(1, 48), number(3, 48), nullptr), element(a, 1, {node(i, 37)}),
                                    close_do(), node(nullptr, 48)}),
         2031, "R"},
        {"named constant as DO variable", chain({open_do(k, number(1, 48), number(3, 48), nullptr),
                                                 element(a, 1, {node(k, 37)}), close_do(), node(nullptr, 48)}),
         1503, "K"},
        {"substring without colon", chain({parenthesised(s, {number(2, 37)}), node(nullptr, 48)}), 2034, "S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_lists();
        unit_.message_groups = nullptr;
        decl::DataItem* item = data(c.objects, value(integer(kInteger4, 3), integer(kInteger4, 0)));
        run_data_statements(pud_);
        EXPECT_EQ(messages(), std::vector<int>{c.message});
        EXPECT_EQ(insert_of(c.message), c.insert);
        EXPECT_EQ(chain_of(item), nullptr);
    }
}

using DataItemDeathTest = DataItemTest;

TEST_F(DataItemDeathTest, TokenOfAnUnknownSubKind) {
    il::Var* x = static_entity("X", kReal4);
    data(chain({node(x, 48, 2), node(nullptr, 48)}), value(integer(kInteger4, 1), real4(1.0f)));
    RZQ_STOPS_WITH(context_, run_data_statements(pud_), "b57");   // 2903
}

// ---- initialization items of the unit and its hosts ----

TEST_F(DataItemTest, HostItemsComeFirst) {
    il::Pud host{};
    host.kind = il::kind::kPud;
    pud_.parent = &host;
    il::Var* k = entity("K", kInteger4);
    auto* d = record<scan::Attributes>(scan::kAttributesKind);
    d->owning_type = d;
    k->attributes = d;
    il::Var* j = entity("J", kInteger4);
    j->attributes = d;
    auto item_of = [&](il::Var* v) {
        auto* i = record<decl::DataItem>(decl::kDataItemKind);
        i->objects = node(v, 48);
        i->values = value(nullptr, integer(kInteger4, 5));
        i->statement = static_cast<const scan::StatementNode*>(at());
        return i;
    };
    set_initializations(host, item_of(k));
    set_initializations(pud_, item_of(j));
    decl::DataItem* own = data(node(nullptr, 48), value(integer(kInteger4, 1), integer(kInteger4, 1)));
    merge_initialization_items(pud_);
    decl::DataItem* list = pud_.data_list;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objects->operand, k);
    ASSERT_NE(list->next, nullptr);
    EXPECT_EQ(list->next->objects->operand, j);
    EXPECT_EQ(list->next->next, own);
}

TEST_F(DataItemTest, InitializationOfTheWrongKindIsDroppedWithOneMessage) {
    il::Var* k = entity("K", kInteger4);
    auto* d = record<scan::Attributes>(scan::kAttributesKind);
    d->owning_type = d;
    k->attributes = d;
    decl::DataItem* first = nullptr;
    for (int n = 0; n < 2; ++n) {
        auto* i = record<decl::DataItem>(decl::kDataItemKind);
        i->objects = node(k, 48);
        i->values = value(nullptr, text(kCharacter, "AB"));
        i->statement = static_cast<const scan::StatementNode*>(at());
        i->next = first;
        first = i;
    }
    set_initializations(pud_, first);
    merge_initialization_items(pud_);
    EXPECT_EQ(messages(), std::vector<int>{2067});
    EXPECT_EQ(pud_.data_list, nullptr);
}

TEST_F(DataItemTest, InitializationChecksOfComponents) {
    il::Var* four = static_entity("Y4", kInteger4, {{1, 4}});
    il::Var* three = static_entity("Y3", kInteger4, {{1, 3}});
    four->flags2 |= scan::kVar2NamedConstant;
    three->flags2 |= scan::kVar2NamedConstant;
    const void* null_reference = front::note_helper_routine(254, 0);
    struct Case {
        const char* what;
        bool array, pointer;
        const void* value;
        int message;
    } cases[] = {
        {"X(3) = Y4", true, false, four, 2068},       {"X(3) = Y3", true, false, three, 0},
        {"X = Y3", false, false, three, 2068},        {"X => NULL()", false, true, null_reference, 0},
        {"X = NULL()", false, false, null_reference, 2067},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_lists();
        unit_.message_groups = nullptr;
        il::Var* x = c.array ? entity("X", kInteger4, {{1, 3}}) : entity("X", kInteger4);
        if (c.pointer) x->flags2 |= scan::kVar2Pointer;
        auto* d = record<scan::Attributes>(scan::kAttributesKind);
        d->owning_type = d;
        x->attributes = d;
        auto* i = record<decl::DataItem>(decl::kDataItemKind);
        i->objects = node(x, 48);
        i->values = value(nullptr, c.value);
        i->statement = static_cast<const scan::StatementNode*>(at());
        set_initializations(pud_, i);
        merge_initialization_items(pud_);
        EXPECT_EQ(messages(), c.message ? std::vector<int>{c.message} : std::vector<int>{});
        EXPECT_EQ(pud_.data_list != nullptr, c.message == 0);
    }
}

}  // namespace
}  // namespace rzq::sema
