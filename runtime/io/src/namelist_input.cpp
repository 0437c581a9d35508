// Namelist input: the records before the group's "&name" are passed over,
// then each "name=" (an object, an element, a section, a substring or a
// component path) takes the values that follow it, list-directed, until
// "/" or "&end" ends the group. Bad input is recorded for IOSTAT=/ERR=
// (the transfer stops) or reported with the item name and the unit, after
// which the rest of the group is passed over and the READ completes.
#include "namelist.h"

#include "runtime.h"
#include "rzv/entity_descriptor.h"

#include <cstring>

using namespace rzv;

namespace {

namespace ent = rzv::entity;

constexpr std::int32_t longest_name = 240;
constexpr std::int32_t most_subscripts = 30;

enum class Outcome { next_item, ended, stopped };

struct Element {
    char *address;
    std::uint8_t type;
    std::int32_t length;
};

// The statement's state.
struct Input {
    const std::uint8_t *group;
    char name[longest_name + 1];
    std::int32_t name_length;
    bool too_many_reported;
    bool through_path;  // the elements were reached through a component path or a section
    // A name read ahead across a record end, whose item comes next (-1: none).
    char pending[longest_name + 1];
    std::int32_t pending_length;
    Element *elements;
    std::int32_t element_room;
};
Input in;

std::int32_t word(const std::uint8_t *p, std::uint32_t at)
{
    return read_at<std::int32_t>(p, at);
}
const std::uint8_t *pointer(const std::uint8_t *p, std::uint32_t at)
{
    return read_at<const std::uint8_t *>(p, at);
}

bool blank(char c)
{
    return c == ' ' || c == '\t';
}
bool name_character(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}
char folded(char c)
{
    return !namelist_names_keep_case() && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
bool same_name(const char *text, std::int32_t n, const std::uint8_t *record)
{
    if (!record || record[ent::at_name_length] != n)
        return false;
    for (std::int32_t i = 0; i < n; ++i)
        if (folded(text[i]) != folded(static_cast<char>(record[ent::at_name_text + i])))
            return false;
    return true;
}

char *&pos()
{
    return wa().ld_pos;
}
bool at_record_end()
{
    return wa().ld_pos >= wa().ld_end;
}

// Blanks and tabs, comments ("!" to the end of the record) and record
// ends; false at the end of the file or on failure.
bool skip_space()
{
    for (;;) {
        while (!at_record_end() && blank(*pos()))
            ++pos();
        if (!at_record_end() && *pos() != '!')
            return true;
        if (!list_next_record())
            return false;
    }
}

// "&end" (any case) at the scan position, passed over when present.
bool end_mark()
{
    FormatWorkArea &a = wa();
    if (a.ld_end - a.ld_pos < 4 || (a.ld_pos[0] != '&' && a.ld_pos[0] != '$'))
        return false;
    const char *p = a.ld_pos + 1;
    if (folded(p[0]) != 'E' || folded(p[1]) != 'N' || folded(p[2]) != 'D')
        return false;
    if (a.ld_end - a.ld_pos > 4 && name_character(p[3]))
        return false;
    a.ld_pos += 4;
    return true;
}

// The rest of the group after a reported error: up to and including "/"
// or "&end"; quoted text is passed over whole.
void skip_group()
{
    char quote = 0;
    for (;;) {
        if (at_record_end()) {
            if (!list_next_record())
                return;
            continue;
        }
        char c = *pos();
        if (quote) {
            ++pos();
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            ++pos();
        } else if (c == '/') {
            ++pos();
            return;
        } else if (end_mark()) {
            return;
        } else {
            ++pos();
        }
    }
}

void set_name(const char *text, std::int32_t n)
{
    if (n > longest_name)
        n = longest_name;
    std::memcpy(in.name, text, static_cast<std::size_t>(n));
    in.name_length = n;
}

// Messages 186 to 189 and 181: recorded (the transfer stops) or reported
// with the item name and the record, the rest of the group passed over.
Outcome name_error(std::int32_t number)
{
    UnitControlBlock *u = rzv_iuia;
    if (has_iostat_or_err(u)) {
        u->error_no = number;
        return Outcome::stopped;
    }
    report_with_record(number, {text_insert(in.name, in.name_length)});
    skip_group();
    return Outcome::ended;
}

// Messages 183 and 190: recorded (false) or reported, the value passed
// over (true); 190 is reported once per statement.
bool value_error(std::int32_t number)
{
    UnitControlBlock *u = rzv_iuia;
    if (has_iostat_or_err(u)) {
        u->error_no = number;
        return false;
    }
    if (number == 190) {
        if (in.too_many_reported)
            return true;
        in.too_many_reported = true;
    }
    report_unit_error(u, number, {text_insert(in.name, in.name_length)});
    return true;
}

// Messages 184 and 185: recorded (the transfer stops) or reported with
// the record, the rest of the group passed over.
Outcome value_stop(std::int32_t number)
{
    UnitControlBlock *u = rzv_iuia;
    if (has_iostat_or_err(u)) {
        u->error_no = number;
        return Outcome::stopped;
    }
    report_with_record(number, {});
    skip_group();
    return Outcome::ended;
}

// ---- targets -------------------------------------------------------------------------

bool add_element(std::int32_t *count, char *address, std::uint8_t type, std::int32_t length)
{
    if (*count >= in.element_room) {
        std::int32_t room = in.element_room * 2 + 64;
        auto *grown = static_cast<Element *>(get_storage(room * static_cast<std::int32_t>(sizeof(Element))));
        if (!grown)
            return false;
        if (in.elements)
            std::memcpy(grown, in.elements, sizeof(Element) * static_cast<std::size_t>(*count));
        free_storage(in.elements);
        in.elements = grown;
        in.element_room = room;
    }
    in.elements[(*count)++] = Element{address, type, length};
    return true;
}

// The leaf elements of one element of an object (a derived type's
// components in order, each element after element).
bool add_leaves(std::int32_t *count, const std::uint8_t *object, char *address, std::int32_t length)
{
    if (object[ent::at_type] != type_derived)
        return add_element(count, address, object[ent::at_type], length);
    const std::int32_t components = word(object, ent::at_components);
    for (std::int32_t k = 0; k < components; ++k) {
        const std::uint8_t *c = pointer(object, ent::at_tail + ent::word_bytes * static_cast<std::uint32_t>(k));
        const std::int32_t n = (c[ent::at_attributes] & ent::attr_array) ? word(c, ent::at_count) : 1;
        const std::int32_t l = word(c, ent::at_length);
        for (std::int32_t e = 0; e < n; ++e)
            if (!add_leaves(count, c, address + word(c, ent::at_location) + namelist_element_offset(c, e), l))
                return false;
    }
    return true;
}

struct Subscript {
    bool section;
    bool has_lower, has_upper;
    std::int64_t lower, upper, stride;
};

// An integer of a subscript or bound, blanks allowed around it; false
// when it is not one or lies outside the 32-bit range.
bool read_integer(std::int64_t *value, bool *given)
{
    FormatWorkArea &a = wa();
    while (a.ld_pos < a.ld_end && blank(*a.ld_pos))
        ++a.ld_pos;
    bool negative = false;
    if (a.ld_pos < a.ld_end && (*a.ld_pos == '+' || *a.ld_pos == '-'))
        negative = *a.ld_pos++ == '-';
    std::int64_t v = 0;
    std::int32_t digits = 0;
    while (a.ld_pos < a.ld_end && *a.ld_pos >= '0' && *a.ld_pos <= '9') {
        v = v * 10 + (*a.ld_pos++ - '0');
        if (v > 0x80000000LL)
            return false;
        ++digits;
    }
    while (a.ld_pos < a.ld_end && blank(*a.ld_pos))
        ++a.ld_pos;
    *given = digits > 0;
    if (!digits && negative)
        return false;
    *value = negative ? -v : v;
    return *value >= -0x80000000LL && *value <= 0x7fffffffLL;
}

// "(" subscripts ")" from the "("; false on a bad form.
bool read_subscripts(Subscript *s, std::int32_t *n)
{
    ++pos();
    *n = 0;
    for (;;) {
        if (*n >= most_subscripts)
            return false;
        Subscript &t = s[(*n)++];
        t = Subscript{false, false, false, 0, 0, 1};
        if (!read_integer(&t.lower, &t.has_lower))
            return false;
        if (!at_record_end() && *pos() == ':') {
            ++pos();
            t.section = true;
            if (!read_integer(&t.upper, &t.has_upper))
                return false;
            if (!at_record_end() && *pos() == ':') {
                ++pos();
                bool given;
                if (!read_integer(&t.stride, &given) || !given || t.stride == 0)
                    return false;
            }
        } else if (!t.has_lower) {
            return false;
        }
        if (at_record_end())
            return false;
        char c = *pos()++;
        if (c == ')')
            return true;
        if (c != ',')
            return false;
    }
}

struct Dimension {
    std::int64_t lower, upper, multiplier;
};
Dimension dimension(const std::uint8_t *object, std::int32_t d)
{
    const std::uint32_t components =
        object[ent::at_type] == type_derived ? static_cast<std::uint32_t>(word(object, ent::at_components)) : 0;
    const std::uint32_t at = ent::triples_offset(components) + ent::triple_bytes * static_cast<std::uint32_t>(d);
    return {word(object, at), word(object, at + 4), word(object, at + 8)};
}

// A grown buffer of cells (element addresses) from the run-time storage.
struct CellList {
    char **at = nullptr;
    std::int32_t count = 0, room = 0;
    bool add(char *p)
    {
        if (count >= room) {
            std::int32_t r = room * 2 + 16;
            auto *grown = static_cast<char **>(get_storage(r * static_cast<std::int32_t>(sizeof(char *))));
            if (!grown)
                return false;
            if (at)
                std::memcpy(grown, at, sizeof(char *) * static_cast<std::size_t>(count));
            free_storage(at);
            at = grown;
            room = r;
        }
        at[count++] = p;
        return true;
    }
    void release()
    {
        free_storage(at);
        at = nullptr;
        count = room = 0;
    }
};
CellList cells, next_cells;

// A substring "(start:end)" of each element; false on a bad form or bounds.
bool substring(std::int32_t *length, std::int64_t *offset)
{
    Subscript s[most_subscripts];
    std::int32_t n = 0;
    if (!read_subscripts(s, &n) || n != 1 || !s[0].section || s[0].stride != 1)
        return false;
    const std::int64_t start = s[0].has_lower ? s[0].lower : 1;
    const std::int64_t end = s[0].has_upper ? s[0].upper : *length;
    if (start < 1 || start > *length + (end < start ? 1 : 0) || (end >= start && end > *length))
        return false;
    *offset = start - 1;
    *length = end < start ? 0 : static_cast<std::int32_t>(end - start + 1);
    return true;
}

// Every element of an array object at each cell (its first element).
bool spread(const std::uint8_t *object, std::int32_t elements)
{
    next_cells.count = 0;
    for (std::int32_t i = 0; i < cells.count; ++i)
        for (std::int32_t e = 0; e < elements; ++e)
            if (!next_cells.add(cells.at[i] + namelist_element_offset(object, e)))
                return false;
    CellList t = cells;
    cells = next_cells;
    next_cells = t;
    return true;
}

// The elements of a section of the array at each cell, in array element
// order; 0 done, 1 bad bounds, -1 no storage.
std::int32_t section(const std::uint8_t *object, const Subscript *s, std::int32_t n)
{
    std::int64_t lower[most_subscripts], upper[most_subscripts], index[most_subscripts];
    Dimension dims[most_subscripts];
    for (std::int32_t d = 0; d < n; ++d) {
        dims[d] = dimension(object, d);
        lower[d] = s[d].has_lower ? s[d].lower : dims[d].lower;
        upper[d] = s[d].section ? (s[d].has_upper ? s[d].upper : dims[d].upper) : lower[d];
        const bool empty = s[d].stride > 0 ? upper[d] < lower[d] : upper[d] > lower[d];
        if (empty) {
            next_cells.count = 0;
            CellList t = cells;
            cells = next_cells;
            next_cells = t;
            return 0;
        }
        if (lower[d] < dims[d].lower || lower[d] > dims[d].upper || upper[d] < dims[d].lower ||
            upper[d] > dims[d].upper)
            return 1;
        index[d] = lower[d];
    }
    next_cells.count = 0;
    for (std::int32_t i = 0; i < cells.count; ++i) {
        for (std::int32_t d = 0; d < n; ++d)
            index[d] = lower[d];
        for (;;) {
            std::int64_t offset = 0;
            for (std::int32_t d = 0; d < n; ++d)
                offset += (index[d] - dims[d].lower) * dims[d].multiplier;
            if (!next_cells.add(cells.at[i] + offset))
                return -1;
            std::int32_t d = 0;
            for (; d < n; ++d) {
                index[d] += s[d].stride;
                if (s[d].stride > 0 ? index[d] <= upper[d] : index[d] >= upper[d])
                    break;
                index[d] = lower[d];
            }
            if (d == n)
                break;
        }
    }
    CellList t = cells;
    cells = next_cells;
    next_cells = t;
    return 0;
}

// The component of a derived-type object named at the scan position
// (after "%"), with the name for messages extended; null when it has none.
const std::uint8_t *component(const std::uint8_t *object)
{
    char text[longest_name + 1];
    std::int32_t n = 0;
    while (!at_record_end() && blank(*pos()))
        ++pos();
    while (!at_record_end() && name_character(*pos())) {
        if (n < longest_name)
            text[n] = *pos();
        ++n;
        ++pos();
    }
    if (in.name_length + 1 + n <= longest_name) {
        in.name[in.name_length++] = '%';
        std::memcpy(in.name + in.name_length, text, static_cast<std::size_t>(n));
        in.name_length += n;
    }
    if (n > longest_name)
        return nullptr;
    const std::int32_t components = word(object, ent::at_components);
    for (std::int32_t k = 0; k < components; ++k) {
        const std::uint8_t *c = pointer(object, ent::at_tail + ent::word_bytes * static_cast<std::uint32_t>(k));
        if (same_name(text, n, pointer(c, ent::at_name)))
            return c;
    }
    return nullptr;
}

// The elements the reference after the object's name selects, into
// in.elements (count); next_item when the "=" is passed, else the outcome
// of the message.
Outcome designate(const std::uint8_t *object, std::int32_t *count)
{
    const std::uint8_t *current = object;
    in.through_path = object[ent::at_type] == type_derived;
    cells.count = 0;
    if (!cells.add(const_cast<char *>(reinterpret_cast<const char *>(pointer(object, ent::at_location)))))
        return Outcome::stopped;
    bool whole = (object[ent::at_attributes] & ent::attr_array) != 0;  // cells are arrays, all elements
    // An element reference of the object: the values may go on to its last element.
    std::int32_t next_element = -1;
    char *first = nullptr;
    std::int32_t length = word(current, ent::at_length);
    *count = 0;
    for (;;) {
        if (!skip_space())
            return Outcome::stopped;
        if (*pos() == '/' || *pos() == '&')
            return name_error(187);
        const char c = *pos();
        const bool array = (current[ent::at_attributes] & ent::attr_array) != 0;
        const std::int32_t elements = array ? word(current, ent::at_count) : 1;
        if (c == '=') {
            ++pos();
            if (whole && !spread(current, elements))
                return Outcome::stopped;
            for (std::int32_t i = 0; i < cells.count; ++i)
                if (!add_leaves(count, current, cells.at[i], length))
                    return Outcome::stopped;
            if (next_element >= 0)
                for (std::int32_t e = next_element; e < elements; ++e)
                    if (!add_leaves(count, current, first + namelist_element_offset(current, e), length))
                        return Outcome::stopped;
            return Outcome::next_item;
        }
        if (c == '(' && whole) {
            Subscript s[most_subscripts];
            std::int32_t n = 0;
            if (!read_subscripts(s, &n))
                return name_error(188);
            const std::int32_t rank = current[ent::at_rank];
            bool is_section = false;
            for (std::int32_t d = 0; d < n; ++d)
                is_section = is_section || s[d].section;
            if (n != rank && (n != 1 || is_section))
                return name_error(188);
            whole = false;
            if (is_section) {
                in.through_path = true;
                const std::int32_t r = section(current, s, n);
                if (r < 0)
                    return Outcome::stopped;
                if (r > 0)
                    return name_error(188);
                continue;
            }
            // The element's place in array element order.
            std::int64_t index = 0, scale = 1;
            for (std::int32_t d = 0; d < n; ++d) {
                const Dimension dim = dimension(current, d);
                const bool linear = n == 1 && rank > 1;
                if (s[d].lower < dim.lower || (!linear && s[d].lower > dim.upper))
                    return name_error(188);
                index += (s[d].lower - dim.lower) * scale;
                scale *= dim.upper >= dim.lower ? dim.upper - dim.lower + 1 : 0;
            }
            if (index < 0 || index >= elements)
                return name_error(188);
            const std::int64_t offset = namelist_element_offset(current, static_cast<std::int32_t>(index));
            if (cells.count == 1 && current == object) {
                first = cells.at[0];
                next_element = static_cast<std::int32_t>(index) + 1;
            }
            for (std::int32_t i = 0; i < cells.count; ++i)
                cells.at[i] += offset;
            continue;
        }
        if (c == '(' && current[ent::at_type] == type_character && !whole) {
            std::int64_t offset = 0;
            if (!substring(&length, &offset))
                return name_error(188);
            for (std::int32_t i = 0; i < cells.count; ++i)
                cells.at[i] += offset;
            next_element = -1;
            if (!skip_space())
                return Outcome::stopped;
            if (*pos() != '=')
                return name_error(188);
            continue;
        }
        if (c == '%' && current[ent::at_type] == type_derived) {
            ++pos();
            if (whole && !spread(current, elements))
                return Outcome::stopped;
            const std::uint8_t *k = component(current);
            if (!k)
                return name_error(186);
            for (std::int32_t i = 0; i < cells.count; ++i)
                cells.at[i] += word(k, ent::at_location);
            current = k;
            length = word(k, ent::at_length);
            whole = (k[ent::at_attributes] & ent::attr_array) != 0;
            next_element = -1;
            continue;
        }
        return name_error(188);
    }
}

// ---- values --------------------------------------------------------------------------

void select(const Element &e)
{
    FormatWorkArea &a = wa();
    a.item_type = e.type;
    a.item_len = e.length;
    a.ld_item_len = e.length;
    a.item_addr = e.address;
}

void store_text(const Element &e)
{
    FormatWorkArea &a = wa();
    const std::int32_t k = a.ld_token_len < e.length ? a.ld_token_len : e.length;
    std::memcpy(e.address, a.ld_buf, static_cast<std::size_t>(k));
    std::memset(e.address + k, ' ', static_cast<std::size_t>(e.length - k));
}

// The first character after a name and its trailing blanks at the scan
// position (the record's end when nothing follows), or null when the
// position holds no name.
const char *after_name()
{
    FormatWorkArea &a = wa();
    const char *p = a.ld_pos;
    if (p >= a.ld_end || !((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')))
        return nullptr;
    while (p < a.ld_end && name_character(*p))
        ++p;
    while (p < a.ld_end && blank(*p))
        ++p;
    return p;
}

// Whether the scan position starts the next item: a name followed by
// "=", "(" or "%".
bool name_ahead()
{
    const char *p = after_name();
    return p && p < wa().ld_end && (*p == '=' || *p == '(' || *p == '%');
}

// Whether the scan position holds a name and nothing after it in the
// record but blanks or a comment: the next item's name when "=", "(" or
// "%" starts the records that follow.
bool name_at_record_end()
{
    const char *p = after_name();
    return p && (p >= wa().ld_end || *p == '!');
}

bool ends_value(char c)
{
    return blank(c) || c == ',' || c == '/' || c == '&' || c == '!';
}

enum class Value { number, text, complex, hexadecimal, null };

// A Hollerith value of n characters from the scan position, continued on
// the records that follow, into the value buffer; false at the end of the
// file or on failure.
bool hollerith(std::int64_t n)
{
    FormatWorkArea &a = wa();
    std::int32_t k = 0;
    while (k < n) {
        if (at_record_end()) {
            if (!list_next_record())
                return false;
            continue;
        }
        if (!list_gather(&k, *pos()++))
            return false;
    }
    a.ld_token_len = k;
    return true;
}

// The values of the current item into its elements.
Outcome read_values(std::int32_t count)
{
    FormatWorkArea &a = wa();
    std::int32_t k = 0;
    bool after_separator = true;
    for (;;) {
        if (!skip_space())
            return Outcome::stopped;
        const char c = *pos();
        if (c == '/') {
            ++pos();
            return Outcome::ended;
        }
        if (c == '&' || c == '$') {
            if (end_mark())
                return Outcome::ended;
            return name_error(186);
        }
        if (c == ',') {
            ++pos();
            if (after_separator)
                ++k;   // a null value leaves its element
            after_separator = true;
            continue;
        }
        if (name_ahead())
            return Outcome::next_item;
        const bool character = k < count && in.elements[k].type == type_character;
        // A name at the end of the record is read, then what follows it
        // tells whether it names the next item or is a value.
        bool gathered = false;
        if (name_at_record_end()) {
            std::int32_t n = 0;
            while (!at_record_end() && name_character(*pos()))
                if (!list_gather(&n, *pos()++))
                    return Outcome::stopped;
            a.ld_token_len = n;
            if (!skip_space())
                return Outcome::stopped;
            if (*pos() == '=' || *pos() == '(' || *pos() == '%') {
                in.pending_length = n;
                std::memcpy(in.pending, a.ld_buf, static_cast<std::size_t>(n < longest_name ? n : longest_name));
                return Outcome::next_item;
            }
            gathered = true;
        }
        // A repeat count: digits and "*"; under the FORTRAN 77 forms digits
        // and "H" start a Hollerith value.
        std::int32_t repeat = 1;
        Value kind = Value::null;
        if (gathered) {
            if (character && in.through_path)
                return name_error(181);
            kind = character ? Value::text : Value::number;
        } else {
            const char *p = a.ld_pos;
            std::int64_t r = 0;
            while (p < a.ld_end && *p >= '0' && *p <= '9' && r <= 0x7fffffff)
                r = r * 10 + (*p++ - '0');
            // For a non-CHARACTER item the text before a "*" in the value
            // is a repeat count: one that is not all digits is 185.
            const char f = a.ld_pos < a.ld_end ? *a.ld_pos : ' ';
            bool plain = f != '\'' && f != '"' && f != '(' &&
                         !(rzv_lca.opt_X && (f == 'Z' || f == 'z' || (p < a.ld_end && (*p == 'H' || *p == 'h'))));
            if (!character && plain && p < a.ld_end && *p != '*') {
                const char *q = p;
                while (q < a.ld_end && !ends_value(*q) && *q != '*')
                    ++q;
                if (q < a.ld_end && *q == '*')
                    return value_stop(185);
            }
            if (rzv_lca.opt_X && p > a.ld_pos && p < a.ld_end && (*p == 'H' || *p == 'h')) {
                a.ld_pos = const_cast<char *>(p) + 1;
                if (!hollerith(r))
                    return Outcome::stopped;
                kind = Value::text;
            } else if (p > a.ld_pos && p < a.ld_end && *p == '*') {
                if (r < 1 || r > 0x7fffffff)
                    return value_stop(185);
                repeat = static_cast<std::int32_t>(r);
                a.ld_pos = const_cast<char *>(p) + 1;
            }
        }
        bool wrong = kind == Value::text && k < count && !character;
        if (kind == Value::null && !at_record_end() && !ends_value(*pos())) {
            const char v = *pos();
            if (v == '\'' || v == '"') {
                if (!list_delimited())
                    return Outcome::stopped;
                kind = Value::text;
                wrong = k < count && !character;
            } else if (v == '(' && !character) {
                kind = Value::complex;
            } else if (v == '*' && !character) {
                return value_stop(185);
            } else if (rzv_lca.opt_X && (v == 'Z' || v == 'z') && !character) {
                // Hexadecimal digits up to "&", "," or "/".
                ++pos();
                std::int32_t n = 0;
                while (!at_record_end() && *pos() != '&' && *pos() != ',' && *pos() != '/')
                    if (!list_gather(&n, *pos()++))
                        return Outcome::stopped;
                a.ld_token_len = n;
                kind = Value::hexadecimal;
            } else {
                std::int32_t n = 0;
                while (!at_record_end() && !ends_value(*pos()))
                    if (!list_gather(&n, *pos()++))
                        return Outcome::stopped;
                a.ld_token_len = n;
                // A CHARACTER element reached through a path or a section takes
                // character constants only.
                if (character && in.through_path)
                    return name_error(181);
                kind = character ? Value::text : Value::number;
            }
        }
        after_separator = false;
        if (wrong && !value_error(183))
            return Outcome::stopped;
        for (std::int32_t r = 0; r < repeat; ++r, ++k) {
            if (k >= count) {
                if (kind != Value::null && !value_error(190))
                    return Outcome::stopped;
                if (kind == Value::complex && r == 0) {
                    // Passed over: read, across records, into a scratch item.
                    alignas(16) char scratch[32];
                    FormatWorkArea &s = wa();
                    s.item_type = type_complex16;
                    s.item_len = 32;
                    s.ld_item_len = 32;
                    s.item_addr = scratch;
                    if (!list_complex_constant() || rzv_iuia->error_no != 0)
                        return Outcome::stopped;
                }
                break;
            }
            const Element &e = in.elements[k];
            if (kind == Value::null || wrong)
                continue;
            select(e);
            bool ok = true;
            if (kind == Value::text && e.type == type_character) {
                store_text(e);
            } else if (kind == Value::complex) {
                if (!is_complex_type(e.type))
                    return value_stop(184);
                ok = r == 0 ? list_complex_constant() : list_store_complex();
            } else if (kind == Value::number) {
                ok = e.type == type_character ? (store_text(e), true) : list_store_number();
            } else if (kind == Value::hexadecimal) {
                ok = e.type == type_character ? (store_text(e), true) : list_store_hexadecimal();
            }
            if (!ok || rzv_iuia->error_no != 0)
                return Outcome::stopped;
        }
    }
}

// The group's "&name" record: the records before it are passed over.
bool find_group(const std::uint8_t *name)
{
    FormatWorkArea &a = wa();
    for (;;) {
        while (a.ld_pos < a.ld_end && blank(*a.ld_pos))
            ++a.ld_pos;
        if (a.ld_pos < a.ld_end && (*a.ld_pos == '&' || *a.ld_pos == '$')) {
            const char *start = a.ld_pos + 1;
            const char *p = start;
            while (p < a.ld_end && !blank(*p))
                ++p;
            if (same_name(start, static_cast<std::int32_t>(p - start), name)) {
                a.ld_pos = const_cast<char *>(p);
                return true;
            }
        }
        if (!list_next_record())
            return false;
    }
}

// At a terminal: blanks and record ends are passed over; "&name" must
// name the group (message 189 otherwise); input without it starts with the
// items. false when the transfer stopped; ended when the group was
// passed over after the message.
Outcome terminal_group(const std::uint8_t *name)
{
    if (!skip_space())
        return Outcome::stopped;
    if (*pos() != '&' && *pos() != '$')
        return Outcome::next_item;
    const char *start = ++pos();
    while (!at_record_end() && !blank(*pos()))
        ++pos();
    const auto n = static_cast<std::int32_t>(pos() - start);
    if (same_name(start, n, name))
        return Outcome::next_item;
    set_name(start, n);
    return name_error(189);
}

const std::uint8_t *find_object(const char *text, std::int32_t n)
{
    const std::uint8_t *g = in.group;
    const std::int32_t objects = read_at<std::uint16_t>(g, ent::at_group_count);
    const bool own_names = read_at<std::int16_t>(g, ent::at_group_names) < 0;
    for (std::int32_t k = 0; k < objects; ++k) {
        const std::uint8_t *object = pointer(g, ent::at_group_objects + ent::word_bytes * static_cast<std::uint32_t>(k));
        const std::uint8_t *name =
            own_names ? pointer(g, ent::at_group_objects + ent::word_bytes * static_cast<std::uint32_t>(objects + k))
                      : pointer(object, ent::at_name);
        if (same_name(text, n, name))
            return object;
    }
    return nullptr;
}

// One item from its name; the outcome after its values.
Outcome read_item()
{
    char text[longest_name + 1];
    std::int32_t n = 0;
    const bool taken = in.pending_length >= 0;
    if (taken) {
        n = in.pending_length;
        std::memcpy(text, in.pending, static_cast<std::size_t>(n < longest_name ? n : longest_name));
        in.pending_length = -1;
    }
    while (!taken && !at_record_end()) {
        char c = *pos();
        if (c == '=' || c == '(' || c == '%' || c == '/' || c == '&')
            break;
        if (blank(c)) {
            const char *p = pos();
            while (p < wa().ld_end && blank(*p))
                ++p;
            if (p < wa().ld_end && (*p == '=' || *p == '(' || *p == '%')) {
                pos() = const_cast<char *>(p);
                break;
            }
            if (!rzv_lca.opt_X)
                break;
            ++pos();
            continue;
        }
        if (n < longest_name)
            text[n] = c;
        ++n;
        ++pos();
    }
    set_name(text, n);
    if (n > longest_name)
        return name_error(186);
    // The name may end its record, "=" starting a later one.
    if (at_record_end() || blank(*pos())) {
        if (!skip_space())
            return Outcome::stopped;
    }
    if (*pos() != '=' && *pos() != '(' && *pos() != '%')
        return name_error(187);
    const std::uint8_t *object = find_object(text, n);
    if (!object)
        return name_error(186);
    std::int32_t count = 0;
    Outcome o = designate(object, &count);
    if (o != Outcome::next_item)
        return o;
    return read_values(count);
}

} // namespace

namespace rzv {

bool namelist_read(const std::uint8_t *group)
{
    in.group = group;
    in.too_many_reported = false;
    in.pending_length = -1;
    set_name("", 0);
    const std::uint8_t *name = pointer(group, ent::at_group_name);
    if (name)
        set_name(reinterpret_cast<const char *>(name + ent::at_name_text), name[ent::at_name_length]);
    if (rzv_iuia->device == device_terminal) {
        const Outcome o = terminal_group(name);
        if (o != Outcome::next_item)
            return o == Outcome::ended;
    } else if (!find_group(name)) {
        return false;
    }
    for (;;) {
        if (!skip_space())
            return false;
        const char c = *pos();
        if (c == '/') {
            ++pos();
            return true;
        }
        if (c == ',') {
            ++pos();
            continue;
        }
        if (c == '&' || c == '$') {
            if (end_mark())
                return true;
            set_name(pos(), 1);
            return name_error(186) == Outcome::ended;
        }
        Outcome o = read_item();
        if (o == Outcome::stopped)
            return false;
        if (o == Outcome::ended)
            return true;
    }
}

} // namespace rzv
