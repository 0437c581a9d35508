// The subscript and substring checks FE3 emits under -Hs: the check
// request and the entity's check descriptor laid out as the run time reads
// them (the golden cases shared with the run time's tests), and where the
// call of rzv_debg is made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check_request_cases.h"
#include "il/constants.h"
#include "il/operations.h"
#include "lower/control_flow.h"
#include "lower/source_lowering_fixture.h"
#include "rzv/check_request.h"

namespace rzq::lower::testing {
namespace {

class ReferenceCheckTest : public SourceLoweringFixture {};

constexpr int kDebg = 18;  // the run-time routine code of rzv_debg

struct Laid {
    std::vector<std::vector<std::uint8_t>> lists;
    std::vector<check_cases::Fixup> fixups, values;
    std::vector<std::string> fixup_operands, value_operands;
};

std::string name_record_text(const il::Cnt* c) {
    const char* text = c->char_text();
    return std::string(text + rzv::entity::at_name_text, static_cast<unsigned char>(text[rzv::entity::at_name_length]));
}

std::string operand_name(const il::Record* r) {
    if (r && r->kind == il::kind::kVar) {
        const auto* v = static_cast<const il::Var*>(r);
        if (v->flags & il::var_flag::kNumbered) return "@temporary";
        if (v->name.spelling) return std::string(v->name.spelling->text(), v->name.spelling->length);
    }
    return "?";
}

// The request's lists laid out as the call stores them: each entry takes
// its type's bytes (an address four); values are left 0.
Laid lay_out(il::Esd* request) {
    Laid out;
    std::vector<il::Esd*> order{request};
    for (std::size_t k = 0; k < order.size(); ++k) {
        il::Esd* e = order[k];
        std::vector<std::uint8_t> bytes;
        for (int i = 0; i < e->argument_count; ++i) {
            const il::EsdEntry& entry = e->entries()[i];
            const auto at = static_cast<std::uint32_t>(bytes.size());
            std::uint32_t word = 0, size = 4;
            if (entry.kind == 3) {
                word = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(entry.operand));
                size = il::type_property_table[entry.bytes[0]].size;
            } else if (entry.kind == 2) {
                out.values.push_back({static_cast<std::uint32_t>(k), at, nullptr});
                out.value_operands.push_back(operand_name(entry.operand));
            } else {
                const il::Record* r = entry.operand;
                std::string operand;
                if (r->kind == il::kind::kEsd) {
                    order.push_back(static_cast<il::Esd*>(const_cast<il::Record*>(r)));
                    operand = "@" + std::to_string(order.size() - 1);
                } else if (r->kind == il::kind::kCnt) {
                    operand = "name:" + name_record_text(static_cast<const il::Cnt*>(r));
                } else {
                    operand = operand_name(r);
                }
                out.fixups.push_back({static_cast<std::uint32_t>(k), at, nullptr});
                out.fixup_operands.push_back(operand);
            }
            for (std::uint32_t b = 0; b < size; ++b) bytes.push_back(static_cast<std::uint8_t>(word >> (8 * b)));
        }
        out.lists.push_back(bytes);
    }
    return out;
}

// The argument lists of the unit's calls of rzv_debg, in order.
std::vector<il::Esd*> check_calls(const std::vector<il::Gen*>& ops) {
    std::vector<il::Esd*> out;
    for (il::Gen* g : ops) {
        if (g->opcode != opc::kCalll && g->opcode != opc::kCallpe) continue;
        const auto* routine = static_cast<const il::Lbd*>(g->operand(2));
        if (routine && routine->kind == il::kind::kLbd && routine->key == kDebg)
            out.push_back(static_cast<il::Esd*>(g->operand(3)));
    }
    return out;
}

TEST_F(ReferenceCheckTest, RequestsOfTheSharedCases) {
    for (const check_cases::Case& c : check_cases::cases()) {
        SCOPED_TRACE(c.name);
        block_.subscript_check = 1;
        block_.debug = 1;
        std::vector<il::Gen*> ops = lowered_source(c.source);
        std::vector<il::Esd*> calls = check_calls(ops);
        ASSERT_EQ(calls.size(), 1u);
        Laid laid = lay_out(calls[0]);
        // The golden bytes hold the run's values where compiled code stores them.
        std::vector<std::vector<std::uint8_t>> expected = c.lists;
        for (const check_cases::Fixup& v : c.values)
            for (std::uint32_t b = 0; b < 4; ++b) expected[v.list][v.offset + b] = 0;
        // The line of the reference.
        expected[0][rzv::check::at_line] = 4;
        EXPECT_EQ(laid.lists, expected);
        ASSERT_EQ(laid.fixups.size(), c.fixups.size());
        for (std::size_t k = 0; k < c.fixups.size(); ++k) {
            EXPECT_EQ(laid.fixups[k].list, c.fixups[k].list) << k;
            EXPECT_EQ(laid.fixups[k].offset, c.fixups[k].offset) << k;
            EXPECT_EQ(laid.fixup_operands[k], c.fixups[k].operand) << k;
        }
        ASSERT_EQ(laid.values.size(), c.values.size());
        for (std::size_t k = 0; k < c.values.size(); ++k) {
            EXPECT_EQ(laid.values[k].list, c.values[k].list) << k;
            EXPECT_EQ(laid.values[k].offset, c.values[k].offset) << k;
            EXPECT_EQ(laid.value_operands[k], c.values[k].operand) << k;
        }
    }
}

struct Placement {
    const char* name;
    const char* declarations;
    const char* statements;
    bool subscript_check;
    std::size_t calls;
};

// Which references get a check call: subscripted and substring references
// under -Hs only, unless every subscript is proved in range.
TEST_F(ReferenceCheckTest, ChecksAreMadeForSubscriptsAndSubstringsUnderTheOption) {
    const std::vector<Placement> table = {
        {"element without -Hs", "real :: a(3)\ninteger :: i", "i = 2\na(i) = 1.0", false, 0},
        {"element", "real :: a(3)\ninteger :: i", "i = 2\na(i) = 1.0", true, 1},
        {"two elements", "real :: a(3), b(2,2)\ninteger :: i", "i = 2\na(i) = b(i, 1)", true, 2},
        {"substring", "character(len=4) :: c\ninteger :: i", "i = 2\nc(i:3) = 'x'", true, 1},
        {"element substring", "character(len=4) :: c(3)\ninteger :: i", "i = 2\nc(i)(1:i) = 'x'", true, 1},
        {"whole variables", "real :: a(3), x", "x = 1.0\na = x", true, 0},
        {"section by variables", "real :: a(10)\ninteger :: i, j, k", "i = 1\nj = 10\nk = 1\nprint *, a(i:j:k)", true, 1},
        {"section of an expression", "real :: a(10)\ninteger :: i", "i = 1\nprint *, a(i+1:10)", true, 1},
        {"substring of a section", "character(len=4) :: c(3)\ninteger :: i", "i = 2\nprint *, c(1:3)(i:4)", true, 1},
        {"component element", "type t\nreal :: v(3)\nend type\ntype(t) :: x\ninteger :: i", "i = 2\nx%v(i) = 1.0",
         true, 1},
        {"component element in range", "type t\nreal :: v(3)\nend type\ntype(t) :: x", "x%v(2) = 1.0", true, 0},
        {"constant subscripts in range", "real :: a(3), b(2,2)", "a(2) = b(2, 1)", true, 0},
        {"DO variable within the bounds", "real :: a(3)\ninteger :: i", "do i = 1, 3\na(i) = 1.0\nend do", true, 0},
        {"DO variable beyond them", "real :: a(3)\ninteger :: i", "do i = 1, 3\na(i + 1) = 1.0\nend do", true, 1},
        {"DO variable stepping down", "real :: a(3)\ninteger :: i", "do i = 3, 1, -1\na(i) = 1.0\nend do", true, 0},
        {"DO variable after its loop", "real :: a(3)\ninteger :: i", "do i = 1, 3\nend do\na(i) = 1.0", true, 1},
    };
    for (const Placement& p : table) {
        SCOPED_TRACE(p.name);
        block_.subscript_check = p.subscript_check ? 1 : 0;
        block_.debug = block_.subscript_check;
        std::vector<il::Gen*> ops = lowered_body(p.declarations, p.statements);
        EXPECT_EQ(check_calls(ops).size(), p.calls);
    }
}

// The element substring's descriptor: the subscript, then the start and end.
TEST_F(ReferenceCheckTest, ElementSubstringCarriesTheSubscriptThenTheSubstring) {
    block_.subscript_check = 1;
    block_.debug = 1;
    std::vector<il::Esd*> calls =
        check_calls(lowered_body("character(len=4) :: c(3)\ninteger :: i, j", "i = 2\nj = 3\nc(i)(2:j) = 'x'"));
    ASSERT_EQ(calls.size(), 1u);
    Laid laid = lay_out(calls[0]);
    ASSERT_EQ(laid.lists.size(), 2u);
    EXPECT_EQ(laid.lists[0][rzv::check::at_form], rzv::check::form_element_substring);
    const std::uint32_t area = rzv::check::subscript_area(0, 1, false);
    ASSERT_EQ(laid.value_operands, (std::vector<std::string>{"I", "J"}));
    EXPECT_EQ(laid.values[0].offset, area);
    EXPECT_EQ(laid.values[1].offset, area + 8);
    EXPECT_EQ(laid.lists[1][area + 4], 2);  // the start, a constant
}

// A section's descriptor: per dimension {kind, lower, upper, stride}, a
// single subscript {1, value, 0, 0}; the check comes before the section's
// extents are computed.
TEST_F(ReferenceCheckTest, SectionEntriesPerDimension) {
    block_.subscript_check = 1;
    block_.debug = 1;
    std::vector<il::Gen*> ops =
        lowered_body("real :: a(10, 3)\ninteger :: i, j, k", "i = 1\nj = 10\nk = 0\nprint *, a(i:j:k, 2)");
    std::vector<il::Esd*> calls = check_calls(ops);
    ASSERT_EQ(calls.size(), 1u);
    Laid laid = lay_out(calls[0]);
    ASSERT_EQ(laid.lists.size(), 2u);
    EXPECT_EQ(laid.lists[0][rzv::check::at_form], rzv::check::form_section);
    const std::uint32_t area = rzv::check::subscript_area(0, 2, false);
    ASSERT_EQ(laid.value_operands, (std::vector<std::string>{"I", "J", "K"}));
    EXPECT_EQ(laid.values[0].offset, area + 4);
    EXPECT_EQ(laid.values[2].offset, area + 12);
    const std::vector<std::uint8_t>& d = laid.lists[1];
    EXPECT_EQ(d[area], rzv::check::entry_triplet);
    EXPECT_EQ(d[area + 16], rzv::check::entry_single);
    EXPECT_EQ(d[area + 20], 2);
    // No division is emitted before the check call.
    for (il::Gen* g : ops) {
        if (check_calls({g}).size() == 1) break;
        EXPECT_NE(g->opcode, 12) << "a division before the check";
    }
}

// -Ha: a call records its actual list (kind 41) before the call, with the
// call's line; an entry hands over its dummy list (kind 40). Kinds and
// types start with the procedure's; descriptors with its name record.
TEST_F(ReferenceCheckTest, ArgumentListsOfACallAndOfAnEntry) {
    namespace ck = rzv::check;
    block_.argument_check = 1;
    block_.debug = 1;
    {
        std::vector<il::Gen*> ops = lowered_source("program p\ninteger :: k\nk = 1\ncall t(1.0, k)\nend\n");
        std::vector<il::Esd*> calls = check_calls(ops);
        ASSERT_EQ(calls.size(), 1u);
        // The request comes before the call of T.
        bool after = false;
        for (il::Gen* g : ops) {
            if (check_calls({g}).size() == 1) after = true;
            if (g->opcode == opc::kCallpe && g->operand(2)->kind == il::kind::kErd) {
                EXPECT_TRUE(after);
            }
        }
        Laid laid = lay_out(calls[0]);
        ASSERT_GE(laid.lists.size(), 6u);
        EXPECT_EQ(laid.lists[0], (std::vector<std::uint8_t>{ck::kind_call, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0}));
        const std::vector<std::uint8_t>& list = laid.lists[1];
        ASSERT_EQ(list.size(), ck::at_argument_bases + 4);
        EXPECT_EQ(list[ck::at_argument_count], 2);
        EXPECT_EQ(list[ck::at_argument_flags], ck::actual_no_result_length);
        EXPECT_EQ(laid.lists[2], (std::vector<std::uint8_t>{1, ck::arg_expression, ck::arg_scalar}));
        EXPECT_EQ(laid.lists[3], (std::vector<std::uint8_t>{0, ck::type_real4, ck::type_int4}));
        // Name record, entry 1 unused, no descriptor of the constant, K's.
        EXPECT_EQ(laid.lists[4].size(), 16u);
        std::vector<std::string> named;
        for (std::size_t k = 0; k < laid.fixups.size(); ++k)
            if (laid.fixups[k].list == 4) named.push_back(laid.fixup_operands[k]);
        EXPECT_EQ(named, (std::vector<std::string>{"name:T", "@5"}));
        EXPECT_EQ(laid.lists[5][rzv::entity::at_type], ck::type_int4);
    }
    {
        std::vector<il::Gen*> ops =
            lowered_source("subroutine s(i, x, *)\ninteger :: i\nreal :: x(20)\ni = 1\nend\n");
        std::vector<il::Esd*> calls = check_calls(ops);
        // No dummy read before the body: no first request, only the entry's.
        ASSERT_EQ(calls.size(), 1u);
        Laid laid = lay_out(calls[0]);
        ASSERT_GE(laid.lists.size(), 7u);
        EXPECT_EQ(laid.lists[0], (std::vector<std::uint8_t>{ck::kind_entry, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(laid.lists[1].size(), ck::at_argument_descriptors + 4);
        EXPECT_EQ(laid.lists[1][ck::at_argument_count], 3);
        EXPECT_EQ(laid.lists[2], (std::vector<std::uint8_t>{1, ck::arg_scalar | ck::arg_defined, ck::arg_array,
                                                            ck::arg_asterisk}));
        EXPECT_EQ(laid.lists[3], (std::vector<std::uint8_t>{0, ck::type_int4, ck::type_real4, 0}));
        // X's descriptor: rank 1, 80 bytes, the triple (1, 20, 4).
        const std::vector<std::uint8_t>& x = laid.lists[6];
        ASSERT_EQ(x.size(), rzv::entity::triples_offset(0) + 12u);
        EXPECT_EQ(x[rzv::entity::at_rank], 1);
        EXPECT_EQ(x[rzv::entity::size_offset(0)], 80);
        EXPECT_EQ(x[rzv::entity::triples_offset(0) + 4], 20);
    }
    {
        // Read by a bound (N), of assumed length and referenced (C, with its
        // type); read only in the body (F, I), not referenced (X) or
        // OPTIONAL (O): kind 0.
        std::vector<il::Gen*> ops = lowered_source(
            "subroutine s(x, n, f, c, o, i)\ninteger :: n\nreal :: x(n)\nexternal f\n"
            "character(len=*) :: c\noptional :: o\ncall f()\nprint *, c, present(o)\ni = 1\nend\n");
        il::Esd* first = nullptr;
        for (il::Esd* e : check_calls(ops))
            if (!first && lay_out(e).lists[0][ck::at_kind] == ck::kind_entry_interface) first = e;
        ASSERT_NE(first, nullptr);
        Laid laid = lay_out(first);
        ASSERT_GE(laid.lists.size(), 5u);
        EXPECT_EQ(laid.lists[2], (std::vector<std::uint8_t>{1, 0, ck::arg_scalar, 0, ck::arg_scalar, 0, 0}));
        EXPECT_EQ(laid.lists[3], (std::vector<std::uint8_t>{0, 0, 0, 0, ck::type_character, 0, 0}));
        std::vector<std::string> named;
        for (std::size_t k = 0; k < laid.fixups.size(); ++k)
            if (laid.fixups[k].list == 4) named.push_back(laid.fixup_operands[k]);
        // The name, then one descriptor each for N and C.
        EXPECT_EQ(named, (std::vector<std::string>{"name:S", "@5", "@6"}));
    }
}

// -Ha: an actual array of bounds or length known only at run time carries
// the byte size computed at the call, to be compared with its dummy's; an
// assumed-size one, whose size is not known, is marked as not compared.
TEST_F(ReferenceCheckTest, ActualSizesKnownAtRunTimeAreCompared) {
    namespace ck = rzv::check;
    namespace ent = rzv::entity;
    block_.argument_check = 1;
    block_.debug = 1;
    struct Row {
        const char* actual;
        const char* name;
        bool compared;
    };
    const std::vector<Row> table = {
        {"a", "A", true},       // adjustable
        {"a(2)", "A", true},    // its element
        {"w", "W", true},       // automatic
        {"c", "C", true},       // assumed length
        {"z", "Z", false},      // assumed size
        {"z(3)", "Z", false},
        {"f", "F", true},       // constant size: a constant word
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.actual);
        std::vector<il::Gen*> ops = lowered_source(
            std::string("subroutine s(a, n, z, c)\ninteger :: n\nreal :: a(n), z(*), w(n), f(4)\n"
                        "character(len=*) :: c(2)\nw = 1.0\nf = 1.0\ncall t(") +
            row.actual + ")\nend\n");
        const std::vector<il::Esd*> calls = check_calls(ops);
        const il::Esd* call = nullptr;
        for (il::Esd* e : calls)
            if (lay_out(e).lists[0][ck::at_kind] == ck::kind_call) call = e;
        ASSERT_NE(call, nullptr);
        Laid laid = lay_out(const_cast<il::Esd*>(call));
        // The actual's descriptor: the list whose name record is the actual's.
        int at = -1;
        for (std::size_t k = 0; k < laid.fixups.size(); ++k)
            if (laid.fixups[k].offset == ent::at_name && laid.fixup_operands[k] == std::string("name:") + row.name)
                at = static_cast<int>(laid.fixups[k].list);
        ASSERT_GE(at, 0);
        const std::vector<std::uint8_t>& d = laid.lists[static_cast<std::size_t>(at)];
        ASSERT_GE(d.size(), ent::triples_offset(0) + 12u);
        EXPECT_EQ((d[ent::at_flags + 1] & ck::c_size_not_compared) == 0, row.compared);
        bool run_time_size = false;
        for (const check_cases::Fixup& v : laid.values)
            run_time_size = run_time_size || (static_cast<int>(v.list) == at && v.offset == ent::size_offset(0));
        const bool constant = row.name == std::string("F");
        EXPECT_EQ(run_time_size, row.compared && !constant);
        if (constant) {
            EXPECT_EQ(d[ent::size_offset(0)], 16);
        }
    }
}

// -Ha: POINTER, ALLOCATABLE and derived-type dummies and actuals carry
// their attributes and a derived type's components (a component array's
// constant triples); only an ALLOCATABLE actual with an array descriptor
// of its own has its size compared, through that descriptor.
TEST_F(ReferenceCheckTest, AttributeAndDerivedTypeDescriptors) {
    namespace ck = rzv::check;
    namespace ent = rzv::entity;
    block_.argument_check = 1;
    block_.debug = 1;
    // The list whose name record is name's, in the request of kind.
    auto described = [](const std::vector<il::Esd*>& calls, std::uint8_t kind, const char* name, Laid* out) {
        for (il::Esd* e : calls) {
            Laid laid = lay_out(e);
            if (laid.lists[0][ck::at_kind] != kind) continue;
            for (std::size_t k = 0; k < laid.fixups.size(); ++k)
                if (laid.fixups[k].offset == ent::at_name && laid.fixup_operands[k] == std::string("name:") + name) {
                    *out = laid;
                    return static_cast<int>(laid.fixups[k].list);
                }
        }
        return -1;
    };
    const std::vector<il::Esd*> entry = check_calls(lowered_source(
        "subroutine s(p, h, d)\ntype t\nsequence\ninteger :: i\nreal :: r(2:4)\nend type t\n"
        "real, pointer :: p(:)\nreal, allocatable :: h(:)\ntype(t) :: d\nend\n"));
    struct Row {
        const char* name;
        std::uint8_t attributes;
        std::uint8_t type;
        std::uint32_t components;
    };
    const std::vector<Row> table = {
        {"P", ent::attr_array | ent::attr_pointer, ck::type_real4, 0},
        {"H", ent::attr_array | ent::attr_allocatable, ck::type_real4, 0},
        {"D", 0, ck::type_derived, 2},
        {"R", ent::attr_array, ck::type_real4, 0},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        Laid laid;
        const int at = described(entry, ck::kind_entry, row.name, &laid);
        ASSERT_GE(at, 0);
        const std::vector<std::uint8_t>& d = laid.lists[static_cast<std::size_t>(at)];
        ASSERT_GE(d.size(), ent::at_tail);
        EXPECT_EQ(d[ent::at_attributes], row.attributes);
        EXPECT_EQ(d[ent::at_type], row.type);
        EXPECT_EQ(d[ent::at_components], row.components);
        EXPECT_NE(d[ck::at_flags_c] & ck::c_size_not_compared, 0);
        if (row.name == std::string("R")) {
            // A component: its triple (2, 4, 4) after the size word.
            ASSERT_EQ(d.size(), ent::triples_offset(0) + 12u);
            EXPECT_EQ(d[ck::at_flags_b], ent::flag_component);
            EXPECT_EQ(d[ent::triples_offset(0)], 2);
            EXPECT_EQ(d[ent::triples_offset(0) + 4], 4);
            EXPECT_EQ(d[ent::triples_offset(0) + 8], 4);
        }
    }
    const std::vector<il::Esd*> call = check_calls(
        lowered_source("subroutine u\nreal, allocatable :: h(:)\nallocate (h(2))\ncall t(h)\nend\n"));
    Laid laid;
    const int at = described(call, ck::kind_call, "H", &laid);
    ASSERT_GE(at, 0);
    const std::vector<std::uint8_t>& d = laid.lists[static_cast<std::size_t>(at)];
    EXPECT_EQ(d[ent::at_attributes], ent::attr_array | ent::attr_allocatable);
    EXPECT_EQ(d[ck::at_flags_c] & ck::c_size_not_compared, 0);
    bool located = false;
    for (const check_cases::Fixup& f : laid.fixups)
        located = located || (static_cast<int>(f.list) == at && f.offset == ent::at_location);
    EXPECT_TRUE(located);
}

// An implied DO's variable as an actual is a numbered temporary: its
// descriptor's name record is empty.
TEST_F(ReferenceCheckTest, ImpliedDoVariableAsAnActualHasNoName) {
    block_.argument_check = 1;
    block_.debug = 1;
    std::vector<il::Gen*> ops = lowered_source(
        "program p\ninteger :: v(3), i\nv = (/ (f(i), i = 1, 3) /)\ncontains\ninteger function f(k)\n"
        "integer k\nf = k\nend function\nend program\n");
    std::vector<il::Esd*> calls = check_calls(ops);
    ASSERT_EQ(calls.size(), 1u);
    Laid laid = lay_out(calls[0]);
    std::vector<std::string> names;
    for (const std::string& operand : laid.fixup_operands)
        if (operand.rfind("name:", 0) == 0) names.push_back(operand);
    EXPECT_EQ(names, (std::vector<std::string>{"name:F", "name:"}));
}

// -Hu: the entry fills the locals (kind 12, fill byte 8B) through the
// descriptors the scalar checks (kind 11) use; flags B of a descriptor and
// the list's flags are not stored by compiled code, so the run time's marks
// stay; a variable with an initial value is not filled.
TEST_F(ReferenceCheckTest, FillAndScalarChecksShareTheDescriptor) {
    namespace ck = rzv::check;
    block_.undefined_check = 1;
    block_.debug = 1;
    std::vector<il::Esd*> calls =
        check_calls(lowered_source("subroutine s\nreal :: x, z\nreal :: w = 1.0\nz = x + w\nend\n"));
    ASSERT_EQ(calls.size(), 3u);  // the fill, then X and W read
    Laid fill = lay_out(calls[0]);
    EXPECT_EQ(fill.lists[0][ck::at_kind], ck::kind_fill);
    EXPECT_EQ(fill.lists[0][ck::at_position], ck::undefined_byte);
    auto nested = [](il::Esd* e) -> il::Esd* {
        for (int i = 0; i < e->argument_count; ++i)
            if (e->entries()[i].kind == 1 && e->entries()[i].operand->kind == il::kind::kEsd)
                return static_cast<il::Esd*>(e->entries()[i].operand);
        return nullptr;
    };
    il::Esd* list = nested(calls[0]);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->argument_count, 5);  // count, flags, byte, X and Z
    EXPECT_EQ(list->entries()[1].flags, 0x02);
    Laid check = lay_out(calls[1]);
    EXPECT_EQ(check.lists[0][ck::at_kind], ck::kind_defined);
    EXPECT_EQ(check.lists[0][ck::at_form], ck::form_scalar);
    il::Esd* x = nested(calls[1]);
    EXPECT_TRUE(static_cast<il::Record*>(x) == list->entries()[3].operand ||
                static_cast<il::Record*>(x) == list->entries()[4].operand);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->entries()[6].flags, 0x02);  // flags B, at byte 24
    EXPECT_EQ(check.lists[1][rzv::entity::at_length], 4);
}

// -Hu: a scalar is checked once in a stretch of code; a procedure reference
// ends what is known. An assignment does not count as a check: the value
// stored may be the undefined pattern itself.
TEST_F(ReferenceCheckTest, ScalarReadsAreCheckedOnceUntilACall) {
    block_.undefined_check = 1;
    block_.debug = 1;
    std::vector<il::Esd*> calls = check_calls(
        lowered_source("subroutine s\nreal :: x, z, w\nz = x + x\nz = x * w + z\ncall t(x)\nz = x + z\nend\n"));
    ASSERT_EQ(calls.size(), 6u);  // the fill; X, W, Z; X and Z again after the call
}

// -Hu: a read of a component is one path request (kind 11; kind 24 with
// -Hs) whose parts after the base are joined by "%"; the base's part has
// its storage, the components their offsets, the last its length. A
// structure local is filled as one block of its bytes. Reads of a dummy's
// components and of a component's section are not checked; a whole
// structure component's last part lists its components.
TEST_F(ReferenceCheckTest, ComponentReadsAreCheckedAlongTheirPath) {
    namespace ck = rzv::check;
    namespace ent = rzv::entity;
    const char* types = "type leaf\nreal :: c\ninteger :: k\nend type\n"
                        "type tree\ninteger :: n\ntype(leaf) :: b(3)\nend type\n";
    for (int subscripts = 0; subscripts < 2; ++subscripts) {
        SCOPED_TRACE(subscripts ? "-Hsu" : "-Hu");
        block_.undefined_check = 1;
        block_.subscript_check = subscripts;
        block_.debug = 1;
        std::vector<il::Esd*> calls = check_calls(lowered_source(
            std::string("subroutine s\n") + types +
            "type(tree) :: a\ninteger :: i\nreal :: x\ni = 2\nx = a%b(i)%c\nend\n"));
        // The fill (A, I and X), I read, then A%B(I)%C.
        ASSERT_EQ(calls.size(), 3u);
        Laid fill = lay_out(calls[0]);
        ASSERT_EQ(fill.lists.size(), 5u);
        std::vector<std::string> filled;
        for (std::size_t k = 0; k < fill.fixups.size(); ++k)
            if (fill.fixups[k].list > 1 && fill.fixups[k].offset == ent::at_location)
                filled.push_back(fill.fixup_operands[k]);
        EXPECT_EQ(filled.size(), 3u);
        for (std::size_t l = 2; l < fill.lists.size(); ++l) {
            if (fill.lists[l][ent::at_type] == ck::type_int1) {
                EXPECT_EQ(fill.lists[l][ent::at_length], 28);
            }
        }
        Laid path = lay_out(calls[2]);
        const std::vector<std::uint8_t>& r = path.lists[0];
        EXPECT_EQ(r[ck::at_kind], subscripts ? ck::kind_subscripts_defined : ck::kind_defined);
        EXPECT_EQ(r[ck::at_form], ck::form_path);
        EXPECT_EQ(r[ck::at_path_count], 3);
        // The elements {form, descriptor}: A scalar, B(I) an element, C
        // scalar; then their descriptors.
        ASSERT_EQ(path.lists.size(), 7u);
        EXPECT_EQ(path.lists[1][0], ck::form_scalar);
        EXPECT_EQ(path.lists[2][0], ck::form_element);
        EXPECT_EQ(path.lists[3][0], ck::form_scalar);
        const std::vector<std::uint8_t>& a = path.lists[4];
        const std::vector<std::uint8_t>& b = path.lists[5];
        const std::vector<std::uint8_t>& c = path.lists[6];
        EXPECT_EQ(a[ck::at_flags_b] & ent::flag_component, 0u);
        EXPECT_EQ(b[ent::at_attributes] & ent::attr_component, ent::attr_component);
        EXPECT_EQ(b[ent::at_location], 4);  // B's offset in TREE
        EXPECT_EQ(c[ent::at_location], 0);
        EXPECT_EQ(c[ent::at_length], 4);
        EXPECT_EQ(c[ent::at_type], ck::type_real4);
        EXPECT_EQ(b[ck::at_flags_d] & ck::d_derived_type, ck::d_derived_type);
        EXPECT_EQ(c[ck::at_flags_d] & ck::d_derived_type, ck::d_derived_type);
        ASSERT_EQ(path.value_operands, (std::vector<std::string>{"I"}));
    }
    block_.subscript_check = 0;
    const std::vector<std::pair<const char*, const char*>> unchecked = {
        {"subroutine s(a)\n", "type(tree) :: a\nreal :: x\nx = a%b(2)%c\nend\n"},
        {"subroutine s\n", "type(tree) :: a\nreal :: x\nx = sum(a%b(1:2)%c)\nend\n"},
    };
    for (const auto& [heading, body] : unchecked) {
        SCOPED_TRACE(body);
        std::vector<il::Esd*> calls = check_calls(lowered_source(std::string(heading) + types + body));
        for (il::Esd* e : calls) EXPECT_NE(lay_out(e).lists[0][ck::at_form], ck::form_path);
    }
    // Y = A%B(2): B(2) lists two components, C (REAL) at 0 and K at 4.
    std::vector<il::Esd*> calls =
        check_calls(lowered_source(std::string("subroutine s\n") + types + "type(tree) :: a\ntype(leaf) :: y\ny = a%b(2)\nend\n"));
    ASSERT_EQ(calls.size(), 2u);
    Laid path = lay_out(calls[1]);
    EXPECT_EQ(path.lists[0][ck::at_form], ck::form_path);
    int listing = 0;
    std::vector<std::pair<int, int>> tested;
    for (const std::vector<std::uint8_t>& l : path.lists) {
        if (l.size() < ent::at_tail || !(l[ent::at_attributes] & ent::attr_component)) continue;
        if (l[ent::at_type] == ck::type_derived) listing += l[ent::at_components] == 2;
        else tested.emplace_back(l[ent::at_type], l[ent::at_location]);
    }
    EXPECT_EQ(listing, 1);
    EXPECT_EQ(tested, (std::vector<std::pair<int, int>>{{ck::type_real4, 0}, {ck::type_int4, 4}}));
}

// -Hu: an array of a type with a default and an ALLOCATABLE component is
// filled by its parts: the array's descriptor lists the components, marks
// the defaulted and the ALLOCATABLE one not to be filled and ends with
// the size and the triple; a SAVEd one has a list keyed by its storage;
// an assumed-shape INTENT(OUT) dummy's fill (every entry) takes its
// actual's multipliers, with no test of them, and is marked to be filled
// at them.
TEST_F(ReferenceCheckTest, StructuresAreFilledByTheirParts) {
    namespace ck = rzv::check;
    namespace ent = rzv::entity;
    with_data_statements = true;
    block_.undefined_check = 1;
    block_.debug = 1;
    std::vector<il::Esd*> calls = check_calls(lowered_source(
        "subroutine s\ntype cell\ninteger :: tag = 7\nreal :: val\ninteger, allocatable :: list(:)\nend type\n"
        "type(cell) :: row(3)\ntype(cell), save :: kept\nreal :: x\nx = row(2)%val + kept%val\nend\n"));
    const Laid* found = nullptr;
    const Laid* saved = nullptr;
    std::vector<Laid> laid;
    for (il::Esd* e : calls) laid.push_back(lay_out(e));
    for (const Laid& l : laid) {
        if (l.lists[0][ck::at_kind] != ck::kind_fill || l.lists.size() <= 2 || l.lists[2][ent::at_type] != 18) continue;
        if (l.lists[1][ck::at_list_flags] == ck::list_shared_storage) saved = &l;
        else found = &l;
    }
    ASSERT_NE(found, nullptr);
    // The SAVEd one is filled once a run, whichever entry runs first.
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->lists[2][ent::at_rank], 0);
    const std::vector<std::uint8_t>& row = found->lists[2];
    EXPECT_EQ(row[ent::at_rank], 1);
    EXPECT_EQ(row[ent::at_attributes] & ent::attr_array, ent::attr_array);
    ASSERT_EQ(row[ent::at_components], 3);
    const std::uint32_t size_at = ent::size_offset(3);
    ASSERT_GE(row.size(), size_at + 16u);
    const std::uint32_t element = row[ent::at_length];
    EXPECT_EQ(row[size_at] | row[size_at + 1] << 8, 3 * element);
    EXPECT_EQ(row[size_at + 4], 1);  // lower
    EXPECT_EQ(row[size_at + 8], 3);  // upper
    // The components' descriptors follow: TAG and LIST kept, VAL filled.
    ASSERT_GE(found->lists.size(), 6u);
    std::vector<bool> kept;
    for (std::size_t k = 3; k < 6; ++k) kept.push_back((found->lists[k][ck::at_flags_c] & ck::c_not_filled) != 0);
    EXPECT_EQ(kept, (std::vector<bool>{true, false, true}));

    std::vector<il::Gen*> ops = lowered_source("subroutine t(a)\nreal, intent(out) :: a(:, :)\na(1, 1) = 0.0\nend\n");
    calls = check_calls(ops);
    ASSERT_EQ(calls.size(), 1u);
    // A section of strides is filled too: no test skips the call.
    int tests = 0;
    for (il::Gen* g : ops) {
        if (!check_calls({g}).empty()) break;
        if (g->opcode == ctl_opc::kBne || g->opcode == ctl_opc::kBeq) ++tests;
    }
    EXPECT_EQ(tests, 0);
    Laid fill = lay_out(calls[0]);
    EXPECT_EQ(fill.lists[0][ck::at_kind], ck::kind_fill);
    EXPECT_EQ(fill.lists[1][ck::at_list_flags], ck::list_every_entry | ck::list_dummies);
    const std::vector<std::uint8_t>& a = fill.lists[2];
    EXPECT_EQ(a[ent::at_rank], 2);
    EXPECT_EQ(a[ent::at_type], ck::type_real4);
    EXPECT_EQ(a[ent::at_length], 4);
    EXPECT_EQ(a[ck::at_flags_c], ck::c_fill_by_strides);
    // Stored at the entry: the storage, the size, each extent and multiplier.
    const std::uint32_t triples = ent::triples_offset(0);
    std::vector<std::uint32_t> stored;
    for (const check_cases::Fixup& f : fill.values)
        if (f.list == 2) stored.push_back(f.offset);
    EXPECT_EQ(stored, (std::vector<std::uint32_t>{ent::at_location, ent::size_offset(0), triples + 4, triples + 8,
                                                  triples + ent::triple_bytes + 4, triples + ent::triple_bytes + 8}));

    // A derived type filled by its parts is marked the same way.
    calls = check_calls(lowered_source(
        "subroutine u(c)\ntype cell\ninteger :: tag = 7\nreal :: val\nend type\n"
        "type(cell), intent(out) :: c(:)\nc(1)%val = 0.0\nend\n"));
    ASSERT_FALSE(calls.empty());
    fill = lay_out(calls[0]);
    ASSERT_GE(fill.lists.size(), 3u);
    EXPECT_EQ(fill.lists[2][ent::at_type], 18);
    EXPECT_EQ(fill.lists[2][ck::at_flags_c], ck::c_fill_by_strides);
}

// -Hu: a STRUCTURE with an initialised field and a union is filled by its
// parts, the field kept and the union one block from its lowest field to
// its end (every map); a union holding an initialised field is filled
// outside that field's bytes, a block per run of the others.
TEST_F(ReferenceCheckTest, UnionsAreFilledAsOneBlock) {
    namespace ck = rzv::check;
    namespace ent = rzv::entity;
    // The fields' initial values make the type's image each entry copies.
    with_data_statements = true;
    block_.undefined_check = 1;
    block_.debug = 1;
    auto filled = [&](const char* inside) {
        const std::string source = std::string("subroutine s\nstructure /rec/\ninteger tag /5/\nunion\nmap\n") + inside +
                                   "\nend map\nmap\nreal r\ninteger j\nend map\nend union\ninteger n\nend structure\n"
                                   "record /rec/ x\nx%n = x%j\nend\n";
        std::vector<Laid> out;
        for (il::Esd* e : check_calls(lowered_source(source))) {
            Laid l = lay_out(e);
            if (l.lists[0][ck::at_kind] == ck::kind_fill && l.lists.size() > 2 && l.lists[2][ent::at_type] == 18)
                out.push_back(l);
        }
        return out;
    };
    std::vector<Laid> found = filled("integer i");
    ASSERT_EQ(found.size(), 1u);
    const Laid& x = found[0];
    ASSERT_EQ(x.lists[2][ent::at_components], 3);
    ASSERT_GE(x.lists.size(), 6u);
    std::vector<bool> kept;
    for (std::size_t k = 3; k < 6; ++k) kept.push_back((x.lists[k][ck::at_flags_c] & ck::c_not_filled) != 0);
    EXPECT_EQ(kept, (std::vector<bool>{true, false, false}));
    // The union: eight bytes from offset 4; N after it.
    EXPECT_EQ(x.lists[4][ent::at_length], 8);
    EXPECT_EQ(x.lists[4][ent::at_location], 4);
    EXPECT_EQ(x.lists[5][ent::at_location], 12);
    // Initialised fields of a map: the runs of the union's other bytes
    // (the maps: I or A, B, C over R from offset 4; J from 8).
    const struct {
        const char* inside;
        std::vector<std::pair<int, int>> runs;  // location, length
    } cases[] = {
        {"integer i /1/", {{8, 4}}},
        {"integer*2 a\ninteger*2 b /1/\ninteger*2 c", {{4, 2}, {8, 4}}},
        {"integer*2 a /1/\ninteger*2 b\ninteger*2 c /2/\ninteger*2 d /3/", {{6, 2}}},
        {"integer i /1/, i2 /2/", {}},
    };
    for (const auto& c : cases) {
        found = filled(c.inside);
        ASSERT_EQ(found.size(), 1u) << c.inside;
        const Laid& y = found[0];
        const std::size_t components = 2 + c.runs.size();
        ASSERT_EQ(static_cast<std::size_t>(y.lists[2][ent::at_components]), components) << c.inside;
        ASSERT_GE(y.lists.size(), 3 + components) << c.inside;
        std::vector<std::pair<int, int>> runs;
        for (std::size_t k = 4; k < 3 + components - 1; ++k) {
            EXPECT_EQ(y.lists[k][ck::at_flags_c] & ck::c_not_filled, 0) << c.inside;
            runs.emplace_back(y.lists[k][ent::at_location], y.lists[k][ent::at_length]);
        }
        EXPECT_EQ(runs, c.runs) << c.inside;
        EXPECT_EQ(y.lists[3 + components - 1][ent::at_location], 12) << c.inside;
    }
}

// -Hs: a vector subscript that is an expression holding a function
// reference, or a function's result, and a vector-subscripted chain of an
// I/O list whose other subscripts are function references (or whose
// POINTER vector part's descriptor is reached through one): the function
// is called once, and the vector part is checked with its vector's
// elements (a request of the vector form); without -Hs, the one call only.
TEST_F(ReferenceCheckTest, VectorSubscriptsHoldingFunctionReferencesAreCheckedOnce) {
    namespace ck = rzv::check;
    const char* declarations =
        "interface\ninteger function f(k)\ninteger, intent(in) :: k\nend function f\n"
        "function g(v)\ninteger, intent(in) :: v(:)\ninteger :: g(size(v))\nend function g\nend interface\n"
        "type t\ninteger :: m(4,3)\nend type t\ntype u\ninteger, pointer :: p(:)\nend type u\n"
        "type(t) :: r\ntype(u) :: w(3)\ninteger :: a(6), iv(3), b(3)\ncharacter(len=3) :: c(6)";
    const std::vector<std::pair<const char*, const char*>> table = {
        {"expression of a function reference", "b = a(iv + f(1))"},
        {"as the target", "a(iv + f(1)) = 0"},
        {"CHARACTER target of a scalar", "c(iv + f(1)) = 'z'"},
        {"a function's result in a chain", "b = r%m(g(iv), 1)"},
        {"chain of an I/O list", "print *, r%m(iv, f(1))"},
        {"expression in a chain of an I/O list", "print *, r%m(iv - f(1), 2)"},
        {"POINTER part of an I/O list after a function reference", "print *, w(f(2))%p(iv)"},
    };
    for (const auto& [name, statement] : table) {
        for (int checks = 0; checks < 2; ++checks) {
            SCOPED_TRACE(std::string(name) + (checks ? " -Hs" : ""));
            block_.subscript_check = static_cast<std::uint8_t>(checks);
            block_.debug = block_.subscript_check;
            std::vector<il::Gen*> ops = lowered_body(declarations, statement);
            int user_calls = 0;
            for (il::Gen* g : ops)
                user_calls += g->opcode == opc::kCallpe && g->operand(2) && g->operand(2)->kind == il::kind::kErd;
            EXPECT_EQ(user_calls, 1);
            std::vector<il::Esd*> calls = check_calls(ops);
            int vector_requests = 0;
            // The request's head bytes (kind, form, vector mark) as the
            // call stores its immediate entries.
            for (il::Esd* e : calls) {
                std::vector<std::uint8_t> head;
                for (int i = 0; i < e->argument_count && head.size() < 4; ++i) {
                    const il::EsdEntry& entry = e->entries()[i];
                    if (entry.kind != 3) break;
                    const auto word = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(entry.operand));
                    for (std::uint32_t b = 0; b < il::type_property_table[entry.bytes[0]].size; ++b)
                        head.push_back(static_cast<std::uint8_t>(word >> (8 * b)));
                }
                vector_requests += head.size() >= 4 && head[ck::at_kind] == ck::kind_subscripts && head[ck::at_mode] == 1;
            }
            EXPECT_EQ(vector_requests, checks);
            if (!checks) {
                EXPECT_TRUE(calls.empty());
            }
        }
    }
}

// A substring of a vector-subscripted section: one request of the vector
// form whose descriptor holds the start and end after the vector entries
// (where the run time's expansion reads them), as the target, in an I/O
// list and as an operand; bounds that call a function are evaluated once,
// before the check.
TEST_F(ReferenceCheckTest, SubstringsOfVectorSectionsFollowTheVectorEntries) {
    namespace ck = rzv::check;
    const char* declarations =
        "interface\ninteger function f(k)\ninteger, intent(in) :: k\nend function f\nend interface\n"
        "character(len=4) :: c(5), d(3)\ninteger :: iv(3), i, j";
    struct Row {
        const char* name;
        const char* statement;
        int user_calls;
        bool plain_bounds;  // start and end are I and J
    };
    const std::vector<Row> table = {
        {"target", "c(iv)(i:j) = 'x'", 0, true},
        {"I/O list", "print *, c(iv)(i:j)", 0, true},
        {"operand", "d = c(iv)(i:j)", 0, true},
        {"target of called bounds", "c(iv)(f(1):f(2)) = 'x'", 2, false},
        {"I/O list of a called start", "print *, c(iv)(f(1):)", 1, false},
        {"operand of a called end", "d = c(iv)(2:f(3))", 1, false},
    };
    block_.subscript_check = 1;
    block_.debug = 1;
    const std::uint32_t area = ck::subscript_area(0, 1, false);
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        std::vector<il::Gen*> ops = lowered_body(declarations, std::string("i = 2\nj = 3\n") + row.statement);
        int user_calls = 0;
        bool checked = false;
        for (il::Gen* g : ops) {
            if (g->opcode == opc::kCallpe && g->operand(2) && g->operand(2)->kind == il::kind::kErd) {
                ++user_calls;
                EXPECT_FALSE(checked) << "a call after the check";
            }
            checked = checked || !check_calls({g}).empty();
        }
        EXPECT_EQ(user_calls, row.user_calls);
        std::vector<il::Esd*> calls = check_calls(ops);
        ASSERT_EQ(calls.size(), 1u);
        Laid laid = lay_out(calls[0]);
        ASSERT_EQ(laid.lists.size(), 2u);
        EXPECT_EQ(laid.lists[0][ck::at_kind], ck::kind_subscripts);
        EXPECT_EQ(laid.lists[0][ck::at_form], ck::form_section_substring);
        EXPECT_EQ(laid.lists[0][ck::at_mode], 1);
        const std::vector<std::uint8_t>& d = laid.lists[1];
        ASSERT_EQ(d.size(), area + 4 * (ck::vector_entry_words + 2));
        EXPECT_EQ(d[area], ck::entry_vector);
        EXPECT_EQ(d[area + ck::at_vector_count], 3);
        const std::uint32_t start = area + 4 * ck::vector_entry_words;
        if (row.plain_bounds) {
            ASSERT_EQ(laid.value_operands, (std::vector<std::string>{"I", "J"}));
            EXPECT_EQ(laid.values[0].offset, start);
            EXPECT_EQ(laid.values[1].offset, start + 4);
        } else {
            // Each called bound read from its temporary; a constant or an
            // omitted one as a word of its own.
            for (std::size_t k = 0; k < laid.values.size(); ++k) {
                EXPECT_EQ(laid.value_operands[k], "@temporary");
                EXPECT_TRUE(laid.values[k].offset == start || laid.values[k].offset == start + 4);
            }
            EXPECT_EQ(laid.values.size(), static_cast<std::size_t>(row.user_calls));
        }
    }
}

// A substring of a vector-subscripted section whose bounds call a
// function, as an array constructor item and an operand: each call's
// result is stored before anything reads the temporary that holds it
// (the substring length included).
TEST_F(ReferenceCheckTest, CalledSubstringBoundsAreSetBeforeTheirReads) {
    const char* declarations =
        "interface\ninteger function f(k)\ninteger, intent(in) :: k\nend function f\nend interface\n"
        "character(len=4) :: c(5), d(3)\ninteger :: iv(3), j";
    struct Row {
        const char* statement;
        int user_calls;
    };
    const std::vector<Row> table = {
        {"d = (/ c(iv)(2:f(3)) /)", 1},
        {"d = (/ c(iv)(f(1):j) /)", 1},
        {"d = (/ c(iv)(f(1):f(2)) /)", 2},
        {"d = c(iv)(f(1):f(2))", 2},
    };
    block_.subscript_check = 1;
    block_.debug = 1;
    for (const Row& row : table) {
        SCOPED_TRACE(row.statement);
        std::vector<il::Gen*> ops = lowered_body(declarations, std::string("j = 3\n") + row.statement);
        int user_calls = 0;
        for (std::size_t k = 0; k < ops.size(); ++k) {
            il::Gen* call = ops[k];
            if (call->opcode != opc::kCallpe || !call->operand(2) || call->operand(2)->kind != il::kind::kErd) continue;
            ++user_calls;
            ASSERT_LT(k + 1, ops.size());
            il::Gen* store = ops[k + 1];
            ASSERT_EQ(store->opcode, opc::kMove);
            ASSERT_EQ(store->operand(2), call->operand(1));
            Record* held = store->operand(1);
            for (std::size_t m = 0; m < k; ++m)
                for (int i = 1; i <= il::operand_count(ops[m]->opcode); ++i)
                    EXPECT_NE(ops[m]->operand(i), held) << "read before its call, operation " << m;
        }
        EXPECT_EQ(user_calls, row.user_calls);
        EXPECT_EQ(check_calls(ops).size(), 1u);
    }
}

// -Hx: the DO variable's value is copied before the call, and the kind-52
// request after it names the variable, its copy and its name.
TEST_F(ReferenceCheckTest, DoVariableCheckFollowsTheCall) {
    namespace ck = rzv::check;
    block_.extended_undefined_check = 1;
    block_.undefined_check = 1;
    block_.debug = 1;
    std::vector<il::Gen*> ops = lowered_body("integer :: i", "do i = 1, 3\ncall t(i)\nend do");
    bool called = false;
    std::vector<il::Esd*> after;
    for (il::Gen* g : ops) {
        if (g->opcode == opc::kCallpe && g->operand(2)->kind == il::kind::kErd) called = true;
        for (il::Esd* e : check_calls({g}))
            if (called) after.push_back(e);
    }
    ASSERT_EQ(after.size(), 1u);
    Laid laid = lay_out(after[0]);
    const std::vector<std::uint8_t>& r = laid.lists[0];
    ASSERT_EQ(r.size(), ck::at_do_name + 4u);
    EXPECT_EQ(r[ck::at_kind], ck::kind_do_variable);
    EXPECT_EQ(r[ck::at_type_code], ck::type_int4);
    ASSERT_EQ(laid.fixups.size(), 3u);
    EXPECT_EQ(laid.fixups[0].offset, ck::at_do_variable);
    EXPECT_EQ(laid.fixup_operands[0], "I");
    EXPECT_EQ(laid.fixups[1].offset, ck::at_do_copy);
    EXPECT_EQ(laid.fixup_operands[1], "@temporary");
    EXPECT_EQ(laid.fixup_operands[2], "name:I");
}

}  // namespace
}  // namespace rzq::lower::testing
