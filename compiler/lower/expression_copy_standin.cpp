#include "lower/expression_copy_standin.h"

#include "il/records.h"
#include "lower/fe2_records.h"
#include "lower/lowering_state.h"

namespace rzq::lower {

const void* fe3_copy_expression(const void* expression) {
    const auto* r = static_cast<const Record*>(expression);
    if (!r) return nullptr;
    switch (r->kind) {
        case il::kind::kVar:
        case il::kind::kCnt:
            return expression;
        case kDsbKind: {
            const auto* b = reinterpret_cast<const Dsb*>(expression);
            if ((b->tag & kDsbWholeEntity) && !b->subscripts && !b->substring) return expression;
            break;
        }
        case kDdyKind: {
            const auto* d = reinterpret_cast<const Ddy*>(expression);
            auto* c = il::new_perm_record<Ddy>(kDdyKind);
            c->op = d->op;
            c->flags = d->flags;
            c->descriptor = d->descriptor;
            c->left = fe3_copy_expression(d->left);
            c->right = fe3_copy_expression(d->right);
            return c;
        }
        default:
            break;
    }
    lowering_error(fe3_error::kNotBuilt);
}

}  // namespace rzq::lower
