// The argument checks of rzv_debg: the caller records its actual-argument
// list and the callee's name; the callee's entry compares its dummy list
// with it, argument by argument, and records in the descriptors of dummy
// arrays sized by their actuals how many bytes of the actual are usable.
#include "checks.h"

#include <algorithm>

namespace rzv::checks {

namespace {

constexpr std::int32_t options_keep_case = 0x8;
constexpr std::int32_t options_character_mask = 0x3;

// Kind table: row the dummy kind, column the actual kind (after mapping).
// 0 accepted, 1 inconsistent, 2 accepted with detail checks, 3 accepted
// for a CHARACTER actual under the character option.
constexpr char kind_table[13][14] = {
    "1111111111111", "0010011011100", "0122222321100", "1111111111111", "1111111111111",
    "1111111111111", "1111111111111", "1111111111111", "1111111111111", "1111111110111",
    "0111111111001", "0111111111101", "1111111111111",
};

// Type cell of an actual type a and a dummy type d (codes 1-26).
char type_cell(std::int32_t a, std::int32_t d)
{
    if (a < 1 || a > 26 || d < 1 || d > 26)
        return '0';
    if (a == ck::type_character && d == ck::type_character)
        return '2';
    if (a == ck::type_national && d == ck::type_national)
        return '2';
    if (a == ck::type_derived && d == ck::type_derived)
        return '4';
    if (a == ck::type_character && (d == 2 || d == 3 || (d >= 9 && d <= 16)))
        return '3';
    if (a >= 20 && a <= 24)
        return '1';
    if (d >= 20 && d <= 24)
        return '1';
    if (a == d && (a <= 16 || a == 25 || a == 26))
        return '0';
    return '1';
}

const char *kind_name(std::uint8_t kind)
{
    switch (kind) {
    case 1: case 129: return "SCALAR VARIABLE NAME";
    case 2: case 66: case 130: return "ARRAY NAME";
    case 3: return "ARRAY ELEMENT NAME";
    case 4: return "ARRAY ELEMENT SUBSTRING NAME";
    case 5: return "ARRAY SECTION NAME";
    case 6: return "ARRAY SECTION SUBSTRING NAME";
    case 7: return "CONSTANT OR EXPRESSION";
    case 8: return "ARRAY CONSTANT";
    case 9: return "ASTERISK";
    case 10: return "EXTERNAL PROCEDURE NAME";
    case 11: return "POINTER ARRAY";
    case 12: return "ARRAY ELEMENT OF POINTER";
    case 67: return "ARRAY ELEMENT";
    default: return "***";
    }
}

const char *type_name(std::uint8_t type)
{
    switch (type) {
    case 1: case 5: return "I*1";
    case 2: return "I*2";
    case 3: return "I*4";
    case 4: return "I*8";
    case 9: return "R*4";
    case 10: return "R*8";
    case 11: return "R*16";
    case 12: return "C*8";
    case 13: return "C*16";
    case 14: return "C*32";
    case 15: return "L*1";
    case 16: return "L*4";
    case 17: return "CHARACTER";
    case 18: return "STRUCTURE";
    case 25: return "L*2";
    case 26: return "L*8";
    case 255: return "HEX";
    default: return "***";
    }
}

// The two lists as the comparison reads them.
struct Lists {
    const std::uint8_t *actual, *dummy;
    std::uint32_t actuals() const { return read_at<std::uint16_t>(actual, ck::at_argument_count); }
    std::uint32_t dummies() const { return read_at<std::uint16_t>(dummy, ck::at_argument_count); }
    static std::uint8_t byte_of(const std::uint8_t *list, std::uint32_t table, std::uint32_t i)
    {
        const std::uint8_t *p = pointer(list, table);
        return p ? p[i] : 0;
    }
    static const std::uint8_t *descriptor_of(const std::uint8_t *list, std::uint32_t i)
    {
        const std::uint8_t *p = pointer(list, ck::at_argument_descriptors);
        return p ? pointer(p, 4 * i) : nullptr;
    }
    // Entries from 1: the arguments; entry 0 the procedure.
    std::uint8_t actual_kind(std::uint32_t i) const { return byte_of(actual, ck::at_argument_kinds, i); }
    std::uint8_t dummy_kind(std::uint32_t i) const { return byte_of(dummy, ck::at_argument_kinds, i); }
    std::uint8_t actual_type(std::uint32_t i) const { return byte_of(actual, ck::at_argument_types, i); }
    std::uint8_t dummy_type(std::uint32_t i) const { return byte_of(dummy, ck::at_argument_types, i); }
    std::int32_t actual_length(std::uint32_t i) const
    {
        const std::uint8_t *p = pointer(actual, ck::at_argument_lengths);
        return p ? word(p, 4 * i) : 0;
    }
    // The dummy's length: its descriptor's, the result record's for i = 0.
    std::int32_t dummy_length(std::uint32_t i) const
    {
        if (i == 0) {
            const std::uint8_t *result = descriptor_of(dummy, 1);
            return result ? word(result, 4) : 0;
        }
        const std::uint8_t *v = dummy_descriptor(i);
        return v ? Entity{v}.length() : 0;
    }
    const std::uint8_t *actual_descriptor(std::uint32_t i) const
    {
        return descriptor_of(actual, ck::argument_descriptors_first + i - 1);
    }
    const std::uint8_t *dummy_descriptor(std::uint32_t i) const
    {
        return descriptor_of(dummy, ck::argument_descriptors_first + i - 1);
    }
};

// Inserts of the argument messages: texts built in one buffer.
class Inserts {
  public:
    void text(const char *p, std::size_t n)
    {
        if (count_ < 5)
            inserts_[count_++] = ErrorInsert{p, insert_text, static_cast<std::uint16_t>(n)};
    }
    void text(const char *p) { text(p, std::strlen(p)); }
    void number(std::int64_t v)
    {
        char *at = numbers_[count_ < 5 ? count_ : 4];
        Text t(at, 24);
        t.number(v);
        text(at, t.finish());
    }
    // A descriptor's name: "*****" without a name record, "no name"
    // without a descriptor.
    void name(const std::uint8_t *descriptor)
    {
        if (!descriptor) {
            text("no name");
            return;
        }
        const char *p;
        std::size_t n;
        name_of(Entity{descriptor}.name(), &p, &n);
        text(p, n);
    }
    void report(std::int32_t number, std::uint8_t flags2 = 0)
    {
        const CheckState &s = state();
        report_at(number, s.call_line, s.call_position, inserts_, count_, flags2);
    }

  private:
    ErrorInsert inserts_[5] = {};
    char numbers_[5][24] = {};
    std::int32_t count_ = 0;
};

void callee_insert(Inserts &in)
{
    const CheckState &s = state();
    in.text(s.callee, s.callee_length);
}

// The attribute text of message 314 for a descriptor.
const char *attribute_text(const std::uint8_t *descriptor, std::uint8_t kind, bool actual, const std::uint8_t *actual_d,
                           const std::uint8_t *dummy_d)
{
    if (descriptor) {
        Entity e{descriptor};
        if (e.assumed_size())
            return "ASSUMED SIZE ARRAY";
        if (e.flags_c() & ck::c_assumed_shape)
            return "ASSUMED SHAPE ARRAY";
        if (e.flags_a() & ent::attr_allocatable)
            return "ALLOCATABLE ARRAY";
        if (e.flags_a() & ent::attr_pointer)
            return "POINTER ARRAY";
    }
    const bool actual_in = actual_d && (Entity{actual_d}.flags_c() & ck::c_intent_mask) == ck::c_intent_in;
    const std::uint8_t dummy_intent = dummy_d ? (Entity{dummy_d}.flags_c() & ck::c_intent_mask) : 0;
    const bool dummy_out = dummy_intent == ck::c_intent_out || dummy_intent == ck::c_intent_inout;
    if (actual_in && dummy_out)
        return actual ? "INTENT(IN)" : (dummy_intent == ck::c_intent_out ? "INTENT(OUT)" : "INTENT(INOUT)");
    return kind_name(kind);
}

void report_attribute(std::uint32_t i, const Lists &l, bool by_kind)
{
    const std::uint8_t *w = l.actual_descriptor(i), *v = l.dummy_descriptor(i);
    Inserts in;
    in.number(i);
    in.name(w);
    in.text(by_kind ? kind_name(l.actual_kind(i)) : attribute_text(w, l.actual_kind(i), true, w, v));
    in.name(v);
    in.text(by_kind ? kind_name(l.dummy_kind(i)) : attribute_text(v, l.dummy_kind(i), false, w, v));
    in.report(314);
}

void report_pair(std::int32_t number, std::uint32_t i, const Lists &l, std::int64_t actual, std::int64_t dummy)
{
    Inserts in;
    in.number(i);
    in.name(l.actual_descriptor(i));
    in.number(actual);
    in.name(l.dummy_descriptor(i));
    in.number(dummy);
    in.report(number);
}

void report_types(std::uint32_t i, const Lists &l, std::uint8_t flags2 = 0)
{
    Inserts in;
    in.number(i);
    in.name(l.actual_descriptor(i));
    in.text(type_name(l.actual_type(i)));
    in.name(l.dummy_descriptor(i));
    in.text(type_name(l.dummy_type(i)));
    in.report(315, flags2);
}

void report_number(std::int32_t number, std::uint32_t i)
{
    Inserts in;
    in.number(i);
    in.report(number);
}

bool same_triples(const Entity &a, const Entity &b)
{
    for (std::uint32_t k = 0; k < a.rank(); ++k)
        for (std::uint32_t f = 0; f < 3; ++f)
            if (word(a.d, a.triples_at() + 12 * k + 4 * f) != word(b.d, b.triples_at() + 12 * k + 4 * f))
                return false;
    return true;
}

// Whether two derived types match component by component.
bool same_derived_type(const std::uint8_t *w, const std::uint8_t *v, int depth)
{
    const Entity a{w}, b{v};
    if (depth > 32 || a.components() != b.components())
        return false;
    for (std::uint32_t k = 0; k < a.components(); ++k) {
        const std::uint8_t *x = a.component(k), *y = b.component(k);
        if (!x || !y)
            continue;
        const Entity cx{x}, cy{y};
        if (!cx.derived() && (cx.described_by_array_descriptor() || cy.described_by_array_descriptor()))
            continue;
        if (cx.type() != cy.type() || (cx.flags_d() & ck::d_compared_type) != (cy.flags_d() & ck::d_compared_type) ||
            (cx.flags_a() & ent::attr_array) != (cy.flags_a() & ent::attr_array))
            return false;
        if (cx.type() == ck::type_character && cx.length() != cy.length())
            return false;
        if (cx.derived() && !same_derived_type(x, y, depth + 1))
            return false;
        if (cx.array()) {
            if (cx.rank() != cy.rank())
                return false;
            const bool loose = cx.derived() && (cx.described_by_array_descriptor() || cy.described_by_array_descriptor());
            if (!loose && !same_triples(cx, cy))
                return false;
        }
    }
    return true;
}

// The usable bytes of the actual w from the dummy v's start.
std::int64_t usable_bytes(const Lists &l, std::uint32_t i, const Entity &w, const Entity &v, bool *known)
{
    *known = true;
    std::int64_t g = 0;
    if (w.flags_a() & ent::attr_allocatable) {
        const auto *a = reinterpret_cast<const std::uint8_t *>(w.address());
        const std::uintptr_t base = allocated_base(a);
        if (!base) {
            *known = false;
            return 0;
        }
        g = static_cast<std::int64_t>(base) +
            word(a, 4 * rs::word_byte_size) - static_cast<std::int64_t>(v.address());
    } else {
        const std::uint8_t *bases = pointer(l.actual, ck::at_argument_bases);
        std::int64_t start = bases ? static_cast<std::uint32_t>(word(bases, 4 * (i - 1))) : 0;
        if (start == 0)
            start = static_cast<std::int64_t>(w.address());
        g = start + word(w.d, w.size_at()) - static_cast<std::int64_t>(v.address());
    }
    if (w.array()) {
        Dimensions dims;
        if (dimensions_of(w, dims) && zero_size(w, dims))
            g = 0;
    }
    return g;
}

constexpr std::uint32_t marks = sizeof CheckState::marked / sizeof CheckState::marked[0];

MarkedDummy *mark_of(const std::uint8_t *d)
{
    CheckState &s = state();
    for (MarkedDummy &m : s.marked)
        if (m.d == d)
            return &m;
    return nullptr;
}

// Takes the descriptor's values into its mark: kept while the descriptor
// has its usable size, dropped when it lost it.
void refresh_mark(MarkedDummy &m, const std::uint8_t *d)
{
    const Entity e{d};
    if (!(e.flags_b() & ck::b_usable_size)) {
        m = MarkedDummy{};
        return;
    }
    m.d = d;
    m.address = e.address();
    m.name = e.name();
    m.rank = e.rank();
    m.size = word(d, e.size_at());
}

// After the descriptor's usable-size mark or size changed.
void update_mark(const std::uint8_t *d)
{
    if (MarkedDummy *m = mark_of(d))
        refresh_mark(*m, d);
}

void mark_usable(const Entity &v, std::int64_t g, bool component_without_base)
{
    auto *d = const_cast<std::uint8_t *>(v.d);
    const std::int32_t size = g <= 0 ? 0 : static_cast<std::int32_t>(g > 0x7fffffff ? 0x7fffffff : g);
    std::memcpy(d + v.size_at(), &size, 4);
    if (component_without_base) {
        update_mark(d);
        return;
    }
    d[ck::at_flags_b] = static_cast<std::uint8_t>(d[ck::at_flags_b] | ck::b_usable_size);
    CheckState &s = state();
    MarkedDummy *m = mark_of(d);
    if (!m) {
        m = &s.marked[s.marked_next % marks];
        s.marked_next = static_cast<std::uint8_t>((s.marked_next + 1) % marks);
    }
    refresh_mark(*m, d);
    m->frame = s.frame;
}

// The detail checks of an accepted array association.
void detail_checks(const Lists &l, std::uint32_t i)
{
    const std::uint8_t *wd = l.actual_descriptor(i), *vd = l.dummy_descriptor(i);
    if (!wd || !vd)
        return;
    const Entity w{wd}, v{vd};
    // A section described by its whole entity: nothing to compare.
    const std::uint8_t kind = l.actual_kind(i);
    if ((kind == ck::arg_section || kind == ck::arg_section_substring) && (w.flags_c() & ck::c_size_not_compared))
        return;
    if (((v.flags_a() & ent::attr_pointer) && !(w.flags_a() & ent::attr_pointer)) ||
        ((v.flags_a() & ent::attr_allocatable) && !(w.flags_a() & ent::attr_allocatable))) {
        report_attribute(i, l, false);
        return;
    }
    const bool assumed_shape = (v.flags_c() & ck::c_assumed_shape) != 0;
    if (assumed_shape && w.type() == ck::type_character && v.type() == ck::type_character && w.length() != v.length()) {
        Inserts in;
        in.number(i);
        in.number(w.length());
        in.number(v.length());
        in.report(1571);
    }
    if (assumed_shape && w.rank() != v.rank()) {
        Inserts in;
        in.number(i);
        callee_insert(in);
        in.number(w.rank());
        in.number(v.rank());
        in.report(1570);
    }
    const bool passed_on = w.assumed_size() && (w.flags_b() & ck::b_usable_size);
    if (((w.flags_c() & ck::c_size_not_compared) && !passed_on) || (w.is_component() && (w.flags_a() & ent::attr_allocatable)) ||
        v.described_by_array_descriptor() || (w.flags_a() & ent::attr_pointer))
        return;
    const std::uint8_t *bases = pointer(l.actual, ck::at_argument_bases);
    // An absent OPTIONAL actual passed on: no storage, no size to compare.
    if (!(w.flags_a() & ent::attr_allocatable) && w.address() == 0 && !(bases && word(bases, 4 * (i - 1))) &&
        v.address() == 0)
        return;
    bool known = false;
    std::int64_t g = usable_bytes(l, i, w, v, &known);
    if (!known)
        return;
    const std::uint8_t a = l.actual_kind(i);
    const bool sized_by_actual = (v.flags_b() & (ck::b_actual_extent | ck::b_assumed_size)) != 0;
    const bool component_without_base = w.is_component() && !(bases && word(bases, 4 * (i - 1)));
    if (w.flags_b() & ck::b_usable_size) {
        if (a == ck::arg_sized_array || a == ck::arg_sized_element) {
            const std::uint8_t *sizes = pointer(l.actual, ck::at_argument_sizes);
            const std::uint8_t *p = sizes ? pointer(sizes, 4 * (i - 1)) : nullptr;
            if (p)
                g = word(p, 0);
        }
    }
    if (sized_by_actual) {
        mark_usable(v, g, component_without_base);
        return;
    }
    const std::int64_t own = word(v.d, v.size_at());
    Dimensions dims;
    const bool zero_actual = w.array() && dimensions_of(w, dims) && zero_size(w, dims);
    if ((g > 0 && g < own && !assumed_shape) || (g <= 0 && zero_actual && g < own))
        report_pair(316, i, l, g, own);
}

// 1569 when the callee needs an explicit interface the call did not have;
// true when given. With flags2 ep_no_recovery the program ends after it.
bool interface_needed(const Lists &l, std::uint8_t flags2 = 0)
{
    if ((l.actual[ck::at_argument_flags] & ck::explicit_interface) ||
        !(l.dummy[ck::at_argument_flags] & ck::explicit_interface))
        return false;
    Inserts in;
    callee_insert(in);
    in.report(1569, flags2);
    return true;
}

// The arguments the entry's prologue reads (listed by a kind other than 0)
// that the call does not pass: a dummy beyond the actuals (313), the length
// of an assumed-length CHARACTER dummy (listed with its type) of an actual
// of another type (315). The program ends after the message, as the
// prologue would read through an address or a length the caller did not
// pass; other mismatches are the entry's full check's, and the run goes on.
void missing_at_entry(const Lists &l)
{
    const std::uint32_t na = l.actuals(), nd = l.dummies();
    for (std::uint32_t i = na + 1; i <= nd; ++i)
        if (l.dummy_kind(i) != 0) {
            Inserts in;
            in.number(na);
            in.number(nd);
            in.report(313, ep_no_recovery);
            return;
        }
    for (std::uint32_t i = 1; i <= std::min(na, nd); ++i) {
        const std::uint8_t a = l.actual_kind(i);
        if (l.dummy_kind(i) == 0 || a == 0 || a == ck::arg_asterisk || a == ck::arg_procedure ||
            a == ck::arg_unchecked)
            continue;
        const std::uint8_t at = l.actual_type(i);
        if (l.dummy_type(i) == ck::type_character && at != ck::type_character && at != 0 && at != 255) {
            report_types(i, l, ep_no_recovery);
            return;
        }
    }
}

void compare_arguments(const Lists &l)
{
    const std::uint8_t procedure = l.actual_kind(0);
    if (procedure != l.dummy_kind(0)) {
        Inserts in;
        callee_insert(in);
        in.report(330);
        return;
    }
    if (procedure == ck::procedure_function) {
        const std::uint8_t at = l.actual_type(0), dt = l.dummy_type(0);
        if (at != dt) {
            Inserts in;
            callee_insert(in);
            in.text(type_name(at));
            in.text(type_name(dt));
            in.report(311);
        } else if ((at == ck::type_character || at == ck::type_national) &&
                   l.actual_length(0) != l.dummy_length(0) &&
                   !(l.actual[ck::at_argument_flags] & ck::actual_no_result_length)) {
            Inserts in;
            callee_insert(in);
            in.number(l.actual_length(0));
            in.number(l.dummy_length(0));
            in.report(312);
        }
    }
    if (!state().interface_reported)
        interface_needed(l);
    const std::uint32_t na = l.actuals(), nd = l.dummies();
    if (na > nd) {
        Inserts in;
        in.number(na);
        in.number(nd);
        in.report(313);
    } else if (na < nd) {
        for (std::uint32_t i = na + 1; i <= nd; ++i) {
            const std::uint8_t *v = l.dummy_descriptor(i);
            if (!v || !(Entity{v}.flags_d() & ck::d_optional)) {
                Inserts in;
                in.number(na);
                in.number(nd);
                in.report(313);
                break;
            }
        }
    }
    const bool all_scalar = (l.actual[ck::at_argument_flags] & ck::actual_all_scalar) != 0;
    const std::int32_t character_option = check_options() & options_character_mask;
    for (std::uint32_t i = 1; i <= std::min(na, nd); ++i) {
        std::uint8_t a = l.actual_kind(i);
        const std::uint8_t d = l.dummy_kind(i);
        if (a == ck::arg_unchecked)
            continue;
        const std::uint8_t *w = l.actual_descriptor(i), *v = l.dummy_descriptor(i);
        const bool defines = (d & ck::arg_defined) != 0;
        if ((defines && (a == ck::arg_expression || a == ck::arg_array_constant)) ||
            (d == (ck::arg_scalar | ck::arg_defined) && a == ck::arg_not_definable))
            report_number(318, i);
        bool compare_types = true;
        if (w && v && a != ck::arg_pointer_array && a != ck::arg_pointer_element &&
            (Entity{w}.flags_c() & ck::c_intent_mask) == ck::c_intent_in) {
            const std::uint8_t vi = Entity{v}.flags_c() & ck::c_intent_mask;
            if (vi == ck::c_intent_out || vi == ck::c_intent_inout) {
                report_attribute(i, l, false);
                compare_types = false;
            }
        }
        if (v && (Entity{v}.flags_b() & (ck::b_actual_extent | ck::b_assumed_size))) {
            auto *vd = const_cast<std::uint8_t *>(v);
            vd[ck::at_flags_b] = static_cast<std::uint8_t>(vd[ck::at_flags_b] & ~ck::b_usable_size);
            update_mark(vd);
        }
        std::uint32_t column = a == ck::arg_sized_array ? ck::arg_array : a == ck::arg_sized_element ? ck::arg_element : a;
        if (all_scalar)
            column = ck::arg_scalar;
        const std::uint32_t row = d & ~ck::arg_defined;
        // The table is read as one run of 13 x 13 cells: a column past 12
        // (13, a DO variable) reads the next row's first cells.
        const std::uint32_t cell_index = row * 13 + column;
        const char cell = cell_index < 169 ? kind_table[cell_index / 13][cell_index % 13] : kind_table[0][0];
        const std::uint8_t at = l.actual_type(i), dt = l.dummy_type(i);
        const bool kind_accepted = cell == '0' || cell == '2' ||
                                   (cell == '3' && character_option == 1 && at == ck::type_character &&
                                    dt != ck::type_character);
        if (cell == '0' && (a == ck::arg_asterisk || (a == ck::arg_procedure && (at == 0 || dt == 0))))
            compare_types = false;
        if (cell == '2')
            detail_checks(l, i);
        if (!kind_accepted) {
            report_attribute(i, l, true);
            continue;
        }
        if (!compare_types || a == 0)
            continue;
        switch (type_cell(at, dt)) {
        case '0':
            break;
        case '2':
            if (a != ck::arg_procedure &&
                (row == ck::arg_scalar || row == ck::arg_expression) && l.actual_length(i) < (v ? Entity{v}.length() : 0))
                report_pair(317, i, l, l.actual_length(i), Entity{v}.length());
            break;
        case '3':
            if (!(character_option == 1 && a == ck::arg_expression))
                report_types(i, l);
            break;
        case '4':
            if (w && v && !same_derived_type(w, v, 0))
                report_number(1561, i);
            break;
        default:
            report_types(i, l);
            break;
        }
    }
}

// Clears the usable-size mark of every dummy sized by its actual.
void forget_usable_sizes(const std::uint8_t *dummy)
{
    const std::uint32_t n = read_at<std::uint16_t>(dummy, ck::at_argument_count);
    const std::uint8_t *p = pointer(dummy, ck::at_argument_descriptors);
    for (std::uint32_t i = 0; p && i < n; ++i)
        if (auto *v = const_cast<std::uint8_t *>(pointer(p, 4 * (ck::argument_descriptors_first + i))))
            if (v[ck::at_flags_b] & (ck::b_actual_extent | ck::b_assumed_size)) {
                v[ck::at_flags_b] = static_cast<std::uint8_t>(v[ck::at_flags_b] & ~ck::b_usable_size);
                update_mark(v);
            }
}

// Whether the marked dummy descriptor v describes the assumed-size actual
// e: the same storage, rank and name.
bool same_dummy(const Entity &e, std::uintptr_t address, std::uint8_t rank, const std::uint8_t *name)
{
    if (address != e.address() || rank != e.rank())
        return false;
    const char *a, *b;
    std::size_t la, lb;
    name_of(e.name(), &a, &la);
    name_of(name, &b, &lb);
    return la == lb && std::memcmp(a, b, la) == 0;
}

bool same_dummy(const Entity &e, const std::uint8_t *v)
{
    const Entity ve{v};
    return (ve.flags_b() & ck::b_usable_size) && same_dummy(e, ve.address(), ve.rank(), ve.name());
}

// Gives each assumed-size actual of a call the usable size its own dummy
// got at the caller's entry (the same storage, rank and name), from the
// caller's list or, after the caller's first call, from the descriptors
// marked last; none when neither has it.
void pass_on_usable_sizes(const std::uint8_t *actual, const std::uint8_t *caller)
{
    CheckState &s = state();
    const std::uint32_t n = read_at<std::uint16_t>(actual, ck::at_argument_count);
    const std::uint8_t *p = pointer(actual, ck::at_argument_descriptors);
    const std::uint8_t *q = caller ? pointer(caller, ck::at_argument_descriptors) : nullptr;
    const std::uint32_t m = q ? read_at<std::uint16_t>(caller, ck::at_argument_count) : 0;
    for (std::uint32_t i = 0; p && i < n; ++i) {
        auto *w = const_cast<std::uint8_t *>(pointer(p, 4 * (ck::argument_descriptors_first + i)));
        if (!w || !(w[ck::at_flags_b] & ck::b_assumed_size) || Entity{w}.address() == 0)
            continue;
        const Entity e{w};
        const std::uint8_t *holder = nullptr;
        std::int32_t size = 0;
        for (std::uint32_t k = 0; k < m && !holder; ++k) {
            const std::uint8_t *v = pointer(q, 4 * (ck::argument_descriptors_first + k));
            if (v && (v == w || same_dummy(e, v))) {
                holder = v;
                size = word(v, Entity{v}.size_at());
            }
        }
        // The most recent first; a mark made deeper than this call was made
        // by an entry that has returned.
        for (std::uint32_t k = 1; k <= marks && !holder; ++k) {
            const MarkedDummy &v = s.marked[(s.marked_next + marks - k) % marks];
            if (v.d && v.frame >= s.frame && (v.d == w || same_dummy(e, v.address, v.rank, v.name))) {
                holder = v.d;
                size = v.size;
            }
        }
        if (holder == w)
            continue;  // the entry's own descriptor: its mark is the entry's
        w[ck::at_flags_b] = static_cast<std::uint8_t>(w[ck::at_flags_b] & ~ck::b_usable_size);
        if (holder) {
            std::memcpy(w + e.size_at(), &size, 4);
            w[ck::at_flags_b] = static_cast<std::uint8_t>(w[ck::at_flags_b] | ck::b_usable_size);
        }
        update_mark(w);
    }
}

char folded(char c, bool keep)
{
    return !keep && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the recorded call is of the entry whose list is dummy (by name).
bool recorded_for(const CheckState &s, const std::uint8_t *dummy)
{
    if (!s.call_recorded || !s.actuals)
        return false;
    const std::uint8_t *descriptors = pointer(dummy, ck::at_argument_descriptors);
    const std::uint8_t *name = descriptors ? pointer(descriptors, 0) : nullptr;
    const bool keep = (check_options() & options_keep_case) != 0;
    bool same = name && name[ent::at_name_length] == s.callee_length;
    for (std::uint32_t i = 0; same && i < s.callee_length; ++i)
        same = folded(static_cast<char>(name[ent::at_name_text + i]), keep) == folded(s.callee[i], keep);
    return same;
}

} // namespace

const std::uint8_t *entry_dummies()
{
    const CheckState &s = state();
    return s.dummies && s.dummies_frame >= s.frame ? s.dummies : nullptr;
}

void record_call(const std::uint8_t *request)
{
    CheckState &s = state();
    const std::uint8_t *list = pointer(request, ck::at_line);
    if (list)
        pass_on_usable_sizes(list, entry_dummies());
    s.dummies = nullptr;
    s.actuals = list;
    s.call_recorded = list != nullptr;
    s.interface_reported = false;
    s.call_line = word(request, ck::at_call_line);
    s.call_position = request[ck::at_position];
    s.callee_length = 0;
    const std::uint8_t *descriptors = list ? pointer(list, ck::at_argument_descriptors) : nullptr;
    if (const std::uint8_t *name = descriptors ? pointer(descriptors, 0) : nullptr) {
        const std::size_t n = std::min<std::size_t>(name[ent::at_name_length], sizeof s.callee);
        std::memcpy(s.callee, name + ent::at_name_text, n);
        s.callee_length = static_cast<std::uint8_t>(n);
    }
}

void entry_check(const std::uint8_t *request)
{
    CheckState &s = state();
    const std::uint8_t *dummy = pointer(request, ck::at_line);
    s.dummies = dummy;
    s.dummies_frame = s.frame;
    if (!dummy)
        return;
    if (recorded_for(s, dummy))
        compare_arguments(Lists{s.actuals, dummy});
    else
        forget_usable_sizes(dummy);
    s.call_recorded = false;
    s.interface_reported = false;
    s.actuals = nullptr;
}

// Before an entry that needs an explicit interface reads the descriptors
// or result area its caller passes: 1569 for a call without one (the
// entry's full check then does not give it again). When the entry reads a
// descriptor or result area, which the caller did not pass, the program
// ends after it. Then the arguments it reads that the call does not pass.
void interface_check(const std::uint8_t *request)
{
    CheckState &s = state();
    const std::uint8_t *dummy = pointer(request, ck::at_line);
    if (!dummy || !recorded_for(s, dummy))
        return;
    const Lists l{s.actuals, dummy};
    if (!s.interface_reported) {
        const bool reads = (dummy[ck::at_argument_flags] & ck::passed_descriptors_read) != 0;
        s.interface_reported = interface_needed(l, reads ? ep_no_recovery : 0);
    }
    missing_at_entry(l);
}

} // namespace rzv::checks
