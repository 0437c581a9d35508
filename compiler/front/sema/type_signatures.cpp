// Derived-type signatures: whether a type has the structure of one recorded
// earlier in the run, so that sequence types of different scopes share a
// number.
#include <cstring>

#include "driver/base/diagnostics.h"
#include "front/sema/fe2.h"

namespace rzq::sema {

namespace {

TypeSignature* g_signatures = nullptr;

bool takes_part(const TypeSignature& s) {
    if (s.flags & kSignatureSecondName) return true;
    return (s.flags & kSignatureSequence) && !(s.flags & kSignatureTypeFlag);
}

bool plain_sequence(const TypeSignature& s) {
    return (s.flags & kSignatureSequence) && !(s.flags & kSignatureTypeFlag);
}

bool named(const SignatureComponent& c) { return c.name && !(c.flags & kComponentNoName); }

bool same_dimension(const SignatureDimension& a, const SignatureDimension& b) {
    constexpr std::uint32_t kBoundFlags = kDimensionUpperNotConstant | kDimensionLowerNotConstant;
    if ((a.flags & kBoundFlags) != (b.flags & kBoundFlags)) return false;
    if (!(a.flags & kDimensionUpperNotConstant) && a.upper != b.upper) return false;
    if (!(a.flags & kDimensionLowerNotConstant) && a.lower != b.lower) return false;
    if (!(a.flags & kDimensionExtentNotConstant) && !(b.flags & kDimensionExtentNotConstant) && a.extent != b.extent)
        return false;
    return true;
}

bool same_component(const SignatureComponent& r, const SignatureComponent& n) {
    if (r.marker) return r.marker == n.marker;
    if (n.marker) return false;
    if (r.type != n.type) return false;
    if (!named(r) || !named(n)) driver::report_fatal_error(101, 2961);
    if (!il::same_spelling(r.name, n.name)) return false;
    if ((r.type == 17 || r.type == 19 || r.type == 18) && r.value != n.value) return false;
    constexpr std::uint32_t kShape = kComponentPointer | kComponentAllocatable | kComponentArray;
    if ((r.flags & kShape) != (n.flags & kShape)) return false;
    if (!(r.flags & kComponentArray)) return true;
    if (r.rank != n.rank) return false;
    if (r.flags & (kComponentPointer | kComponentAllocatable)) return true;
    for (int d = 0; d < r.rank && d < decl::kMaxRank; ++d)
        if (!same_dimension(r.dimensions[d], n.dimensions[d])) return false;
    return true;
}

bool same_components(const TypeSignature& r, const TypeSignature& n) {
    const SignatureComponent* a = r.components;
    const SignatureComponent* b = n.components;
    for (; a && b; a = a->next, b = b->next)
        if (!same_component(*a, *b)) return false;
    if (a || b) driver::report_fatal_error(101, 2962);
    return true;
}

bool matches(const TypeSignature& r, const TypeSignature& n) {
    if (!takes_part(r) || r.component_count != n.component_count) return false;
    if ((r.flags & kSignatureNoName) != (n.flags & kSignatureNoName)) return false;
    if (!(r.flags & kSignatureNoName) && r.name && n.name && !il::same_spelling(r.name, n.name)) return false;
    if ((r.flags & kSignatureSecondName) && (n.flags & kSignatureSecondName) && r.second_name && n.second_name &&
        il::same_spelling(r.second_name, n.second_name))
        return true;
    if (!plain_sequence(r) || !plain_sequence(n)) return false;
    return same_components(r, n);
}

}  // namespace

TypeSignature*& type_signatures() { return g_signatures; }

std::uint32_t find_equal_type_signature(const TypeSignature* s) {
    if (!s || !takes_part(*s)) return 0;
    for (const TypeSignature* r = g_signatures; r; r = r->next)
        if (matches(*r, *s)) return r->number;
    return 0;
}

}  // namespace rzq::sema
