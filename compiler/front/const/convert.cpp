#include "front/const/convert.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "driver/base/diagnostics.h"
#include "front/const/diagnostic_api.h"
#include "front/const/fold.h"
#include "front/const/literals.h"
#include "front/const/temporaries.h"
#include "il/binary128.h"

namespace rzq::front {

using il::Binary128;

namespace {

using Int = __int128;

bool is_integer(int t) { return t >= kInteger1 && t <= kUnsigned8; }
bool is_real(int t) { return t >= kReal4 && t <= kReal16; }
bool is_complex(int t) { return t >= kComplex4 && t <= kComplex16; }
bool is_logical(int t) { return t == kLogical1 || t == kLogical2 || t == kLogical4 || t == kLogical8; }
bool is_typeless(int t) { return t >= kBinary && t <= kHexadecimal; }
bool is_character(int t) { return t == kCharacter || t == kNational; }

Int integer_of(const Cnt* c) {
    switch (c->type) {
        case kInteger8: return static_cast<std::int64_t>(c->word_pair());
        case kUnsigned8: return c->word_pair();
        case kUnsigned1: return c->word(0) & 0xFF;
        case kUnsigned2: return c->word(0) & 0xFFFF;
        case kUnsigned4: return c->word(0);
        default: return static_cast<std::int32_t>(c->word(0));
    }
}

bool in_range(int type, Int v) {
    switch (type) {
        case kInteger1: return v >= -128 && v <= 127;
        case kInteger2: return v >= -32768 && v <= 32767;
        case kInteger4: return v >= INT32_MIN && v <= INT32_MAX;
        case kInteger8: return v >= INT64_MIN && v <= INT64_MAX;
        case kUnsigned1: return v >= 0 && v <= 255;
        case kUnsigned2: return v >= 0 && v <= 65535;
        case kUnsigned4: return v >= 0 && v <= 0xFFFFFFFFLL;
        case kUnsigned8: return v >= 0 && v <= static_cast<Int>(~std::uint64_t{0});
        default: return false;
    }
}

std::uint32_t value_size(int type) {
    switch (type) {
        case kInteger8: case kUnsigned8: case kLogical8: case kReal8: return 8;
        case kReal16: return 16;
        case kComplex4: return 8;
        case kComplex8: return 16;
        case kComplex16: return 32;
        default: return 4;
    }
}
std::uint32_t part_size(int t) { return t == kComplex4 ? 4 : t == kComplex8 ? 8 : 16; }
int part_type(int t) { return t == kComplex4 ? kReal4 : t == kComplex8 ? kReal8 : kReal16; }

void store_integer(int type, Int v, unsigned char* out) {
    if (type == kInteger8 || type == kUnsigned8) {
        const auto u = static_cast<std::uint64_t>(v);
        std::memcpy(out, &u, 8);
    } else {
        const auto w = static_cast<std::uint32_t>(static_cast<std::uint64_t>(v));
        std::memcpy(out, &w, 4);
    }
}

// The exact value of a real (or a complex's real part) as binary128.
Binary128 quad_of_real(const Cnt* c) {
    Binary128 q{};
    switch (c->type) {
        case kReal4: return il::quad_from_r4(c->word(0));
        case kReal8: return il::quad_from_r8(c->word_pair());
        default: std::memcpy(q.w, c->value(), 16); return q;
    }
}

// Truncation toward zero; false for infinities and NaNs, huge for a
// magnitude of 2^127 or more.
bool truncate_quad(const Binary128& q, Int& out, bool& huge) {
    huge = false;
    const int exponent = static_cast<int>((q.w[3] >> 16) & 0x7FFF);
    const bool negative = q.w[3] >> 31;
    if (exponent == 0x7FFF) return false;
    if (exponent < 16383) {
        out = 0;
        return true;
    }
    const int shift = exponent - 16383 - 112;
    if (shift >= 14) {
        huge = true;
        return true;
    }
    unsigned __int128 m = (static_cast<unsigned __int128>((q.w[3] & 0xFFFF) | 0x10000) << 96) |
                          (static_cast<unsigned __int128>(q.w[2]) << 64) |
                          (static_cast<unsigned __int128>(q.w[1]) << 32) | q.w[0];
    m = shift >= 0 ? m << shift : m >> -shift;
    out = negative ? -static_cast<Int>(m) : static_cast<Int>(m);
    return true;
}

bool quad_negative(const Binary128& q) { return (q.w[3] >> 31) && (q.w[3] & 0x7FFFFFFF || q.w[2] || q.w[1] || q.w[0]); }
bool quad_zero(const Binary128& q) { return !(q.w[3] & 0x7FFFFFFF) && !q.w[2] && !q.w[1] && !q.w[0]; }

// A real of the kind from the exact value; false when it overflows, when a
// nonzero value rounds to zero, and from REAL(8) when it falls below the
// smallest normal REAL(4).
bool real_from_quad(const Binary128& q, int type, unsigned char* out, bool from_real8) {
    const int exponent = static_cast<int>((q.w[3] >> 16) & 0x7FFF);
    if (exponent == 0x7FFF) return false;
    if (type == kReal16) {
        std::memcpy(out, q.w, 16);
        return true;
    }
    if (type == kReal8) {
        const std::uint64_t bits = il::quad_to_r8(q);
        double d;
        std::memcpy(&d, &bits, 8);
        if (!std::isfinite(d) || (!quad_zero(q) && d == 0)) return false;
        std::memcpy(out, &bits, 8);
        return true;
    }
    float f;
    if (from_real8) {
        double d;
        const std::uint64_t bits = il::quad_to_r8(q);
        std::memcpy(&d, &bits, 8);
        f = static_cast<float>(d);
    } else {
        const std::uint32_t bits = il::quad_to_r4(q);
        std::memcpy(&f, &bits, 4);
    }
    // From REAL(8) the result must be normal; from REAL(16) it may be subnormal.
    const bool too_small = from_real8 ? std::fabs(f) < std::numeric_limits<float>::min() : f == 0;
    if (!std::isfinite(f) || (!quad_zero(q) && too_small)) return false;
    std::memcpy(out, &f, 4);
    return true;
}

// One real part converted to the kind; a value of the part's own kind is
// copied as it is (subnormal values, infinities and NaNs included), and an
// infinity or a NaN widens to the same of the larger kind.
bool real_part_into(const Cnt* part, int type, unsigned char* out) {
    if (part->type == type) {
        std::memcpy(out, part->value(), value_size(type));
        return true;
    }
    const Binary128 q = quad_of_real(part);
    if (((q.w[3] >> 16) & 0x7FFF) == 0x7FFF && value_size(type) > value_size(part->type)) {
        if (type == kReal16) std::memcpy(out, q.w, 16);
        else {
            const std::uint64_t bits = il::quad_to_r8(q);
            std::memcpy(out, &bits, 8);
        }
        return true;
    }
    return real_from_quad(q, type, out, part->type == kReal8);
}

void real_from_integer(Int v, bool unsigned_source, int type, unsigned char* out) {
    const auto u = static_cast<std::uint64_t>(v);
    const auto low = static_cast<std::uint32_t>(u), high = static_cast<std::uint32_t>(u >> 32);
    const int size = type == kReal4 ? 4 : type == kReal8 ? 8 : 16;
    if (unsigned_source) il::u64_to_real(size, low, high, out);
    else il::i64_to_real(size, low, high, out);
}

// The pattern of a typeless constant right-aligned in n bytes, most
// significant first.
void typeless_bytes(const Cnt* c, std::uint32_t n, unsigned char* out) {
    std::memset(out, 0, n);
    const std::uint32_t length = c->char_length();
    const auto* text = reinterpret_cast<const unsigned char*>(c->char_text());
    for (std::uint32_t i = 0; i < n && i < length; ++i) out[n - 1 - i] = text[length - 1 - i];
}

// Big-endian bytes to the little-endian value layout.
void from_big_endian(const unsigned char* in, std::uint32_t n, unsigned char* out) {
    for (std::uint32_t i = 0; i < n; ++i) out[i] = in[n - 1 - i];
}

void typeless_to_numeric(const Cnt* c, int type, unsigned char* out) {
    const std::uint32_t n = type == kInteger1 || type == kUnsigned1 || type == kLogical1 ? 1
                            : type == kInteger2 || type == kUnsigned2 || type == kLogical2 ? 2
                                                                                            : value_size(type);
    unsigned char be[16];
    typeless_bytes(c, n, be);
    std::memset(out, 0, 16);
    if (n == 1) {
        const std::uint32_t w = type == kInteger1 ? static_cast<std::uint32_t>(static_cast<std::int8_t>(be[0])) : be[0];
        std::memcpy(out, &w, 4);
        return;
    }
    if (n == 2) {
        const std::uint16_t h = static_cast<std::uint16_t>((be[0] << 8) | be[1]);
        const std::uint32_t w = type == kInteger2 ? static_cast<std::uint32_t>(static_cast<std::int16_t>(h)) : h;
        std::memcpy(out, &w, 4);
        return;
    }
    from_big_endian(be, n, out);
}

void typeless_to_complex(const Cnt* c, int type, unsigned char* out) {
    const std::uint32_t p = part_size(type);
    unsigned char be[32];
    typeless_bytes(c, 2 * p, be);
    from_big_endian(be, p, out);
    from_big_endian(be + p, p, out + p);
}

// Converts into a value in make_constant's layout; false when the rule fails.
bool convert_value(const Cnt* c, int type, std::uint32_t length, unsigned char* out, bool& range_test) {
    const int source = c->type;
    range_test = !(source == kBinary || source == kHexadecimal);
    if (is_character(type)) {
        if (length == 0) {
            std::memset(out, 0, 4);
            return true;
        }
        std::memcpy(out, &length, 4);
        if (is_typeless(source)) {
            typeless_bytes(c, length, out + 4);
            return true;
        }
        if (source != type) return false;
        const std::uint32_t n = c->char_length();
        for (std::uint32_t i = 0; i < length; ++i) out[4 + i] = i < n ? static_cast<unsigned char>(c->char_text()[i]) : ' ';
        return true;
    }
    if (is_typeless(source)) {
        if (is_complex(type)) typeless_to_complex(c, type, out);
        else if (is_integer(type) || is_real(type) || is_logical(type)) typeless_to_numeric(c, type, out);
        else return false;
        return true;
    }
    if (is_logical(type)) {
        if (!is_logical(source)) return false;
        std::memset(out, 0, 8);
        std::memcpy(out, c->value(), 4);
        if (source == kLogical8 && type == kLogical8) std::memcpy(out, c->value(), 8);
        return true;
    }
    if (is_integer(source)) {
        const Int v = integer_of(c);
        const bool unsigned_source = source >= kUnsigned1 && source <= kUnsigned8;
        if (is_integer(type)) {
            if (!in_range(type, v)) return false;
            store_integer(type, v, out);
            return true;
        }
        if (is_real(type)) {
            real_from_integer(v, unsigned_source, type, out);
            return true;
        }
        if (is_complex(type)) {
            std::memset(out, 0, 32);
            real_from_integer(v, unsigned_source, part_type(type), out);
            return true;
        }
        return false;
    }
    if (is_real(source) || is_complex(source)) {
        const Cnt* re = is_complex(source) ? c->real_part() : c;
        const Cnt* im = is_complex(source) ? c->imaginary_part() : nullptr;
        const Binary128 q = quad_of_real(re);
        if (is_integer(type)) {
            Int v;
            bool huge;
            if (!truncate_quad(q, v, huge) || huge) return false;
            if ((type >= kUnsigned1 && type <= kUnsigned8) && quad_negative(q)) return false;
            if (!in_range(type, v)) return false;
            store_integer(type, v, out);
            return true;
        }
        if (is_real(type)) return real_part_into(re, type, out);
        if (is_complex(type)) {
            std::memset(out, 0, 32);
            const int p = part_type(type);
            if (!real_part_into(re, p, out)) return false;
            if (im && !real_part_into(im, p, out + part_size(type))) return false;
            return true;
        }
        return false;
    }
    return false;
}

bool final_range(int type, const unsigned char* v) {
    std::uint32_t w;
    std::memcpy(&w, v, 4);
    const auto s = static_cast<std::int32_t>(w);
    switch (type) {
        case kUnsigned1: return w <= 255;
        case kUnsigned2: return w <= 65535;
        case kInteger1: return s >= -128 && s <= 127;
        case kInteger2: return s >= -32768 && s <= 32767;
        default: return true;
    }
}

Cnt* unshared_constant(int type, const unsigned char* v) {
    auto node_of = [](int t, std::uint32_t bytes, const void* value) {
        auto* n = new (alloc_cleared(static_cast<std::uint32_t>(sizeof(Cnt)) + bytes)) Cnt();
        n->kind = il::kind::kCnt;
        n->type = static_cast<std::uint8_t>(t);
        std::uint32_t length = 0;
        if (is_character(t) || is_typeless(t)) std::memcpy(&length, value, 4);
        n->alignment = constant_alignment(t, length);
        if (bytes && value) std::memcpy(n->value(), value, bytes);
        return n;
    };
    if (is_character(type)) {
        std::uint32_t length;
        std::memcpy(&length, v, 4);
        return node_of(type, 4 + ((length + 3) & ~3u), v);
    }
    if (!is_complex(type)) return node_of(type, value_size(type), v);
    const std::uint32_t p = part_size(type);
    Cnt* c = node_of(type, 4, nullptr);
    Cnt* re = node_of(part_type(type), p, v);
    Cnt* im = node_of(part_type(type), p, v + p);
    re->flags = fe_cnt_flag::kRealPart;
    im->flags = fe_cnt_flag::kImaginaryPart;
    re->link = im;
    c->parts = re;
    return c;
}

void fail(const void* position) {
    if (position)
        issue_diagnostic_at(kConversionFailedMessage, nullptr, static_cast<const StatementPosition*>(position));
}

}  // namespace

std::uint32_t type_byte_size(int type) {
    switch (type) {
        case kInteger1: case kUnsigned1: case kLogical1: return 1;
        case kInteger2: case kUnsigned2: case kLogical2: return 2;
        case kInteger4: case kUnsigned4: case kLogical4: case kReal4: return 4;
        case kInteger8: case kUnsigned8: case kLogical8: case kReal8: case kComplex4: return 8;
        case kReal16: case kComplex8: return 16;
        case kComplex16: return 32;
        default: return 0;
    }
}

bool typeless_bits_fit(const Cnt* node, int type) {
    const std::uint32_t size = type_byte_size(type);
    const std::uint32_t length = node->char_length();
    if (size == 0 || length <= size) return true;
    const auto* text = reinterpret_cast<const unsigned char*>(node->char_text());
    for (std::uint32_t i = 0; i < length - size; ++i)
        if (text[i] != 0) return false;
    return true;
}

Cnt* type_size_constant(int type, std::uint32_t length) {
    if (type == kCharacter || type == kDerived || type == kNational) {
        const std::uint32_t bytes = type == kNational ? 2 * length : length;
        return make_constant(kInteger4, 0, &bytes);
    }
    const std::uint32_t n = type_byte_size(type);
    if (!n) driver::report_fatal_error(101, 999);
    return make_constant(kInteger4, 0, &n);
}

int type_of(const void* value) {
    if (!value) return 0;
    return static_cast<const il::Record*>(value)->type;
}

std::uint32_t character_length_of(const void* value) {
    const auto* r = static_cast<const il::Record*>(value);
    if (!r || (r->type != kCharacter && r->type != kNational)) return 0;
    if (r->kind == il::kind::kCnt) return static_cast<const Cnt*>(value)->char_length();
    const auto* v = static_cast<const il::Var*>(value);
    const auto* size = v->descriptor ? static_cast<const Cnt*>(static_cast<const void*>(v->descriptor->size)) : nullptr;
    if (!size || size->kind != il::kind::kCnt) return 0;
    const std::uint32_t bytes = size->word(0);
    return r->type == kNational ? bytes / 2 : bytes;
}

Cnt* convert_constant(const Cnt* node, int type, std::uint32_t length, driver::WorkArea* area,
                      const void* position, int mark) {
    unsigned char value[4 + 65536 + 4];
    unsigned char* v = value;
    std::unique_ptr<unsigned char[]> big;
    if (is_character(type) && length > 65536) {
        big.reset(new unsigned char[4 + length + 4]);
        v = big.get();
    } else {
        std::memset(value, 0, 64);
    }
    bool range_test = true;
    if (!convert_value(node, type, length, v, range_test)) {
        // Pairs without a conversion fail silently.
        const int s = node->type;
        const bool has_rule = is_typeless(s) ? true
                              : is_logical(type) ? is_logical(s)
                              : is_character(type) ? s == type
                              : (is_integer(s) || is_real(s) || is_complex(s)) &&
                                    (is_integer(type) || is_real(type) || is_complex(type));
        if (has_rule) fail(position);
        return nullptr;
    }
    if (range_test && !final_range(type, v)) {
        fail(position);
        return nullptr;
    }
    if (!area) return unshared_constant(type, v);
    return make_constant(type, mark, v);
}

void* convert_to_type(void* request, int type, std::uint32_t length, const void* position, int mark) {
    auto* r = static_cast<il::Record*>(request);
    if (!r) return nullptr;
    const bool character = is_character(type);
    if (r->type == type && (!character || character_length_of(r) == length)) return request;
    driver::WorkArea* area = driver::ctx().areas[kGeneralArea];
    if (r->kind == il::kind::kCnt) return convert_constant(static_cast<Cnt*>(request), type, length, area, position, mark);
    auto* source = static_cast<il::Var*>(request);
    const Ard* a = array_of(source);
    ValueItem* first = nullptr;
    ValueItem* last = nullptr;
    for (auto* run = reinterpret_cast<const ValueItem*>(source->value_list); run; run = run->next) {
        const Cnt* count = static_cast<const Cnt*>(run->repeat);
        if (count && integer_value(count) == 0) continue;
        Cnt* value = convert_constant(static_cast<const Cnt*>(run->value), type, length, area, position, mark);
        if (!value) return nullptr;
        ValueItem* copy = make_value_run(count, value);
        if (last) last->next = copy;
        else first = copy;
        last = copy;
    }
    const int rank = a ? a->rank : 0;
    Cnt* element = type_size_constant(type, length);
    il::Var* object = make_constant_object(type, rank, character ? element : nullptr, 0,
                                           static_cast<const il::Record*>(source->attributes));
    object->value_list = reinterpret_cast<il::Record*>(first);
    if (!a) return object;
    Ard* b = array_of(object);
    Cnt* multiplier = bound_type() == kInteger4 ? element
                                                : static_cast<Cnt*>(convert_constant(element, kInteger8, 0, area, nullptr, 0));
    for (int i = 0; i < rank; ++i) {
        b->uld->bounds[i][0] = a->uld->bounds[i][0];
        b->uld->bounds[i][1] = a->uld->bounds[i][1];
        b->szd->extents[i] = a->szd->extents[i];
        b->sfd->multipliers[i] = multiplier;
        Cnt* next = nullptr;
        if (fold_operation(&next, multiplier, static_cast<Cnt*>(static_cast<void*>(a->szd->extents[i])), kOpMultiply,
                           position, 0))
            return nullptr;
        multiplier = next;
    }
    b->total_size = multiplier;
    b->szd->count = a->szd->count;
    return object;
}

}  // namespace rzq::front
