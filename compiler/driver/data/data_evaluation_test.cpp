#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "back/code_output.h"
#include "back/common_registry.h"
#include "driver/data/data_emitter.h"
#include "driver/data/static_data.h"
#include "front/const/eval_test_util.h"
#include "front/const/init_expression.h"
#include "front/const/declaration_records.h"
#include "front/const/symbols.h"
#include "front/const/data_items.h"
#include "il/il_test_support.h"
#include "il/memory_pool.h"
#include "il/unit_records.h"
#include "il/variables.h"

namespace rzq::driver {
namespace {

using front::Cnt;

// DATA statements built as FE2 leaves them, evaluated by ALO2's DATA steps
// on a layout state the test fills.
class DataEvaluationTest : public front::testing::EvalFixture {
protected:
    void SetUp() override {
        EvalFixture::SetUp();
        static const bool created = [] {
            il::create_il_pools();
            return true;
        }();
        (void)created;
        clear_common_registry();
        clear_layout_state(state_);
        pud_.kind = il::kind::kPud;
        pud_.unit_kind = 1;
        il_cud_.kind = il::kind::kCud;
        il_cud_.first_unit = &pud_;
        state_.compile_unit = &il_cud_;
        state_.unit = &pud_;
        state_.unit_number = 1;
        out_ = std::tmpfile();
        ASSERT_NE(out_, nullptr);
        emitter_state() = EmitterState{};
        emitter_state().code_output = out_;
    }
    void TearDown() override {
        emitter_state() = EmitterState{};
        clear_common_registry();
        std::fclose(out_);
        il::release_unit_pools();
    }

    std::string output() { return il::testing::stream_text(out_); }

    il::Spl* spelling(const std::string& name) {
        auto* s = static_cast<il::Spl*>(il::alloc_common(sizeof(il::Spl) + name.size() + 1));
        std::memset(static_cast<void*>(s), 0, sizeof(il::Spl));
        s->kind = il::kind::kSpl;
        s->length = static_cast<std::uint16_t>(name.size());
        std::memcpy(s->text(), name.c_str(), name.size() + 1);
        return s;
    }
    // A variable at an offset; an array with the extents given.
    il::Var* variable(const std::string& name, int type, std::int32_t offset, std::vector<int> extents = {},
                      std::uint32_t length = 0) {
        il::Var& v = vars_.emplace_back();
        v.kind = il::kind::kVar;
        v.type = static_cast<std::uint8_t>(type);
        v.offset = offset;
        v.name.spelling = spelling(name);
        if (length) {
            il::Ted& t = teds_.emplace_back();
            t.kind = il::kind::kTed;
            t.type = v.type;
            t.size = integer(front::kInteger4, length);
            v.descriptor = &t;
        }
        if (!extents.empty()) {
            const Cnt* e[front::kMaxRank];
            for (std::size_t i = 0; i < extents.size(); ++i) e[i] = front::bound_constant(extents[i]);
            il::Var* shape = front::make_shaped_object(type, length, nullptr, static_cast<int>(extents.size()), nullptr,
                                                       e, nullptr);
            v.array_descriptor = shape->array_descriptor;
            v.shape_flags |= scan::kShapeArray;
        }
        return &v;
    }

    sema::DataItem* object(il::Var* v, std::initializer_list<const void*> subscripts = {}) {
        sema::DataItem& d = items_.emplace_back();
        d.kind = subscripts.size() ? sema::kDataElementKind : sema::kDataVariableKind;
        d.variable = v;
        int i = 0;
        for (const void* s : subscripts) d.subscripts[i++] = s;
        d.dimension_count = static_cast<std::uint8_t>(i);
        return &d;
    }
    sema::CompileTimeToken* token(const void* operand, std::uint8_t code, sema::CompileTimeToken* next = nullptr) {
        sema::CompileTimeToken& t = tokens_.emplace_back();
        t.kind = sema::kCompileTimeTokenKind;
        t.operand = operand;
        t.code = code;
        t.next = next;
        return &t;
    }
    scan::ValueItem* value(std::int64_t repeat, const void* v, scan::ValueItem* next = nullptr) {
        scan::ValueItem& x = values_.emplace_back();
        x.kind = scan::kValueItemKind;
        x.repeat = integer(front::kInteger4, repeat);
        x.value = v;
        x.next = next;
        return &x;
    }
    // A value written without a repeat factor.
    scan::ValueItem* unrepeated(const void* v, scan::ValueItem* next = nullptr) {
        scan::ValueItem* x = value(1, v, next);
        x->flags |= scan::kValueWithoutRepeatFactor;
        return x;
    }
    // A DATA statement of the unit, appended to its list.
    void statement(void* objects, scan::ValueItem* values, il::Pud* unit = nullptr) {
        decl::DataItem& d = statements_.emplace_back();
        d.kind = decl::kDataItemKind;
        d.objects = static_cast<scan::Dex*>(objects);
        d.values = values;
        d.statement = reinterpret_cast<const scan::StatementNode*>(at());
        il::Pud* u = unit ? unit : &pud_;
        decl::DataItem** tail = &u->data_list;
        while (*tail) tail = &(*tail)->next;
        *tail = &d;
    }
    static void chain(std::initializer_list<void*> records) {
        void* previous = nullptr;
        for (void* r : records) {
            if (previous) *static_cast<void**>(previous) = r;
            previous = r;
        }
    }

    // A COMMON block of the size with its members, as a storage group.
    scan::CommonBlock* common(const char* name, std::int32_t size, std::initializer_list<il::Var*> members,
                              std::uint8_t flags) {
        scan::CommonBlock& b = blocks_.emplace_back();
        b.kind = il::kind::kCom;
        b.name = name ? spelling(name) : nullptr;
        b.size = size;
        b.statement = reinterpret_cast<const scan::StatementNode*>(at());
        scan::CommonMember** tail = &b.members;
        for (il::Var* v : members) {
            scan::CommonMember& m = common_members_.emplace_back();
            m.symbol = v;
            v->common_block = &b;
            *tail = &m;
            tail = &m.next;
        }
        StorageGroupMember& gm = group_members_.emplace_back();
        gm.area = &b;
        StorageGroupNode& g = groups_.emplace_back();
        g.flags = flags;
        g.members = &gm;
        StorageGroupNode** p = &state_.storage_groups;
        while (*p) p = &(*p)->next;
        *p = &g;
        return &b;
    }

    // The items of a group as (offset, length, count, first byte) rows.
    struct Row {
        std::int32_t offset;
        std::uint32_t length;
        std::uint32_t count;
        std::vector<unsigned char> bytes;
        bool operator==(const Row&) const = default;
    };
    friend void PrintTo(const Row& r, std::ostream* os) {
        *os << "{" << r.offset << ", " << r.length << ", " << r.count << ", {";
        for (unsigned char b : r.bytes) *os << static_cast<int>(b) << " ";
        *os << "}}";
    }
    static std::vector<Row> rows(const InitItem* i) {
        std::vector<Row> r;
        for (; i; i = i->next) r.push_back({i->offset, i->length, i->count, {i->bytes, i->bytes + i->length}});
        return r;
    }
    static std::vector<unsigned char> bytes_of(float f) {
        unsigned char b[4];
        std::memcpy(b, &f, 4);
        return {b, b + 4};
    }

    void evaluate(std::uint8_t mode = 3) {
        state_.mode = mode;
        register_common_blocks(state_);
        evaluate_data_statements(state_);
    }

    StorageLayoutState state_{};
    il::Pud pud_{};
    il::Cud il_cud_{};
    std::FILE* out_ = nullptr;
    std::deque<il::Var> vars_;
    std::deque<il::Ted> teds_;
    std::deque<sema::DataItem> items_;
    std::deque<sema::CompileTimeToken> tokens_;
    std::deque<scan::ValueItem> values_;
    std::deque<decl::DataItem> statements_;
    std::deque<scan::CommonBlock> blocks_;
    std::deque<scan::CommonMember> common_members_;
    std::deque<StorageGroupMember> group_members_;
    std::deque<StorageGroupNode> groups_;
    std::deque<scan::DerivedTypeDef> types_;
    std::deque<scan::Attributes> attributes_;
};

TEST_F(DataEvaluationTest, RepeatedValuesBecomeOneRun) {
    il::Var* a = variable("A", front::kReal4, 0, {4});
    statement(object(a), value(3, real4(1.0f), value(1, real4(2.0f))));
    evaluate();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(rows(state_.data_items[0].head),
              (std::vector<Row>{{0, 4, 3, bytes_of(1.0f)}, {12, 4, 1, bytes_of(2.0f)}}));
}

TEST_F(DataEvaluationTest, StorageSetTwiceIsReportedOnceAndTheLaterValueKept) {
    il::Var* a = variable("A", front::kInteger4, 0, {4});
    statement(object(a), value(4, integer(front::kInteger4, 7)));
    statement(object(a, {integer(front::kInteger4, 2)}), value(1, integer(front::kInteger4, 9)));
    evaluate();
    EXPECT_EQ(messages(), std::vector<int>{8658});
    EXPECT_EQ(insert_of(8658), "A");
    const std::vector<unsigned char> seven{7, 0, 0, 0}, nine{9, 0, 0, 0};
    EXPECT_EQ(rows(state_.data_items[0].head),
              (std::vector<Row>{{0, 4, 1, seven}, {4, 4, 1, nine}, {8, 4, 2, seven}}));
}

TEST_F(DataEvaluationTest, StorageSetTwiceIsNotReportedAtTheSeriousLevel) {
    block_.message_level = 'S';
    il::Var* a = variable("A", front::kInteger4, 0, {2});
    statement(object(a), value(2, integer(front::kInteger4, 7)));
    statement(object(a, {integer(front::kInteger4, 2)}), value(1, integer(front::kInteger4, 9)));
    evaluate();
    EXPECT_TRUE(messages().empty());
    const std::vector<unsigned char> seven{7, 0, 0, 0}, nine{9, 0, 0, 0};
    EXPECT_EQ(rows(state_.data_items[0].head), (std::vector<Row>{{0, 4, 1, seven}, {4, 4, 1, nine}}));
}

TEST_F(DataEvaluationTest, CharacterAndTypelessValues) {
    il::Var* c = variable("C", front::kCharacter, 0, {}, 4);
    il::Var* n = variable("N", front::kInteger4, 4);
    il::Var* d = variable("D", front::kCharacter, 8, {}, 2);
    statement(object(c), value(1, text(front::kCharacter, "AB")));
    statement(object(n), value(1, text(front::kHexadecimal, "\x01\x02\x03\x04")));
    statement(object(d), value(1, text(front::kCharacter, "XYZ")));
    evaluate();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(rows(state_.data_items[0].head),
              (std::vector<Row>{{0, 4, 1, {'A', 'B', ' ', ' '}}, {4, 4, 1, {4, 3, 2, 1}}, {8, 2, 1, {'X', 'Y'}}}));
}

TEST_F(DataEvaluationTest, ValuesAreConvertedOrRefused) {
    il::Var* x = variable("X", front::kReal8, 0);
    il::Var* l = variable("L", front::kLogical4, 8);
    il::Var* i = variable("I", front::kInteger4, 12);
    il::Var* n = variable("N", front::kInteger4, 16);
    statement(object(x), value(1, integer(front::kInteger4, 2)));
    statement(object(l), value(1, integer(front::kInteger4, 1)));
    statement(object(i), value(1, text(front::kCharacter, "AB")));
    statement(object(n), value(1, text(front::kNational, "AB")));
    evaluate();
    EXPECT_EQ(sorted_messages(), (std::vector<int>{510, 511, 8651}));
    EXPECT_EQ(insert_of(511), "L");
    EXPECT_EQ(insert_of(8651), "N");
    const double two = 2.0;
    std::vector<unsigned char> eight(8);
    std::memcpy(eight.data(), &two, 8);
    EXPECT_EQ(rows(state_.data_items[0].head),
              (std::vector<Row>{{0, 8, 1, eight}, {8, 4, 1, {1, 0, 0, 0}}, {12, 4, 1, {'A', 'B', ' ', ' '}}}));
}

TEST_F(DataEvaluationTest, ImpliedDoWithTripCountZeroTakesNoValue) {
    // DATA (A(K), K = 1, 0), B / 5 /
    il::Var* a = variable("A", front::kInteger4, 0, {3});
    il::Var* b = variable("B", front::kInteger4, 12);
    il::Var* k = variable("K", front::kInteger4, 0);
    sema::DataDoEnd end{};
    end.kind = sema::kDataDoEndKind;
    end.depth = 1;
    end.increment = token(integer(front::kInteger4, 1), 48);
    sema::DataDoStart start{};
    start.kind = sema::kDataDoStartKind;
    start.depth = 1;
    start.trip_count = token(integer(front::kInteger4, 0), 48);
    start.start_assignment = token(k, 27, token(integer(front::kInteger4, 1), 48));
    start.end = &end;
    sema::DataItem* element = object(a, {token(k, 48)});
    end.first_body_item = element;
    chain({&start, element, &end, object(b)});
    statement(&start, value(1, integer(front::kInteger4, 5)));
    evaluate();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(rows(state_.data_items[0].head), (std::vector<Row>{{12, 4, 1, {5, 0, 0, 0}}}));
}

TEST_F(DataEvaluationTest, ImpliedDoStepsItsVariable) {
    // DATA (A(2*K-1), K = 1, 3) / 1, 2, 3 /: A(1), A(3), A(5)
    il::Var* a = variable("A", front::kInteger4, 0, {6});
    il::Var* k = variable("K", front::kInteger4, 0);
    sema::DataDoEnd end{};
    end.kind = sema::kDataDoEndKind;
    end.depth = 1;
    end.increment = token(integer(front::kInteger4, 1), 48);
    sema::DataDoStart start{};
    start.kind = sema::kDataDoStartKind;
    start.depth = 1;
    start.trip_count = token(integer(front::kInteger4, 3), 48);
    start.start_assignment = token(k, 27, token(integer(front::kInteger4, 1), 48));
    start.end = &end;
    sema::CompileTimeToken* subscript =
        token(integer(front::kInteger4, 2), 5, token(k, 4, token(integer(front::kInteger4, 1), 48)));
    sema::DataItem* element = object(a, {subscript});
    end.first_body_item = element;
    chain({&start, element, &end});
    statement(&start, value(1, integer(front::kInteger4, 1),
                            value(1, integer(front::kInteger4, 2), value(1, integer(front::kInteger4, 3)))));
    evaluate();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(rows(state_.data_items[0].head),
              (std::vector<Row>{{0, 4, 1, {1, 0, 0, 0}}, {8, 4, 1, {2, 0, 0, 0}}, {16, 4, 1, {3, 0, 0, 0}}}));
}

TEST_F(DataEvaluationTest, SubscriptExpressionsBindAsFortranDoes) {
    // A(-2**2+5) is A(1); A((1+1)*2) is A(4).
    il::Var* a = variable("A", front::kInteger4, 0, {9});
    auto* first = token(nullptr, 2, token(integer(front::kInteger4, 2), 7,
                                          token(integer(front::kInteger4, 2), 3, token(integer(front::kInteger4, 5), 48))));
    auto* second = token(nullptr, 32, token(integer(front::kInteger4, 1), 3,
                                            token(integer(front::kInteger4, 1), 37,
                                                  token(nullptr, 5, token(integer(front::kInteger4, 2), 48)))));
    sema::DataItem* x = object(a, {first});
    sema::DataItem* y = object(a, {second});
    chain({x, y});
    statement(x, value(2, integer(front::kInteger4, 8)));
    evaluate();
    EXPECT_TRUE(messages().empty());
    const std::vector<unsigned char> eight{8, 0, 0, 0};
    EXPECT_EQ(rows(state_.data_items[0].head), (std::vector<Row>{{0, 4, 1, eight}, {12, 4, 1, eight}}));
}

TEST_F(DataEvaluationTest, StructureComponentChains) {
    // T%Y with T at 8 and Y at 4 within the type; U%Z(2) with Z an array at 0.
    il::Var* t = variable("T", front::kDerived, 8, {}, 8);
    il::Var* y = variable("Y", front::kInteger4, 4);
    il::Var* u = variable("U", front::kDerived, 16, {}, 12);
    il::Var* z = variable("Z", front::kInteger4, 0, {3});
    sema::DataComponentPath first{};
    first.kind = sema::kDataComponentKind;
    first.part_count = 2;
    first.parts[0] = object(t);
    first.parts[1] = object(y);
    sema::DataComponentPath second{};
    second.kind = sema::kDataComponentKind;
    second.part_count = 2;
    second.parts[0] = object(u);
    second.parts[1] = object(z, {integer(front::kInteger4, 2)});
    chain({&first, &second});
    statement(&first, value(1, integer(front::kInteger4, 6), value(1, real4(1.0f))));
    evaluate();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(rows(state_.data_items[0].head),
              (std::vector<Row>{{12, 4, 1, {6, 0, 0, 0}}, {20, 4, 1, {1, 0, 0, 0}}}));
}

TEST_F(DataEvaluationTest, StructureValuesFillTheirComponents) {
    // TYPE P: INTEGER I at 0, CHARACTER*2 C at 4. DATA T / P(5, 'AB') /, then
    // a value of another type.
    il::Var* i = variable("I", front::kInteger4, 0);
    il::Var* c = variable("C", front::kCharacter, 4, {}, 2);
    i->link = c;
    auto type_named = [&](const char* name) {
        scan::DerivedTypeDef& d = types_.emplace_back();
        d.name = spelling(name);
        d.first_component = i;
        scan::Attributes& a = attributes_.emplace_back();
        a.derived_type = &d;
        return &a;
    };
    scan::Attributes* p = type_named("P");
    il::Var* t = variable("T", front::kDerived, 8, {}, 6);
    t->attributes = p;
    il::Var* u = variable("U", front::kDerived, 16, {}, 6);
    u->attributes = p;
    il::Var* structure = variable("", front::kDerived, 0, {}, 6);
    structure->attributes = p;
    structure->value_list =
        reinterpret_cast<il::Record*>(value(1, integer(front::kInteger4, 5), value(1, text(front::kCharacter, "AB"))));
    il::Var* other = variable("", front::kDerived, 0, {}, 6);
    other->attributes = type_named("Q");
    other->value_list = structure->value_list;
    statement(object(t), value(1, structure));
    statement(object(u), value(1, other));
    evaluate();
    EXPECT_EQ(messages(), std::vector<int>{8651});
    EXPECT_EQ(insert_of(8651), "U");
    EXPECT_EQ(rows(state_.data_items[0].head),
              (std::vector<Row>{{8, 4, 1, {5, 0, 0, 0}}, {12, 2, 1, {'A', 'B'}}}));
}

TEST_F(DataEvaluationTest, LongCharacterValueCoversWholeElements) {
    // INTEGER(2) A(4) / 'ABC', 1 /: 'ABC ' over A(1:2), then A(3).
    il::Var* a = variable("A", front::kInteger2, 0, {4});
    statement(object(a), value(1, text(front::kCharacter, "ABC"), value(1, integer(front::kInteger2, 1))));
    evaluate();
    EXPECT_EQ(sorted_messages(), (std::vector<int>{510, 8654}));
    EXPECT_EQ(rows(state_.data_items[0].head),
              (std::vector<Row>{{0, 4, 1, {'A', 'B', 'C', ' '}}, {4, 2, 1, {1, 0}}}));
}

TEST_F(DataEvaluationTest, TypelessValuesForRealAndLogicalObjects) {
    il::Var* x = variable("X", front::kReal4, 0);
    il::Var* l = variable("L", front::kLogical4, 4);
    statement(object(x), value(1, text(front::kHexadecimal, std::string("\x3F\x80\x00\x00", 4))));
    statement(object(l), value(1, text(front::kHexadecimal, "\x01")));
    evaluate();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(rows(state_.data_items[0].head), (std::vector<Row>{{0, 4, 1, bytes_of(1.0f)}, {4, 4, 1, {1, 0, 0, 0}}}));
    unit_.message_groups = nullptr;
    block_.f95_standard_level = 4;
    evaluate();
    EXPECT_EQ(messages(), (std::vector<int>{3300, 3300}));
}

TEST_F(DataEvaluationTest, SectionsStepLikeAnOdometer) {
    // B(2, 2) is laid out as B(1,1) B(2,1) B(1,2) B(2,2). DATA B(1:2, 2) / 1, 2 /,
    // A(2:6:2) / 3*5 /, A(5:1) / /, A(1:100) / 1 /.
    il::Var* a = variable("A", front::kInteger4, 0, {6});
    il::Var* b = variable("B", front::kInteger4, 24, {2, 2});
    auto section = [&](il::Var* v, std::initializer_list<sema::Triplet> triplets) {
        sema::DataItem* d = object(v);
        d->kind = sema::kDataSectionKind;
        int i = 0;
        for (const sema::Triplet& t : triplets) d->triplets[i++] = t;
        d->dimension_count = static_cast<std::uint8_t>(i);
        return d;
    };
    auto n = [&](int v) { return integer(front::kInteger4, v); };
    statement(section(b, {{n(1), n(2), nullptr}, {n(2), n(2), nullptr}}), value(1, n(1), value(1, n(2))));
    statement(section(a, {{n(2), n(6), n(2)}}), value(3, n(5)));
    statement(section(a, {{n(5), n(1), nullptr}}), value(0, n(9)));
    statement(section(a, {{n(1), n(100), nullptr}}), value(1, n(1)));
    evaluate();
    EXPECT_EQ(messages(), std::vector<int>{2222});
    const std::vector<unsigned char> five{5, 0, 0, 0};
    EXPECT_EQ(rows(state_.data_items[0].head),
              (std::vector<Row>{{4, 4, 1, five}, {12, 4, 1, five}, {20, 4, 1, five},
                                {32, 4, 1, {1, 0, 0, 0}}, {36, 4, 1, {2, 0, 0, 0}}}));
}

TEST_F(DataEvaluationTest, TooDeepASubscriptEndsTheCompilation) {
    // A(((...(1)...))) with 31 open parentheses.
    il::Var* a = variable("A", front::kInteger4, 0, {2});
    sema::CompileTimeToken* last = token(integer(front::kInteger4, 1), 37);
    sema::CompileTimeToken* close = last;
    for (int i = 1; i < 31; ++i) close = close->next = token(nullptr, 37);
    close->next = token(nullptr, 48);
    sema::CompileTimeToken* first = last;
    for (int i = 0; i < 31; ++i) first = token(nullptr, 32, first);
    statement(object(a, {first}), value(1, integer(front::kInteger4, 1)));
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            context_.message_stream = stderr;
            evaluate();
        },
        ::testing::ExitedWithCode(1), "8659-U: .*too deep");
}

TEST_F(DataEvaluationTest, TooFewAndTooManyValues) {
    il::Var* a = variable("A", front::kInteger4, 0, {3});
    il::Var* b = variable("B", front::kInteger4, 12);
    statement(object(a), value(2, integer(front::kInteger4, 1)));
    statement(object(b), value(2, integer(front::kInteger4, 1)));
    evaluate();
    EXPECT_EQ(messages(), (std::vector<int>{8654, 8654}));
}

// A POINTER array kept in its descriptor (initialised => NULL()) takes one
// value and stores nothing: the descriptor starts disassociated.
TEST_F(DataEvaluationTest, PointerArrayTakesOneValue) {
    il::Var* descriptor = variable("P.d", front::kInteger4, 0, {6});
    descriptor->flags2 |= front::kVar2DescriptorObject;
    for (int values : {1, 2}) {
        il::Var* p = variable("P", front::kReal4, 0, {1});
        p->flags2 |= scan::kVar2Pointer;
        p->companion = descriptor;
        statement(object(p), value(values, integer(front::kInteger4, 0)));
    }
    evaluate();
    // Each pointer takes one value; an INTEGER one cannot associate it.
    EXPECT_EQ(messages(), (std::vector<int>{8654, 8651, 8651}));
    EXPECT_EQ(state_.data_items[0].head, nullptr);
}

TEST_F(DataEvaluationTest, CheckingModeStoresNothing) {
    il::Var* a = variable("A", front::kInteger4, 0, {2});
    statement(object(a), value(3, integer(front::kInteger4, 1)));
    evaluate(1);
    EXPECT_EQ(messages(), std::vector<int>{8654});
    EXPECT_EQ(state_.data_items[0].head, nullptr);
}

TEST_F(DataEvaluationTest, ManyValuesMakeTheUnitsAreaAnImage) {
    il::Var* a = variable("A", front::kInteger2, 0, {10001});
    scan::ValueItem* first = nullptr;
    for (int i = 10000; i >= 0; --i) first = value(1, integer(front::kInteger2, i % 7 ? 0 : 1), first);
    statement(object(a), first);
    state_.lowest_initialised = 0;
    state_.highest_initialised = 20002;
    evaluate();
    EXPECT_TRUE(messages().empty());
    const DataItemGroup& g = state_.data_items[0];
    ASSERT_TRUE(g.flags & kDataGroupImage);
    ASSERT_EQ(rows(g.head).size(), 1u);
    EXPECT_EQ(g.head->length, 20002u);
    EXPECT_EQ(g.head->bytes[0], 1);
    EXPECT_EQ(g.head->bytes[2], 0);
    EXPECT_EQ(g.head->bytes[14], 1);
}

TEST_F(DataEvaluationTest, AnImageOnlyBelowOneMebibyte) {
    il::Var* a = variable("A", front::kInteger1, 0, {10001});
    scan::ValueItem* first = nullptr;
    for (int i = 0; i <= 10000; ++i) first = value(1, integer(front::kInteger1, 1), first);
    statement(object(a), first);
    state_.highest_initialised = 0x100000;
    evaluate();
    EXPECT_FALSE(state_.data_items[0].flags & kDataGroupImage);
    EXPECT_EQ(rows(state_.data_items[0].head), (std::vector<Row>{{0, 1, 10001, {1}}}));
}

TEST_F(DataEvaluationTest, CommonBlockInitialisedInTwoUnits) {
    il::Var* x = variable("X", front::kInteger4, 0);
    common("C", 4, {x}, group_flag::kInitialised);
    pud_.unit_kind = 2;  // block data
    statement(object(x), value(1, integer(front::kInteger4, 3)));
    evaluate();
    declare_group_symbols(state_);
    EXPECT_TRUE(messages().empty());
    CommonRegistryNode* node = common_registry().all;
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(std::string(node->name, static_cast<std::size_t>(node->name_length)), "C");
    EXPECT_TRUE(node->flags & registry_flag::kInitialised);
    EXPECT_EQ(rows(node->items), (std::vector<Row>{{0, 4, 1, {3, 0, 0, 0}}}));

    // A second unit initialises /C/ again, with a larger size.
    il::Pud second{};
    second.kind = il::kind::kPud;
    second.unit_kind = 2;
    il_cud_.first_unit = &second;
    groups_.clear();
    state_ = StorageLayoutState{};
    clear_layout_state(state_);
    state_.compile_unit = &il_cud_;
    state_.unit = &second;
    il::Var* y = variable("Y", front::kInteger4, 0);
    common("C", 8, {y}, group_flag::kInitialised);
    statement(object(y), value(1, integer(front::kInteger4, 5)), &second);
    evaluate();
    declare_group_symbols(state_);
    EXPECT_EQ(sorted_messages(), (std::vector<int>{8690, 8692}));
    EXPECT_EQ(insert_of(8690), "C");
    EXPECT_EQ(node->size, 8u);
    EXPECT_EQ(rows(node->items), (std::vector<Row>{{0, 4, 1, {3, 0, 0, 0}}}));  // the second unit's values dropped
}

TEST_F(DataEvaluationTest, DeclaredInitialValuesOfCommonMembers) {
    // COMMON /K/ X, Y with Y = 7 and Z(2) = (/ 1, 1 /) declared; no DATA statement.
    il::Var* x = variable("X", front::kInteger4, 0);
    il::Var* y = variable("Y", front::kInteger4, 4);
    il::Var* z = variable("Z", front::kInteger2, 8, {2});
    common("K", 12, {x, y, z}, group_flag::kInitialised | group_flag::kDeclaredValues);
    StaticVarNode ny{nullptr, y, 4, true, true, integer(front::kInteger4, 7), nullptr, 1};
    InitEntry two{nullptr, integer(front::kInteger4, 2), integer(front::kInteger2, 1)};
    StaticVarNode nz{nullptr, z, 8, true, true, nullptr, &two, 2};
    ny.next = &nz;
    groups_.back().declared_values = &ny;
    evaluate();
    store_common_initialisers(state_);
    declare_group_symbols(state_);
    EXPECT_TRUE(messages().empty());
    ASSERT_NE(common_registry().all, nullptr);
    EXPECT_EQ(rows(common_registry().all->items),
              (std::vector<Row>{{4, 4, 1, {7, 0, 0, 0}}, {8, 2, 2, {1, 0}}}));
}

// A whole array, the statement's only object, given one value without a
// repeat factor takes it for every element; any other form counts values.
TEST_F(DataEvaluationTest, OneValueWithoutRepeatFactorServesAWholeArray) {
    auto n = [&](int v) { return integer(front::kInteger4, v); };
    il::Var* a = variable("A", front::kInteger4, 0, {3});
    il::Var* b = variable("B", front::kInteger4, 12, {2});
    il::Var* c = variable("C", front::kInteger4, 20, {2});
    il::Var* d = variable("D", front::kInteger4, 28);
    il::Var* e = variable("E", front::kInteger4, 32, {2});
    il::Var* f = variable("F", front::kInteger4, 40, {2});
    il::Var* g = variable("G", front::kCharacter, 48, {3}, 2);
    il::Var* h = variable("H", front::kInteger4, 56, {1});
    il::Var* t = variable("T", front::kDerived, 60, {2}, 8);
    il::Var* v = variable("V", front::kInteger4, 0, {2});
    sema::DataComponentPath path{};
    path.kind = sema::kDataComponentKind;
    path.part_count = 2;
    path.parts[0] = object(t);
    path.parts[1] = object(v);
    sema::DataItem* cd = object(c);
    chain({cd, object(d)});
    statement(object(a), unrepeated(n(7)));                      // A = 7 7 7
    statement(object(b), value(1, n(8)));                        // 1*8 counts: B(1), 8654
    statement(cd, unrepeated(n(9)));                             // two objects: C(1), 8654
    statement(object(e), unrepeated(n(5), unrepeated(n(6))));    // two values: E = 5 6
    statement(object(f), unrepeated(text(front::kCharacter, "AB")));  // bytes: F(1), 510, 8654
    statement(object(g), unrepeated(text(front::kCharacter, "XY")));  // G = 'XY' 'XY' 'XY'
    statement(object(h), unrepeated(n(4)));                      // one element
    statement(&path, unrepeated(n(3)));                          // T%V: four elements
    evaluate();
    EXPECT_EQ(sorted_messages(), (std::vector<int>{510, 8654, 8654, 8654}));
    auto i4 = [](unsigned char x) { return std::vector<unsigned char>{x, 0, 0, 0}; };
    EXPECT_EQ(rows(state_.data_items[0].head),
              (std::vector<Row>{{0, 4, 3, i4(7)},
                                {12, 4, 1, i4(8)},
                                {20, 4, 1, i4(9)},
                                {32, 4, 1, i4(5)},
                                {36, 4, 1, i4(6)},
                                {40, 4, 1, {'A', 'B', ' ', ' '}},
                                {48, 2, 3, {'X', 'Y'}},
                                {56, 4, 1, i4(4)},
                                {60, 4, 4, i4(3)}}));
    // Under the standard-conformance setting the form is reported.
    unit_.message_groups = nullptr;
    block_.f95_standard_level = 4;
    evaluate();
    EXPECT_EQ(sorted_messages(), (std::vector<int>{510, 3100, 3100, 3100, 8654, 8654, 8654}));
}

TEST_F(DataEvaluationTest, CommonObjectChecks) {
    il::Var* x = variable("X", front::kInteger4, 0);
    il::Var* y = variable("Y", front::kInteger4, 0);
    common(nullptr, 4, {x}, group_flag::kInitialised);
    common("D", 4, {y}, group_flag::kInitialised);
    statement(object(x), value(1, integer(front::kInteger4, 1)));
    statement(object(y), value(1, integer(front::kInteger4, 1)));
    evaluate();
    EXPECT_EQ(sorted_messages(), (std::vector<int>{8653, 8657}));
    EXPECT_EQ(insert_of(8657), "X");
    EXPECT_EQ(insert_of(8653), "Y");
}

// Objects of blank COMMON and locals of a block data unit are reported and
// take their values without storing them; the later objects are still set.
TEST_F(DataEvaluationTest, RefusedObjectsStillTakeTheirValues) {
    pud_.unit_kind = 2;
    il::Var* x = variable("X", front::kInteger4, 0);
    il::Var* z = variable("Z", front::kInteger4, 0);
    il::Var* y = variable("Y", front::kInteger4, 4);
    common(nullptr, 4, {x}, group_flag::kInitialised);
    common("D", 8, {y}, group_flag::kInitialised);
    sema::DataItem* first = object(x);
    chain({first, object(z), object(y)});
    statement(first, value(1, integer(front::kInteger4, 1),
                           value(1, integer(front::kInteger4, 2), value(1, integer(front::kInteger4, 3)))));
    evaluate();
    EXPECT_EQ(sorted_messages(), (std::vector<int>{8655, 8657}));
    EXPECT_EQ(insert_of(8655), "Z");
    std::vector<Row> stored;
    for (int g = 0; g <= state_.data_group_count; ++g)
        for (const Row& r : rows(state_.data_items[g].head)) stored.push_back(r);
    EXPECT_EQ(stored, (std::vector<Row>{{4, 4, 1, {3, 0, 0, 0}}}));
}

// A message naming the object is given once per statement, however many of
// its elements call for it.
TEST_F(DataEvaluationTest, ConversionMessagesNameAnObjectOnce) {
    block_.f95_standard_level = 4;
    il::Var* l = variable("L", front::kLogical4, 0, {3});
    il::Var* x = variable("X", front::kReal4, 12, {2});
    statement(object(l), value(3, integer(front::kInteger4, 1)));
    statement(object(x), value(2, text(front::kHexadecimal, std::string("\x3F\x80\x00\x00", 4))));
    evaluate();
    EXPECT_EQ(sorted_messages(), (std::vector<int>{511, 3300}));
    EXPECT_EQ(rows(state_.data_items[0].head),
              (std::vector<Row>{{0, 4, 3, {1, 0, 0, 0}}, {12, 4, 2, bytes_of(1.0f)}}));
}

TEST_F(DataEvaluationTest, BlockDataInitialisesCommonOnly) {
    pud_.unit_kind = 2;
    il::Var* z = variable("Z", front::kInteger4, 0);
    statement(object(z), value(1, integer(front::kInteger4, 1)));
    evaluate();
    EXPECT_EQ(messages(), std::vector<int>{8655});
}

TEST_F(DataEvaluationTest, InitialisedCommonIsWrittenAtTheEndOfTheFile) {
    il::Var* x = variable("X", front::kInteger4, 4);
    common("WORK", 12, {x}, group_flag::kInitialised);
    pud_.unit_kind = 2;
    statement(object(x), value(1, integer(front::kInteger4, 7)));
    evaluate();
    declare_group_symbols(state_);
    back::emit_global_data();
    EXPECT_EQ(output(),
              "_DATA\tSEGMENT PUBLIC 'DATA'\n"
              "PUBLIC\t_work_\n_work_\tDB\t4 DUP(0)\n\tDD\t07H\n\tDB\t4 DUP(0)\n"
              "_DATA\tENDS\n");
}

TEST_F(DataEvaluationTest, ItemsOfTheUnitsOwnAreaFollowItsVariables) {
    il::Var* a = variable("A", front::kInteger4, 4, {5});
    statement(object(a), value(5, integer(front::kInteger4, 2)));
    state_.static_data_size = 24;
    run_alo2(state_, 3);
    EXPECT_EQ(output(), "_DATA\tSEGMENT PUBLIC 'DATA'\n$S1\tDB\t4 DUP(0)\n\tDD\t5 DUP(000000002H)\n_DATA\tENDS\n");
}

}  // namespace

// A group of stores on the unit pools, and its runs as {offset, bytes}.
class InsertDataItem : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static bool pools = [] {
            il::create_il_pools();
            return true;
        }();
        (void)pools;
    }
    void TearDown() override { il::release_unit_pools(); }
    std::vector<std::pair<std::int32_t, std::uint32_t>> runs() const {
        std::vector<std::pair<std::int32_t, std::uint32_t>> shape;
        for (const InitItem* i = g.head; i; i = i->next) shape.emplace_back(i->offset, i->length * i->count);
        return shape;
    }
    DataItemGroup g{};
};

// Sorted runs: later stores win, equal neighbours join.
TEST_F(InsertDataItem, OverlappingStoresCutTheOlderRun) {
    const unsigned char one[4] = {1, 0, 0, 0}, two[2] = {2, 2};
    for (int i = 0; i < 4; ++i) insert_data_item(g, 4 * i, one, 4, nullptr);
    ASSERT_EQ(g.head, g.tail);
    EXPECT_EQ(g.head->count, 4u);
    insert_data_item(g, 5, two, 2, nullptr);  // inside the second element
    EXPECT_EQ(runs(), (std::vector<std::pair<std::int32_t, std::uint32_t>>{{0, 4}, {4, 1}, {5, 2}, {7, 1}, {8, 8}}));
    EXPECT_EQ(g.tail->offset, 8);
    insert_data_item(g, -4, one, 4, nullptr);  // before the head, joining it
    EXPECT_EQ(g.head->offset, -4);
    EXPECT_EQ(g.head->count, 2u);
}

// Rising stores between older items, one going back and one over the last
// placed: the same sorted runs as stores walked from the head.
TEST_F(InsertDataItem, StoresAfterTheLastPlacedKeepTheOrder) {
    const unsigned char one[4] = {1, 0, 0, 0}, two[4] = {2, 0, 0, 0};
    insert_data_item(g, 0, one, 4, nullptr);
    insert_data_item(g, 100, one, 4, nullptr);
    for (int i = 1; i <= 5; ++i) insert_data_item(g, 8 * i, two, 4, nullptr);  // with gaps, before 100
    insert_data_item(g, 20, one, 4, nullptr);  // back, between placed stores
    insert_data_item(g, 38, one, 4, nullptr);  // over the end of the last placed
    insert_data_item(g, 60, two, 4, nullptr);
    EXPECT_EQ(runs(), (std::vector<std::pair<std::int32_t, std::uint32_t>>{
                         {0, 4}, {8, 4}, {16, 4}, {20, 4}, {24, 4}, {32, 4}, {38, 4}, {42, 2}, {60, 4}, {100, 4}}));
    EXPECT_EQ(g.tail->offset, 100);
}

// A store of several elements at once: one run, joined with an equal
// neighbour by its whole count and cutting the runs it overlaps.
TEST_F(InsertDataItem, RunOfElementsJoinsAndCutsByItsCount) {
    const unsigned char one[4] = {1, 0, 0, 0}, two[4] = {2, 0, 0, 0};
    insert_data_item(g, 0, one, 4, nullptr);
    insert_data_item(g, 100, two, 4, nullptr);
    insert_data_item(g, 4, one, 4, nullptr, 3);
    ASSERT_EQ(g.head->next, g.tail);
    EXPECT_EQ(g.head->count, 4u);
    insert_data_item(g, 6, two, 4, nullptr, 2);
    EXPECT_EQ(runs(),
              (std::vector<std::pair<std::int32_t, std::uint32_t>>{{0, 4}, {4, 2}, {6, 8}, {14, 2}, {100, 4}}));
    insert_data_item(g, 104, two, 4, nullptr, 5);  // after the tail, joining it
    EXPECT_EQ(g.tail->offset, 100);
    EXPECT_EQ(g.tail->count, 6u);
}

// The registry finds a node by its name and import property, and a list
// set from outside by its own nodes.
TEST_F(DataEvaluationTest, RegistryNodesAreFoundByNameAndImportAndInAListSetAnew) {
    CommonRegistryNode*& list = common_registry().all;
    bool created = false;
    CommonRegistryNode* a = find_or_add_common(list, "A", 1, false, &created);
    EXPECT_TRUE(created);
    CommonRegistryNode* blank = find_or_add_common(list, nullptr, 0, false, &created);
    EXPECT_TRUE(created);
    EXPECT_EQ(find_or_add_common(list, "A", 1, false, &created), a);
    EXPECT_FALSE(created);
    CommonRegistryNode* imported = find_or_add_common(list, "A", 1, true, &created);
    EXPECT_TRUE(created);
    EXPECT_NE(imported, a);
    EXPECT_EQ(find_or_add_common(list, nullptr, 0, false, &created), blank);
    EXPECT_FALSE(created);
    EXPECT_NE(find_or_add_common(list, "AB", 2, false, &created), a);
    EXPECT_TRUE(created);
    CommonRegistryNode other{};
    other.name = "A";
    other.name_length = 1;
    list = &other;
    EXPECT_EQ(find_or_add_common(list, "A", 1, false, &created), &other);
    EXPECT_FALSE(created);
    EXPECT_NE(find_or_add_common(list, nullptr, 0, false, &created), blank);
    EXPECT_TRUE(created);
    list = nullptr;
}

}  // namespace rzq::driver
