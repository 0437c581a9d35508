// Namelist output: "&" and the group name, each object as its name, "="
// and its values, and the end of the group: under the FORTRAN 77 forms
// (run-time option X) the objects start a record of their own and "&end"
// ends the group on another; otherwise one record closed by "/".
#include "namelist.h"

#include "runtime.h"
#include "rzv/entity_descriptor.h"

#include <cstring>

using namespace rzv;

namespace {

namespace ent = rzv::entity;

std::int32_t word(const std::uint8_t *p, std::uint32_t at)
{
    return read_at<std::int32_t>(p, at);
}
const std::uint8_t *pointer(const std::uint8_t *p, std::uint32_t at)
{
    return read_at<const std::uint8_t *>(p, at);
}

// A name record's text, upper-cased unless it is written as stored,
// followed by the given tail.
bool write_name(const std::uint8_t *record, const char *prefix, const char *suffix)
{
    const LibraryCommonArea &l = rzv_lca;
    char text[2 * ent::name_most + 8];
    std::int32_t n = 0;
    for (const char *p = prefix; *p; ++p)
        text[n++] = *p;
    std::int32_t length = record ? record[ent::at_name_length] : 0;
    bool as_stored = (record && (record[ent::at_name_flags] & ent::name_as_stored)) || l.opt_Ln || l.opt_X ||
                     namelist_names_keep_case();
    for (std::int32_t i = 0; i < length; ++i) {
        char c = static_cast<char>(record[ent::at_name_text + i]);
        text[n++] = !as_stored && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    for (const char *p = suffix; *p; ++p)
        text[n++] = *p;
    return list_place(text, n);
}

// A separator left pending by an undelimited character value.
bool flush_pending()
{
    FormatWorkArea &a = wa();
    if (!a.ld_char_pending)
        return true;
    a.ld_char_pending = 0;
    return list_separator();
}

// The values of an object, or of a component at its offset from base.
bool write_values(const std::uint8_t *object, const std::uint8_t *base)
{
    FormatWorkArea &a = wa();
    const std::uint8_t type = object[ent::at_type];
    const std::uint8_t attributes = object[ent::at_attributes];
    std::int32_t length = word(object, ent::at_length);
    if (length < 0)
        length = 0;
    const std::int32_t count = (attributes & ent::attr_array) ? word(object, ent::at_count) : 1;
    const std::uint8_t *address = (attributes & ent::attr_component)
                                      ? base + word(object, ent::at_location)
                                      : pointer(object, ent::at_location);
    if (type == type_derived) {
        const std::int32_t components = word(object, ent::at_components);
        for (std::int32_t e = 0; e < count; ++e)
            for (std::int32_t k = 0; k < components; ++k)
                if (!write_values(pointer(object, ent::at_tail + ent::word_bytes * static_cast<std::uint32_t>(k)),
                                  address + namelist_element_offset(object, e)))
                    return false;
        return true;
    }
    for (std::int32_t e = 0; e < count; ++e) {
        a.item_type = type;
        a.item_len = (attributes & ent::attr_half_elements) ? length / 2 : length;
        a.item_addr = address + namelist_element_offset(object, e);
        bool ok = type == type_character
                      ? list_character_element(static_cast<const char *>(a.item_addr), a.item_len)
                      : list_numeric_element();
        if (!ok)
            return false;
    }
    return true;
}

bool write_object(const std::uint8_t *object, const std::uint8_t *name)
{
    if (!flush_pending() || !write_name(name, "", "="))
        return false;
    if ((object[ent::at_attributes] & ent::attr_array) && word(object, ent::at_count) <= 0)
        return list_separator();
    return write_values(object, nullptr);
}

} // namespace

namespace rzv {

NamelistOutputForms::NamelistOutputForms() : saved_bl_(rzv_lca.opt_BL)
{
    rzv_lca.opt_BL = 0;
}

NamelistOutputForms::~NamelistOutputForms()
{
    rzv_lca.opt_BL = saved_bl_;
}

char namelist_delimiter(const UnitControlBlock *u)
{
    if (u->delim == delim_apostrophe)
        return '\'';
    if (u->delim == delim_quote)
        return '"';
    return rzv_lca.opt_X ? '\'' : ' ';
}

bool namelist_write(const std::uint8_t *group)
{
    FormatWorkArea &a = wa();
    const LibraryCommonArea &l = rzv_lca;
    a.ld_char_pending = 0;
    if (!write_name(pointer(group, ent::at_group_name), "&", ""))
        return false;
    // Under the FORTRAN 77 forms the objects start the next record, in its
    // second column.
    if (l.opt_X)
        rzv_iuia->record_done = 1;
    if (l.opt_X ? !list_new_record(false) : !list_place(" ", 1))
        return false;
    const std::int32_t n = read_at<std::uint16_t>(group, ent::at_group_count);
    const bool own_names = read_at<std::int16_t>(group, ent::at_group_names) < 0;
    for (std::int32_t k = 0; k < n; ++k) {
        const std::uint8_t *object = pointer(group, ent::at_group_objects + ent::word_bytes * static_cast<std::uint32_t>(k));
        const std::uint8_t *name =
            own_names ? pointer(group, ent::at_group_objects + ent::word_bytes * static_cast<std::uint32_t>(n + k))
                      : pointer(object, ent::at_name);
        if (!write_object(object, name))
            return false;
    }
    // The separator after the last value becomes a blank.
    if (a.ld_char_pending) {
        a.ld_char_pending = 0;
        if (!l.opt_Lo && !list_place(" ", 1))
            return false;
    } else if (!l.opt_Lo && a.ld_out_pos > a.rec_start && a.ld_out_pos[-1] == static_cast<char>(a.ld_sep_char)) {
        a.ld_out_pos[-1] = ' ';
    }
    if (l.opt_X) {
        rzv_iuia->record_done = 1;
        return list_new_record(false) && list_place("&end", 4);
    }
    return list_place("/", 1);
}

} // namespace rzv
