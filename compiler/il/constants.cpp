#include "il/constants.h"

#include <cstdlib>
#include <cstring>

#include "il/backend_env.h"
#include "il/constant_convert.h"
#include "il/internal_error.h"
#include "il/memory_pool.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"

namespace rzq::il {

std::uint32_t Cnt::word(int i) const {
    std::uint32_t w;
    std::memcpy(&w, value() + 4 * i, 4);
    return w;
}

std::uint64_t Cnt::word_pair() const { return (std::uint64_t{word(1)} << 32) | word(0); }

double Cnt::real_value() const {
    if (type == type::kR4) {
        float f;
        std::memcpy(&f, value(), 4);
        return f;
    }
    double d;
    std::memcpy(&d, value(), 8);
    return d;
}

namespace {

// What a constant is looked up by.
struct ValueKey {
    ValueTypeCode type;
    const unsigned char* bytes;  // the value (real part of a complex value, text)
    const unsigned char* imaginary;
    std::uint32_t length;  // bytes of `bytes` (characters: the text length)
};

using HashRoutine = std::uint32_t (*)(const ValueKey& key);
using EqualRoutine = bool (*)(const Cnt* record, const ValueKey& key);

struct Bucket {
    Cnt* first;
    Cnt* last;
};

struct ConstantTable {
    std::uint32_t bucket_count;
    Bucket* buckets;
    HashRoutine hash;
    EqualRoutine equal;
    Cnt** list_head;
    Cnt* tail;
};

enum TableIndex {
    k1Byte, k2Byte, k4Byte, k8Byte, kR4Table, kR8Table, kR16Table, kC8Table, kC16Table,
    kC32Table, kCharTable, kTableCount
};

ConstantTable* g_tables[kTableCount] = {};
Cnt* g_i4_cache[17] = {};
Cnt* g_u4_cache[17] = {};
Cnt* g_real_one[3] = {};

std::uint32_t load_word(const unsigned char* p) {
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

std::uint32_t hash_word(const ValueKey& k) { return k.type + load_word(k.bytes); }
std::uint32_t hash_pair(const ValueKey& k) {
    return k.type + load_word(k.bytes) + load_word(k.bytes + 4);
}
std::uint32_t hash_complex(const ValueKey& k) {
    return k.type + load_word(k.bytes) + load_word(k.imaginary);
}
std::uint32_t hash_character(const ValueKey& k) {
    std::uint32_t sum = k.length;
    for (std::uint32_t i = 0; i < k.length && k.bytes[i] != 0; ++i)
        sum += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(k.bytes[i])));
    return sum;
}

bool equal_value(const Cnt* r, const ValueKey& k) {
    return r->type == k.type && std::memcmp(r->value(), k.bytes, k.length) == 0;
}
bool equal_complex(const Cnt* r, const ValueKey& k) {
    return r->type == k.type && std::memcmp(r->real_part()->value(), k.bytes, k.length) == 0 &&
           std::memcmp(r->imaginary_part()->value(), k.imaginary, k.length) == 0;
}
bool equal_character(const Cnt* r, const ValueKey& k) {
    return r->char_length() == k.length &&
           std::memcmp(r->char_text(), k.bytes, k.length) == 0;
}

int table_of(int type) {
    switch (type) {
        case type::kI1: case type::kU1: case type::kL1: case type::kCc: return k1Byte;
        case type::kI2: case type::kU2: case type::kL2: return k2Byte;
        case type::kI4: case type::kU4: case type::kL4: case type::kP4: return k4Byte;
        case type::kI8: case type::kU8: case type::kL8: case type::kP8: return k8Byte;
        case type::kR4: return kR4Table;
        case type::kR8: return kR8Table;
        case type::kR16: return kR16Table;
        case type::kC8: return kC8Table;
        case type::kC16: return kC16Table;
        case type::kC32: return kC32Table;
        case type::kChar: case type::kNchar: return kCharTable;
        default: return -1;
    }
}

std::uint32_t part_size(int complex_type) {
    return complex_type == type::kC8 ? 4 : complex_type == type::kC16 ? 8 : 16;
}
ValueTypeCode part_type(int complex_type) {
    return complex_type == type::kC8 ? type::kR4 : complex_type == type::kC16 ? type::kR8 : type::kR16;
}

Cud* current_cud() { return current_compile_unit(); }

ConstantTable* make_table(int list, HashRoutine hash, EqualRoutine equal) {
    auto* t = static_cast<ConstantTable*>(checked_malloc_zeroed(sizeof(ConstantTable)));
    t->bucket_count = kConstantBuckets;
    t->buckets = static_cast<Bucket*>(checked_malloc_zeroed(sizeof(Bucket) * kConstantBuckets));
    t->hash = hash;
    t->equal = equal;
    t->list_head = &current_cud()->constant_lists[list];
    t->tail = nullptr;
    return t;
}

void free_table(ConstantTable* t) {
    if (!t) return;
    checked_free(t->buckets);
    checked_free(t);
}

ConstantTable& table_for(int type) {
    int index = table_of(type);
    if (index < 0 || !g_tables[index]) unsupported_constant_type();
    return *g_tables[index];
}

// Keeps each bucket's records contiguous on the table's list.
void insert(ConstantTable& t, Bucket& b, Cnt* r) {
    if (b.last == t.tail) {
        r->link = nullptr;
        if (!t.tail) {
            *t.list_head = r;
            b.first = r;
        } else {
            t.tail->link = r;
            if (!b.first) b.first = r;
        }
        t.tail = r;
        b.last = r;
    } else if (b.first) {
        r->link = b.last->link;
        b.last->link = r;
        b.last = r;
    } else {
        r->link = *t.list_head;
        *t.list_head = r;
        b.first = r;
        b.last = r;
    }
}

Bucket& bucket_of(ConstantTable& t, const ValueKey& key) {
    return t.buckets[t.hash(key) % t.bucket_count];
}

Cnt* find(ConstantTable& t, Bucket& b, const ValueKey& key) {
    for (Cnt* r = b.first; r; r = static_cast<Cnt*>(r->link)) {
        if (t.equal(r, key)) return r;
        if (r == b.last) break;
    }
    return nullptr;
}

std::uint32_t value_size(int type, std::uint32_t char_length) {
    switch (type) {
        case type::kI8: case type::kU8: case type::kL8: case type::kP8: case type::kR8: return 8;
        case type::kR16: return 16;
        case type::kC8: case type::kC16: case type::kC32: return 0;
        case type::kChar: case type::kNchar: return 4 + char_length;
        default: return 4;
    }
}

Cnt* new_constant_record(ValueTypeCode type, std::uint32_t char_length = 0) {
    Cnt* r = new_perm_record<Cnt>(kind::kCnt, value_size(type, char_length));
    r->type = type;
    r->alignment = (type == type::kChar || type == type::kNchar) ? 1 : type_property_table[type].alignment;
    return r;
}

Cnt* lookup_or_create(const ValueKey& key) {
    ConstantTable& t = table_for(key.type);
    Bucket& b = bucket_of(t, key);
    if (Cnt* found = find(t, b, key)) return found;
    Cnt* r;
    if (table_of(key.type) == kCharTable) {
        r = new_constant_record(key.type, key.length);
        std::memcpy(r->value(), &key.length, 4);
        if (key.length) std::memcpy(r->value() + 4, key.bytes, key.length);
    } else if (key.imaginary) {
        r = new_constant_record(key.type);
        Cnt* re = new_constant_record(part_type(key.type));
        Cnt* im = new_constant_record(part_type(key.type));
        std::memcpy(re->value(), key.bytes, key.length);
        std::memcpy(im->value(), key.imaginary, key.length);
        r->parts = re;
        re->link = im;
        r->flags |= cnt_flag::kMemory;
        re->flags |= cnt_flag::kMemory;
        im->flags |= cnt_flag::kMemory;
    } else {
        r = new_constant_record(key.type);
        std::memcpy(r->value(), key.bytes, key.length);
    }
    insert(t, b, r);
    return r;
}

ValueKey key_of(const Cnt* r) {
    ValueKey k{r->type, r->value(), nullptr, value_size(r->type, 0)};
    switch (table_of(r->type)) {
        case kCharTable:
            k.bytes = reinterpret_cast<const unsigned char*>(r->char_text());
            k.length = r->char_length();
            break;
        case kC8Table: case kC16Table: case kC32Table:
            k.bytes = r->real_part()->value();
            k.imaginary = r->imaginary_part()->value();
            k.length = part_size(r->type);
            break;
        default:
            break;
    }
    return k;
}

Cnt* make_real(ValueTypeCode type, const void* bytes, std::uint32_t size) {
    return lookup_or_create(ValueKey{type, static_cast<const unsigned char*>(bytes), nullptr, size});
}

Cnt* make_complex(ValueTypeCode type, const void* real, const void* imaginary) {
    return lookup_or_create(ValueKey{type, static_cast<const unsigned char*>(real),
                                     static_cast<const unsigned char*>(imaginary), part_size(type)});
}

Cnt* math_constant(ValueTypeCode type, std::uint32_t r4_bits, std::uint64_t r8_bits) {
    if (type == type::kR4) return make_r4_constant(&r4_bits);
    if (type == type::kR8) return make_r8_constant(&r8_bits);
    std::abort();
}

}  // namespace

std::size_t cnt_allocation_size(ValueTypeCode type, std::uint32_t char_length) {
    return sizeof(Cnt) + value_size(type, char_length);
}

void init_constant_tables() {
    for (auto*& t : g_tables) {
        free_table(t);
        t = nullptr;
    }
    g_tables[k1Byte] = make_table(cnt_list::kI1, hash_word, equal_value);
    g_tables[k2Byte] = make_table(cnt_list::kI2, hash_word, equal_value);
    g_tables[k4Byte] = make_table(cnt_list::kI4, hash_word, equal_value);
    g_tables[k8Byte] = make_table(cnt_list::kI8, hash_pair, equal_value);
    g_tables[kR4Table] = make_table(cnt_list::kR4, hash_word, equal_value);
    g_tables[kR8Table] = make_table(cnt_list::kR8, hash_word, equal_value);
    g_tables[kR16Table] = make_table(cnt_list::kR16, hash_word, equal_value);
    g_tables[kC8Table] = make_table(cnt_list::kC8, hash_complex, equal_complex);
    g_tables[kC16Table] = make_table(cnt_list::kC16, hash_complex, equal_complex);
    g_tables[kC32Table] = make_table(cnt_list::kC32, hash_complex, equal_complex);
    g_tables[kCharTable] = make_table(cnt_list::kChar, hash_character, equal_character);
    for (auto& c : g_i4_cache) c = nullptr;
    for (auto& c : g_u4_cache) c = nullptr;
}

void rebuild_constant_tables() {
    Cud* cud = current_cud();
    cud->backend_options = cud->first_unit ? cud->first_unit->option_block : nullptr;
    init_constant_tables();
    for (auto& head : cud->constant_lists) {
        Cnt* r = head;
        head = nullptr;
        while (r) {
            auto* next = static_cast<Cnt*>(r->link);
            r->link = nullptr;
            intern_constant(r);
            r = next;
        }
    }
    for (auto& one : g_real_one) one = nullptr;
    Cnt* i4_one = make_il_constant(type::kI4, 0, 1);
    g_real_one[0] = convert_il_constant(type::kR4, i4_one);
    g_real_one[1] = convert_il_constant(type::kR8, i4_one);
    g_real_one[2] = convert_il_constant(type::kR16, i4_one);
    init_type_descriptors();
}

Cnt* constant_like(const Cnt* record) {
    Cnt* r = lookup_or_create(key_of(record));
    // A constant the other run kept in storage is kept there here too.
    r->flags |= record->flags & cnt_flag::kMemory;
    return r;
}

void intern_constant(Cnt* record) {
    ConstantTable& t = table_for(record->type);
    ValueKey key = key_of(record);
    insert(t, bucket_of(t, key), record);
}

Cnt* make_il_constant(ValueTypeCode type, std::uint32_t high, std::uint32_t low) {
    std::uint32_t words[2] = {low, high};
    switch (type) {
        case type::kI1: words[0] = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(low))); break;
        case type::kI2: words[0] = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(low))); break;
        case type::kU1: case type::kL1: case type::kCc: words[0] = low & 0xff; break;
        case type::kU2: case type::kL2: words[0] = low & 0xffff; break;
        case type::kI4: case type::kU4: case type::kL4: case type::kP4: break;
        case type::kI8: case type::kU8: case type::kL8: case type::kP8: break;
        default: report_internal_error(kIeUnsupportedType);
    }
    bool eight = table_of(type) == k8Byte;
    Cnt** cache = type == type::kI4 ? g_i4_cache : type == type::kU4 ? g_u4_cache : nullptr;
    if (cache && words[0] <= 16 && cache[words[0]]) return cache[words[0]];
    Cnt* r = lookup_or_create(ValueKey{type, reinterpret_cast<const unsigned char*>(words), nullptr,
                                       eight ? 8u : 4u});
    if (cache && words[0] <= 16) cache[words[0]] = r;
    return r;
}

Cnt* make_r4_constant(const void* bytes) { return make_real(type::kR4, bytes, 4); }
Cnt* make_r8_constant(const void* bytes) { return make_real(type::kR8, bytes, 8); }
Cnt* make_r16_constant(const void* bytes) { return make_real(type::kR16, bytes, 16); }

Cnt* make_c8_constant(const void* real, const void* imaginary) {
    return make_complex(type::kC8, real, imaginary);
}
Cnt* make_c16_constant(const void* real, const void* imaginary) {
    return make_complex(type::kC16, real, imaginary);
}
Cnt* make_c32_constant(const void* real, const void* imaginary) {
    return make_complex(type::kC32, real, imaginary);
}

Cnt* make_character_constant(const char* text, std::uint32_t length) {
    return lookup_or_create(
        ValueKey{type::kChar, reinterpret_cast<const unsigned char*>(text), nullptr, length});
}

Cnt* new_character_constant(const char* text, std::uint32_t length) {
    Cnt* r = new_constant_record(type::kChar, length);
    std::memcpy(r->value(), &length, 4);
    if (length) std::memcpy(r->value() + 4, text, length);
    return r;
}

Cnt* zero_constant(ValueTypeCode type) {
    int slot = type == type::kR4 ? 0 : type == type::kR8 ? 1 : type == type::kR16 ? 2 : -1;
    if (slot < 0) return make_il_constant(type, 0, 0);
    Cud* cud = current_cud();
    if (!cud->real_zero[slot]) {
        // The front end normally sets these slots; make +0.0 when it has not.
        const unsigned char zero[16] = {};
        cud->real_zero[slot] = make_real(type, zero, type_property_table[type].size);
    }
    return cud->real_zero[slot];
}

Cnt* one_constant(ValueTypeCode type) {
    int slot = type == type::kR4 ? 0 : type == type::kR8 ? 1 : type == type::kR16 ? 2 : -1;
    if (slot < 0) return make_il_constant(type, 0, 1);
    if (!g_real_one[slot]) g_real_one[slot] = convert_il_constant(type, make_il_constant(type::kI4, 0, 1));
    return g_real_one[slot];
}

Cnt* make_r8_ratio_constant(std::int32_t a, std::int32_t b) {
    const Cnt* ra = convert_il_constant(type::kR8, make_il_constant(type::kI4, 0, static_cast<std::uint32_t>(a)));
    const Cnt* rb = convert_il_constant(type::kR8, make_il_constant(type::kI4, 0, static_cast<std::uint32_t>(b)));
    double x, y;
    std::memcpy(&x, ra->value(), 8);
    std::memcpy(&y, rb->value(), 8);
    double q = x / y;
    return make_r8_constant(&q);
}

// The quotient narrowed by rebiasing and rounding half away from zero on the
// first dropped bit (callers pass small numerators over 2 or 3).
Cnt* make_r4_ratio_constant(std::int32_t a, std::int32_t b) {
    const Cnt* q8 = make_r8_ratio_constant(a, b);
    std::uint64_t d = q8->word_pair();
    std::uint32_t bits = 0;
    if (d & 0x7fffffffffffffffull) {
        auto sign = static_cast<std::uint32_t>(d >> 63);
        auto exponent = static_cast<std::uint32_t>((d >> 52) & 0x7ff) - 896;
        auto fraction = static_cast<std::uint32_t>((d >> 29) & 0x7fffff);
        bits = (sign << 31) | ((exponent & 0xff) << 23) | fraction;
        if ((d >> 28) & 1) bits += 1;
    } else {
        bits = static_cast<std::uint32_t>(d >> 32);
    }
    return make_r4_constant(&bits);
}

Cnt* log2_10_constant(ValueTypeCode type) { return math_constant(type, 0x40549A78, 0x400A934F0979A371); }
Cnt* log2_e_constant(ValueTypeCode type) { return math_constant(type, 0x3FB8AA3B, 0x3FF71547652B82FE); }
Cnt* pi_constant(ValueTypeCode type) { return math_constant(type, 1078530011u, 0x400921FB54442D18); }
Cnt* log10_2_constant(ValueTypeCode type) { return math_constant(type, 0x3E9A209B, 0x3FD34413509F79FF); }
Cnt* ln2_constant(ValueTypeCode type) { return math_constant(type, 0x3F317218, 0x3FE62E42FEFA39EF); }

void unsupported_constant_type() { report_internal_error(kIeUnsupportedType); }

}  // namespace rzq::il
