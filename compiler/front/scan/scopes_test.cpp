// Scope tables, lookup through hosts, symbol entries, implicit typing,
// name records, type records and the name-class and operator checks.
#include "front/scan/scopes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "driver/base/context.h"
#include "front/const/constant_nodes.h"
#include "front/const/literals.h"
#include "front/const/declaration_records.h"
#include "front/const/expression_copy.h"
#include "front/scan/names.h"
#include "front/scan/symbol_test_util.h"
#include "front/scan/type_records.h"

namespace rzq::scan {
namespace {

class ScopesTest : public ::testing::Test, public LexerSink, public SymbolSink, public UnitPassSink {
protected:
    void SetUp() override {
        setup_standard_types(types_, permanent_, false, false);
        c_.scope_area = &scope_area_;
        c_.permanent = &permanent_;
        c_.items = &items_;
        c_.lexer = &lexer_;
        c_.types = &types_;
        c_.check.sink = this;
        open_unit();
    }
    void lexer_message(int number, int, const char*) override { messages.push_back(number); }
    void symbol_message(int number, const il::Spl* name, bool) override {
        messages.push_back(number);
        inserts.push_back(name ? std::string(name->twin() ? name->twin()->text() : name->text()) : "");
    }
    void unit_pass_message(int number, const il::Spl* entity, const il::Spl* type,
                           const StatementNode* at) override {
        messages.push_back(number);
        inserts.push_back(std::string(entity ? entity->text() : "") + "/" + (type ? type->text() : ""));
        pass_positions.push_back(at);
    }
    std::vector<const StatementNode*> pass_positions;
    static void make_private(il::Var* v) {
        v->flags2 |= kVar2Private;
        attributes_of(v)->access = kAccessPrivate;
    }
    void open_unit() {
        unit_node_ = UnitScopeNode{};
        unit_node_.kind = 1;
        c_.unit_state = 1;
        main_ = make_unit_scope(c_, unit_node_);
    }
    // Opens an internal procedure of the current scope.
    il::Pud* open_internal() {
        internal_node_ = UnitScopeNode{};
        internal_node_.kind = 4;
        internal_node_.flags = kScopeContained;
        c_.unit_state = 5;
        return open_contained_scope(c_, internal_node_);
    }
    void token(const std::string& text) {
        text_ = text;
        lexer_.start(text_.data(), static_cast<int>(text_.size()), lexer_options_, this);
        lexer_.next_token();
    }
    LookupResult look(const std::string& name, int mode = 0, int cls = symclass::kDataEntity,
                      std::uint32_t mask = 0, LookupRequest request = {}, int kind = kLookupNormal,
                      il::Pud* scope = nullptr) {
        token(name);
        return lookup_symbol(c_, &entry, mode, scope ? scope : c_.scope, cls, mask, request, kind);
    }
    il::Var* declare(const std::string& name) {
        EXPECT_EQ(look(name).status, 0);
        il::Var* v = nullptr;
        make_symbol_entry(c_, &v, entry->name, false);
        entry->object = v;
        return v;
    }

    RecordArena scope_area_, permanent_, items_;
    TypeTables types_;
    Lexer lexer_;
    LexerOptions lexer_options_;
    ScopeContext c_;
    std::string text_;
    UnitScopeNode unit_node_{}, internal_node_{};
    il::Pud* main_ = nullptr;
    ScopeEntry* entry = nullptr;
    std::vector<int> messages;
    std::vector<std::string> inserts;
};

TEST(HashName, WholeLittleEndianWordsPaddedWithZero) {
    EXPECT_EQ(hash_name("AB", 2), (0x4241u) % 503);
    // "ABCDE": "ABCD" then "E" padded with three zero bytes.
    EXPECT_EQ(hash_name("ABCDE", 5), (0x44434241u ^ 0x45u) % 503);
    EXPECT_EQ(hash_name("ABCD0000", 8), (0x44434241u ^ 0x30303030u) % 503);
}

TEST_F(ScopesTest, NameLengthLimits) {
    struct Case {
        int length;
        bool standard;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {31, true, {}}, {32, false, {}}, {32, true, {3126}}, {240, true, {3126}}, {241, false, {1015}},
    };
    for (const Case& k : cases) {
        messages.clear();
        lexer_options_.standard_check = k.standard;
        look(std::string(k.length, 'Q'));
        EXPECT_EQ(messages, k.expected) << k.length;
    }
}

TEST_F(ScopesTest, LongNameIsCutAndFoundAgainByItsCut) {
    const std::string long_name = "v" + std::string(240, 'x');
    ASSERT_EQ(look(long_name).status, 0);
    EXPECT_EQ(messages, std::vector<int>{1015});
    ScopeEntry* first = entry;
    ASSERT_EQ(first->name->length, 240);
    EXPECT_EQ(std::string(first->name->text()), "V" + std::string(239, 'X'));
    ASSERT_NE(first->name->twin(), nullptr);
    EXPECT_EQ(first->name->twin()->length, 240);
    EXPECT_EQ(first->name->twin()->text()[0], 'v');

    look(long_name);
    EXPECT_EQ(entry, first);
    look(long_name.substr(0, 240));
    EXPECT_EQ(entry, first);
    EXPECT_EQ(find_entry_of_class(*main_->info->scope_table, first->name->text(), 240, 15), first);

    token(long_name);
    il::Spl* r = make_name_from_token(lexer_, permanent_, false);
    EXPECT_EQ(r->length, 240);
}

TEST_F(ScopesTest, SuppressedLookupCutsSilently) {
    token(std::string(250, 'w'));
    lexer_.suppress = true;
    ASSERT_EQ(lookup_symbol(c_, &entry, 0, c_.scope, 15, 0, {}, kLookupNormal).status, 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(entry->name->length, 240);
}

TEST_F(ScopesTest, CommonBlockAndVariableOfOneNameCoexist) {
    look("x", 0, symclass::kCommonBlock);
    ScopeEntry* block = entry;
    look("x", 0, symclass::kDataEntity);
    ScopeEntry* variable = entry;
    EXPECT_NE(block, variable);
    EXPECT_EQ(block->symbol_class, symclass::kCommonBlock);
    EXPECT_EQ(variable->symbol_class, symclass::kDataEntity);
    EXPECT_EQ(variable->name, block->name);   // the name record is shared
    look("x", 0, symclass::kCommonBlock);
    EXPECT_EQ(entry, block);
    // A common block named like the program meets the program's entry.
    look("p", 0, symclass::kProgram);
    ScopeEntry* program = entry;
    look("p", 0, symclass::kCommonBlock);
    EXPECT_EQ(entry, program);
}

TEST_F(ScopesTest, FindNameInScopeWalksOneBucketByName) {
    look("x", 0, symclass::kCommonBlock);
    ScopeEntry* block = entry;
    look("x", 0, symclass::kDataEntity);
    ScopeEntry* variable = entry;
    look("y");
    token("x");
    lexer_.hash_token_name();
    ScopeEntry* e = nullptr;
    ASSERT_EQ(find_name_in_scope(c_, &e, main_, 0), 1);
    EXPECT_EQ(e, variable);   // the newest entry heads the bucket
    ASSERT_EQ(find_name_in_scope(c_, &e, main_, 1), 1);
    EXPECT_EQ(e, block);
    EXPECT_EQ(find_name_in_scope(c_, &e, main_, 1), 0);
    EXPECT_EQ(e, nullptr);
    token("zz");
    lexer_.hash_token_name();
    EXPECT_EQ(find_name_in_scope(c_, &e, main_, 0), 0);
}

TEST_F(ScopesTest, ImplicitTypesAndPromotion) {
    struct Case {
        const char* name;
        bool single, dbl;
        int code;
    };
    const Case cases[] = {
        {"a", false, false, 9}, {"i", false, false, 3}, {"n", false, false, 3}, {"o", false, false, 9},
        {"r", true, false, 10}, {"s", true, true, 10}, {"t", false, true, 9},
    };
    for (const Case& k : cases) {
        c_.options.promote_single = k.single;
        c_.options.promote_double = k.dbl;
        il::Var* v = declare(k.name);
        EXPECT_EQ(v->type, k.code) << k.name;
        ASSERT_NE(v->descriptor, nullptr);
        EXPECT_EQ(v->descriptor->type, k.code);
        EXPECT_EQ((v->flags2 & kVar2Promoted) != 0, k.code == 10) << k.name;
    }
    EXPECT_EQ(main_->variables->name.spelling->text()[0], 'T');   // head of the variable list
}

TEST_F(ScopesTest, ReferenceNodePromotesDoubleThenSingle) {
    c_.options.promote_single = c_.options.promote_double = true;
    ReferenceNode* n = nullptr;
    il::Spl* name = make_name(scope_area_, "X", "x", 1, false);
    make_reference_node(c_, &n, name, nullptr, false);
    EXPECT_EQ(n->type->type, 10);
    EXPECT_TRUE(n->flags & kRefPromoted);
}

// A new entry's name record (with its twin) is the entity's name too: it
// goes to the permanent area, which outlives the scope area.
TEST_F(ScopesTest, NewEntryNamesAreMadeInThePermanentArea) {
    const std::size_t scope_before = scope_area_.count(), permanent_before = permanent_.count();
    EXPECT_EQ(look("abc").status, 0);
    EXPECT_EQ(scope_area_.count(), scope_before + 1);   // the entry alone
    EXPECT_EQ(permanent_.count(), permanent_before + 2);
    ASSERT_NE(entry->name, nullptr);
    EXPECT_EQ(std::string(entry->name->text()), "ABC");
    ASSERT_NE(entry->name->twin(), nullptr);
    EXPECT_EQ(std::string(entry->name->twin()->text()), "abc");
}

TEST_F(ScopesTest, InternalProcedureCopiesImplicitRulesWithoutStatementFlags) {
    c_.implicit->flags |= kImplicitNoneSeen | kImplicitStatementSeen;
    c_.implicit->letters[0].type = types_.get(3);
    c_.implicit->letters[0].flags |= kLetterFromStatement;
    il::Pud* host = c_.scope;
    il::Pud* inner = open_internal();
    EXPECT_EQ(inner->parent, host);
    EXPECT_EQ(host->first_child, inner);
    EXPECT_TRUE(host->info->flags & kInfoHasContained);
    EXPECT_EQ(c_.unit_state, 6);
    EXPECT_EQ(c_.implicit->flags & (kImplicitNoneSeen | kImplicitStatementSeen), 0u);
    EXPECT_EQ(c_.implicit->letters[0].type, types_.get(3));
    EXPECT_EQ(c_.implicit->letters[0].flags & kLetterFromStatement, 0);
    pop_host_frame(c_);
    EXPECT_EQ(c_.scope, host);
    EXPECT_EQ(host->first_child, inner);   // the later phases walk it
    EXPECT_EQ(c_.implicit->letters[0].flags & kLetterFromStatement, kLetterFromStatement);
}

TEST_F(ScopesTest, HostAssociationCopiesAndLocalRedeclarationIsRejected) {
    il::Var* v = declare("h");
    ScopeEntry* host_entry = entry;
    host_entry->flags |= kEntryNotCopied;
    open_internal();
    ASSERT_EQ(look("h", kLookupHostReference).status, 0);
    EXPECT_NE(entry, host_entry);
    EXPECT_EQ(entry->object, v);
    EXPECT_EQ(entry->name, host_entry->name);
    EXPECT_TRUE(entry->flags & kEntryHostReference);
    EXPECT_FALSE(entry->flags & kEntryNotCopied);
    messages.clear();
    EXPECT_EQ(look("h", kLookupLocal).status, 1);
    EXPECT_EQ(messages, std::vector<int>{1738});
    // A name unknown to the host is made in the inner scope.
    ASSERT_EQ(look("fresh", kLookupHostReference).status, 0);
    EXPECT_EQ(find_entry_of_class(*main_->info->scope_table, "FRESH", 5, 15), nullptr);
}

// An entry made for an implied-DO variable is scoped to its implied DO:
// contained scopes do not see it until another use in the host clears it.
TEST_F(ScopesTest, ImpliedDoVariableIsNotSeenByContainedScopes) {
    il::Var* only = declare("i");
    ScopeEntry* only_entry = entry;
    il::Var* used = declare("j");
    ScopeEntry* used_entry = entry;
    only_entry->flags |= kEntryConstructorDo;
    used_entry->flags |= kEntryConstructorDo;
    // Inside an array constructor's implied DO no lookup clears the mark.
    std::vector<ScopeEntry*> made;
    c_.made_entries = &made;
    ASSERT_EQ(look("i").status, 0);
    EXPECT_TRUE(only_entry->flags & kEntryConstructorDo);
    ASSERT_EQ(look("k").status, 0);
    EXPECT_EQ(made, std::vector<ScopeEntry*>{entry});
    c_.made_entries = nullptr;
    ASSERT_EQ(look("j").status, 0);
    EXPECT_FALSE(used_entry->flags & kEntryConstructorDo);
    open_internal();
    ASSERT_EQ(look("i", kLookupHostReference).status, 0);
    EXPECT_NE(entry->object, only);
    ASSERT_EQ(look("j", kLookupHostReference).status, 0);
    EXPECT_EQ(entry->object, used);
}

TEST_F(ScopesTest, ClassConflicts) {
    look("s", 0, symclass::kSubroutine);
    messages.clear();
    EXPECT_EQ(look("s", 0, symclass::kDataEntity, 1u << symclass::kSubroutine).status, 1);
    EXPECT_EQ(messages, std::vector<int>{1711});
    EXPECT_EQ(inserts.back(), "s");

    il::Var* d = declare("d");
    d->flags1 |= kVar1Dummy;
    messages.clear();
    LookupRequest dummy_check;
    dummy_check.w1 = 0x4;
    EXPECT_EQ(look("d", 0, 15, 0, dummy_check).status, 1);
    EXPECT_EQ(messages, std::vector<int>{1760});
    messages.clear();
    EXPECT_EQ(look("d", 0, 15, 0, dummy_check, kLookupQuiet).status, 1);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(look("d").status, 0);   // no request bit: accepted

    il::Var* p = declare("p");
    p->flags2 |= kVar2Pointer;
    LookupRequest pointer_check;
    pointer_check.w3 = 0x10;
    messages.clear();
    EXPECT_EQ(look("p", 0, 15, 0, pointer_check).status, 1);
    EXPECT_EQ(messages, std::vector<int>{1773});
}

TEST_F(ScopesTest, TentativeConflictMarksTentativeEntryUnusable) {
    look("t", 0, symclass::kConstructName, 0, {}, kLookupTentative);
    EXPECT_TRUE(entry->flags & kEntryTentative);
    const std::uint32_t mask = 1u << symclass::kConstructName;
    messages.clear();
    EXPECT_EQ(look("t", 0, 15, mask, {}, kLookupTentative).status, 0);
    EXPECT_TRUE(entry->flags & kEntryNotUsable);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(look("t").status, 1);
    EXPECT_EQ(messages, std::vector<int>{1736});

    look("u", 0, symclass::kConstructName);
    messages.clear();
    EXPECT_EQ(look("u", 0, 15, mask, {}, kLookupTentative).status, 1);
    EXPECT_EQ(messages, std::vector<int>{1740});
}

TEST_F(ScopesTest, ModuleVariablesLiveInACommonBlockNamedAfterTheModule) {
    main_->name = make_name(permanent_, "M", "m", 1, false);
    il::Var* a = declare("a");
    il::Var* b = declare("b");
    il::Var* hidden = declare("h");
    make_private(hidden);
    end_of_unit_pass(c_, *main_, false);
    ASSERT_NE(main_->common_blocks, nullptr);
    EXPECT_EQ(main_->common_blocks->name, main_->name);
    std::vector<il::Var*> members;
    for (CommonMember* m = main_->common_blocks->members; m; m = m->next) members.push_back(m->symbol);
    EXPECT_EQ(members, (std::vector<il::Var*>{b, a}));   // variable-list order
    EXPECT_TRUE(a->flags2 & kVar2CommonMember);
    EXPECT_EQ(a->storage_class, kStorageCommon);
    EXPECT_TRUE(attributes_of(a)->size_flags & kSizeModuleCommon);
    EXPECT_FALSE(hidden->flags2 & kVar2CommonMember);
}

TEST_F(ScopesTest, PrivateModuleMakesNoCommonBlock) {
    il::Var* a = declare("a");
    declare("p");
    entry->flags |= kEntryPassedOver;   // named in a PUBLIC statement
    il::Var* p = static_cast<il::Var*>(entry->object);
    main_->access = kUnitDefaultPrivate;
    p->flags2 |= kVar2Private;          // made private by its own statement
    end_of_unit_pass(c_, *main_, false);
    EXPECT_TRUE(a->flags2 & kVar2Private);
    EXPECT_EQ(attributes_of(a)->access, kAccessPrivate);
    EXPECT_EQ(main_->common_blocks, nullptr);
}

TEST_F(ScopesTest, PrivateDefaultOptionYieldsToPublicStatement) {
    il::Var* a = declare("a");
    main_->access = kUnitDefaultPublic;
    end_of_unit_pass(c_, *main_, true);
    EXPECT_FALSE(a->flags2 & kVar2Private);
    ASSERT_NE(main_->common_blocks, nullptr);
}

TEST(NameRecords, JoinNames) {
    RecordArena arena;
    il::Spl* a = make_name(arena, "M", "m", 1, false);
    il::Spl* b = make_name(arena, "X", "x", 1, false);
    il::Spl* j = join_names(arena, nullptr, kJoinDoubleColon, b, false);
    EXPECT_EQ(std::string(j->text()), "::X");
    EXPECT_EQ(std::string(j->twin()->text()), "::x");
    EXPECT_EQ(j->length, 3);
    il::Spl* k = join_names(arena, a, kJoinUnderscore, b, true);
    EXPECT_EQ(std::string(k->text()), "M_X");
    EXPECT_EQ(k->twin(), nullptr);
}

TEST(TypeRecords, StandardTypesAndSharing) {
    RecordArena arena;
    TypeTables t;
    setup_standard_types(t, arena, false, false);
    EXPECT_EQ(t.get(11)->alignment, 8);
    EXPECT_EQ(t.get(14)->alignment, 8);
    EXPECT_EQ(t.get(12)->alignment, 4);
    EXPECT_EQ(t.get(5), nullptr);
    std::vector<int> order;
    for (il::Ted* r = t.chain; r; r = next_record(r)) order.push_back(r->type);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 9, 10, 11, 12, 13, 14, 15, 25, 16, 26}));
    TypeTables w;
    setup_standard_types(w, arena, true, true);
    EXPECT_EQ(w.get(11)->alignment, 16);
    EXPECT_EQ(w.get(14)->alignment, 16);
    ASSERT_NE(w.get(kTypeAddress), nullptr);

    int length_expr = 0;
    il::Ted* c1 = make_type_record(t, arena, 17, &length_expr);
    EXPECT_EQ(make_type_record(t, arena, 17, &length_expr), c1);
    EXPECT_NE(make_type_record(t, arena, 17, nullptr), make_type_record(t, arena, 17, nullptr));
    EXPECT_EQ(make_type_record(t, arena, 18, &length_expr)->alignment, 8);
    EXPECT_EQ(make_type_record(t, arena, 253, nullptr)->alignment, 4);
    EXPECT_EQ(make_type_record(t, arena, 9, nullptr), nullptr);
}

TEST(OperatorSequence, Table) {
    struct Case {
        std::uint8_t previous, current;
        int result;
        std::uint8_t rewritten;
        std::vector<int> messages;
    };
    const Case cases[] = {
        {5, 4, 2, 4, {1035}},      // A * -B
        {16, 14, 0, 14, {}},       // A .AND. .NOT. B
        {14, 14, 0, 14, {1445}},   // .NOT. .NOT. X
        {32, 4, 0, 2, {}},         // (-X
        {37, 32, 0, 30, {}},       // F(A)(1:2)
        {47, 48, 1, 48, {}},       // end after an operand
        {49, 3, 2, 3, {1035}},     // invalid character
    };
    for (const Case& k : cases) {
        std::vector<int> got;
        std::uint8_t current = k.current;
        int r = check_operator_sequence(k.previous, current, false, true,
                                        [&](int n, const char*) { got.push_back(n); });
        EXPECT_EQ(r, k.result) << int(k.previous) << " " << int(k.current);
        EXPECT_EQ(current, k.rewritten);
        EXPECT_EQ(got, k.messages);
    }
    std::vector<int> got;
    std::uint8_t plus = 3;
    EXPECT_EQ(check_operator_sequence(41, plus, true, true, [&](int n, const char*) { got.push_back(n); }), 0);
    EXPECT_EQ(got, std::vector<int>{9999});
}

// The scope services with a compiler context: constants and labels come
// from the front-end constant service.
class ScopesInContextTest : public ScopesTest {
protected:
    void SetUp() override {
        unit_context_.start(block_);
        c_.use_context = true;
        ScopesTest::SetUp();
        setup_standard_types(types_, permanent_, false, false, true);
    }
    static std::uint64_t value_of(const void* constant) {
        auto* k = static_cast<const il::Cnt*>(constant);
        return k->type == front::kInteger8 ? k->word_pair() : k->word();
    }

    driver::OptionBlock block_{};
    testing::CompileUnitContext unit_context_;
};

TEST_F(ScopesInContextTest, StandardTypeSizesAreInternedAddressSizeConstants) {
    struct Case {
        int code;
        std::uint64_t size;
    };
    const Case cases[] = {{1, 1}, {2, 2}, {3, 4}, {4, 8}, {9, 4}, {10, 8}, {11, 16}, {12, 8},
                          {13, 16}, {14, 32}, {15, 1}, {25, 2}, {16, 4}, {26, 8}};
    for (bool wide : {false, true}) {
        TypeTables t;
        setup_standard_types(t, permanent_, wide, true, true);
        const int size_type = wide ? front::kInteger8 : front::kInteger4;
        for (const Case& k : cases) {
            const il::Ted* r = t.get(k.code);
            ASSERT_NE(r->size, nullptr) << k.code;
            EXPECT_EQ(static_cast<const il::Cnt*>(r->size)->type, size_type) << k.code;
            EXPECT_EQ(value_of(r->size), k.size) << k.code;
            EXPECT_EQ(r->size_bytes, k.size) << k.code;
        }
        const std::uint32_t values[] = {0, 1, 2, 4, 8, 16, 32};
        for (int i = 0; i < kAddressSizes; ++i) {
            EXPECT_EQ(static_cast<const il::Cnt*>(t.sizes->integer8[i])->type, front::kInteger8);
            EXPECT_EQ(value_of(t.sizes->integer8[i]), values[i]);
            EXPECT_EQ(value_of(t.sizes->address[i]), values[i]);
        }
        EXPECT_EQ(t.sizes->address[3] == t.sizes->integer8[3], wide);
        // One node per value: INTEGER(4), REAL(4) and LOGICAL(4) share the 4.
        EXPECT_EQ(t.get(3)->size, t.get(9)->size);
        EXPECT_EQ(t.get(16)->size, t.get(kTypeAddress)->size);
        EXPECT_EQ(make_type_record(t, permanent_, 254, nullptr)->size, as_record(t.sizes->address[3]));
    }
    // The 32-bit address constants are the compile unit's INTEGER(4) ones.
    const std::uint32_t four = 4;
    EXPECT_EQ(types_.sizes->address[3], front::make_constant(front::kInteger4, 0, &four));
}

TEST(TypeRecordsWithoutConstants, SizeConstantsStayNull) {
    RecordArena arena;
    TypeTables t;
    setup_standard_types(t, arena, false, false, false);
    EXPECT_EQ(t.get(3)->size, nullptr);
    EXPECT_EQ(t.get(3)->size_bytes, 4u);
    EXPECT_EQ(address_size_slot(16), 5);
    EXPECT_EQ(address_size_slot(3), -1);
}

TEST_F(ScopesInContextTest, EveryScopeButAnInterfaceBodyHasEntryAndExitLabels) {
    auto* entry_label = static_cast<il::Oud*>(main_->entry_label);
    auto* exit_label = static_cast<il::Oud*>(main_->exit_label);
    ASSERT_NE(entry_label, nullptr);
    ASSERT_NE(exit_label, nullptr);
    EXPECT_EQ(entry_label->flags, kLabelScopeEntry | front::kCompilerLabelFlag);
    EXPECT_EQ(exit_label->flags, kLabelScopeExit | front::kCompilerLabelFlag);
    EXPECT_EQ(exit_label->label_id, entry_label->label_id + 1);
    EXPECT_EQ(c_.state.label, entry_label);   // the current label record

    il::Pud* inner = open_internal();
    ASSERT_NE(inner->entry_label, nullptr);
    EXPECT_NE(inner->entry_label, entry_label);
    EXPECT_EQ(c_.state.label, inner->entry_label);
    pop_host_frame(c_);
    EXPECT_EQ(c_.state.label, entry_label);

    UnitScopeNode body{};
    body.kind = 5;
    body.flags = kScopeInterfaceBody;
    c_.unit_state = 7;
    il::Pud* b = open_contained_scope(c_, body);
    EXPECT_EQ(b->entry_label, nullptr);
    EXPECT_EQ(b->exit_label, nullptr);
    ASSERT_NE(b->interface_tie, nullptr);
    EXPECT_EQ(b->interface_tie->host, main_);
    EXPECT_EQ(b->interface_host, main_);
    EXPECT_EQ(main_->info->interface_bodies, b);
    EXPECT_EQ(c_.unit_state, 8);
    // An interface body starts from the default rules.
    EXPECT_EQ(c_.implicit->letters[0].type, types_.get(9));
    pop_host_frame(c_);
}

TEST_F(ScopesTest, HostFrameSavesTheParseStateAndResetsTheDeclarationBytes) {
    StatementItem* items = nullptr;
    il::Sed entry{};
    int data = 0, common = 0;
    c_.state.flags = frame::kExecutableStarted | frame::kSpecificationSeen | frame::kContainsSave |
                     frame::kUseAssociated;
    c_.state.executable_count = 7;
    c_.state.item_tail = reinterpret_cast<StatementItem*>(&data);
    c_.state.capture_target = &items;
    c_.state.data_tail = &data;
    c_.state.common_tail = &common;
    c_.state.entry_tail = &entry;
    c_.state.derived_type_state = 3;
    c_.state.type_keyword = 5;
    c_.state.declaration_state = 4;
    c_.state.early_scope = true;
    const FrameFields before = c_.state;

    open_internal();
    ASSERT_NE(c_.frames, nullptr);
    EXPECT_EQ(c_.frames->executable_count, 7);
    EXPECT_EQ(c_.frames->entry_tail, &entry);
    // The procedure starts clear; the item tail and derived-type state go on.
    EXPECT_EQ(c_.state.flags, 0);
    EXPECT_EQ(c_.state.executable_count, 0);
    EXPECT_EQ(c_.state.data_tail, nullptr);
    EXPECT_EQ(c_.state.common_tail, nullptr);
    EXPECT_EQ(c_.state.entry_tail, nullptr);
    EXPECT_EQ(c_.state.capture_target, nullptr);
    EXPECT_EQ(c_.state.item_tail, before.item_tail);
    EXPECT_EQ(c_.state.derived_type_state, 3u);

    c_.state.executable_count = 2;
    c_.state.data_tail = &common;
    pop_host_frame(c_);
    EXPECT_EQ(c_.state.flags, before.flags);
    EXPECT_EQ(c_.state.executable_count, 7);
    EXPECT_EQ(c_.state.data_tail, &data);
    EXPECT_EQ(c_.state.common_tail, &common);
    EXPECT_EQ(c_.state.entry_tail, &entry);
    EXPECT_EQ(c_.state.capture_target, &items);
    EXPECT_EQ(c_.state.type_keyword, 0);
    EXPECT_EQ(c_.state.declaration_state, 2);
    EXPECT_EQ(c_.state.result_state, 0);
    EXPECT_FALSE(c_.state.early_scope);
    EXPECT_EQ(c_.frames, nullptr);
}

driver::OptionNameNode* option_names(RecordArena& arena, std::vector<std::string> names) {
    driver::OptionNameNode* head = nullptr;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        auto* n = arena.make<driver::OptionNameNode>(driver::kOptionNameNodeKind, it->size() + 1);
        n->length = static_cast<std::uint16_t>(it->size());
        std::memcpy(n->text, it->data(), it->size());
        n->next = head;
        head = n;
    }
    return head;
}

std::vector<std::string> texts(const driver::OptionNameNode* n) {
    std::vector<std::string> out;
    for (; n; n = n->next) out.emplace_back(n->text, n->length);
    return out;
}

TEST_F(ScopesTest, AllScopesOfAUnitShareOneOptionCopy) {
    driver::OptionBlock block{};
    block.fixed_form = 1;
    block.y_names = option_names(permanent_, {"abc", "De_f9"});
    block.inline_names = option_names(permanent_, {"xy"});
    c_.unit_options = &block;
    open_unit();
    auto* copy = static_cast<const driver::OptionBlock*>(main_->option_block);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &block);
    EXPECT_EQ(copy->kind, driver::kOptionBlockKind);
    EXPECT_EQ(copy->fixed_form, 1);
    EXPECT_EQ(texts(copy->y_names), (std::vector<std::string>{"ABC", "DE_F9"}));   // mode 1 folds
    EXPECT_EQ(texts(copy->inline_names), (std::vector<std::string>{"xy"}));
    EXPECT_NE(copy->inline_names, block.inline_names);
    EXPECT_EQ(open_internal()->option_block, copy);
    pop_host_frame(c_);

    c_.options.keep_case = true;
    open_unit();   // the next unit makes its own
    auto* next = static_cast<const driver::OptionBlock*>(main_->option_block);
    EXPECT_NE(next, copy);
    EXPECT_EQ(texts(next->y_names), (std::vector<std::string>{"abc", "De_f9"}));
}

TEST_F(ScopesTest, ScopeWithoutOptionsHasNoCopy) {
    EXPECT_EQ(main_->option_block, nullptr);
    EXPECT_EQ(copy_scope_option_names(permanent_, nullptr, 1, false), nullptr);
}

TEST_F(ScopesTest, UnitNameIsMadeQuietlyFromTheUnitRecord) {
    lexer_options_.standard_check = true;
    token("x");
    const std::string long_name(40, 'q');
    const std::string folded(40, 'Q');
    il::Spl* record = make_name(scope_area_, folded.c_str(), long_name.c_str(), 40, false);
    il::Spl* r = declare_unit_name(c_, *main_, *record);
    EXPECT_TRUE(messages.empty());   // 3126 is not given for the unit's own name
    EXPECT_EQ(main_->name, r);
    EXPECT_EQ(main_->info->name, r);
    EXPECT_EQ(std::string(r->text()), folded);
    ASSERT_NE(r->twin(), nullptr);
    EXPECT_EQ(std::string(r->twin()->text()), long_name);
    EXPECT_EQ(lexer_.token_class, tok::kName);
    EXPECT_FALSE(lexer_.suppress);
}

TEST_F(ScopesTest, DummyOfAnotherEntryIsReportedInExecutableStatements) {
    il::Var* a = declare("a");
    il::Var* b = declare("b");
    il::Var* local = declare("l");
    a->flags1 |= kVar1Dummy;
    b->flags1 |= kVar1Dummy;
    Der cell{nullptr, kDerKind, a};
    il::Sed first{}, latest{};
    first.dummies = nullptr;
    latest.dummies = &cell;
    first.link = &latest;
    struct Case {
        const char* name;
        il::Sed* entry;
        bool executable;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"b", &latest, true, {1187}},   // not a dummy of the latest ENTRY
        {"a", &latest, true, {}},
        {"b", &first, false, {}},       // a specification statement
        {"b", nullptr, true, {}},       // no ENTRY statement
        {"l", &latest, true, {}},       // not a dummy argument
    };
    (void)local;
    for (const Case& k : cases) {
        messages.clear();
        inserts.clear();
        c_.state.entry_tail = k.entry;
        c_.check.executable = k.executable;
        EXPECT_EQ(look(k.name).status, 0) << k.name;
        EXPECT_EQ(messages, k.expected) << k.name;
        if (!k.expected.empty()) {
            EXPECT_EQ(inserts.back(), k.name);
        }
    }
    // Through a reference node that stands for the dummy.
    ReferenceNode node{};
    node.kind = kReferenceNodeKind;
    node.var = b;
    look("r");
    entry->object = &node;
    messages.clear();
    c_.state.entry_tail = &latest;
    c_.check.executable = true;
    look("r");
    EXPECT_EQ(messages, std::vector<int>{1187});
}

TEST_F(ScopesTest, EntitiesTypedThroughALetterAreBackLinkedNewestFirst) {
    ImplicitDeclaration declaration{};
    c_.implicit->letters[implicit_letter('B')].declaring = &declaration;
    c_.implicit->letters[implicit_letter('C')].declaring = &declaration;
    c_.implicit->letters[implicit_letter('B')].flags |= kLetterKeepBackLinks;
    il::Var* v = declare("b1");
    ReferenceNode* n = nullptr;
    make_reference_node(c_, &n, make_name(scope_area_, "B2", "b2", 2, false), nullptr, false);
    declare("c1");   // its letter keeps no back links
    std::vector<void*> linked;
    for (Der* cell = declaration.back_links; cell; cell = cell->next) {
        EXPECT_EQ(cell->kind, kDerKind);
        linked.push_back(cell->object);
    }
    EXPECT_EQ(linked, (std::vector<void*>{n, v}));
}

TEST_F(ScopesTest, PerEntityTypeRecordCopiesItsLengthExpression) {
    Dex length{};
    length.kind = kExpressionKind;
    length.op = 48;
    il::Ted* shared = make_type_record(types_, permanent_, 17, &length);
    shared->flags |= kTypeCopyPerEntity;
    ImplicitLetter& l = c_.implicit->letters[implicit_letter('S')];
    l.type = shared;
    il::Var* v = declare("s");
    ASSERT_NE(v->descriptor, shared);
    EXPECT_EQ(v->descriptor->type, 17);
    EXPECT_TRUE(v->descriptor->flags & kTypeCopyPerEntity);
    ASSERT_NE(v->descriptor->size, nullptr);
    EXPECT_NE(static_cast<const void*>(v->descriptor->size), &length);
    EXPECT_EQ(reinterpret_cast<const Dex*>(v->descriptor->size)->kind, kExpressionKind);
    EXPECT_EQ(reinterpret_cast<const Dex*>(v->descriptor->size)->op, 48);
}

// A module with records as the declaration handlers leave them.
class ModuleEndTest : public ScopesTest {
protected:
    void SetUp() override {
        ScopesTest::SetUp();
        make_module();
    }
    // The unit as a fresh module M, with no messages yet.
    void make_module() {
        main_->unit_kind = 7;
        main_->name = make_name(permanent_, "M", "m", 1, false);
        c_.check.top_unit = main_;
        c_.pass_sink = this;
        messages.clear();
        inserts.clear();
        pass_positions.clear();
    }
    GenericBlock* generic(const char* name, std::uint32_t flags) {
        auto* g = permanent_.make<GenericBlock>(kGenericBlockKind);
        g->name = make_name(permanent_, name, name, static_cast<std::uint32_t>(std::strlen(name)), true);
        g->flags = flags;
        g->next = static_cast<GenericBlock*>(main_->defined_operators);
        main_->defined_operators = g;
        return g;
    }
    Der* cell_of(void* object) {
        auto* cell = permanent_.make<Der>(kDerKind);
        cell->object = object;
        return cell;
    }
    void add_specific(GenericBlock* g, il::Pud* u) {
        Der* cell = cell_of(u);
        if (g->last) g->last->next = cell;
        else g->first = cell;
        g->last = cell;
    }
    // A procedure with its DPL and SED (kind 9 modulefunction by default).
    il::Pud* procedure_named(const char* name, std::uint8_t kind = 9) {
        auto* u = permanent_.make<il::Pud>(il::kind::kPud);
        u->unit_kind = kind;
        u->name = make_name(permanent_, name, name, static_cast<std::uint32_t>(std::strlen(name)), true);
        u->info = items_.make<UnitInfo>(kUnitInfoKind);
        u->info->procedure_record = permanent_.make<il::Sed>(il::kind::kSed);
        return u;
    }
    il::Sed* record_of(il::Pud* u) { return static_cast<il::Sed*>(u->info->procedure_record); }
    il::Var* entity_of(const DerivedTypeDef* t) {
        auto* v = permanent_.make<il::Var>(il::kind::kVar);
        v->attributes = permanent_.make<Attributes>(kAttributesKind);
        attributes_of(v)->derived_type = t;
        return v;
    }
    // A reference node that stands for the procedure and its SED.
    ReferenceNode* reference_to(il::Pud* u) {
        auto* n = scope_area_.make<ReferenceNode>(kReferenceNodeKind);
        n->procedure = u;
        n->procedure_record = record_of(u);
        return n;
    }
    void contain(il::Pud* u) {
        append_linked(main_->first_child, u);
    }
    // A derived type of the module, bound to its name.
    DerivedTypeDef* type(const std::string& name, bool is_private, const il::Pud* owner = nullptr) {
        auto* t = permanent_.make<DerivedTypeDef>(kDerivedTypeKind);
        std::string upper = name;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        t->name = make_name(permanent_, upper.c_str(), name.c_str(), static_cast<std::uint32_t>(name.size()), false);
        t->owner = owner ? owner : main_;
        if (is_private) t->type_flags |= kTypeFlagPrivate;
        auto* binding = permanent_.make<TypeNameBinding>(kTypeNameBindingKind);
        binding->definition = t;
        look(name, 0, symclass::kDerivedType);
        entry->object = binding;
        return t;
    }
    il::Var* variable_of(const std::string& name, DerivedTypeDef* t) {
        il::Var* v = declare(name);
        attributes_of(v)->derived_type = t;
        return v;
    }
    il::Pud other_{};   // another module
};

TEST_F(ModuleEndTest, DefaultPrivateReachesProceduresTypesAndReferences) {
    il::Pud* procedure = procedure_named("q");
    look("q");
    entry->object = reference_to(procedure);
    ProcedureName don{};
    don.kind = kProcedureNameKind;
    ReferenceNode to_don{};
    to_don.kind = kReferenceNodeKind;
    to_don.procedure_reference = &don;
    look("e");
    entry->object = &to_don;
    DerivedTypeDef* t = type("t", false);
    il::Var* class_object = declare("tc");
    t->class_object = class_object;
    main_->access = kUnitDefaultPrivate;
    end_of_unit_pass(c_, *main_, false);
    EXPECT_TRUE(procedure->flags & kUnitPrivate);
    EXPECT_TRUE(record_of(procedure)->flags & kProcedurePrivate);
    EXPECT_TRUE(don.flags & kDonPrivate);
    EXPECT_TRUE(t->type_flags & kTypeFlagPrivate);
    EXPECT_TRUE(class_object->flags2 & kVar2Private);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ModuleEndTest, CalledNamesGetProcedureReferenceRecords) {
    il::Var* callee = declare("f");
    callee->flags3 |= kVarCalled;
    ReferenceNode node{};
    node.kind = kReferenceNodeKind;
    node.var = callee;
    node.flags = kRefPromoted;
    node.type = types_.get(10);
    look("f");
    ScopeEntry* f_entry = entry;
    f_entry->object = &node;
    // A name with a record already marks its entity, unless a dummy.
    il::Var* g = declare("g");
    il::Var* d = declare("d");
    d->flags1 |= kVar1Dummy;
    ProcedureName g_don{}, d_don{};
    g_don.kind = d_don.kind = kProcedureNameKind;
    g_don.var = g;
    d_don.var = d;
    ReferenceNode g_node{}, d_node{};
    g_node.kind = d_node.kind = kReferenceNodeKind;
    g_node.procedure_reference = &g_don;
    d_node.procedure_reference = &d_don;
    look("g");
    entry->object = &g_node;
    look("d");
    entry->object = &d_node;

    end_of_unit_pass(c_, *main_, false);
    auto* made = static_cast<ProcedureName*>(node.procedure_reference);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->kind, kProcedureNameKind);
    EXPECT_EQ(main_->info->procedure_references, made);
    EXPECT_EQ(made->name, f_entry->name);
    EXPECT_EQ(made->external_name, f_entry->name);
    EXPECT_EQ(made->var, callee);
    EXPECT_EQ(made->type, types_.get(10));
    EXPECT_EQ(made->node, &node);
    EXPECT_EQ(made->calling_convention, 4);
    EXPECT_EQ(made->top_unit, main_);
    EXPECT_EQ(made->flags, kDonPromoted | kDonFunction);
    EXPECT_TRUE((g->flags2 & kVarCalled) && (g->flags3 & kVarCalled));
    EXPECT_FALSE(d->flags2 & kVarCalled);
    // A called name is no member of the module's common block.
    for (CommonMember* m = main_->common_blocks ? main_->common_blocks->members : nullptr; m; m = m->next)
        EXPECT_NE(m->symbol, callee);
}

TEST_F(ModuleEndTest, TentativeEntriesListTheirPublicObjects) {
    for (bool used : {false, true}) {
        open_unit();
        main_->unit_kind = 7;
        look("v", 0, symclass::kDataEntity, 0, {}, kLookupTentative);
        il::Var* v = nullptr;
        make_symbol_entry(c_, &v, entry->name, false);
        entry->object = v;
        look("h", 0, symclass::kDataEntity, 0, {}, kLookupTentative);
        il::Var* hidden = nullptr;
        make_symbol_entry(c_, &hidden, entry->name, false);
        make_private(hidden);
        entry->object = hidden;
        declare("w");   // not tentative
        if (used) main_->info->flags |= kInfoTentativeUsed;
        end_of_unit_pass(c_, *main_, false);
        std::vector<void*> listed;
        for (Der* cell = main_->info->unreferenced; cell; cell = cell->next) listed.push_back(cell->object);
        EXPECT_EQ(listed, used ? std::vector<void*>{} : std::vector<void*>{v}) << used;
    }
}

TEST_F(ModuleEndTest, PrivateTypesInPublicPlaces) {
    DerivedTypeDef* hidden = type("hid", true);
    DerivedTypeDef* other_unit = type("ext", true, &other_);
    DerivedTypeDef* open = type("pub", false);
    il::Var* component = permanent_.make<il::Var>(il::kind::kVar);
    component->attributes = permanent_.make<Attributes>(kAttributesKind);
    attributes_of(component)->derived_type = hidden;
    open->first_component = component;
    il::Var* exposed = variable_of("x", hidden);
    StatementNode at{};
    attributes_of(exposed)->declared_at = &at;
    il::Var* fine = variable_of("y", other_unit);
    il::Var* already = variable_of("z", hidden);
    make_private(already);
    il::Var* excluded = variable_of("k", hidden);
    attributes_of(excluded)->attributes |= kAttrExcluded;
    ProcedureName don{};
    don.kind = kProcedureNameKind;
    don.flags = kDonFunction | kDonExternal;
    don.derived_type = hidden;
    don.name = make_name(permanent_, "R", "r", 1, false);
    main_->info->procedure_references = &don;

    end_of_unit_pass(c_, *main_, false);
    EXPECT_EQ(messages, (std::vector<int>{1365, 1170, 1170}));
    EXPECT_EQ(inserts, (std::vector<std::string>{"PUB/HID", "X/HID", "R/HID"}));
    EXPECT_EQ(pass_positions[1], &at);
    EXPECT_TRUE(exposed->flags2 & kVar2Private);
    EXPECT_EQ(attributes_of(exposed)->access, kAccessPrivate);
    EXPECT_FALSE(fine->flags2 & kVar2Private);
    EXPECT_TRUE(don.flags & kDonPrivate);
    // The variable made private stays out of the module's common block.
    for (CommonMember* m = main_->common_blocks ? main_->common_blocks->members : nullptr; m; m = m->next)
        EXPECT_NE(m->symbol, exposed);
}

TEST_F(ModuleEndTest, ManagedModuleReportsUnreferencedEntitiesInsteadOfACommonBlock) {
    c_.managed = true;
    StatementNode at{};
    c_.check.statement = &at;
    il::Var* a = declare("a");
    il::Var* hidden = declare("h");
    make_private(hidden);
    c_.check.statement = nullptr;
    declare("u");   // never declared by a statement
    (void)a;
    end_of_unit_pass(c_, *main_, false);
    EXPECT_TRUE(messages.empty());
    main_->info->flags |= kInfoReportUnreferenced;
    end_of_unit_pass(c_, *main_, false);
    EXPECT_EQ(messages, std::vector<int>{1662});
    EXPECT_EQ(inserts, std::vector<std::string>{"A/"});
    EXPECT_EQ(main_->common_blocks, nullptr);
}

// Generic entries and namelist groups of a module: default PRIVATE and the
// unreferenced list.
using ModuleGenericsTest = ModuleEndTest;

TEST_F(ModuleGenericsTest, DefaultPrivateMarksEntriesWithoutAccessOfTheirOwn) {
    struct Case {
        std::uint32_t flags;
        bool made_private;
    };
    const Case cases[] = {{0, true}, {0x80, false}, {0x8, false}, {0x10, false}, {kGenericName, true}};
    std::vector<GenericBlock*> entries;
    for (const Case& k : cases) entries.push_back(generic("G", k.flags));
    main_->access = kUnitDefaultPrivate;
    end_of_unit_pass(c_, *main_, false);
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ((entries[i]->flags & kGenericPrivate) != 0, cases[i].made_private) << i;
}

// A generic whose name a PUBLIC statement gave stays public under a
// PRIVATE default; one without an entry still goes private.
TEST_F(ModuleGenericsTest, DefaultPrivateSparesTheGenericOfAPublicName) {
    GenericBlock* named = generic("GEN", kGenericName);
    GenericBlock* unnamed = generic("OTHER", kGenericName);
    ReferenceNode node{};
    node.kind = kReferenceNodeKind;
    node.generic = named;
    look("gen", 0, symclass::kGenericInterface);
    entry->object = &node;
    entry->flags |= kEntryPassedOver;
    main_->access = kUnitDefaultPrivate;
    end_of_unit_pass(c_, *main_, false);
    EXPECT_FALSE(named->flags & kGenericPrivate);
    EXPECT_TRUE(unnamed->flags & kGenericPrivate);
}

TEST_F(ModuleGenericsTest, GenericOfAReferenceNodeGoesPrivateWithItsProcedure) {
    GenericBlock* g = generic("GEN", 0x80);
    il::Pud* procedure = procedure_named("q");
    ReferenceNode* node = reference_to(procedure);
    node->generic = g;
    look("gen", 0, symclass::kGenericInterface);
    entry->object = node;
    auto* group = permanent_.make<decl::NamelistGroup>(il::kind::kNln);
    look("nl", 0, symclass::kNamelistGroup);
    entry->object = group;
    main_->access = kUnitDefaultPrivate;
    end_of_unit_pass(c_, *main_, false);
    EXPECT_TRUE(g->flags & kGenericPrivate);   // through the name, not the list
    EXPECT_TRUE(procedure->flags & kUnitPrivate);
    EXPECT_TRUE(record_of(procedure)->flags & kProcedurePrivate);
    EXPECT_TRUE(group->flags & decl::kNamelistPrivate);
}

TEST_F(ModuleGenericsTest, UnreferencedListTakesTentativePublicEntries) {
    GenericBlock* listed = generic("A", kGenericTentative | 0x2);
    generic("B", kGenericTentative);                                  // neither flag 1 nor 2
    generic("C", kGenericTentative | 0x1 | kGenericPrivate);    // private
    generic("D", 0x1);                                     // not tentative
    GenericBlock* through_node = generic("E", 0);
    ReferenceNode node{};
    node.kind = kReferenceNodeKind;
    node.generic = through_node;
    look("e", 0, symclass::kGenericInterface, 0, {}, kLookupTentative);
    entry->object = &node;
    auto* group = permanent_.make<decl::NamelistGroup>(il::kind::kNln);
    look("nl", 0, symclass::kNamelistGroup, 0, {}, kLookupTentative);
    entry->object = group;
    auto* hidden_group = permanent_.make<decl::NamelistGroup>(il::kind::kNln);
    hidden_group->flags = decl::kNamelistPrivate;
    look("nh", 0, symclass::kNamelistGroup, 0, {}, kLookupTentative);
    entry->object = hidden_group;
    end_of_unit_pass(c_, *main_, false);
    std::vector<void*> objects;
    for (Der* cell = main_->info->unreferenced; cell; cell = cell->next) objects.push_back(cell->object);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0], listed);   // the operator list comes last, so heads the list
    EXPECT_NE(std::find(objects.begin(), objects.end(), through_node), objects.end());
    EXPECT_NE(std::find(objects.begin(), objects.end(), group), objects.end());
}

// A public generic may name private specifics (the module's users reach
// them through the generic): no 1189 for them.
TEST_F(ModuleGenericsTest, PublicGenericWithAPrivateSpecificIsAccepted) {
    c_.pass_sink = this;
    il::Pud open{}, hidden{};
    open.kind = hidden.kind = il::kind::kPud;
    hidden.flags = kUnitPrivate;
    hidden.name = make_name(permanent_, "S", "s", 1, false);
    GenericBlock* g = generic("G", kGenericName);
    add_specific(g, &open);
    add_specific(g, &hidden);
    GenericBlock* p = generic("P", kGenericName | kGenericPrivate);
    add_specific(p, &hidden);
    end_of_unit_pass(c_, *main_, false);
    EXPECT_EQ(messages, std::vector<int>{});
}

// A specific procedure whose result or dummy argument has a private type of
// the module: 1195 at a public procedure, 1194 at a public generic; a
// private result type also makes the public generic's 1189.
TEST_F(ModuleGenericsTest, PublicInterfacesWithPrivateTypes) {
    enum Via { kResult, kRecordResult, kDummy, kOtherModule };
    struct Case {
        bool generic_private;
        bool procedure_private;
        Via via;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {false, false, kResult, {1189, 1195, 1194}},
        {false, false, kRecordResult, {1189, 1195, 1194}},
        {false, false, kDummy, {1195, 1194}},
        {true, false, kDummy, {1195}},
        {false, true, kDummy, {1194}},
        {false, true, kResult, {1189, 1194}},
        {true, true, kResult, {}},
        {false, false, kOtherModule, {}},
    };
    for (const Case& k : cases) {
        open_unit();
        make_module();
        DerivedTypeDef* hidden = type("hid", true, k.via == kOtherModule ? &other_ : nullptr);
        il::Pud* s = procedure_named("s");
        StatementNode at{};
        s->first_statement = &at;
        if (k.procedure_private) {
            s->flags |= kUnitPrivate;
            record_of(s)->flags |= kProcedurePrivate;
        }
        if (k.via == kResult || k.via == kOtherModule) s->result = entity_of(hidden);
        if (k.via == kRecordResult) record_of(s)->result = entity_of(hidden);
        if (k.via == kDummy) s->dummy_list = cell_of(entity_of(hidden));
        GenericBlock* g = generic("G", kGenericName | (k.generic_private ? kGenericPrivate : 0));
        add_specific(g, s);
        end_of_unit_pass(c_, *main_, false);
        EXPECT_EQ(messages, k.expected) << k.generic_private << k.procedure_private << k.via;
        for (std::size_t i = 0; i < messages.size(); ++i) {
            if (messages[i] == 1195) {
                EXPECT_EQ(inserts[i], "s/HID");
                EXPECT_EQ(pass_positions[i], &at);
            } else if (messages[i] == 1194) {
                EXPECT_EQ(inserts[i], "G/HID");
            }
        }
    }
}

// Every public module procedure with a private type in its interface (ENTRY
// points' dummy arguments too) gets 1195, once even when a generic lists it.
TEST_F(ModuleGenericsTest, ModuleProceduresWithPrivateTypesGetOne1195Each) {
    DerivedTypeDef* hidden = type("hid", true);
    DerivedTypeDef* open = type("pub", false);
    il::Pud* by_result = procedure_named("f", 9);
    by_result->result = entity_of(hidden);
    il::Pud* by_entry = procedure_named("e", 8);
    by_entry->dummy_list = cell_of(entity_of(open));
    auto* point = permanent_.make<il::Sed>(il::kind::kSed);
    point->dummies = cell_of(entity_of(hidden));
    by_entry->entries = point;
    il::Pud* hidden_procedure = procedure_named("h", 8);
    hidden_procedure->dummy_list = cell_of(entity_of(hidden));
    hidden_procedure->flags |= kUnitPrivate;
    il::Pud* fine = procedure_named("g", 8);
    fine->dummy_list = cell_of(entity_of(open));
    for (il::Pud* u : {by_result, by_entry, hidden_procedure, fine}) contain(u);
    add_specific(generic("P", kGenericName | kGenericPrivate), by_result);
    // A finished procedure is off the contained list; its name stands for it.
    il::Pud* by_name = procedure_named("n", 8);
    by_name->dummy_list = cell_of(entity_of(hidden));
    look("n", 0, symclass::kModuleSubroutine);
    entry->object = reference_to(by_name);
    end_of_unit_pass(c_, *main_, false);
    EXPECT_EQ(messages, (std::vector<int>{1195, 1195, 1195}));
    EXPECT_EQ(inserts, (std::vector<std::string>{"f/HID", "e/HID", "n/HID"}));
}

TEST_F(ModuleGenericsTest, ContainedProceduresNeitherUsedNorExemptAreReported) {
    struct Case {
        const char* name;
        std::uint8_t flags;
        bool reported;
    };
    const Case cases[] = {{"a", 0, true},
                          {"b", kProcedureUsed, false},
                          {"c", kProcedureExempt, false},
                          {"d", kProcedurePrivate, true}};
    for (const Case& k : cases) {
        il::Pud* u = procedure_named(k.name, 4);
        record_of(u)->flags = k.flags;
        contain(u);
    }
    il::Pud* without_record = procedure_named("n", 4);
    without_record->info->procedure_record = nullptr;
    contain(without_record);
    // Off the list but named in the unit; once when both.
    il::Pud* finished = procedure_named("f", 3);
    finished->parent = main_;
    look("f", 0, symclass::kInternalFunction);
    entry->object = reference_to(finished);
    look("a", 0, symclass::kInternalSubroutine);
    entry->object = reference_to(main_->first_child);
    il::Pud* elsewhere = procedure_named("x", 4);   // not this unit's
    look("x", 0, symclass::kSubroutine);
    entry->object = reference_to(elsewhere);
    report_unreferenced_entities(c_, *main_);
    std::sort(inserts.begin(), inserts.end());
    EXPECT_EQ(messages, (std::vector<int>{1680, 1680, 1680}));
    EXPECT_EQ(inserts, (std::vector<std::string>{"a/", "d/", "f/"}));
}

TEST_F(ModuleGenericsTest, UnexpectedObjectIsAnInternalError) {
    int stray[4] = {};
    reinterpret_cast<unsigned char*>(stray)[sizeof(void*)] = 99;
    look("odd");
    entry->object = stray;
    main_->access = kUnitDefaultPrivate;
    EXPECT_DEATH(end_of_unit_pass(c_, *main_, false), "");
}

TEST_F(ScopesTest, InternalProcedureGetsCopiesOfItsHostsGenerics) {
    il::Pud specific{};
    specific.kind = il::kind::kPud;
    Der item{nullptr, kDerKind, &specific};
    GenericBlock inherited{}, local{}, kept{};
    inherited.kind = local.kind = kept.kind = kGenericBlockKind;
    inherited.flags = 0x20 | 0x2000 | kGenericPublic;
    inherited.first = inherited.last = &item;
    local.flags = 0x8;
    kept.flags2 = kGeneric2NotCopied;
    inherited.next = &local;
    local.next = &kept;
    main_->defined_operators = &inherited;
    il::Pud* inner = open_internal();
    auto* copy = static_cast<GenericBlock*>(inner->defined_operators);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &inherited);
    EXPECT_EQ(copy->next, nullptr);   // the local ones stay with the host
    EXPECT_EQ(copy->flags, kGenericPublic);
    ASSERT_NE(copy->first, nullptr);
    EXPECT_NE(copy->first, &item);
    EXPECT_EQ(copy->first->object, &specific);
    EXPECT_EQ(copy->first, copy->last);
    EXPECT_EQ(inherited.flags, 0x20u | 0x2000u | kGenericPublic);
    pop_host_frame(c_);
}

// A specific that keeps a list of its operator nodes is listed on by the
// contained procedure's copy; one whose list lacks the host's node stops.
TEST_F(ScopesTest, CopiedOperatorNodeIsListedOnItsSpecifics) {
    il::Pud keeps{}, plain{};
    keeps.kind = plain.kind = il::kind::kPud;
    Der second{nullptr, kDerKind, &plain};
    Der first{&second, kDerKind, &keeps};
    GenericBlock op{};
    op.kind = kGenericBlockKind;
    op.generic_kind = kGenericKindDefinedOperator;
    op.first = &first;
    op.last = &second;
    OperatorLink host_link{nullptr, kOperatorLinkKind, &op};
    keeps.operator_nodes = &host_link;
    main_->defined_operators = &op;
    il::Pud* inner = open_internal();
    auto* copy = static_cast<GenericBlock*>(inner->defined_operators);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(keeps.operator_nodes, &host_link);
    EXPECT_EQ(keeps.operator_nodes->kind, kOperatorLinkKind);
    EXPECT_EQ(keeps.operator_nodes->node, copy);
    EXPECT_EQ(keeps.operator_nodes->next, &host_link);
    EXPECT_EQ(plain.operator_nodes, nullptr);
    pop_host_frame(c_);
}

TEST_F(ScopesTest, OperatorNodeMissingFromItsSpecificsListStops) {
    il::Pud specific{};
    specific.kind = il::kind::kPud;
    Der item{nullptr, kDerKind, &specific};
    GenericBlock op{}, other{};
    op.kind = other.kind = kGenericBlockKind;
    op.first = op.last = &item;
    OperatorLink elsewhere{nullptr, kOperatorLinkKind, &other};
    specific.operator_nodes = &elsewhere;
    main_->defined_operators = &op;
    EXPECT_DEATH(open_internal(), "");
}

TEST_F(ScopesTest, EntityOfAnEnumerationTypeIsMarked) {
    DerivedTypeDef enumeration{}, plain{};
    enumeration.kind = plain.kind = kDerivedTypeKind;
    enumeration.type_flags = kTypeFlagEnumeration;
    il::Ted* t = make_type_record(types_, permanent_, 18, &enumeration);
    c_.pending_type = t;
    c_.pending_derived = &enumeration;
    il::Var* e = declare("e");
    EXPECT_EQ(attributes_of(e)->derived_type, &enumeration);
    EXPECT_TRUE(attributes_of(e)->attributes & kAttrEnumerationType);
    c_.pending_type = make_type_record(types_, permanent_, 18, &plain);
    c_.pending_derived = &plain;
    il::Var* p = declare("p");
    EXPECT_FALSE(attributes_of(p)->attributes & kAttrEnumerationType);
    EXPECT_EQ(c_.pending_type, nullptr);   // taken
}

// The search resumes after the nodes taken before, and finds a released
// node again once the record of taken nodes is emptied.
TEST(UnitNodes, TheNextUnusedContainedNodeComesAfterTheTakenOnes) {
    UnitScopeNode host{}, a{}, b{}, c{};
    host.contained = &a;
    a.next = &b;
    b.next = &c;
    TakenNodes taken;
    EXPECT_EQ(next_unit_node(&host, nullptr, 5, &taken), &a);
    a.flags |= kNodeUsed;
    EXPECT_EQ(next_unit_node(&host, nullptr, 5, &taken), &b);
    b.flags |= kNodeUsed;
    c.flags |= kNodeUsed;
    EXPECT_EQ(next_unit_node(&host, nullptr, 5, &taken), nullptr);
    release_unit_node(b);
    taken.clear();
    EXPECT_EQ(next_unit_node(&host, nullptr, 5, &taken), &b);
    release_unit_node(a);
    taken.clear();
    EXPECT_EQ(next_unit_node(&host, nullptr, 5, &taken), &a);
}

}  // namespace
}  // namespace rzq::scan
