#include "front/const/constant_nodes.h"

#include <cstring>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/const/literals.h"
#include "front/const/init_expression.h"
#include "front/const/temporaries.h"
#include "il/backend_env.h"
#include "il/memory_pool.h"

namespace rzq::front {

namespace {

[[noreturn]] void inconsistent() { driver::report_fatal_error(101, 999); }

std::uint32_t load_word(const unsigned char* p) {
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

bool is_real(int type) { return type >= kReal4 && type <= kReal16; }
bool is_complex(int type) { return type >= kComplex4 && type <= kComplex16; }
bool is_logical(int type) {
    return type == kLogical1 || type == kLogical2 || type == kLogical4 || type == kLogical8;
}
bool has_length(int type) { return type == kCharacter || (type >= kNational && type <= kHexadecimal); }
bool is_valid(int type) {
    return type >= kInteger1 && type <= kLogical8 && type != kDerived && type != kUnion &&
           type != kConditionCode;
}

// Bytes of a non-complex value of a fixed-size type.
std::uint32_t fixed_size(int type) {
    switch (type) {
        case kInteger8: case kUnsigned8: case kLogical8: case kReal8: return 8;
        case kReal16: return 16;
        default: return 4;
    }
}

// Bytes of one part of a complex value.
std::uint32_t part_size(int type) { return type == kComplex4 ? 4 : type == kComplex8 ? 8 : 16; }
int part_type(int type) { return type == kComplex4 ? kReal4 : type == kComplex8 ? kReal8 : kReal16; }

std::uint32_t round4(std::uint32_t n) { return (n + 3) & ~3u; }

// Bytes of the value as make_constant takes it.
std::uint32_t input_size(int type, const unsigned char* value) {
    if (has_length(type)) return 4 + load_word(value);
    if (is_complex(type)) return 2 * part_size(type);
    return fixed_size(type);
}

int list_index(int type) {
    if (type >= kInteger1 && type <= kReal16) return type - 1;
    switch (type) {
        case kComplex4: return il::cnt_list::kC8;
        case kComplex8: return il::cnt_list::kC16;
        case kComplex16: return il::cnt_list::kC32;
        case kCharacter: return il::cnt_list::kChar;
        case kLogical1: return il::cnt_list::kL1;
        case kLogical2: return il::cnt_list::kL2;
        case kLogical4: return il::cnt_list::kL4;
        case kLogical8: return il::cnt_list::kL8;
        default: return -1;
    }
}

std::uint32_t bucket_index(int type, const unsigned char* value) {
    std::uint32_t h = 0;
    if (has_length(type)) {
        const std::uint32_t length = load_word(value);
        h = length;
        for (std::uint32_t i = 0; i < length; i += 4) {
            unsigned char w[4] = {};
            std::memcpy(w, value + 4 + i, length - i < 4 ? length - i : 4);
            h ^= load_word(w);
        }
    } else {
        const std::uint32_t size = input_size(type, value);
        for (std::uint32_t i = 0; i < size; i += 4) h ^= load_word(value + i);
    }
    return h % kConstantTableBuckets;
}

bool node_matches(const Cnt* node, int type, const unsigned char* value, int marked) {
    if (node->type != type) return false;
    if (has_length(type)) {
        const std::uint32_t length = load_word(value);
        return node->char_length() == length &&
               compare_bytes(node->char_text(), value + 4, length) == 0;
    }
    if (is_complex(type)) {
        const std::uint32_t n = part_size(type);
        return (node->flags & fe_cnt_flag::kMarked) == marked &&
               compare_bytes(node->real_part()->value(), value, n) == 0 &&
               compare_bytes(node->imaginary_part()->value(), value + n, n) == 0;
    }
    if (is_real(type) && (node->flags & fe_cnt_flag::kMarked) != marked) return false;
    return compare_bytes(node->value(), value, fixed_size(type)) == 0;
}

// LOGICAL values in list order: high word first for LOGICAL(8).
std::uint64_t logical_key(int type, const unsigned char* value) {
    std::uint64_t key = load_word(value);
    if (type == kLogical8) key |= std::uint64_t{load_word(value + 4)} << 32;
    return key;
}

il::Cud* current_compile_unit() {
    if (!driver::g_context || !driver::ctx().compile_unit) inconsistent();
    return driver::ctx().compile_unit;
}

UnitConstantState g_state{};
std::int32_t g_label_counter = 1;

void* general_alloc(std::uint32_t size) { return alloc_general(size); }

Cnt* new_node(int type, std::uint32_t size, const void* value, int marked) {
    Cnt* node = alloc_constant_node(type, size, value);
    node->flags = static_cast<std::uint8_t>(marked ? fe_cnt_flag::kMarked : 0);
    return node;
}

}  // namespace

void* alloc_general(std::uint32_t size) {
    // A record beyond the largest work-area record (a long CHARACTER
    // component's value) is kept apart for the compilation.
    void* p = size + 8 > driver::kLargestBlockRecord ? il::alloc_perm(size)
                                                      : driver::work_area_alloc_aligned(driver::ctx().areas[kGeneralArea], size);
    std::memset(p, 0, size);
    return p;
}

void start_unit_constants(il::Cud* compile_unit) {
    g_state = UnitConstantState{};
    g_state.compile_unit = compile_unit;
    // A new unit's CUD may take the address of the last one, whose
    // temporaries' types went with its work areas.
    temporary_types() = nullptr;
}

UnitConstantState& unit_constants() {
    il::Cud* cud = current_compile_unit();
    if (g_state.compile_unit != cud) start_unit_constants(cud);
    return g_state;
}

std::uint8_t constant_alignment(int type, std::uint32_t char_length) {
    switch (type) {
        case kCharacter:
            return char_length <= 1 ? 1 : char_length <= 3 ? 2 : char_length <= 7 ? 4 : 8;
        case kInteger1: case kLogical1: return 1;
        case kInteger2: case kLogical2: case kNational: return 2;
        case kInteger4: case kReal4: case kComplex4: case kLogical4:
        case kBinary: case kOctal: case kHexadecimal: return 4;
        case kInteger8: case kReal8: case kReal16: case kComplex8: case kComplex16:
        case kLogical8: return 8;
        default: return 0;  // the unsigned kinds
    }
}

int compare_bytes(const void* a, const void* b, std::uint32_t count) {
    const auto* p = static_cast<const unsigned char*>(a);
    const auto* q = static_cast<const unsigned char*>(b);
    for (std::uint32_t i = 0; i < count; ++i)
        if (p[i] != q[i]) return p[i] < q[i] ? -1 : 1;
    return 0;
}

Cnt* alloc_constant_node(int type, std::uint32_t size, const void* value) {
    if (size < kConstantHeadSize) inconsistent();
    const std::uint32_t value_bytes = size - kConstantHeadSize;
    auto* node = new (general_alloc(static_cast<std::uint32_t>(sizeof(Cnt)) + value_bytes)) Cnt();
    node->kind = il::kind::kCnt;
    node->type = static_cast<std::uint8_t>(type);
    std::uint32_t length = has_length(type) && value ? load_word(static_cast<const unsigned char*>(value)) : 0;
    node->alignment = constant_alignment(type, length);
    if (value && value_bytes) {
        std::uint32_t n = value_bytes;
        if (has_length(type) && 4 + length < n) n = 4 + length;
        std::memcpy(node->value(), value, n);
    }
    return node;
}

Cnt* find_constant(Cnt*** list_head, Cnt** previous, int type, const void* value, int marked,
                   Der*** bucket) {
    *list_head = nullptr;
    *previous = nullptr;
    *bucket = nullptr;
    if (!is_valid(type)) inconsistent();
    if (type >= kNational && type <= kHexadecimal) return nullptr;
    const auto* v = static_cast<const unsigned char*>(value);
    UnitConstantState& s = unit_constants();
    Cnt** head = &s.compile_unit->constant_lists[list_index(type)];
    *list_head = head;
    if (is_logical(type)) {
        const std::uint64_t key = logical_key(type, v);
        Cnt* before = nullptr;
        for (Cnt* n = *head; n; n = static_cast<Cnt*>(n->link)) {
            const std::uint64_t k = logical_key(type, n->value());
            if (k == key && n->type == type) return n;
            if (k > key) break;
            before = n;
        }
        *previous = before;
        return nullptr;
    }
    Der** b = &s.table.buckets[bucket_index(type, v)];
    *bucket = b;
    for (Der* cell = *b; cell; cell = cell->next) {
        Cnt* node = static_cast<Cnt*>(cell->object);
        if (node_matches(node, type, v, marked)) return node;
    }
    return nullptr;
}

Cnt* make_constant(int type, int marked, const void* value) {
    if (!is_valid(type)) inconsistent();
    marked = marked ? 1 : 0;
    unsigned char local[32] = {};
    const unsigned char* v = static_cast<const unsigned char*>(value);
    if (!has_length(type)) {
        const std::uint32_t size = input_size(type, v);
        std::memcpy(local, v, size);  // a negative zero is a constant of its own
        v = local;
    }
    Cnt** head;
    Cnt* previous;
    Der** bucket;
    if (Cnt* found = find_constant(&head, &previous, type, v, marked, &bucket)) return found;

    Cnt* node;
    if (has_length(type)) {
        node = new_node(type, kConstantHeadSize + 4 + round4(load_word(v)), v, marked);
    } else if (is_complex(type)) {
        const std::uint32_t n = part_size(type);
        node = new_node(type, kConstantHeadSize + 4, nullptr, marked);
        Cnt* re = new_node(part_type(type), kConstantHeadSize + n, v, marked);
        Cnt* im = new_node(part_type(type), kConstantHeadSize + n, v + n, marked);
        re->flags |= fe_cnt_flag::kRealPart;
        im->flags |= fe_cnt_flag::kImaginaryPart;
        re->link = im;
        node->parts = re;
    } else {
        node = new_node(type, kConstantHeadSize + fixed_size(type), v, marked);
    }

    if (!head) return node;  // national and typeless constants stand on no list
    if (is_logical(type)) {
        Cnt** after = previous ? reinterpret_cast<Cnt**>(&previous->link) : head;
        node->link = *after;
        *after = node;
        return node;
    }
    node->link = *head;
    *head = node;
    auto* cell = static_cast<Der*>(general_alloc(sizeof(Der)));
    cell->kind = kDerKind;
    cell->object = node;
    cell->next = *bucket;
    *bucket = cell;
    return node;
}

void make_common_constants() {
    UnitConstantState& s = unit_constants();
    auto int_constant = [](int type, std::uint32_t v) { return make_constant(type, 0, &v); };
    CommonConstants& c = s.common;
    c.i4_zero = int_constant(kInteger4, 0);
    c.i2_one = int_constant(kInteger2, 1);
    c.i4_one = int_constant(kInteger4, 1);
    c.i4_two = int_constant(kInteger4, 2);
    c.i4_four = int_constant(kInteger4, 4);
    c.i4_eight = int_constant(kInteger4, 8);
    c.i4_sixteen = int_constant(kInteger4, 16);
    c.i4_thirty_two = int_constant(kInteger4, 32);
    const unsigned char zero[16] = {};
    c.r4_zero = make_constant(kReal4, 0, zero);
    c.r8_zero = make_constant(kReal8, 0, zero);
    c.r16_zero = make_constant(kReal16, 0, zero);
    s.compile_unit->real_zero[0] = c.r4_zero;
    s.compile_unit->real_zero[1] = c.r8_zero;
    s.compile_unit->real_zero[2] = c.r16_zero;
}

std::int32_t& label_counter() { return g_label_counter; }

std::uint32_t full_label_size() { return static_cast<std::uint32_t>(sizeof(il::Oud)); }

std::uint32_t short_label_size() { return il::oud_head_size(); }

il::Oud* make_label(il::Oud** out, int mode) {
    const driver::OptionBlock* o = driver::ctx().current_options;
    const bool full = !o || o->optimization_level != 0 || o->optimization_on || o->inline_switch;
    const std::uint32_t size = full ? full_label_size() : short_label_size();
    auto* label = static_cast<il::Oud*>(general_alloc(size));
    label->kind = il::kind::kOud;
    // Labels and the blocks the back end makes share one numbering: no two
    // blocks of the assembler text get the same label.
    std::uint32_t& blocks = il::backend_env().block_counter;
    if (static_cast<std::uint32_t>(g_label_counter) <= blocks) g_label_counter = static_cast<std::int32_t>(blocks + 1);
    label->label_id = static_cast<std::uint32_t>(g_label_counter++);
    blocks = label->label_id;
    if (mode != 1) label->flags |= kCompilerLabelFlag;
    *out = label;
    return label;
}

il::Pud* next_program_unit(int mode, il::Pud* unit) {
    if (mode == 1) {
        il::Pud* u;
        if (!unit) {
            u = current_compile_unit()->first_unit;
        } else if (unit->link) {
            u = static_cast<il::Pud*>(unit->link);
        } else {
            return unit->parent;
        }
        while (u && u->first_child) u = u->first_child;
        return u;
    }
    if (!unit) return current_compile_unit()->first_unit;
    if (unit->first_child) return unit->first_child;
    for (il::Pud* p = unit; p; p = p->parent)
        if (p->link) return static_cast<il::Pud*>(p->link);
    return nullptr;
}

il::Var* make_constant_object(int type, int rank, Cnt* size, int alignment,
                              const il::Record* model) {
    il::Var* v = nullptr;
    make_temporary(&v, type, rank, 0, size, static_cast<int>(kVarRecordSize), alignment);
    v->flags &= ~(il::var_flag::kBase1 | il::var_flag::kBase2);
    v->flag_byte = static_cast<std::uint8_t>((v->flag_byte & ~0x08) | 0x02);
    v->storage_class = il::storage_class::kStatic;
    v->attributes = const_cast<il::Record*>(model);
    UnitConstantState& s = unit_constants();
    v->link = s.constant_objects;
    s.constant_objects = v;
    return v;
}

int evaluate_constant_expression(Dex* first, Dex** next, void** result, const void* position) {
    Dex* after = nullptr;
    Dex* copy = copy_expression_list(first, &after, nullptr, nullptr);
    Dex* copy_next = nullptr;
    int terminator = 0;
    int status = eval_init_expression(copy, &copy_next, result, &terminator, position);
    *next = after;
    return status;
}

}  // namespace rzq::front
