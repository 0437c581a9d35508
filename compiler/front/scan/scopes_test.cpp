// Scope tables, lookup through hosts, symbol entries, implicit typing,
// name records, type records and the name-class and operator checks.
#include "front/scan/scopes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/scan/names.h"
#include "front/scan/type_records.h"

namespace rzq::scan {
namespace {

class ScopesTest : public ::testing::Test, public LexerSink, public SymbolSink {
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
    void symbol_message(int number, const NameRecord* name, bool) override {
        messages.push_back(number);
        inserts.push_back(name ? std::string(name->twin ? name->twin->text() : name->text()) : "");
    }
    static void make_private(SymbolEntry* v) {
        v->flags2 |= kVar2Private;
        v->attributes->access = kAccessPrivate;
    }
    void open_unit() {
        unit_node_ = UnitScopeNode{};
        unit_node_.kind = 1;
        c_.unit_state = 1;
        main_ = make_unit_scope(c_, unit_node_);
    }
    // Opens an internal procedure of the current scope.
    UnitDescriptor* open_internal() {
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
                      UnitDescriptor* scope = nullptr) {
        token(name);
        return lookup_symbol(c_, &entry, mode, scope ? scope : c_.scope, cls, mask, request, kind);
    }
    SymbolEntry* declare(const std::string& name) {
        EXPECT_EQ(look(name).status, 0);
        SymbolEntry* v = nullptr;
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
    UnitDescriptor* main_ = nullptr;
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
    ASSERT_NE(first->name->twin, nullptr);
    EXPECT_EQ(first->name->twin->length, 240);
    EXPECT_EQ(first->name->twin->text()[0], 'v');

    look(long_name);
    EXPECT_EQ(entry, first);
    look(long_name.substr(0, 240));
    EXPECT_EQ(entry, first);
    EXPECT_EQ(find_entry_of_class(*main_->info->scope_table, first->name->text(), 240, 15), first);

    token(long_name);
    NameRecord* r = make_name_from_token(lexer_, permanent_, false);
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
        SymbolEntry* v = declare(k.name);
        EXPECT_EQ(v->type_code, k.code) << k.name;
        ASSERT_NE(v->type, nullptr);
        EXPECT_EQ(v->type->type_code, k.code);
        EXPECT_EQ((v->flags2 & kVar2Promoted) != 0, k.code == 10) << k.name;
    }
    EXPECT_EQ(main_->variables->name->text()[0], 'T');   // head of the variable list
}

TEST_F(ScopesTest, ReferenceNodePromotesDoubleThenSingle) {
    c_.options.promote_single = c_.options.promote_double = true;
    ReferenceNode* n = nullptr;
    NameRecord* name = make_name(scope_area_, "X", "x", 1, false);
    make_reference_node(c_, &n, name, nullptr, false);
    EXPECT_EQ(n->type->type_code, 10);
    EXPECT_TRUE(n->flags & kRefPromoted);
}

TEST_F(ScopesTest, InternalProcedureCopiesImplicitRulesWithoutStatementFlags) {
    c_.implicit->flags |= kImplicitNoneSeen | kImplicitStatementSeen;
    c_.implicit->letters[0].type = types_.get(3);
    c_.implicit->letters[0].flags |= kLetterFromStatement;
    UnitDescriptor* host = c_.scope;
    UnitDescriptor* inner = open_internal();
    EXPECT_EQ(inner->host, host);
    EXPECT_EQ(host->contained, inner);
    EXPECT_TRUE(host->info->flags & kInfoHasContained);
    EXPECT_EQ(c_.unit_state, 6);
    EXPECT_EQ(c_.implicit->flags & (kImplicitNoneSeen | kImplicitStatementSeen), 0u);
    EXPECT_EQ(c_.implicit->letters[0].type, types_.get(3));
    EXPECT_EQ(c_.implicit->letters[0].flags & kLetterFromStatement, 0);
    pop_host_frame(c_);
    EXPECT_EQ(c_.scope, host);
    EXPECT_EQ(host->contained, nullptr);
    EXPECT_EQ(c_.implicit->letters[0].flags & kLetterFromStatement, kLetterFromStatement);
}

TEST_F(ScopesTest, HostAssociationCopiesAndLocalRedeclarationIsRejected) {
    SymbolEntry* v = declare("h");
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

TEST_F(ScopesTest, ClassConflicts) {
    look("s", 0, symclass::kSubroutine);
    messages.clear();
    EXPECT_EQ(look("s", 0, symclass::kDataEntity, 1u << symclass::kSubroutine).status, 1);
    EXPECT_EQ(messages, std::vector<int>{1711});
    EXPECT_EQ(inserts.back(), "s");

    SymbolEntry* d = declare("d");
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

    SymbolEntry* p = declare("p");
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
    SymbolEntry* a = declare("a");
    SymbolEntry* b = declare("b");
    SymbolEntry* hidden = declare("h");
    make_private(hidden);
    end_of_unit_pass(c_, *main_, false);
    ASSERT_NE(main_->common_blocks, nullptr);
    EXPECT_EQ(main_->common_blocks->name, main_->name);
    std::vector<SymbolEntry*> members;
    for (CommonMember* m = main_->common_blocks->members; m; m = m->next) members.push_back(m->symbol);
    EXPECT_EQ(members, (std::vector<SymbolEntry*>{b, a}));   // variable-list order
    EXPECT_TRUE(a->flags2 & kVar2CommonMember);
    EXPECT_EQ(a->storage, kStorageCommon);
    EXPECT_TRUE(a->attributes->size_flags & kSizeModuleCommon);
    EXPECT_FALSE(hidden->flags2 & kVar2CommonMember);
}

TEST_F(ScopesTest, PrivateModuleMakesNoCommonBlock) {
    SymbolEntry* a = declare("a");
    declare("p");
    entry->flags |= kEntryPassedOver;   // named in a PUBLIC statement
    SymbolEntry* p = static_cast<SymbolEntry*>(entry->object);
    main_->access = kUnitDefaultPrivate;
    p->flags2 |= kVar2Private;          // made private by its own statement
    end_of_unit_pass(c_, *main_, false);
    EXPECT_TRUE(a->flags2 & kVar2Private);
    EXPECT_EQ(a->attributes->access, kAccessPrivate);
    EXPECT_EQ(main_->common_blocks, nullptr);
}

TEST_F(ScopesTest, PrivateDefaultOptionYieldsToPublicStatement) {
    SymbolEntry* a = declare("a");
    main_->access = kUnitDefaultPublic;
    end_of_unit_pass(c_, *main_, true);
    EXPECT_FALSE(a->flags2 & kVar2Private);
    ASSERT_NE(main_->common_blocks, nullptr);
}

TEST(NameRecords, JoinNames) {
    RecordArena arena;
    NameRecord* a = make_name(arena, "M", "m", 1, false);
    NameRecord* b = make_name(arena, "X", "x", 1, false);
    NameRecord* j = join_names(arena, nullptr, kJoinDoubleColon, b, false);
    EXPECT_EQ(std::string(j->text()), "::X");
    EXPECT_EQ(std::string(j->twin->text()), "::x");
    EXPECT_EQ(j->length, 3);
    NameRecord* k = join_names(arena, a, kJoinUnderscore, b, true);
    EXPECT_EQ(std::string(k->text()), "M_X");
    EXPECT_EQ(k->twin, nullptr);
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
    for (TypeRecord* r = t.chain; r; r = r->next) order.push_back(r->type_code);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 9, 10, 11, 12, 13, 14, 15, 25, 16, 26}));
    TypeTables w;
    setup_standard_types(w, arena, true, true);
    EXPECT_EQ(w.get(11)->alignment, 16);
    EXPECT_EQ(w.get(14)->alignment, 16);
    ASSERT_NE(w.get(kTypeAddress), nullptr);

    int length_expr = 0;
    TypeRecord* c1 = make_type_record(t, arena, 17, &length_expr);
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

}  // namespace
}  // namespace rzq::scan
