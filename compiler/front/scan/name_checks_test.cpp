// Class-conflict rules of the declaration records, kind names and defined
// operators found through the scopes.
#include "front/scan/name_checks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "front/const/declaration_records.h"
#include "front/scan/names.h"
#include "front/scan/scopes.h"
#include "front/scan/symbol_test_util.h"

namespace rzq::scan {
namespace {

class NameChecksTest : public ::testing::Test, public SymbolSink {
protected:
    void symbol_message(int number, const il::Spl* name, bool at_token) override {
        messages.push_back(number);
        at_token_.push_back(at_token);
        inserts.push_back(name ? std::string(name->text(), name->length) : "");
    }
    il::Spl* name(const char* text) {
        return make_name(arena, text, text, static_cast<std::uint32_t>(std::strlen(text)), true);
    }
    ScopeEntry* entry(void* object, std::uint8_t cls = symclass::kDataEntity, std::uint16_t flags = 0) {
        auto* e = arena.make<ScopeEntry>(kScopeEntryKind);
        e->object = object;
        e->symbol_class = cls;
        e->flags = flags;
        e->name = name("N");
        return e;
    }
    // 1 accepted, 0 rejected; the messages say why.
    int check(ScopeEntry* e, LookupRequest r, std::uint32_t mask = 0, int kind = kLookupNormal) {
        messages.clear();
        return check_name_class_conflict(context, *e, 0, mask, r, kind);
    }
    // A scope with a table, hosted by host.
    il::Pud* scope(il::Pud* host = nullptr) {
        auto* u = arena.make<il::Pud>(il::kind::kPud);
        u->info = arena.make<UnitInfo>(kUnitInfoKind);
        u->info->scope_table = arena.make<ScopeTable>(kScopeTableKind);
        u->parent = host;
        return u;
    }
    void bind(il::Pud* u, const char* text, void* object) {
        ScopeEntry* e = entry(object);
        e->name = name(text);
        const std::uint32_t b = hash_name(text, static_cast<std::uint32_t>(std::strlen(text)));
        e->next = u->info->scope_table->buckets[b];
        u->info->scope_table->buckets[b] = e;
    }
    il::Var* variable(std::uint8_t type_code = 3) {
        auto* v = arena.make<il::Var>(il::kind::kVar);
        v->type = type_code;
        return v;
    }
    il::Var* constant(std::uint8_t type_code, std::int64_t value) {
        il::Var* v = variable(type_code);
        v->flags2 |= kVar2NamedConstant;
        testing::give_integer_value(arena, *v, value);
        return v;
    }

    RecordArena arena;
    CheckContext context{this};
    std::vector<int> messages;
    std::vector<bool> at_token_;
    std::vector<std::string> inserts;
};

LookupRequest w1(std::uint32_t bits) { return {bits, 0, 0}; }
LookupRequest w2(std::uint32_t bits) { return {0, bits, 0}; }

TEST_F(NameChecksTest, NamelistStatementFunctionAndTypeNameRules) {
    auto* group = arena.make<decl::NamelistGroup>(il::kind::kNln);
    auto* function = arena.make<decl::StatementFunction>(decl::kStatementFunctionKind);
    auto* binding = arena.make<TypeNameBinding>(kTypeNameBindingKind);
    binding->definition = arena.make<DerivedTypeDef>(kDerivedTypeKind);
    struct Case {
        const char* what;
        void* object;
        std::uint32_t object_flags;   // applied through set below
        std::uint16_t entry_flags;
        LookupRequest request;
        int message;                  // 0: accepted
    } cases[] = {
        {"private group", group, decl::kNamelistPrivate, 0, w1(0x10), 1762},
        {"private group, other request", group, decl::kNamelistPrivate, 0, w1(0x8), 0},
        {"group in PUBLIC", group, 0, kEntryPassedOver, w1(0x8), 1761},
        {"plain group", group, 0, 0, w1(0x18), 0},
        {"typed statement function", function, decl::kStatementFunctionTyped, 0, w1(0x1), 1056},
        {"statement function", function, 0, 0, w1(0x1), 0},
        {"private type", binding, kTypeFlagPrivate, 0, w1(0x10), 1762},
        {"type in PUBLIC", binding, 0, kEntryPassedOver, w1(0x8), 1761},
        {"public type", binding, 0, 0, w1(0x18), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        group->flags = function->flags = binding->definition->type_flags = 0;
        if (c.object == group) group->flags = c.object_flags;
        if (c.object == function) function->flags = c.object_flags;
        if (c.object == binding) binding->definition->type_flags = c.object_flags;
        ScopeEntry* e = entry(c.object, 0, c.entry_flags);
        EXPECT_EQ(check(e, c.request), c.message ? 0 : 1);
        EXPECT_EQ(messages, c.message ? std::vector<int>{c.message} : std::vector<int>{});
    }
    // A type-name binding without its definition yet has no PRIVATE rule.
    binding->definition = nullptr;
    EXPECT_EQ(check(entry(binding), w1(0x10)), 1);
}

TEST_F(NameChecksTest, UnsetClassOfAStatementFunctionIs1056) {
    auto* function = arena.make<decl::StatementFunction>(decl::kStatementFunctionKind);
    ScopeEntry* e = entry(function, symclass::kUnset);
    EXPECT_EQ(check(e, {}, 1u << symclass::kUnset), 0);
    EXPECT_EQ(messages, std::vector<int>{1056});
    EXPECT_EQ(inserts.back(), "N");
    EXPECT_TRUE(at_token_.back());
}

TEST_F(NameChecksTest, ReferenceNodeRulesInTheirOrder) {
    auto* top = scope();
    context.top_unit = top;
    auto* node = arena.make<ReferenceNode>(kReferenceNodeKind);
    auto* don = arena.make<ProcedureName>(kProcedureNameKind);
    auto* dummy = variable();
    dummy->flags1 |= kVar1Dummy;
    auto* unit = scope();
    auto* generic = arena.make<GenericBlock>(kGenericBlockKind);
    // What each case gives the node: its procedure reference record (made
    // here unless elsewhere), the unit it stands for, or a generic name.
    struct Setup {
        bool record = false;
        bool elsewhere = false;       // the record was made in another top unit
        std::uint32_t record_flags = 0;
        bool for_dummy = false;       // the record names a dummy argument
        std::uint32_t dll = 0;
        std::uint32_t node_flags = 0;
        bool unit = false;
        std::uint32_t info_flags = 0;
        std::uint8_t linkage = 0;
        bool generic = false;
    };
    struct Case {
        const char* what;
        Setup set;
        LookupRequest request;
        int message;
    } cases[] = {
        {"made in another top unit", {.record = true, .elsewhere = true}, w1(0x20), 1763},
        {"foreign record made here", {.record = true, .record_flags = kDonForeign}, w1(0x20), 1763},
        {"made here", {.record = true}, w1(0x20), 0},
        {"for a dummy argument", {.record = true, .for_dummy = true}, w1(0x4), 1760},
        {"INTRINSIC before the node's own flags", {.record = true, .record_flags = 0x1, .node_flags = 0x2},
         w2(0x22), 1767},
        {"EXTERNAL", {.record = true, .record_flags = 0x2}, w2(0x10), 1766},
        {"record exported before its node's flags", {.record = true, .dll = kDllExported, .node_flags = 0x10},
         w1(0x41), 1759},
        {"record imported", {.record = true, .dll = kDllImported}, w1(0xc0), 1758},
        {"record imported, other request", {.record = true, .dll = kDllImported}, w1(0x40), 0},
        {"node flag 0x2 alone", {.node_flags = 0x2}, w2(0x22), 1718},
        {"unit information bit 31", {.unit = true, .info_flags = 1u << 31}, w2(0x100), 1708},
        {"unit exported", {.unit = true, .linkage = kLinkageExported}, w1(0x40), 1759},
        {"unit imported before its unit information",
         {.unit = true, .info_flags = 1u << 31, .linkage = kLinkageImported}, {0x80, 0x100, 0}, 1758},
        {"unit with a changed external name", {.unit = true, .linkage = kLinkageNameChanged}, w1(0xc0), 0},
        {"generic block of a generic name", {.generic = true}, w1(0x40), 1759},
        {"generic entry under its own request", {.generic = true}, {0x40, 0x40, 0}, 1768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        *node = ReferenceNode{};
        node->kind = kReferenceNodeKind;
        node->flags = c.set.node_flags;
        *don = ProcedureName{};
        don->kind = kProcedureNameKind;
        don->top_unit = c.set.elsewhere ? nullptr : top;
        don->flags = c.set.record_flags;
        don->dll = c.set.dll;
        if (c.set.for_dummy) don->var = dummy;
        if (c.set.record) node->procedure_reference = don;
        unit->info->flags = c.set.info_flags;
        unit->linkage = c.set.linkage;
        if (c.set.unit) node->procedure = unit;
        generic->flags = kGenericName;
        if (c.set.generic) node->generic = generic;
        EXPECT_EQ(check(entry(node), c.request), c.message ? 0 : 1);
        EXPECT_EQ(messages, c.message ? std::vector<int>{c.message} : std::vector<int>{});
    }
    // The quiet kinds reject without a message.
    node->flags = 0x2;
    EXPECT_EQ(check(entry(node), w2(0x2), 0, kLookupQuiet), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(NameChecksTest, KindConstantsThroughTheScopeAndItsHosts) {
    il::Pud* host = scope();
    il::Pud* inner = scope(host);
    bind(inner, "IK", constant(3, 4));
    bind(inner, "K1", constant(1, 1));
    bind(host, "K8", constant(4, 8));
    bind(host, "BIG", constant(4, std::int64_t{1} << 32));
    bind(inner, "RK", constant(5, 8));
    bind(inner, "VAR", variable());
    il::Var* unknown = variable();
    unknown->flags2 |= kVar2NamedConstant;   // a named constant whose value is not known
    bind(inner, "NOVALUE", unknown);
    il::Var* pending = constant(3, 4);
    pending->flags1 |= kVar1InCommon;   // value not yet known
    bind(inner, "PENDING", pending);
    // The first entry of the name that is a variable.
    bind(inner, "CB", arena.make<CommonBlock>(il::kind::kCom));
    bind(host, "CB", constant(3, 2));
    struct Case { const char* name; int status; std::int64_t value; bool found; };
    const Case cases[] = {
        {"IK", 0, 4, true},      {"K1", 0, 1, true},        {"K8", 0, 8, true},
        {"BIG", 1379, 0, true},  {"RK", 1379, 0, true},     {"VAR", 1380, 0, true},
        {"NOVALUE", 1380, 0, true}, {"PENDING", 1380, 0, true}, {"NONE", 1380, 0, false},
        {"CB", 0, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::int64_t value = -1;
        il::Var* found = nullptr;
        const int status = find_kind_constant(inner, c.name, static_cast<std::uint32_t>(std::strlen(c.name)),
                                              &value, &found);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(found != nullptr, c.found);
        if (status == 0) {
            EXPECT_EQ(value, c.value);
            EXPECT_TRUE(found->flags3 & kVar3Referenced);
        } else if (found) {
            EXPECT_FALSE(found->flags3 & kVar3Referenced);
        }
    }
    // Not seen from the host.
    std::int64_t value = 0;
    EXPECT_EQ(find_kind_constant(host, "IK", 2, &value, nullptr), 1380);
}

TEST_F(NameChecksTest, DefinedOperatorsOfTheScopeOnly) {
    il::Pud* host = scope();
    il::Pud* inner = scope(host);
    auto op = [&](const char* text, std::uint32_t flags, std::uint8_t generic_kind = kGenericKindDefinedOperator) {
        auto* g = arena.make<GenericBlock>(kGenericBlockKind);
        g->flags = flags;
        g->generic_kind = generic_kind;
        g->name = name(text);
        g->next = static_cast<GenericBlock*>(inner->defined_operators);
        inner->defined_operators = g;
        return g;
    };
    GenericBlock* plus = op("PLUS", 0);
    op("MINUS", kGenericTentative);
    op("TIMES", kGenericName, 0);
    op("DIVIDE", 0, 6);   // an intrinsic operator's block
    EXPECT_EQ(find_defined_operator(inner, "PLUS", 4), plus);
    EXPECT_EQ(find_defined_operator(inner, "PLU", 3), nullptr);
    EXPECT_EQ(find_defined_operator(inner, "MINUS", 5), nullptr);
    EXPECT_EQ(find_defined_operator(inner, "TIMES", 5), nullptr);
    EXPECT_EQ(find_defined_operator(inner, "DIVIDE", 6), nullptr);
    EXPECT_EQ(find_defined_operator(host, "PLUS", 4), nullptr);
    EXPECT_EQ(find_defined_operator(nullptr, "PLUS", 4), nullptr);
}

}  // namespace
}  // namespace rzq::scan
