// The register control-flow graph.
#include "back/ra/newra/rcfg.h"

#include <initializer_list>

namespace rzq::back::ra::newra {

rlocation* rlocation_new(RaContext* context, int kind, std::int64_t value) {
    auto* l = ra_make<rlocation>(context, rlocation_class);
    l->kind = kind;
    l->value = value;
    return l;
}

int rlocation_equals(const RaObject* a, const RaObject* b) {
    const auto* x = static_cast<const rlocation*>(a);
    const auto* y = static_cast<const rlocation*>(b);
    return x->kind == y->kind && x->value == y->value;
}

rliverange* rliverange_new(RaContext* context, rbasicblock* block, std::uint32_t bits, const RaVariableTable* table) {
    auto* r = ra_make<rliverange>(context, rliverange_class);
    r->block = block;
    r->live_in = rvarset_new(context, bits, table);
    r->live_out = rvarset_new(context, bits, table);
    r->def = rvarset_new(context, bits, table);
    r->use = rvarset_new(context, bits, table);
    r->dead = rvarset_new(context, bits, table);
    return r;
}

void rliverange_destroy(RaObject* self) {
    auto* r = static_cast<rliverange*>(self);
    for (rvarset* s : {r->live_in, r->live_out, r->def, r->use, r->dead})
        if (s) ra_destroy(s);
}

}  // namespace rzq::back::ra::newra
