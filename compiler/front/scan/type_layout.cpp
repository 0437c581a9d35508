// Derived-type layout: each component aligned and placed in declaration
// order; the type's alignment is its largest component alignment and its
// size the end offset aligned to it.
#include "front/scan/type_layout.h"

#include <limits>

#include "front/const/literals.h"
#include "front/scan/decl_standins.h"

namespace rzq::scan {

namespace {

bool is_pointer(const il::Var& v) { return (v.flags2 & (kVar2Pointer | kVar2Allocatable)) != 0; }

const ComponentShape* shape_of(const il::Var& v) {
    const Attributes* d = attributes_of(v);
    return (v.shape_flags & kShapeArray) && d ? static_cast<const ComponentShape*>(d->shape) : nullptr;
}

const DerivedTypeDef* type_of(const il::Var& v) {
    const Attributes* d = attributes_of(v);
    return v.type == 18 && d ? static_cast<const DerivedTypeDef*>(d->derived_type) : nullptr;
}

std::int64_t ted_size(const il::Ted* t) {
    if (!t) return 0;
    if (t->size_bytes) return t->size_bytes;
    std::int64_t v = 0;
    if (t->type != 18 && integer_constant_value(t->size, &v)) return v;
    return 0;
}

// A pointer's target needs 8-byte alignment.
bool eight_byte_target(const il::Var& v) {
    const int code = v.type;
    if (code == front::kReal8 || code == front::kReal16 || code == front::kComplex8 || code == front::kComplex16)
        return true;
    const DerivedTypeDef* t = type_of(v);
    return t && t->type && t->type->alignment == 8;
}

int pointer_alignment(const il::Var& v, const LayoutOptions& o) {
    if (o.wide) return 8;
    return o.natural_alignment && eight_byte_target(v) ? 8 : 4;
}

class Layout {
public:
    Layout(DerivedTypeDef& type, const StatementNode* at, const LayoutOptions& options, LayoutSink& sink)
        : type_(type), at_(at), options_(options), sink_(sink) {}
    int run();

private:
    DerivedTypeDef& type_;
    const StatementNode* at_;
    const LayoutOptions& options_;
    LayoutSink& sink_;

    bool notes() const { return !(type_.type_flags & (kTypeFlagPointerComponent | kTypeFlagAllocatableComponent)); }
    void fail();
    int prepare(il::Var& v);
    int fold_shape(il::Var& v, ComponentShape& s);
    int align(il::Var* component, int alignment, std::int64_t& offset);
    int add(std::int64_t& offset, std::int64_t size);
    int place(il::Var& v, std::int64_t& offset, int& largest, std::int64_t& lowest);
    int alignment_of(const il::Var& v) const;
    int place_union(BlockMarker& u, il::Record*& at, std::int64_t& offset, int& largest, std::int64_t& lowest);
    int place_map(BlockMarker& m, il::Record*& at, std::int64_t start, std::int64_t& end, int& largest,
                  std::int64_t& lowest);
};

void Layout::fail() {
    type_.type_flags |= kTypeFlagLaidOut | kTypeFlagLayoutFailed;
    if (il::Ted* t = type_.type) t->size_bytes = 0;
}

int Layout::fold_shape(il::Var& v, ComponentShape& s) {
    const std::int64_t element = ted_size(v.descriptor);
    s.elements = 1;
    for (int i = 0; i < s.rank; ++i) {
        std::int64_t lower = 1, upper = 0;
        const bool lower_ok = !s.lower[i] || integer_constant_value(s.lower[i], &lower) ||
                              constant_chain_value(static_cast<const Dex*>(s.lower[i]), &lower);
        const bool upper_ok = integer_constant_value(s.upper[i], &upper) ||
                              constant_chain_value(static_cast<const Dex*>(s.upper[i]), &upper);
        if (!lower_ok || !upper_ok) {
            sink_.layout_message(2021, v.name.spelling, attributes_of(v)->declared_at);
            for (int j = 0; j < s.rank; ++j) s.extent[j] = 1;
            s.elements = 1;
            return 1;
        }
        const std::int64_t extent = upper < lower ? 0 : upper - lower + 1;
        s.extent[i] = extent;
        s.stride[i] = element * s.elements;
        if (extent && s.elements > std::numeric_limits<std::int32_t>::max() / extent) {
            sink_.layout_message(1182, v.name.spelling, attributes_of(v)->declared_at);
            for (int j = 0; j < s.rank; ++j) s.extent[j] = 1;
            s.elements = 1;
            return 1;
        }
        s.elements *= extent;
    }
    s.total_size = s.elements * element;
    if (s.total_size > std::numeric_limits<std::int32_t>::max()) {
        sink_.layout_message(1182, v.name.spelling, attributes_of(v)->declared_at);
        return 1;
    }
    return 0;
}

int Layout::prepare(il::Var& v) {
    Attributes* d = attributes_of(v);
    if (d) d->attributes |= kAttrLaidOut;
    if (const DerivedTypeDef* t = type_of(v))
        if (t->type_flags & (kTypeFlagSlashInitial | kTypeFlagDefaultInitial)) {
            v.flags1 |= kVar1Initialised;
            v.storage_class = 3;
        }
    v.alignment = static_cast<std::uint8_t>(v.descriptor && v.descriptor->alignment > 0 ? v.descriptor->alignment : 4);
    if (is_pointer(v)) {
        v.alignment = static_cast<std::uint8_t>(pointer_alignment(v, options_));
        if (auto* s = const_cast<ComponentShape*>(shape_of(v))) s->deferred = true;
        return 0;
    }
    if (auto* s = const_cast<ComponentShape*>(shape_of(v))) return fold_shape(v, *s);
    return 0;
}

int Layout::add(std::int64_t& offset, std::int64_t size) {
    if (offset + size > std::numeric_limits<std::int32_t>::max()) {
        if (type_.anonymous) sink_.layout_message(1099, nullptr, at_);
        else sink_.layout_message(1181, type_.name, at_);
        return 1;
    }
    offset += size;
    return 0;
}

int Layout::align(il::Var* component, int alignment, std::int64_t& offset) {
    if (alignment <= 1) return 0;
    const std::int64_t candidate = (offset + alignment - 1) & -static_cast<std::int64_t>(alignment);
    if (candidate > std::numeric_limits<std::int32_t>::max()) {
        if (type_.anonymous) sink_.layout_message(1099, nullptr, at_);
        else sink_.layout_message(1181, type_.name, at_);
        return 1;
    }
    if (candidate == offset) return 0;
    const bool show = notes();
    if (options_.align_components) {
        offset = candidate;
        if (show) {
            if (component) sink_.layout_message(2023, component->name.spelling, attributes_of(*component)->declared_at);
            else if (type_.anonymous) sink_.layout_message(2054, nullptr, at_);
            else sink_.layout_message(2053, type_.name, at_);
        }
    } else if (component) {
        sink_.layout_message(2472, component->name.spelling, attributes_of(*component)->declared_at);
    } else if (type_.anonymous) {
        sink_.layout_message(2474, nullptr, at_);
    } else {
        sink_.layout_message(2473, type_.name, at_);
    }
    return 0;
}

// One component at the running offset; lowest is the smallest offset placed
// in the enclosing block (-1: none yet).
int Layout::place(il::Var& v, std::int64_t& offset, int& largest, std::int64_t& lowest) {
    if (const DerivedTypeDef* t = type_of(v)) {
        if (t->type_flags & kTypeFlagLayoutFailed) {
            fail();
            return 1;
        }
        if (!is_pointer(v) && t->instance_components == 0)
            sink_.layout_message(2022, v.name.spelling, attributes_of(v)->declared_at);
        if (t->type && t->type->alignment > 0) v.alignment = static_cast<std::uint8_t>(t->type->alignment);
    }
    const int alignment = alignment_of(v);
    if (alignment > largest) largest = alignment;
    if (align(&v, alignment, offset) != 0) {
        fail();
        return 1;
    }
    v.offset = static_cast<std::int32_t>(offset);
    if (lowest < 0 || offset < lowest) lowest = offset;
    if (add(offset, component_storage_size(v, options_)) != 0) {
        fail();
        return 1;
    }
    return 0;
}

// The alignment a component is placed with.
int Layout::alignment_of(const il::Var& v) const {
    if (is_pointer(v)) return pointer_alignment(v, options_);
    if (const DerivedTypeDef* t = type_of(v))
        if (t->type && t->type->alignment > 0) return t->type->alignment;
    return v.alignment;
}

// A UNION block from its marker: every MAP starts at the running offset,
// which moves to the largest MAP end. at is left on the END UNION marker
// (null when the list ends first).

int Layout::place_union(BlockMarker& u, il::Record*& at, std::int64_t& offset, int& largest,
                        std::int64_t& lowest) {
    // The MAPs overlay from one start, aligned for every component of the
    // block (else each MAP's first component would move on its own).
    int alignment = 1, depth = 0;
    il::Var* first = nullptr;
    for (il::Record* r = u.link; r; r = r->link) {
        if (r->kind == kBlockMarkerKind) {
            const std::uint8_t code = reinterpret_cast<BlockMarker*>(r)->code;
            if (code == kMarkUnion) ++depth;
            if (code == kMarkEndUnion && depth-- == 0) break;
            continue;
        }
        if (r->kind != il::kind::kVar) continue;
        auto* v = static_cast<il::Var*>(r);
        if (!first) first = v;
        if (const int a = alignment_of(*v); a > alignment) alignment = a;
    }
    if (first && align(first, alignment, offset) != 0) {
        fail();
        return 1;
    }
    const std::int64_t start = offset;
    std::int64_t end = start, inside = -1;
    for (at = u.link; at; at = at->link) {
        if (at->kind != kBlockMarkerKind) continue;
        auto* m = reinterpret_cast<BlockMarker*>(at);
        if (m->code == kMarkEndUnion) break;
        if (m->code != kMarkMap) continue;
        std::int64_t map_end = start;
        if (place_map(*m, at, start, map_end, largest, inside) != 0) return 1;
        if (map_end > end) end = map_end;
        if (!at || reinterpret_cast<BlockMarker*>(at)->code == kMarkEndUnion) break;
    }
    if (at) reinterpret_cast<BlockMarker*>(at)->value = static_cast<std::int32_t>(end);
    u.value = static_cast<std::int32_t>(inside < 0 ? end : end - inside);
    if (inside >= 0 && (lowest < 0 || inside < lowest)) lowest = inside;
    offset = end;
    return 0;
}

// A MAP block from its marker, placed from start; at is left on its END MAP
// marker (null when the list ends first).
int Layout::place_map(BlockMarker& m, il::Record*& at, std::int64_t start, std::int64_t& end, int& largest,
                      std::int64_t& lowest) {
    std::int64_t offset = start, inside = -1;
    for (at = m.link; at; at = at->link) {
        if (at->kind == kBlockMarkerKind) {
            auto* b = reinterpret_cast<BlockMarker*>(at);
            if (b->code == kMarkEndMap || b->code == kMarkEndUnion) break;
            if (b->code == kMarkUnion && place_union(*b, at, offset, largest, inside) != 0) return 1;
            if (!at) break;
            continue;
        }
        if (at->kind == il::kind::kVar && place(*static_cast<il::Var*>(at), offset, largest, inside) != 0) return 1;
    }
    if (at && reinterpret_cast<BlockMarker*>(at)->code == kMarkEndMap)
        reinterpret_cast<BlockMarker*>(at)->value = static_cast<std::int32_t>(offset);
    m.value = static_cast<std::int32_t>(inside < 0 ? offset : offset - inside);
    if (inside >= 0 && (lowest < 0 || inside < lowest)) lowest = inside;
    end = offset;
    return 0;
}

int Layout::run() {
    if (type_.instance_components == 0 && !(type_.type_flags & kTypeFlagStructure)) {
        sink_.layout_message(1600, type_.name, at_);
        fail();
        return 1;
    }
    for (il::Var* v = type_.first_component; v; v = static_cast<il::Var*>(v->link)) {
        if (v->kind != il::kind::kVar) continue;
        const DerivedTypeDef* t = type_of(*v);
        if ((v->shape_flags & kShapeArray) || is_pointer(*v) || (t && t->composite)) type_.composite = 1;
        if (prepare(*v) != 0) {
            fail();
            return 1;
        }
    }
    std::int64_t offset = 0;
    int largest = 0;
    std::int64_t lowest = -1;
    for (il::Record* r = type_.first_component; r; r = r->link) {
        if (r->kind == kBlockMarkerKind) {
            auto* m = reinterpret_cast<BlockMarker*>(r);
            if (m->code != kMarkUnion) continue;
            if (place_union(*m, r, offset, largest, lowest) != 0) return 1;
            if (!r) break;
            continue;
        }
        if (r->kind == il::kind::kVar && place(*static_cast<il::Var*>(r), offset, largest, lowest) != 0) return 1;
    }
    il::Ted* ted = type_.type;
    if (ted && ted->type == 18) ted->alignment = static_cast<std::int16_t>(largest);
    if (align(nullptr, largest, offset) != 0) {
        fail();
        return 1;
    }
    // The record's size object stays its DDT; the bytes are kept beside it.
    if (ted) ted->size_bytes = static_cast<std::uint32_t>(offset);
    type_.type_flags |= kTypeFlagLaidOut;
    return 0;
}

}  // namespace

std::int64_t component_storage_size(const il::Var& v, const LayoutOptions& options) {
    const ComponentShape* s = shape_of(v);
    if (is_pointer(v)) {
        const std::int64_t word = options.wide ? 8 : 4;
        if (v.shape_flags & kShapeArray) return (4 * (s ? s->rank : 1) + 3) * word;
        return 2 * word;
    }
    if (s) return s->total_size;
    return ted_size(v.descriptor);
}

int layout_derived_type(DerivedTypeDef& type, const StatementNode* definition_at, const LayoutOptions& options,
                        LayoutSink& sink) {
    return Layout(type, definition_at, options, sink).run();
}

}  // namespace rzq::scan
