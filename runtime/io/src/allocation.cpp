// ALLOCATE, DEALLOCATE and the storage of temporaries: rzv_xalc and
// rzv_xdal serve the allocation control blocks of compiled code through
// one cache of freed blocks, rzv_xadt and rzv_xddt the automatic
// temporaries through another. Every block carries a 64-byte header on a
// 64-byte boundary in front of its data; the word before the header holds
// the address the platform's allocator returned. While a team runs, the
// entries that reach the caches hold the library lock.
#include "platform/rt_platform.h"
#include "runtime.h"
#include "rzv/parallel.h"
#include "rzv/storage_request.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

using namespace rzv;
namespace rs = rzv::storage;

namespace {

struct BlockHeader;

// Cache control area: six words.
struct CacheArea {
    std::int32_t cached;     // free blocks held
    std::int32_t limit;      // most free blocks held
    BlockHeader *head;       // newest free block
    BlockHeader *tail;       // oldest free block
    std::int32_t held;       // bytes of all blocks, in use or free
    std::int32_t most_held;  // the largest number of bytes held
};

struct BlockHeader {
    std::uint32_t size;      // data bytes, a multiple of 64
    BlockHeader *previous;
    BlockHeader *next;
    void *data;
    CacheArea *owner;
    std::uint8_t form;        // form byte of the allocating statement
    std::uint8_t object_kind; // its object kind (object-list form)
    std::uint32_t requested;  // the bytes ALLOCATE asked for, or unknown_size
};

// The requested size of a block no ALLOCATE statement gave out.
constexpr std::uint32_t unknown_size = 0xffffffffu;

constexpr std::uint32_t header_bytes = 64;
constexpr std::uint32_t block_alignment = 64;
static_assert(sizeof(BlockHeader) <= header_bytes);
static_assert(sizeof(void *) != 4 || offsetof(BlockHeader, form) == 20);
static_assert(sizeof(void *) != 4 || offsetof(BlockHeader, object_kind) == 21);

CacheArea *allocate_cache;   // rzv_xalc and rzv_xdal
CacheArea *temporary_cache;  // rzv_xadt and rzv_xddt

// 0 not yet known, 1 off, 2 on.
std::uint8_t lib_alloc_trace_flag;

template <class T> T get(const std::uint8_t *p, std::uint32_t at)
{
    T v;
    std::memcpy(&v, p + at, sizeof v);
    return v;
}

template <class T> void put(std::uint8_t *p, std::uint32_t at, T v)
{
    std::memcpy(p + at, &v, sizeof v);
}

std::uint8_t *pointer_at(const std::uint8_t *p, std::uint32_t at)
{
    return get<std::uint8_t *>(p, at);
}

bool is_list_form(std::uint8_t form)
{
    return form == rs::form_list || form == rs::form_list_initialised;
}

// The statement's view of its control block.
struct Request {
    std::uint8_t *block;
    std::uint8_t kind;
    std::uint8_t form;
    std::int32_t count;
    std::int32_t *stat;

    explicit Request(std::uint8_t *b)
        : block(b), kind(b[rs::at_kind]), form(b[rs::at_form]), count(get<std::int32_t>(b, rs::at_count)),
          stat(get<std::int32_t *>(b, rs::at_stat))
    {
    }
    bool list() const { return is_list_form(form); }
    // The descriptor of object i (from 0).
    std::uint8_t *descriptor(std::int32_t i) const
    {
        if (list())
            return pointer_at(pointer_at(block, rs::at_descriptors), rs::list_entry_bytes * static_cast<std::uint32_t>(i));
        return pointer_at(block, rs::at_objects + 4 * static_cast<std::uint32_t>(i));
    }
    std::uint8_t object_kind(std::int32_t i) const
    {
        const std::uint8_t *kinds = list() ? pointer_at(block, rs::at_object_kinds) : nullptr;
        return kinds ? kinds[rs::list_entry_bytes * static_cast<std::uint32_t>(i)] : 0;
    }
    // The name record of object i, or null.
    const std::uint8_t *name(std::int32_t i) const
    {
        const std::uint8_t *names = list() ? pointer_at(block, rs::at_names) : nullptr;
        return names ? pointer_at(names, rs::list_entry_bytes * static_cast<std::uint32_t>(i)) : nullptr;
    }
};

std::uint8_t *address_of(const std::uint8_t *descriptor)
{
    return get<std::uint8_t *>(descriptor, rs::descriptor_address);
}

void set_address(std::uint8_t *descriptor, void *address)
{
    put(descriptor, rs::descriptor_address, address);
}

// ---- failures ----------------------------------------------------------------------

// Eight decimal digits with leading zeros.
void eight_digits(char *out, std::uint32_t v)
{
    for (int k = 7; k >= 0; --k) {
        out[k] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
}

std::uint32_t kilobytes(std::uint64_t bytes)
{
    std::uint64_t kb = (bytes + 1023) / 1024;
    return kb > 99999999 ? 99999999u : static_cast<std::uint32_t>(kb);
}

// The STAT= variable takes the error; without one the monitor reports it.
// True when the monitor is to be called.
bool store_status(const std::uint8_t *block, std::int32_t number, bool with_stat = true)
{
    if (std::int32_t *stat = block && with_stat ? get<std::int32_t *>(block, rs::at_stat) : nullptr) {
        *stat = number;
        return false;
    }
    return true;
}

void from_block(ErrorParameterBlock &b, const std::uint8_t *block)
{
    if (!block)
        return;
    b.ep_line = get<std::int32_t>(block, rs::at_line);
    b.ep_position = block[rs::at_position];
}

// Message 912: the bytes the cache holds and the bytes asked for.
void report_shortage(const std::uint8_t *block, const CacheArea *area, std::uint64_t required, bool with_stat)
{
    if (!store_status(block, 912, with_stat))
        return;
    static char used[8], wanted[8];
    eight_digits(used, kilobytes(area ? static_cast<std::uint32_t>(area->held) : 0));
    eight_digits(wanted, kilobytes(required));
    ErrorParameterBlock &b = rzv_lca.epb;
    start_error_report(b, 912, origin_dynamic_area);
    from_block(b, block);
    b.ep_record_info = nullptr;
    b.ep_insert_count = 2;
    b.ep_inserts[0] = {used, insert_text, 8};
    b.ep_inserts[1] = {wanted, insert_text, 8};
    rzv_lca.error_monitor(&b.ep_number);
}

// Messages 1001 and 1003-1005 for object i; the object-list form names it.
void report_object_error(const Request &r, std::int32_t number, std::int32_t i)
{
    if (!store_status(r.block, number))
        return;
    static char text[300];
    std::size_t n = 0;
    if (r.list()) {
        n = static_cast<std::size_t>(std::snprintf(text, sizeof text, "(%d-TH ARGUMENT:\xff", static_cast<int>(i + 1)));
        if (const std::uint8_t *name = r.name(i)) {
            std::size_t length = name[0];
            if (length > sizeof text - n - 2)
                length = sizeof text - n - 2;
            std::memcpy(text + n, name + 2, length);
            n += length;
        }
        text[n++] = '\xff';
        text[n++] = ')';
    }
    ErrorParameterBlock &b = rzv_lca.epb;
    start_error_report(b, number);
    from_block(b, r.block);
    b.ep_record_info = nullptr;
    b.ep_insert_count = 1;
    b.ep_inserts[0] = {text, insert_text, static_cast<std::uint16_t>(n)};
    rzv_lca.error_monitor(&b.ep_number);
}

// ---- the live blocks ---------------------------------------------------------------

// The data addresses of the blocks given out and not yet given back, in an
// open-addressed table that doubles when half full.
class LiveBlocks {
  public:
    bool contains(const void *data) const
    {
        if (!slots_)
            return false;
        for (std::uint32_t k = first(data);; k = (k + 1) & (capacity_ - 1)) {
            if (slots_[k] == data)
                return true;
            if (!slots_[k])
                return false;
        }
    }
    // False when the table cannot grow.
    bool insert(const void *data)
    {
        if ((used_ + 1) * 2 > capacity_ && !grow())
            return false;
        place(data);
        ++count_;
        return true;
    }
    void erase(const void *data)
    {
        if (!slots_)
            return;
        for (std::uint32_t k = first(data);; k = (k + 1) & (capacity_ - 1)) {
            if (!slots_[k])
                return;
            if (slots_[k] == data) {
                slots_[k] = removed();
                --count_;
                return;
            }
        }
    }

  private:
    static const void *removed() { return reinterpret_cast<const void *>(std::uintptr_t{1}); }
    std::uint32_t first(const void *data) const
    {
        auto v = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(data) >> 6);
        return (v * 2654435761u) & (capacity_ - 1);
    }
    void place(const void *data)
    {
        std::uint32_t k = first(data);
        while (slots_[k] && slots_[k] != removed())
            k = (k + 1) & (capacity_ - 1);
        if (!slots_[k])
            ++used_;
        slots_[k] = data;
    }
    bool grow()
    {
        std::uint32_t wanted = capacity_ ? capacity_ : 64;
        while ((count_ + 1) * 2 > wanted)
            wanted *= 2;
        if (wanted > (1u << 28))
            return false;
        auto *fresh = static_cast<const void **>(platform::heap_alloc_zeroed(sizeof(void *) * wanted));
        if (!fresh)
            return false;
        const void **old = slots_;
        std::uint32_t old_capacity = capacity_;
        slots_ = fresh;
        capacity_ = wanted;
        used_ = 0;
        for (std::uint32_t k = 0; k < old_capacity; ++k)
            if (old[k] && old[k] != removed())
                place(old[k]);
        platform::heap_free(old);
        return true;
    }
    const void **slots_ = nullptr;
    std::uint32_t capacity_ = 0; // a power of two
    std::uint32_t used_ = 0;     // slots not empty, removed ones included
    std::uint32_t count_ = 0;    // live addresses
};

LiveBlocks live_blocks;

// ---- the caches --------------------------------------------------------------------

std::int32_t cache_limit()
{
    char text[32];
    long n = platform::environment_value("RUVI_DVT_BUFFER", text, sizeof text);
    if (n <= 0)
        return 3;
    std::int64_t v = 0;
    for (long k = 0; k < n; ++k) {
        if (text[k] < '0' || text[k] > '9')
            return 3;
        v = v * 10 + (text[k] - '0');
        if (v > 0x7fffffff)
            v = 0x7fffffff;
    }
    return static_cast<std::int32_t>(v);
}

CacheArea *cache_area(CacheArea *&area, const std::uint8_t *block, bool with_stat)
{
    if (area)
        return area;
    auto *a = static_cast<CacheArea *>(rzv_xget_align(block_alignment, sizeof(CacheArea)));
    if (!a) {
        report_shortage(block, nullptr, header_bytes, with_stat);
        return nullptr;
    }
    std::memset(a, 0, sizeof *a);
    a->limit = cache_limit();
    area = a;
    return a;
}

BlockHeader *header_of(void *data)
{
    return reinterpret_cast<BlockHeader *>(static_cast<std::uint8_t *>(data) - header_bytes);
}

void unlink(CacheArea *a, BlockHeader *h)
{
    if (h->previous)
        h->previous->next = h->next;
    else
        a->head = h->next;
    if (h->next)
        h->next->previous = h->previous;
    else
        a->tail = h->previous;
    h->previous = h->next = nullptr;
    if (--a->cached <= 0) {
        a->cached = 0;
        a->head = a->tail = nullptr;
    }
}

void release_to_platform(CacheArea *a, BlockHeader *h)
{
    a->held -= static_cast<std::int32_t>(h->size);
    rzv_xfree_align(h);
}

std::uint64_t rounded_size(std::uint64_t bytes)
{
    return (bytes + block_alignment - 1) / block_alignment * block_alignment;
}

// A block of at least size data bytes from the cache, or a new one; null
// after a failure (reported, or stored in the block's STAT= when with_stat).
void *take_block(CacheArea *&area, std::int32_t size, const std::uint8_t *block, bool with_stat)
{
    CacheArea *a = cache_area(area, block, with_stat);
    if (!a)
        return nullptr;
    std::uint32_t want = size > 0 ? static_cast<std::uint32_t>(size) : 8;
    for (BlockHeader *h = a->head; h; h = h->next)
        if (h->size >= want) {
            if (!live_blocks.insert(h->data)) {
                report_shortage(block, a, header_bytes, with_stat);
                return nullptr;
            }
            unlink(a, h);
            h->requested = unknown_size;
            return h->data;
        }
    std::uint64_t rounded = rounded_size(want);
    void *raw = rounded + header_bytes <= 0x7fffffff
                    ? rzv_xget_align(block_alignment, static_cast<std::int32_t>(rounded + header_bytes))
                    : nullptr;
    if (!raw) {
        report_shortage(block, a, rounded + header_bytes, with_stat);
        return nullptr;
    }
    auto *h = static_cast<BlockHeader *>(raw);
    if (!live_blocks.insert(static_cast<std::uint8_t *>(raw) + header_bytes)) {
        rzv_xfree_align(raw);
        report_shortage(block, a, rounded + header_bytes, with_stat);
        return nullptr;
    }
    std::memset(h, 0, header_bytes);
    h->size = static_cast<std::uint32_t>(rounded);
    h->requested = unknown_size;
    h->data = static_cast<std::uint8_t *>(raw) + header_bytes;
    h->owner = a;
    a->held += static_cast<std::int32_t>(rounded);
    if (a->held > a->most_held)
        a->most_held = a->held;
    return h->data;
}

// The block goes to the head of its cache's free list (the oldest one
// freed when the cache is full), or at once to the platform with limit 0.
void give_back(void *data)
{
    live_blocks.erase(data);
    BlockHeader *h = header_of(data);
    CacheArea *a = h->owner;
    if (a->limit <= 0) {
        release_to_platform(a, h);
        return;
    }
    if (a->cached >= a->limit && a->tail) {
        BlockHeader *oldest = a->tail;
        unlink(a, oldest);
        release_to_platform(a, oldest);
    }
    h->previous = nullptr;
    h->next = a->head;
    if (a->head)
        a->head->previous = h;
    else
        a->tail = h;
    a->head = h;
    ++a->cached;
}

// The address heads one of the given cache's blocks. Only a live block's
// header is read: any other address (a variable, perhaps at the start of a
// mapping) is answered from the set alone.
bool owns(const CacheArea *area, const void *data)
{
    if (!area || !data || reinterpret_cast<std::uintptr_t>(data) % 4 != 0 || !live_blocks.contains(data))
        return false;
    const BlockHeader *h = header_of(const_cast<void *>(data));
    return h->data == data && h->owner == area;
}

// ---- ALLOCATE ----------------------------------------------------------------------

// Allocates object i: false when the statement stops.
bool allocate_object(const Request &r, std::int32_t i, std::uint8_t *descriptor)
{
    std::int32_t size = get<std::int32_t>(descriptor, rs::descriptor_size);
    // An ALLOCATE statement's sizes are never negative: a word with its sign
    // bit set asks for 2 GiB or more, which no block holds.
    if (size < 0 && r.list()) {
        report_shortage(r.block, allocate_cache, rounded_size(static_cast<std::uint32_t>(size)) + header_bytes, true);
        return false;
    }
    void *data = take_block(allocate_cache, size, r.block, true);
    if (!data)
        return false;
    set_address(descriptor, data);
    BlockHeader *h = header_of(data);
    h->form = r.form;
    h->object_kind = r.object_kind(i);
    h->requested = size > 0 ? static_cast<std::uint32_t>(size) : 0;
    if (r.form == rs::form_list_initialised)
        if (const std::uint8_t *values = pointer_at(r.block, rs::at_initial_values))
            if (const std::uint8_t *record = pointer_at(values, rs::list_entry_bytes * static_cast<std::uint32_t>(i))) {
                std::int32_t element = get<std::int32_t>(record, rs::initial_element_size);
                const std::uint8_t *value = pointer_at(record, rs::initial_value);
                if (element > 0 && value)
                    for (std::int32_t k = 0; k + element <= (size > 0 ? size : 0); k += element)
                        std::memcpy(static_cast<std::uint8_t *>(data) + k, value, static_cast<std::size_t>(element));
            }
    return true;
}

void allocate(const Request &r)
{
    for (std::int32_t i = 0; i < r.count; ++i) {
        std::uint8_t *d = r.descriptor(i);
        if (!d)
            continue;
        bool checked = r.list() ? r.object_kind(i) == rs::object_allocatable : r.form == rs::form_allocatable;
        if (address_of(d) && checked) {
            report_object_error(r, 1001, i);
            return;
        }
        if (!allocate_object(r, i, d))
            return;
    }
    if (r.list())
        rzv_x_alloc_trace(r.block);
    if (r.stat)
        *r.stat = 0;
}

void allocate_unchecked(const Request &r)
{
    for (std::int32_t i = 0; i < r.count; ++i) {
        std::uint8_t *d = r.descriptor(i);
        if (!d)
            continue;
        if (get<std::int32_t>(d, rs::descriptor_size) <= 0) {
            set_address(d, nullptr);
            continue;
        }
        if (!allocate_object(r, i, d))
            return;
    }
}

// ---- DEALLOCATE --------------------------------------------------------------------

void release(std::uint8_t *descriptor)
{
    give_back(address_of(descriptor));
    set_address(descriptor, nullptr);
}

// A pointer to part of its block (a section or an element of the array
// ALLOCATE gave it) does not cover the bytes that ALLOCATE asked for.
bool covers_part(const std::uint8_t *descriptor)
{
    const BlockHeader *h = header_of(address_of(descriptor));
    std::int32_t size = get<std::int32_t>(descriptor, rs::descriptor_size);
    return h->requested != unknown_size && static_cast<std::uint32_t>(size > 0 ? size : 0) != h->requested;
}

void deallocate(const Request &r)
{
    if (r.list() && r.kind == rs::kind_deallocate)
        rzv_x_alloc_trace(r.block);
    for (std::int32_t i = 0; i < r.count; ++i) {
        std::uint8_t *d = r.descriptor(i);
        if (!d)
            continue;
        std::uint8_t *data = address_of(d);
        if (r.list()) {
            std::uint8_t kind = r.object_kind(i);
            if (!data) {
                if (kind == rs::object_allocatable || kind == rs::object_pointer) {
                    report_object_error(r, kind == rs::object_allocatable ? 1003 : 1004, i);
                    return;
                }
                continue;
            }
            // Storage this cache did not give out is never released.
            if (!owns(allocate_cache, data)) {
                report_object_error(r, kind == rs::object_pointer ? 1005 : 1003, i);
                return;
            }
            const BlockHeader *h = header_of(data);
            if (kind == rs::object_pointer && ((is_list_form(h->form) && h->object_kind != kind) || covers_part(d))) {
                report_object_error(r, 1005, i);
                return;
            }
        } else {
            if (!data) {
                if (r.form == rs::form_allocatable) {
                    report_object_error(r, 1003, i);
                    return;
                }
                continue;
            }
            if (!owns(allocate_cache, data)) {
                if (r.form == rs::form_allocatable || r.form == rs::form_pointer) {
                    report_object_error(r, r.form == rs::form_pointer ? 1005 : 1003, i);
                    return;
                }
                continue;
            }
            const BlockHeader *h = header_of(data);
            std::uint8_t expected = h->form;
            if (is_list_form(h->form))
                expected = h->object_kind == rs::object_allocatable ? rs::form_allocatable : rs::form_pointer;
            if (expected != r.form && r.form == rs::form_allocatable) {
                report_object_error(r, 1003, i);
                return;
            }
            if (r.form == rs::form_pointer && covers_part(d)) {
                report_object_error(r, 1005, i);
                return;
            }
        }
        release(d);
    }
    if (r.stat)
        *r.stat = 0;
}

void release_unchecked(const Request &r)
{
    for (std::int32_t i = 0; i < r.count; ++i) {
        std::uint8_t *d = r.descriptor(i);
        if (d && owns(allocate_cache, address_of(d)))
            release(d);
    }
    if (r.stat)
        *r.stat = 0;
}

// ---- array-constructor collection --------------------------------------------------

// One nesting level of rzv_xars: a buffer of `capacity` bytes, `used` of
// them filled, the element length of its items (-1 until the first).
struct CollectLevel {
    std::uint32_t capacity;
    std::uint32_t used;
    std::int32_t element_length;
    std::uint8_t *buffer;
};

struct CollectState {
    std::int32_t level = -1;     // the current level
    std::int32_t deepest = 0;    // levels the array holds
    CollectLevel *levels = nullptr;
    std::int32_t zero_length_count = 0;  // elements of length 0 counted
};
CollectState collect;

// Storage whose data start is moved up by 16 - (address mod 8) bytes, the
// platform's address kept in the word before it; null when none is left.
std::uint8_t *collect_storage(std::uint32_t bytes)
{
    auto *raw = static_cast<std::uint8_t *>(platform::heap_alloc(static_cast<std::size_t>(bytes) + 16));
    if (!raw) {
        report_shortage(nullptr, nullptr, static_cast<std::uint64_t>(bytes) + 16, false);
        return nullptr;
    }
    std::uint8_t *data = raw + 16 - (reinterpret_cast<std::uintptr_t>(raw) % 8);
    std::memcpy(data - sizeof raw, &raw, sizeof raw);
    return data;
}

void free_collect_storage(std::uint8_t *data)
{
    if (!data)
        return;
    void *raw;
    std::memcpy(&raw, data - sizeof raw, sizeof raw);
    platform::heap_free(raw);
}

bool open_level()
{
    CollectState &c = collect;
    if (c.level + 1 >= c.deepest) {
        std::int32_t depth = c.level + 2;
        auto *grown = static_cast<CollectLevel *>(
            platform::heap_alloc(sizeof(CollectLevel) * static_cast<std::size_t>(depth)));
        if (!grown) {
            report_shortage(nullptr, nullptr, sizeof(CollectLevel) * static_cast<std::uint64_t>(depth), false);
            return false;
        }
        if (c.levels) {
            std::memcpy(grown, c.levels, sizeof(CollectLevel) * static_cast<std::size_t>(c.level + 1));
            platform::heap_free(c.levels);
        }
        c.levels = grown;
        c.deepest = depth;
    }
    std::uint8_t *buffer = collect_storage(rs::collect_growth);
    if (!buffer)
        return false;
    c.levels[++c.level] = {rs::collect_growth, 0, -1, buffer};
    return true;
}

void close_level()
{
    CollectState &c = collect;
    free_collect_storage(c.levels[c.level].buffer);
    if (--c.level < 0) {
        platform::heap_free(c.levels);
        c.levels = nullptr;
        c.deepest = 0;
    }
}

std::int32_t dimension_value(const std::uint8_t *block, std::int32_t d, std::uint32_t field)
{
    const std::uint8_t *at =
        pointer_at(block, rs::collect_at_dimensions + rs::collect_dimension_bytes * static_cast<std::uint32_t>(d) + field);
    return at ? get<std::int32_t>(at, 0) : 0;
}

void add_item(const std::uint8_t *block)
{
    CollectState &c = collect;
    CollectLevel &l = c.levels[c.level];
    const std::int32_t length = get<std::int32_t>(block, rs::collect_at_length);
    if (l.element_length < 0) {
        l.element_length = length;
    } else if (length != l.element_length) {
        ErrorParameterBlock &b = rzv_lca.epb;
        start_error_report(b, 1006);
        b.ep_record_info = nullptr;
        b.ep_insert_count = 0;
        rzv_lca.error_monitor(&b.ep_number);
        return;
    }
    const std::int32_t rank = block[rs::collect_at_rank] > 7 ? 7 : block[rs::collect_at_rank];
    std::int64_t count = 1;
    std::int32_t extents[7] = {}, strides[7] = {};
    for (std::int32_t d = 0; d < rank; ++d) {
        strides[d] = dimension_value(block, d, 0);
        extents[d] = dimension_value(block, d, 4);
        count *= extents[d] > 0 ? extents[d] : 0;
    }
    if (length == 0) {
        c.zero_length_count += static_cast<std::int32_t>(count);
        return;
    }
    const std::uint64_t bytes = static_cast<std::uint64_t>(count) * static_cast<std::uint32_t>(length);
    if (l.used + bytes > 0x7fffffff) {
        report_shortage(nullptr, nullptr, l.used + bytes, false);
        return;
    }
    if (l.used + bytes > l.capacity) {
        std::uint32_t capacity = l.capacity;
        while (l.used + bytes > capacity)
            capacity += rs::collect_growth;
        std::uint8_t *grown = collect_storage(capacity);
        if (!grown)
            return;
        std::memcpy(grown, l.buffer, l.used);
        free_collect_storage(l.buffer);
        l.buffer = grown;
        l.capacity = capacity;
    }
    // Array element order: the first dimension varies fastest.
    const std::uint8_t *item = pointer_at(block, rs::collect_at_item);
    std::int32_t index[7] = {};
    for (std::int64_t k = 0; k < count; ++k) {
        std::int64_t offset = 0;
        for (std::int32_t d = 0; d < rank; ++d)
            offset += static_cast<std::int64_t>(index[d]) * strides[d];
        std::memcpy(l.buffer + l.used, item + offset, static_cast<std::size_t>(length));
        l.used += static_cast<std::uint32_t>(length);
        for (std::int32_t d = 0; d < rank && ++index[d] == extents[d]; ++d)
            index[d] = 0;
    }
}

void finish_level(const std::uint8_t *block)
{
    CollectState &c = collect;
    CollectLevel &l = c.levels[c.level];
    std::uint8_t *result = collect_storage(l.used);
    if (!result)
        return;
    std::memcpy(result, l.buffer, l.used);
    if (std::uint8_t *pair = pointer_at(block, rs::collect_at_result)) {
        put(pair, rs::descriptor_address, result);
        put(pair, rs::descriptor_size, static_cast<std::int32_t>(l.used));
    }
    std::int32_t count = 0;
    if (l.element_length == 0) {
        count = c.zero_length_count;
        c.zero_length_count = 0;
    } else if (l.element_length > 0) {
        count = static_cast<std::int32_t>(l.used / static_cast<std::uint32_t>(l.element_length));
    }
    if (std::uint8_t *target = pointer_at(block, rs::collect_at_count))
        put(target, 0, count);
    close_level();
}

} // namespace

extern "C" {

RZV_CDECL void rzv_xars(std::uint8_t *block)
{
    rzv::parallel::TeamLock team_lock;
    ensure_started();
    if (!block)
        return;
    const std::uint8_t code = block[rs::collect_at_code];
    switch (code) {
    case rs::collect_open:
    case rs::collect_open_add:
        if (!open_level() || code == rs::collect_open)
            return;
        add_item(block);
        return;
    case rs::collect_add:
    case rs::collect_add_finish:
        if (collect.level < 0)
            return;
        add_item(block);
        if (code == rs::collect_add_finish)
            finish_level(block);
        return;
    case rs::collect_finish:
        if (collect.level >= 0)
            finish_level(block);
        return;
    case rs::collect_free:
        if (std::uint8_t *pair = pointer_at(block, rs::collect_at_result)) {
            free_collect_storage(address_of(pair));
            set_address(pair, nullptr);
        }
        return;
    default:
        return;
    }
}

RZV_CDECL void *rzv_xget_align(std::int32_t alignment, std::int32_t size)
{
    if (alignment < 4 || (alignment & (alignment - 1)) != 0 || size < 0)
        return nullptr;
    auto align = static_cast<std::uint64_t>(alignment);
    auto bytes = static_cast<std::uint64_t>(size);
    if (bytes + 2 * align > 0x7fffffff)
        return nullptr;
    void *raw = platform::heap_alloc(static_cast<std::size_t>(bytes + align));
    if (!raw)
        return nullptr;
    auto at = (reinterpret_cast<std::uintptr_t>(raw) + align - 1) & ~static_cast<std::uintptr_t>(align - 1);
    if (at - reinterpret_cast<std::uintptr_t>(raw) < 4) {
        platform::heap_free(raw);
        raw = platform::heap_alloc(static_cast<std::size_t>(bytes + 2 * align));
        if (!raw)
            return nullptr;
        at = (reinterpret_cast<std::uintptr_t>(raw) + 4 + align - 1) & ~static_cast<std::uintptr_t>(align - 1);
    }
    void **storage = reinterpret_cast<void **>(at);
    storage[-1] = raw;
    return storage;
}

RZV_CDECL void rzv_xfree_align(void *storage)
{
    if (storage)
        platform::heap_free(static_cast<void **>(storage)[-1]);
}

RZV_CDECL void *rzv_xalc_fast(std::int32_t size, const std::uint8_t *block, std::int32_t)
{
    rzv::parallel::TeamLock team_lock;
    return take_block(allocate_cache, size, block, true);
}

RZV_CDECL void rzv_xdal_fast(void *data, std::int32_t, const std::uint8_t *, std::int32_t)
{
    rzv::parallel::TeamLock team_lock;
    if (owns(allocate_cache, data))
        give_back(data);
}

RZV_CDECL void rzv_x_alloc_trace(const std::uint8_t *block)
{
    if (!block || !is_list_form(block[rs::at_form]))
        return;
    if (lib_alloc_trace_flag == 0) {
        char value[8];
        lib_alloc_trace_flag = platform::environment_value("RUVI_ALLOC_TRACE", value, sizeof value) >= 0 ? 2 : 1;
    }
    if (lib_alloc_trace_flag != 2)
        return;
    Request r(const_cast<std::uint8_t *>(block));
    bool allocating = r.kind == rs::kind_allocate || r.kind == rs::kind_allocate_b || r.kind == rs::kind_allocate_c;
    if (!allocating && r.kind != rs::kind_deallocate)
        return;
    std::int32_t line = get<std::int32_t>(block, rs::at_line);
    platform::Stream out = platform::standard_stream(platform::std_output);
    for (std::int32_t i = 0; i < r.count; ++i) {
        const std::uint8_t *d = r.descriptor(i);
        char name[256] = {};
        if (const std::uint8_t *n = r.name(i))
            std::memcpy(name, n + 2, n[0]);
        auto address = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(d ? address_of(d) : nullptr));
        if (allocating)
            std::fprintf(out, "Allocate line:%08d name=%s,address=%#0x,size=%d\n", static_cast<int>(line), name,
                         address, d ? static_cast<int>(get<std::int32_t>(d, rs::descriptor_size)) : 0);
        else
            std::fprintf(out, "Deallocate line:%08d name=%s,address=%#0x\n", static_cast<int>(line), name, address);
        std::fflush(out);
    }
}

RZV_CDECL void rzv_xalc(std::uint8_t *block)
{
    rzv::parallel::TeamLock team_lock;
    ensure_started();
    if (!block)
        return;
    Request r(block);
    switch (r.kind) {
    case rs::kind_allocate:
    case rs::kind_allocate_b:
    case rs::kind_allocate_c:
        allocate(r);
        break;
    case rs::kind_allocate_unchecked:
        allocate_unchecked(r);
        break;
    default:
        break;
    }
}

RZV_CDECL void rzv_xdal(std::uint8_t *block)
{
    rzv::parallel::TeamLock team_lock;
    ensure_started();
    if (!block)
        return;
    Request r(block);
    switch (r.kind) {
    case rs::kind_deallocate:
    case rs::kind_deallocate_b:
    case rs::kind_deallocate_c:
        deallocate(r);
        break;
    case rs::kind_release_unchecked:
        release_unchecked(r);
        break;
    default:
        break;
    }
}

RZV_CDECL void rzv_xadt(std::uint8_t *block)
{
    rzv::parallel::TeamLock team_lock;
    ensure_started();
    if (!block)
        return;
    const std::int32_t count = get<std::int32_t>(block, rs::at_count);
    for (std::int32_t i = 0; i < count; ++i) {
        std::uint8_t *d = pointer_at(block, rs::at_objects + 4 * static_cast<std::uint32_t>(i));
        if (!d)
            continue;
        void *data = take_block(temporary_cache, get<std::int32_t>(d, rs::descriptor_size), block, false);
        if (!data)
            return;
        set_address(d, data);
    }
}

RZV_CDECL void rzv_xddt(std::uint8_t *block)
{
    rzv::parallel::TeamLock team_lock;
    ensure_started();
    if (!block)
        return;
    const std::int32_t count = get<std::int32_t>(block, rs::at_count);
    for (std::int32_t i = 0; i < count; ++i) {
        std::uint8_t *d = pointer_at(block, rs::at_objects + 4 * static_cast<std::uint32_t>(i));
        if (!d)
            continue;
        void *data = address_of(d);
        if (owns(temporary_cache, data))
            give_back(data);
        set_address(d, nullptr);
    }
}

} // extern "C"
