#include "front/scan/type_records.h"

#include "driver/base/context.h"
#include "front/const/constant_nodes.h"
#include "front/const/literals.h"
#include "front/const/temporaries.h"

namespace rzq::scan {

namespace {

struct StandardType {
    std::uint8_t code;
    std::uint32_t size;
    std::int16_t alignment;     // 0: 8 in 32-bit mode, 16 in 64-bit mode
    bool extra;
};

constexpr StandardType kStandardTypes[] = {
    {1, 1, 1, false},  {2, 2, 2, false},  {3, 4, 4, false},   {4, 8, 8, false},
    {9, 4, 4, false},  {10, 8, 8, false}, {11, 16, 0, false}, {12, 8, 4, false},
    {13, 16, 8, false}, {14, 32, 0, false}, {15, 1, 1, false}, {25, 2, 2, false},
    {16, 4, 4, false}, {26, 8, 8, false}, {5, 1, 1, true},    {6, 2, 2, true},
    {7, 4, 4, true},   {8, 8, 8, true},   {kTypeAddress, 4, 4, true},
};

constexpr std::uint32_t kSizeValues[kAddressSizes] = {0, 1, 2, 4, 8, 16, 32};

void make_address_sizes(AddressSizes& sizes, bool wide) {
    if (!constants_available()) return;
    for (int i = 0; i < kAddressSizes; ++i) {
        const std::uint64_t v8 = kSizeValues[i];
        const std::uint32_t v4 = kSizeValues[i];
        sizes.integer8[i] = front::make_constant(front::kInteger8, 0, &v8);
        sizes.address[i] = wide ? sizes.integer8[i] : front::make_constant(front::kInteger4, 0, &v4);
    }
}

}  // namespace

bool constants_available() {
    return driver::g_context && driver::ctx().compile_unit &&
           driver::ctx().areas[front::kGeneralArea];
}

int integer_constant_value(const void* node, std::int64_t* value) {
    if (record_kind(node) != il::kind::kCnt) return 0;
    const auto* c = static_cast<const il::Cnt*>(node);
    if (c->type < front::kInteger1 || c->type > front::kInteger8) return 0;
    if (value) *value = front::integer_value(c);
    return 1;
}

il::Cnt* make_integer_constant(int type, std::int64_t value) {
    if (type < front::kInteger1 || type > front::kInteger8 || !constants_available()) return nullptr;
    const int bits = type == front::kInteger1 ? 8 : type == front::kInteger2 ? 16 : type == front::kInteger4 ? 32 : 64;
    if (bits < 64 && (value < -(std::int64_t{1} << (bits - 1)) || value >= (std::int64_t{1} << (bits - 1))))
        return nullptr;
    const auto u = static_cast<std::uint64_t>(value);
    const std::uint32_t words[2] = {static_cast<std::uint32_t>(u), static_cast<std::uint32_t>(u >> 32)};
    return front::make_constant(type, 0, words);
}

int constant_chain_value(const Dex* chain, std::int64_t* value) {
    if (!chain || !constants_available()) return 0;
    Dex* next = nullptr;
    void* result = nullptr;
    if (front::evaluate_constant_expression(const_cast<Dex*>(chain), &next, &result, nullptr) != 0) return 0;
    return integer_constant_value(result, value);
}

bool standard_type_layout(int code, bool wide, std::uint32_t* size, std::int16_t* alignment) {
    for (const StandardType& s : kStandardTypes)
        if (s.code == code) {
            *size = s.size;
            *alignment = s.alignment ? s.alignment : static_cast<std::int16_t>(wide ? 16 : 8);
            return true;
        }
    return false;
}

int address_size_slot(std::uint32_t bytes) {
    for (int i = 0; i < kAddressSizes; ++i)
        if (kSizeValues[i] == bytes) return i;
    return -1;
}

void setup_standard_types(TypeTables& tables, RecordArena& arena, bool wide, bool extra_kinds,
                          bool make_constants) {
    tables = TypeTables{};
    tables.sizes = arena.make<AddressSizes>(kAddressSizesKind);
    if (make_constants) make_address_sizes(*tables.sizes, wide);
    il::Ted* last = nullptr;
    for (const StandardType& s : kStandardTypes) {
        if (s.extra && !extra_kinds) continue;
        auto* t = arena.make<il::Ted>(il::kind::kTed);
        t->type = s.code;
        t->size_bytes = s.size;
        t->size = as_record(tables.sizes->address[address_size_slot(s.size)]);
        t->alignment = s.alignment ? s.alignment : static_cast<std::int16_t>(wide ? 16 : 8);
        tables.standard[s.code] = t;
        if (last) last->link = t;
        else tables.chain = t;
        last = t;
    }
}

il::Ted* extend_type_chain(TypeTables& tables) {
    if (tables.extended) return tables.chain;
    tables.extended = true;
    il::Ted* last = tables.chain;
    while (last && last->link) last = next_record(last);
    for (il::Ted* list : {tables.character, tables.derived, tables.further}) {
        if (!list) continue;
        if (last) last->link = list;
        else tables.chain = list;
        for (last = list; last->link;) last = next_record(last);
    }
    return tables.chain;
}

il::Ted* make_type_record(TypeTables& tables, RecordArena& arena, int code, const void* object) {
    if (code == 17) {
        if (object) {
            for (il::Ted* t = tables.character; t; t = next_record(t))
                if (t->size == object) return t;
        }
        auto* t = arena.make<il::Ted>(il::kind::kTed);
        t->type = 17;
        t->alignment = 1;
        t->size = as_record(object);
        il::Ted*& list = object ? tables.character : tables.plain_character;
        t->link = list;
        list = t;
        return t;
    }
    if (code == 18) {
        auto* t = arena.make<il::Ted>(il::kind::kTed);
        t->type = 18;
        t->alignment = 8;
        t->size = as_record(object);
        t->link = tables.derived;
        tables.derived = t;
        return t;
    }
    if (code >= 252 && code <= 255) {
        auto* t = arena.make<il::Ted>(il::kind::kTed);
        t->type = static_cast<std::uint8_t>(code);
        t->alignment = 4;
        t->size_bytes = 4;
        t->size = tables.sizes ? as_record(tables.sizes->address[address_size_slot(4)]) : nullptr;
        return t;
    }
    return nullptr;
}

SizeNote* note_nonconstant_size(RecordArena& arena, UnitInfo& info, il::Var& symbol,
                                int mode, bool head, const StatementNode* statement) {
    auto* n = arena.make<SizeNote>(kSizeNoteKind);
    n->mode = static_cast<std::uint8_t>(mode);
    n->head = head ? 1 : 0;
    n->symbol = &symbol;
    if (symbol.attributes)
        attributes_of(symbol)->size_flags |= mode == kSizeNoteLength ? kSizeLengthNotConstant
                                                                 : kSizeBoundsNotConstant;
    if (head) {
        n->next = static_cast<SizeNote*>(info.size_list_head);
        info.size_list_head = n;
        if (!info.size_list_tail) info.size_list_tail = n;
    } else {
        n->statement = statement;
        if (info.size_list_tail) static_cast<SizeNote*>(info.size_list_tail)->next = n;
        else info.size_list_head = n;
        info.size_list_tail = n;
    }
    return n;
}

}  // namespace rzq::scan
