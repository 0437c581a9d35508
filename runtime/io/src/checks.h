// The run-time checks behind rzv_debg: the check state, the reading of
// requests and entity descriptors, and the reports. Shared by the
// reference checks, the undefined-value checks and the argument checks.
#ifndef RZV_CHECKS_H
#define RZV_CHECKS_H

#include "runtime.h"
#include "rzv/check_request.h"
#include "rzv/storage_request.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace rzv::checks {

namespace ck = rzv::check;
namespace ent = rzv::entity;
namespace rs = rzv::storage;

inline std::int32_t word(const std::uint8_t *p, std::uint32_t at)
{
    return read_at<std::int32_t>(p, at);
}
inline const std::uint8_t *pointer(const std::uint8_t *p, std::uint32_t at)
{
    return read_at<const std::uint8_t *>(p, at);
}
// The data address an array descriptor holds: 0 for no descriptor or an
// unallocated array.
inline std::uintptr_t allocated_base(const std::uint8_t *descriptor)
{
    return descriptor ? static_cast<std::uint32_t>(word(descriptor, 4 * rs::word_base)) : 0;
}

// A recorded array shape.
struct ShapeRecord {
    std::uint16_t rank;
    std::int32_t extents[30];
    ShapeRecord *group;  // the next record of the same group
    ShapeRecord *stack;  // the record pushed before
    std::uint16_t name_length;
    char name[256];
};

// A recorded pointer association.
struct Association {
    std::int32_t *pointer;
    void *target;
    Association *previous;
    Association *next;
};

inline constexpr std::size_t specification_bytes = 360;
inline constexpr std::size_t reference_bytes = 1400;

// A dummy descriptor given a usable size, with the values a later actual
// is matched against: the descriptor may lie in the frame of a procedure
// that has returned, and is then not read again.
struct MarkedDummy {
    const std::uint8_t *d;
    std::uintptr_t frame;        // the stack position of the entry that marked it
    std::uintptr_t address;
    const std::uint8_t *name;
    std::int32_t size;
    std::uint8_t rank;
};

// The state of one thread's checks: each thread of a team checks with
// its own.
struct CheckState {
    ShapeRecord *shapes;
    char specification[specification_bytes];
    char reference[reference_bytes];
    std::uint8_t busy;
    std::uint8_t depth;          // nested calls running
    std::uintptr_t current;      // the address a component walk has reached
    const std::uint8_t *actuals; // the recorded call's actual-argument list
    const std::uint8_t *dummies; // the current entry's dummy-argument list
    bool call_recorded;
    bool interface_reported;     // 1569 given for the recorded call at its entry
    std::int32_t call_line;
    std::uint8_t call_position;
    std::uint8_t callee_length;
    char callee[240];
    // The dummy descriptors most recently given a usable size, for the
    // actuals that pass those dummies on.
    MarkedDummy marked[16];
    std::uint8_t marked_next;
    // The stack position of the request being checked (a lower address is
    // deeper) and that of the entry whose list dummies holds.
    std::uintptr_t frame;
    std::uintptr_t dummies_frame;
};

// The calling thread's state.
CheckState &state();

// The current entry's dummy-argument list; null when there is none or the
// entry has returned (its list was recorded deeper than the request).
const std::uint8_t *entry_dummies();

// The compile-option word, read at the program's first check.
std::int32_t check_options();

// A bounded text: appends stop at the buffer's end, and a text that did
// not fit ends in "...".
class Text {
  public:
    Text(char *buffer, std::size_t size) : buffer_(buffer), size_(size) {}
    void put(const char *text, std::size_t n);
    void put(const char *text) { put(text, std::strlen(text)); }
    void put(char c) { put(&c, 1); }
    void number(std::int64_t value);
    // The finished text's length.
    std::size_t finish();
    const char *data() const { return buffer_; }

  private:
    char *buffer_;
    std::size_t size_;
    std::size_t n_ = 0;
    bool cut_ = false;
};

// An entity descriptor as the checks read it.
struct Entity {
    const std::uint8_t *d;

    std::uint8_t rank() const { return d[ent::at_rank]; }
    std::uint8_t type() const { return d[ent::at_type]; }
    std::uint8_t flags_a() const { return d[ent::at_attributes]; }
    std::uint8_t flags_b() const { return d[ck::at_flags_b]; }
    std::uint8_t flags_c() const { return d[ck::at_flags_c]; }
    std::uint8_t flags_d() const { return d[ck::at_flags_d]; }
    std::int32_t length() const { return word(d, ent::at_length); }
    std::uintptr_t address() const { return static_cast<std::uint32_t>(word(d, ent::at_location)); }
    const std::uint8_t *name() const { return pointer(d, ent::at_name); }
    bool derived() const { return type() == ck::type_derived; }
    std::uint32_t components() const
    {
        return derived() ? static_cast<std::uint32_t>(word(d, ent::at_components)) : 0;
    }
    const std::uint8_t *component(std::uint32_t k) const { return pointer(d, ent::at_tail + 4 * k); }
    bool array() const { return (flags_a() & ent::attr_array) != 0 || rank() > 0; }
    bool described_by_array_descriptor() const
    {
        return (flags_a() & (ent::attr_allocatable | ent::attr_pointer)) != 0;
    }
    bool is_component() const { return (flags_b() & ent::flag_component) != 0; }
    std::uint32_t size_at() const { return ent::size_offset(components()); }
    std::uint32_t triples_at() const { return ent::triples_offset(components()); }
    std::uint32_t area_at() const { return ck::subscript_area(components(), rank(), derived()); }
    // Characters of one element (national characters take two bytes).
    std::int32_t characters() const { return type() == ck::type_national ? length() / 2 : length(); }
    bool assumed_size() const { return (flags_b() & ck::b_assumed_size) != 0; }
};

// The bounds of an array: from the descriptor's triples or from an array
// descriptor.
struct Dimensions {
    const std::uint8_t *base = nullptr;
    std::uint32_t step = 0;    // bytes from one dimension to the next
    std::int32_t size = 0;     // total bytes
    std::int32_t count = -1;   // elements (array descriptors only)
    std::int32_t lower(std::uint32_t k) const { return word(base, step * k); }
    std::int32_t upper(std::uint32_t k) const { return word(base, step * k + 4); }
    std::int32_t multiplier(std::uint32_t k) const { return word(base, step * k + 8); }
};

// The array descriptor an entity's address word (or, for a component,
// the component walk) points to; null when there is none.
const std::uint8_t *array_descriptor(const Entity &e);

// The dimensions of an array entity; false when it has none to check (an
// array descriptor that is absent or not allocated).
bool dimensions_of(const Entity &e, Dimensions &out);

// Whether one of the checked dimensions is empty (the last is skipped for
// an assumed-size array without an array descriptor).
bool zero_size(const Entity &e, const Dimensions &dims);

// The name record's text, or "*****".
void name_of(const std::uint8_t *record, const char **text, std::size_t *length);

// Reports message number for request with its inserts (at most five).
void report(std::int32_t number, const std::uint8_t *request, const ErrorInsert *inserts, std::int32_t count);
// The same with the request's line and position given apart.
// With ep_no_recovery in flags2 the program ends after the message.
void report_at(std::int32_t number, std::int32_t line, std::uint8_t position, const ErrorInsert *inserts,
               std::int32_t count, std::uint8_t flags2 = 0);
// A report whose only insert is the descriptor's name.
void report_name(std::int32_t number, const std::uint8_t *request, const std::uint8_t *descriptor);
// Message 324 for an unallocated array with array descriptor array. A
// reference of its element or section (or of a component through it), or
// of the whole array while its descriptor still holds a size (after a
// DEALLOCATE), would go through the null base: no corrective action is
// possible and the program ends after the message.
void report_unallocated(const std::uint8_t *request, const std::uint8_t *descriptor, const std::uint8_t *array,
                        bool through_base);
// True when a reference of the form reads the array's storage.
bool reads_through_base(std::uint8_t form);

// The texts of a reference's subscripts (joined by ",", a triplet as
// lower:upper:stride) and of its substring (start:end); words is the width
// of a section's subscript-area entry.
void subscripts_text(Text &t, std::uint8_t form, std::uint32_t words, const Entity &e, const std::uint8_t *area);
void substring_text(Text &t, std::uint8_t form, std::uint32_t words, const Entity &e, const std::uint8_t *area);
std::uint32_t substring_word(std::uint8_t form, std::uint32_t words, std::uint32_t rank);

// The subscript and substring check of one reference; non-zero when it
// reported or nothing more is to be checked.
std::int32_t subscript_check(const std::uint8_t *request);
// The shape check of kind 48.
void shape_check(const std::uint8_t *request);
// The undefined-value check of kinds 11, 24 and 49.
void undefined_check(const std::uint8_t *request);
// The fill of kind 12.
void fill_locals(const std::uint8_t *request);
// Kinds 41 and 40.
void record_call(const std::uint8_t *request);
void entry_check(const std::uint8_t *request);
void interface_check(const std::uint8_t *request);

// Whether the current entry has a dummy list (the enforcement of the
// actual's usable size).
inline bool in_checked_entry()
{
    return state().dummies != nullptr;
}

} // namespace rzv::checks

#endif
