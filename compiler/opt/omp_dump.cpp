// The dump of the OpenMP directive records on the dump stream.
#include "opt/omp_dump.h"

#include <cstdint>
#include <cstdio>

#include "front/const/omp_constructs.h"
#include "il/constants.h"
#include "il/front_records.h"
#include "il/il_dump.h"
#include "il/operations.h"
#include "il/records.h"
#include "il/variables.h"

namespace rzq::opt {

namespace {

namespace k = scan::omp_kind;

std::FILE* out() { return il::get_dump_stream(); }

unsigned address(const void* p) { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p) & 0xffffff); }

const char* kind_name(int kind) {
    static const char* const kNames[] = {"parallel",  "endparallel",     "paralleldo", "do",          "enddo",
                                         "parallelsections", "sections", "sectionstart", "sectionend",
                                         "endsections", "single",        "endsingle",  "master",      "endmaster",
                                         "critical",  "endcritical",     "barrier",    "atomic",      "flush",
                                         "ordered",   "endordered",      "threadprivate", "do_call",  "do_set"};
    return kind >= 1 && kind <= 24 ? kNames[kind - 1] : "?";
}

const char* default_name(int kind) {
    switch (kind) {
        case 0: return "shared";
        case 1: return "private";
        case 2: return "noned";
        default: return "?";
    }
}

const char* schedule_name(int type) {
    static const char* const kNames[] = {"notspecified", "static", "dynamic", "guided", "runtime"};
    return type >= 0 && type <= 4 ? kNames[type] : "?";
}

void dump_name(const char* title, const il::Spl* name) {
    std::fprintf(out(), "%s=", title);
    if (name)
        for (int i = 0; i < name->length; ++i) std::fputc(name->text()[i], out());
    std::fputc('\n', out());
}

void dump_var(const char* title, const il::Var* v) {
    if (!v) {
        std::fprintf(out(), "%s=(VAR:%06x)\n", title, 0u);
        return;
    }
    std::fprintf(out(), "%s=(VAR:%06x) ID=%04x", title, address(v), v->kind);
    if (v->flags & il::var_flag::kNumbered)
        std::fprintf(out(), " NAME=@%u\n", v->name.number);
    else
        dump_name(" NAME", v->name.spelling);
}

void dump_operand(const char* title, const void* p) {
    const auto* r = static_cast<const il::Record*>(p);
    if (!r) {
        std::fprintf(out(), "%s=(CAT:%06x)\n", title, 0u);
        return;
    }
    switch (r->kind) {
        case il::kind::kVar:
            dump_var(title, static_cast<const il::Var*>(r));
            return;
        case il::kind::kCnt: {
            const std::uint32_t word = static_cast<const il::Cnt*>(r)->word(0);
            std::fprintf(out(), "%s=(CNT:%06x) ID=%04x", title, address(r), r->kind);
            if (r->type == il::type::kI4)
                std::fprintf(out(), " %d\n", static_cast<std::int32_t>(word));
            else if (r->type == il::type::kR4)
                std::fprintf(out(), " %f\n", static_cast<const il::Cnt*>(r)->real_value());
            else
                std::fprintf(out(), " %08x\n", word);
            return;
        }
        case il::kind::kCom: {
            const auto* b = reinterpret_cast<const il::CommonBlock*>(r);
            std::fprintf(out(), "%s=(COM:%06x) ID=%04x\n", title, address(r), r->kind);
            dump_name("        COM_commonname_tn", b->name);
            for (const il::CommonMember* m = b->members; m; m = m->next) dump_var("          CME_var_tn", m->symbol);
            return;
        }
        default:
            std::fprintf(out(), "%s=(CAT:%06x) ID=%04x\n", title, address(r), r->kind);
            return;
    }
}

void dump_oml(const char* title, const front::Der* list) {
    if (!list) {
        std::fprintf(out(), "%s=(OML:%06x) \n", title, 0u);
        return;
    }
    std::fprintf(out(), "%s=(OML:%06x) ID=%04x\n", title, address(list), list->kind);
    for (const front::Der* d = list; d; d = d->next) {
        std::fprintf(out(), "    <<OML>> %06x \n", address(d));
        dump_operand("      OML_source_tn", d->object);
        dump_operand("      OML_local_tn", nullptr);
        dump_operand("      OML_threadprivate_descriptor_tn", nullptr);
        std::fprintf(out(), "      OML_omd_tn=(OMD:%06x) \n", 0u);
    }
}

void dump_omr(const char* title, const scan::OmpReduction* list) {
    if (!list) {
        std::fprintf(out(), "%s=(OMR:%06x) \n", title, 0u);
        return;
    }
    std::fprintf(out(), "%s=(OMR:%06x) ID=%04x\n", title, address(list), list->kind);
    for (const scan::OmpReduction* r = list; r; r = r->next) {
        const bool named = r->flags & scan::kOmpReductionByName;
        std::fprintf(out(), "  <<OMR>> %06x \n", address(r));
        std::fprintf(out(), "    OMR_intrinsic_attr=%d\n", named ? 1 : 0);
        std::fprintf(out(), "    OMR_operator_attr=%d\n", named ? 0 : 1);
        std::fprintf(out(), "    OMR_intrinsic_kind=%d\n", named ? r->code : 0);
        std::fprintf(out(), "    OMR_operator_kind=%d\n", named ? 0 : r->code);
        dump_name("    OMR_spl_tn", nullptr);
        dump_oml("    OMR_oml_tn", r->items);
    }
}

const scan::OmpConstruct* fence_construct(const il::Gen* g) {
    if (g->opcode != 94 || il::operand_count(g->opcode) < 3) return nullptr;
    const il::Record* r = const_cast<il::Gen*>(g)->operand(3);
    return r && r->kind == scan::kOmpConstructKind ? reinterpret_cast<const scan::OmpConstruct*>(r) : nullptr;
}

// Calls f on the construct of each directive FENCE of the unit, in order;
// true when f answers true, which ends the walk.
template <class F>
bool each_fence(il::Pud* unit, F f) {
    for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link)) {
        for (il::Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
            auto* g = static_cast<il::Gen*>(r);
            if (const scan::OmpConstruct* c = fence_construct(g))
                if (f(c)) return true;
            if (il::is_end_marker(g->opcode)) break;
        }
        if (b == unit->last_block) break;
    }
    return false;
}

}  // namespace

void MP_omp_dump_directive(const char* title, const scan::OmpConstruct* omp) {
    std::FILE* f = out();
    if (!omp) {
        std::fprintf(f, "%s\n<<OMP>> %06x \n", title, 0u);
        return;
    }
    std::fprintf(f, "%s\n<<OMP>> %06x ID=%04x\n", title, address(omp), omp->kind);
    std::fprintf(f, "  OMP_correspondenceomp_tn(next)=%06x\n", address(omp->matching));
    std::fprintf(f, "  OMP_omp_kind=%s (%d)\n", kind_name(omp->directive), omp->directive);
    std::fputs(" union\n", f);
    if (omp->directive == k::kCritical || omp->directive == k::kEndCritical || omp->directive == k::kAtomic)
        dump_operand("  OMP_name_tn", omp->private_list ? omp->private_list->object : nullptr);
    else if (omp->directive == k::kFlush)
        dump_oml("  OMP_flushlist_oml_tn", omp->private_list);
    else
        dump_oml("  OMP_privatelist_oml_tn", omp->private_list);
    std::fputs(" union\n", f);
    dump_oml("  OMP_sharedlist_oml_tn", omp->shared);
    dump_oml("  OMP_firstprivatelist_oml_tn", omp->firstprivate);
    dump_oml("  OMP_lastprivatelist_oml_tn", omp->lastprivate);
    dump_oml("  OMP_copyinlist_oml_tn", omp->copyin);
    dump_oml("  OMP_threadprivatelist_oml_tn", nullptr);
    dump_operand("  OMP_ifexpression_tn", omp->if_expression);
    dump_operand("  OMP_schedulechunk_tn", omp->chunk);
    dump_omr("  OMP_omr_tn", omp->reductions);
    std::fprintf(f, "  OMP_correspondence_do_omp_tn=%06x\n", 0u);
    std::fprintf(f, "  OMP_correspondence_gen_tn=(LGH:%06x)\n", 0u);
    std::fprintf(f, "  OMP_nowait_attr=%d\n", (omp->flags & scan::kOmpNowait) ? 1 : 0);
    std::fprintf(f, "  OMP_ordered_attr=%d\n", (omp->flags & scan::kOmpOrderedClause) ? 1 : 0);
    std::fprintf(f, "  OMP_default_kind=%s (%d)\n", default_name(omp->default_kind), omp->default_kind);
    std::fprintf(f, "  OMP_schedule_type=%s (%d)\n", schedule_name(omp->schedule), omp->schedule);
    std::fprintf(f, "  OMP_oud_tn=%06x\n", 0u);
    std::fprintf(f, "  OMP_doi_tn=%06x\n", 0u);
    std::fputs("<<OMP>>\n\n", f);
}

void MP_omp_dump_unit(const char* title, il::Pud* unit) {
    std::FILE* f = out();
    if (!unit) return;
    std::fprintf(f, "<<< %s pud=%06x(name:", title, address(unit));
    if (unit->name)
        for (int i = 0; i < unit->name->length; ++i) std::fputc(unit->name->text()[i], f);
    std::fprintf(f, ") nest_level:%d >>>\n", unit->nesting_level);
    const bool any = each_fence(unit, [](const scan::OmpConstruct*) { return true; });
    std::fprintf(f, "PUD_ompdirective_appear_attr=%d\n", any ? 1 : 0);
    MP_omp_dump_directive("PUD_threadprivate_omp_tn", nullptr);
    std::fprintf(f, "PUD_omf_tn=(OMF:%06x) \n", 0u);
    each_fence(unit, [](const scan::OmpConstruct* c) {
        MP_omp_dump_directive("@fence-omp", c);
        return false;
    });
    std::fflush(f);
}

}  // namespace rzq::opt
