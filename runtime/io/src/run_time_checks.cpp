// The checking entry rzv_debg: the check state, the nesting rule, the
// dispatch on the request's kind, the component path walk and the small
// checks (optional arguments, allocation, array extents, pointers, DO
// loops, the shape stack, pointer associations).
#include "checks.h"
#include "rzv/parallel.h"

#include <algorithm>


extern "C" RZV_CDECL std::int32_t rzv_xrcp();

namespace rzv::checks {

namespace {

// Each thread's own state; a thread of a team starts with an empty one.
thread_local CheckState the_state;

// Shared by the threads: the option word and the pointer associations
// (a DEALLOCATE in one thread disassociates the pointers set in any),
// the associations under the library lock while a team runs.
std::int32_t options_word;
std::int32_t options_read;   // 1 once options_word holds the word
Association *head;
Association *tail;

// Nested calls allowed while a check runs (an error exit running checked
// code); one more is refused.
constexpr std::uint8_t most_nested = 2;

const char stars[] = "*****";

} // namespace

CheckState &state()
{
    return the_state;
}

std::int32_t check_options()
{
    if (!__atomic_load_n(&options_read, __ATOMIC_ACQUIRE)) {
        parallel::TeamLock lock;
        if (!options_read) {
            options_word = rzv_xrcp();
            __atomic_store_n(&options_read, 1, __ATOMIC_RELEASE);
        }
    }
    return options_word;
}

void Text::put(const char *text, std::size_t n)
{
    if (cut_)
        return;
    // Room is kept for the closing "...".
    const std::size_t room = size_ > 3 ? size_ - 3 : 0;
    if (n > room - std::min(room, n_)) {
        std::size_t fits = room > n_ ? room - n_ : 0;
        std::memcpy(buffer_ + n_, text, fits);
        n_ += fits;
        cut_ = true;
        return;
    }
    std::memcpy(buffer_ + n_, text, n);
    n_ += n;
}

void Text::number(std::int64_t value)
{
    char digits[24];
    std::size_t n = 0;
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        digits[n++] = '-';
    char text[24];
    for (std::size_t i = 0; i < n; ++i)
        text[i] = digits[n - 1 - i];
    put(text, n);
}

std::size_t Text::finish()
{
    if (cut_ && size_ >= 3) {
        std::memcpy(buffer_ + n_, "...", 3);
        n_ += 3;
        cut_ = false;
    }
    return n_;
}

const std::uint8_t *array_descriptor(const Entity &e)
{
    if (e.is_component())
        return reinterpret_cast<const std::uint8_t *>(state().current);
    return reinterpret_cast<const std::uint8_t *>(e.address());
}

bool dimensions_of(const Entity &e, Dimensions &out)
{
    if (e.described_by_array_descriptor()) {
        const std::uint8_t *a = array_descriptor(e);
        if (!allocated_base(a))
            return false;
        out.base = a + 4 * rs::dimension_word(0, rs::dimension_lower);
        out.step = 4 * rs::words_per_dimension;
        out.size = word(a, 4 * rs::word_byte_size);
        out.count = word(a, 4 * rs::word_element_count);
        return true;
    }
    out.base = e.d + e.triples_at();
    out.step = ent::triple_bytes;
    out.size = word(e.d, e.size_at());
    return true;
}

bool zero_size(const Entity &e, const Dimensions &dims)
{
    std::uint32_t rank = e.rank();
    if (!e.described_by_array_descriptor() && e.assumed_size() && rank > 0)
        --rank;
    for (std::uint32_t k = 0; k < rank; ++k)
        if (dims.upper(k) < dims.lower(k))
            return true;
    return false;
}

void name_of(const std::uint8_t *record, const char **text, std::size_t *length)
{
    if (!record) {
        *text = stars;
        *length = 5;
        return;
    }
    *text = reinterpret_cast<const char *>(record + ent::at_name_text);
    *length = record[ent::at_name_length];
}

void report_at(std::int32_t number, std::int32_t line, std::uint8_t position, const ErrorInsert *inserts,
               std::int32_t count, std::uint8_t flags2)
{
    {
        // The parameter block is the program's one.
        parallel::TeamLock lock;
        ErrorParameterBlock &b = rzv_lca.epb;
        start_error_report(b, number);
        b.ep_line = line;
        b.ep_position = position;
        b.ep_flags2 = flags2;
        b.ep_record_info = nullptr;
        b.ep_insert_count = count > 5 ? 5 : count;
        for (std::int32_t i = 0; i < b.ep_insert_count; ++i)
            b.ep_inserts[i] = inserts[i];
        rzv_lca.error_monitor(&b.ep_number);
    }
    // The monitor returns without ending when the message was suppressed.
    if (flags2 & ep_no_recovery)
        rzv_lca.end_routine();
}

void report(std::int32_t number, const std::uint8_t *request, const ErrorInsert *inserts, std::int32_t count)
{
    report_at(number, word(request, ck::at_line), request[ck::at_position], inserts, count);
}

namespace {

void report_name_at(std::int32_t number, const std::uint8_t *request, const std::uint8_t *descriptor,
                    std::uint8_t flags2)
{
    const char *text;
    std::size_t length;
    name_of(descriptor ? Entity{descriptor}.name() : nullptr, &text, &length);
    ErrorInsert insert{text, insert_text, static_cast<std::uint16_t>(length)};
    report_at(number, word(request, ck::at_line), request[ck::at_position], &insert, 1, flags2);
}

} // namespace

void report_name(std::int32_t number, const std::uint8_t *request, const std::uint8_t *descriptor)
{
    report_name_at(number, request, descriptor, 0);
}

void report_unallocated(const std::uint8_t *request, const std::uint8_t *descriptor, const std::uint8_t *array,
                        bool through_base)
{
    const bool sized = array && word(array, 4 * rs::word_byte_size) != 0;
    report_name_at(324, request, descriptor, through_base || sized ? ep_no_recovery : 0);
}

bool reads_through_base(std::uint8_t form)
{
    return form == ck::form_element || form == ck::form_element_substring || form == ck::form_section ||
           form == ck::form_section_substring;
}

namespace {

// The descriptor the small checks name: the first path element's for a
// component path.
const std::uint8_t *checked_descriptor(const std::uint8_t *request)
{
    if (request[ck::at_form] == ck::form_path) {
        if (word(request, ck::at_path_count) <= 0)
            return nullptr;
        const std::uint8_t *element = pointer(request, ck::at_path);
        return element ? pointer(element, ck::at_element_descriptor) : nullptr;
    }
    return pointer(request, ck::at_descriptor);
}

// An absent optional dummy: message 1575; true when reported.
bool absent_optional(const std::uint8_t *request)
{
    const std::uint8_t *d = checked_descriptor(request);
    if (!d)
        return false;
    Entity e{d};
    if (!(e.flags_d() & ck::d_optional) || e.address() != 0)
        return false;
    report_name(1575, request, d);
    return true;
}

// An allocatable array not allocated: message 324.
void unallocated(const std::uint8_t *request)
{
    const std::uint8_t *d = checked_descriptor(request);
    if (!d)
        return;
    Entity e{d};
    if (!(e.flags_a() & ent::attr_allocatable))
        return;
    const auto *a = reinterpret_cast<const std::uint8_t *>(e.address());
    if (allocated_base(a))
        return;
    // A component path goes on through the array when it has more parts.
    bool through = reads_through_base(request[ck::at_form]);
    if (request[ck::at_form] == ck::form_path) {
        const std::uint8_t *element = pointer(request, ck::at_path);
        through = word(request, ck::at_path_count) > 1 || reads_through_base(element[ck::at_element_form]);
    }
    report_unallocated(request, d, a, through);
}

// The subscript checks of a reference, walking a component path; the
// result is non-zero when any check answered non-zero.
std::int32_t reference_subscripts(const std::uint8_t *request)
{
    if (request[ck::at_form] != ck::form_path)
        return subscript_check(request);
    CheckState &s = state();
    s.current = 0;
    const std::int32_t count = word(request, ck::at_path_count);
    if (count <= 0)
        return 0;
    const std::uint8_t *first = pointer(request, ck::at_path);
    if (!first || !pointer(first, ck::at_element_descriptor) ||
        Entity{pointer(first, ck::at_element_descriptor)}.address() == 0)
        return 1;
    std::int32_t answer = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t *element = pointer(request, ck::at_path + 4 * static_cast<std::uint32_t>(i));
        const std::uint8_t *d = element ? pointer(element, ck::at_element_descriptor) : nullptr;
        if (!d)
            break;
        Entity e{d};
        if (e.is_component())
            s.current += e.address();
        else
            s.current = e.address();
        if (e.is_component() && (e.flags_a() & ent::attr_allocatable))
            break;
        const std::uint8_t form = element[ck::at_element_form];
        if (form >= ck::form_element && form <= ck::form_section_substring) {
            std::uint8_t one[ck::request_head_bytes] = {};
            std::memcpy(one, request, 8);
            one[ck::at_form] = form;
            std::memcpy(one + ck::at_descriptor, &d, sizeof d);
            if (subscript_check(one) != 0)
                answer = 1;
        }
        if (e.described_by_array_descriptor() && s.current)
            s.current = static_cast<std::uint32_t>(word(reinterpret_cast<const std::uint8_t *>(s.current), 0));
    }
    return answer;
}

// Kind 19: every dimension of an array being defined has a positive extent.
void positive_extents(const std::uint8_t *request)
{
    const std::uint8_t *d = pointer(request, ck::at_descriptor);
    if (!d)
        return;
    Entity e{d};
    const bool allocatable = (e.flags_a() & ent::attr_allocatable) != 0;
    Dimensions dims;
    if (e.described_by_array_descriptor()) {
        const auto *a = reinterpret_cast<const std::uint8_t *>(e.address());
        if (!a)
            return;
        dims.base = a + 4 * rs::dimension_word(0, rs::dimension_lower);
        dims.step = 4 * rs::words_per_dimension;
    } else {
        dims.base = d + e.triples_at();
        dims.step = ent::triple_bytes;
    }
    std::uint32_t rank = e.rank();
    if (!allocatable && e.assumed_size() && rank > 0)
        --rank;
    for (std::uint32_t k = 0; k < rank; ++k)
        if (dims.upper(k) < dims.lower(k)) {
            report_name(allocatable ? 321 : 319, request, d);
            return;
        }
}

// Whether two values of a type code differ, by the type's width (REAL(4)
// and REAL(8) as floating values, so a NaN differs from everything).
bool differ(const std::uint8_t *a, const std::uint8_t *b, std::uint8_t type)
{
    switch (type) {
    case ck::type_int1:
        return a[0] != b[0];
    case ck::type_int2:
        return read_at<std::uint16_t>(a, 0) != read_at<std::uint16_t>(b, 0);
    case ck::type_int8:
        return read_at<std::uint64_t>(a, 0) != read_at<std::uint64_t>(b, 0);
    case ck::type_real4:
        return !(read_at<float>(a, 0) == read_at<float>(b, 0));
    case ck::type_real8:
        return !(read_at<double>(a, 0) == read_at<double>(b, 0));
    case ck::type_real16:
        return std::memcmp(a, b, 16) != 0;
    default:
        return read_at<std::uint32_t>(a, 0) != read_at<std::uint32_t>(b, 0);
    }
}

// Whether the value at p is zero: -0.0 is, a NaN is not.
bool is_zero(const std::uint8_t *p, std::uint8_t type)
{
    static const std::uint8_t zeros[16] = {};
    return !differ(p, zeros, type);
}

// A name insert of a small check's name word, or "*****".
ErrorInsert name_insert(const std::uint8_t *record)
{
    const char *text;
    std::size_t length;
    name_of(record, &text, &length);
    return ErrorInsert{text, insert_text, static_cast<std::uint16_t>(length)};
}

void zero_increment(const std::uint8_t *request)
{
    const std::uint8_t *increment = pointer(request, ck::at_increment);
    if (!increment || !is_zero(increment, request[ck::at_type_code]))
        return;
    char text[8 + 256];
    Text t(text, sizeof text);
    if (const std::uint8_t *name = pointer(request, ck::at_increment_name)) {
        t.put("(NAME:");
        t.put(reinterpret_cast<const char *>(name + ent::at_name_text), name[ent::at_name_length]);
        t.put(").");
    } else {
        t.put(".");
    }
    ErrorInsert insert{text, insert_text, static_cast<std::uint16_t>(t.finish())};
    report(1573, request, &insert, 1);
}

void redefined_do_variable(const std::uint8_t *request)
{
    const std::uint8_t *variable = pointer(request, ck::at_do_variable);
    const std::uint8_t *copy = pointer(request, ck::at_do_copy);
    if (!variable || !copy || !differ(variable, copy, request[ck::at_type_code]))
        return;
    ErrorInsert insert = name_insert(pointer(request, ck::at_do_name));
    report(1574, request, &insert, 1);
}

void not_associated(const std::uint8_t *request)
{
    if (word(request, ck::at_association) != 0)
        return;
    ErrorInsert insert = name_insert(pointer(request, ck::at_pointer_name));
    report(1572, request, &insert, 1);
}

void associate(const std::uint8_t *request)
{
    parallel::TeamLock lock;
    auto *variable = reinterpret_cast<std::int32_t *>(const_cast<std::uint8_t *>(pointer(request, ck::at_pointer_variable)));
    void *target = const_cast<std::uint8_t *>(pointer(request, ck::at_pointer_target));
    for (Association *a = head; a; a = a->next)
        if (a->pointer == variable) {
            a->target = target;
            return;
        }
    auto *a = static_cast<Association *>(get_storage(sizeof(Association)));
    if (!a)
        return;
    *a = Association{variable, target, tail, nullptr};
    (tail ? tail->next : head) = a;
    tail = a;
}

void forget(Association *a)
{
    (a->previous ? a->previous->next : head) = a->next;
    (a->next ? a->next->previous : tail) = a->previous;
    free_storage(a);
}

void release(const std::uint8_t *request)
{
    parallel::TeamLock lock;
    const auto start = reinterpret_cast<std::uintptr_t>(pointer(request, ck::at_release_start));
    const auto end = start + static_cast<std::uint32_t>(word(request, ck::at_release_length));
    const auto *named = reinterpret_cast<const std::int32_t *>(pointer(request, ck::at_release_pointer));
    for (Association *a = head; a;) {
        Association *next = a->next;
        const auto target = reinterpret_cast<std::uintptr_t>(a->target);
        if (request[ck::at_form] == ck::release_storage) {
            // Into the storage (a zero-sized block's pointers point at its start).
            if (target >= start && (target < end || target == start)) {
                if (a->pointer != named && a->pointer)
                    *a->pointer = 0;
                forget(a);
            }
        } else if (a->pointer == named) {
            if (a->pointer && request[ck::at_form] == ck::release_pointer)
                *a->pointer = 0;
            forget(a);
        }
        a = next;
    }
}

void push_shape()
{
    CheckState &s = state();
    auto *r = static_cast<ShapeRecord *>(get_storage(sizeof(ShapeRecord)));
    if (!r)
        return;
    std::memset(r, 0, sizeof *r);
    r->stack = s.shapes;
    s.shapes = r;
}

void pop_shape()
{
    CheckState &s = state();
    ShapeRecord *r = s.shapes;
    if (!r)
        return;
    s.shapes = r->stack;
    while (r) {
        ShapeRecord *next = r->group;
        free_storage(r);
        r = next;
    }
}

void dispatch(const std::uint8_t *request)
{
    switch (request[ck::at_kind]) {
    case ck::kind_subscripts:
        reference_subscripts(request);
        break;
    case ck::kind_defined:
        undefined_check(request);
        break;
    case ck::kind_fill:
        fill_locals(request);
        break;
    case ck::kind_present_allocated:
        if (!absent_optional(request))
            unallocated(request);
        break;
    case ck::kind_positive_extents:
        positive_extents(request);
        break;
    case ck::kind_subscripts_defined:
        if (request[ck::at_form] == ck::form_path && word(request, ck::at_path_count) <= 0)
            undefined_check(request);
        else if (reference_subscripts(request) == 0)
            undefined_check(request);
        break;
    case ck::kind_present_subscripts:
        if (absent_optional(request))
            break;
        reference_subscripts(request);
        unallocated(request);
        break;
    case ck::kind_shape_push:
        push_shape();
        break;
    case ck::kind_shape_pop:
        pop_shape();
        break;
    case ck::kind_entry:
        entry_check(request);
        break;
    case ck::kind_call:
        record_call(request);
        break;
    case ck::kind_entry_interface:
        interface_check(request);
        break;
    case ck::kind_shape:
        shape_check(request);
        break;
    case ck::kind_present_defined:
        if (!absent_optional(request))
            undefined_check(request);
        break;
    case ck::kind_associated:
        not_associated(request);
        break;
    case ck::kind_increment:
        zero_increment(request);
        break;
    case ck::kind_do_variable:
        redefined_do_variable(request);
        break;
    case ck::kind_associate:
        associate(request);
        break;
    case ck::kind_release:
        release(request);
        break;
    default:
        break;
    }
}

} // namespace

} // namespace rzv::checks

using namespace rzv;
using namespace rzv::checks;

extern "C" RZV_CDECL void rzv_debg(const std::uint8_t *request)
{
    ensure_started();
    if (!request)
        return;
    check_options();
    CheckState &s = state();
    const bool nested = s.busy != 0;
    if (nested) {
        if (s.depth >= most_nested) {
            report(902, request, nullptr, 0);
            return;
        }
        ++s.depth;
    } else {
        s.busy = 1;
    }
    // The caller's stack position: lists and marks recorded deeper belong
    // to procedures that have returned.
    const std::uintptr_t frame = s.frame;
    s.frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    dispatch(request);
    s.frame = frame;
    if (nested)
        --s.depth;
    else
        s.busy = 0;
}
