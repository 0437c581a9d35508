// FE2's set/use recording for the cross-reference listing: one reference
// record for every entity, unit, COMMON block and namelist an analysed
// expression names.
#include "front/const/expression_copy.h"
#include "front/const/references.h"
#include "front/scan/unit_statement_items.h"
#include "front/sema/expression_analysis.h"

namespace rzq::sema {

namespace {

std::uint8_t unit_usage_kind(int unit_kind) {
    switch (unit_kind) {
    case 3: return front::xref_usage::kInternalFun;
    case 4: return front::xref_usage::kInternalSub;
    case 5: return front::xref_usage::kExternalSub;
    case 6: return front::xref_usage::kExternalFun;
    case 8: return front::xref_usage::kModuleSub;
    case 9: return front::xref_usage::kModuleFun;
    default: return front::xref_usage::kExternal;
    }
}

void record(const void* object, int occurrence, int usage) {
    front::add_reference(fe2_unit_state().fe2_position, object, static_cast<std::uint8_t>(occurrence),
                         static_cast<std::uint8_t>(usage), nullptr);
}


}  // namespace

bool references_recorded() {
    const driver::OptionBlock* o = fe2_options();
    const std::uint32_t phase_flags = fe2_unit_state().fe2_message_gate;
    return o && o->xref && fe2_statement_state().function_expansion_depth == 0 &&
           !(phase_flags & (phase::kNoFolding | phase::kTrialAnalysis));
}

void fe2_record_argument_references(const scan::ProcedureReference& r) {
    // A reference analysed again (a statement's second pass) records nothing more.
    if (!r.arguments || (r.arguments->flags & scan::kArgumentsReferencesRecorded)) return;
    r.arguments->flags |= scan::kArgumentsReferencesRecorded;
    for (const scan::ActualArgument* a = r.arguments->first; a; a = a->next)
        if (a->value) fe2_record_references(a->value, front::kOccurrenceAddressUse);
}

void fe2_record_references(const void* node, int mode) {
    switch (scan::record_kind(node)) {
    case il::kind::kPud:
        record(node, 1, unit_usage_kind(static_cast<const il::Pud*>(node)->unit_kind));
        return;
    case il::kind::kVar: {
        const auto* v = static_cast<const il::Var*>(node);
        if (v->flags1 & scan::kVar1Excluded) return;
        if (v->flags2 & scan::kVar2NamedConstant) record(v, mode, front::xref_usage::kNamedConstant);
        else if ((v->flags1 & scan::kVar1Dummy) && (v->flags2 & (scan::kVar2DummyProcedure | scan::kVar2DummyFunction)))
            record(v, 1, front::xref_usage::kExternal);
        else record(v, mode, front::xref_usage::kVar);
        return;
    }
    case il::kind::kCom: record(node, 1, front::xref_usage::kCommon); return;
    case il::kind::kNln: record(node, 1, front::xref_usage::kNamelist); return;
    case scan::kProcedureNameKind: record(node, 1, front::xref_usage::kExternal); return;
    case kDsbKind: {
        const auto* d = static_cast<const Dsb*>(node);
        if (d->entity && scan::record_kind(d->entity) == il::kind::kVar)
            record(d->entity, mode,
                   (d->entity->flags2 & scan::kVar2NamedConstant) ? front::xref_usage::kNamedConstant
                                                                  : front::xref_usage::kVar);
        return;
    }
    case kDseKind: {
        const auto* d = static_cast<const Dse*>(node);
        if (d->component)
            record(d->component, mode,
                   (d->component->flags2 & scan::kVar2NamedConstant) ? front::xref_usage::kNamedConstant
                                                                     : front::xref_usage::kVar);
        return;
    }
    case scan::kProcedureReferenceKind: {
        // A CALL: the procedure and its actual arguments.
        const auto* r = static_cast<const scan::ProcedureReference*>(node);
        const bool subroutine = !(r->form & scan::kDfrFormFunction);
        switch (scan::record_kind(r->callee)) {
        case il::kind::kPud: fe2_record_references(r->callee, 1); break;
        case il::kind::kErd:
            record(r->callee, 1, subroutine ? front::xref_usage::kExternalSub : front::xref_usage::kExternalFun);
            break;
        case il::kind::kVar: case scan::kProcedureNameKind: fe2_record_references(r->callee, 1); break;
        default: break;
        }
        fe2_record_argument_references(*r);
        return;
    }
    case kDdyKind: {
        const auto* n = static_cast<const Ddy*>(node);
        fe2_record_references(n->left, 1);
        if (n->right) fe2_record_references(n->right, 1);
        return;
    }
    default: return;
    }
}

}  // namespace rzq::sema
