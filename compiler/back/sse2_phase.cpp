#include "back/sse2_phase.h"

#include <cstring>

#include "back/fra_phase.h"
#include "back/sse2_internal.h"
#include "driver/base/option_block.h"
#include "il/backend_env.h"
#include "il/operations.h"
#include "il/unit_records.h"
#include "il/walkers.h"
#include "opt/unit_state.h"

namespace rzq::back {

const VendorLibraryEntry sse2_vendor_library[20] = {
    {il::type::kR8, 73, "__libm_sse2_sin"},    {il::type::kR8, 79, "__libm_sse2_cos"},
    {il::type::kR8, 85, "__libm_sse2_tan"},    {il::type::kR8, 112, "__libm_sse2_exp"},
    {il::type::kR8, 125, "__libm_sse2_log"},   {il::type::kR8, 132, "__libm_sse2_log10"},
    {il::type::kR8, 91, "__libm_sse2_asin"},   {il::type::kR8, 94, "__libm_sse2_acos"},
    {il::type::kR8, 97, "__libm_sse2_atan"},   {il::type::kR8, 100, "__libm_sse2_atan2"},
    {il::type::kR4, 72, "__libm_sse2_sinf"},   {il::type::kR4, 78, "__libm_sse2_cosf"},
    {il::type::kR4, 84, "__libm_sse2_tanf"},   {il::type::kR4, 111, "__libm_sse2_expf"},
    {il::type::kR4, 123, "__libm_sse2_logf"},  {il::type::kR4, 130, "__libm_sse2_log10f"},
    {il::type::kR4, 90, "__libm_sse2_asinf"},  {il::type::kR4, 93, "__libm_sse2_acosf"},
    {il::type::kR4, 96, "__libm_sse2_atanf"},  {0, 0, nullptr},
};

namespace {

bool optimized(const il::Pud* unit) {
    const auto* b = static_cast<const driver::OptionBlock*>(unit->option_block);
    return !(unit->flag_byte & il::pud_byte::kNotOptimized) && b && b->optimization_level != 0;
}

// The marking pass: every gen's mark is cleared; the vector temporaries of
// the vector gens learn their definitions and uses. Answers whether the
// unit has vector gens.
bool mark_unit(il::Pud* unit) {
    bool vectors = false;
    for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link))
        for (il::Record* r = b->begin; r && r != b->end; r = r->link) {
            if (r->kind != il::kind::kGen) continue;
            auto* g = static_cast<il::Gen*>(r);
            g->flags &= ~kSse2Mark;
            if (!sse2::is_vector_opcode(g->opcode)) continue;
            vectors = true;
            const int n = il::operand_count(g->opcode);
            for (int k = 1; k <= n; ++k) {
                il::Record* v = g->operand(k);
                if (!v || v->kind != il::kind::kVtd) continue;
                sse2::VtdFields& f = sse2::fields(static_cast<il::Vtd*>(v));
                if (k == 1) {
                    if (f.definition) f.flags |= sse2::kVtdAcrossBlocks;
                    f.definition = g;
                    f.block = b;
                } else {
                    ++f.uses;
                    if (f.block != b) f.flags |= sse2::kVtdAcrossBlocks;
                }
            }
        }
    return vectors;
}

}  // namespace

Sse2Settings& sse2_settings() {
    static Sse2Settings settings;
    return settings;
}

void sse2_options(const char* word) {
    if (!word) return;
    Sse2Settings& s = sse2_settings();
    if (!std::strcmp(word, "expansion_vload:0")) s.vload_expansion = 0;
    else if (!std::strcmp(word, "expansion_vload:1")) s.vload_expansion = 1;
    else if (!std::strcmp(word, "expansion_vload:2") || !std::strcmp(word, "expansion_vload"))
        s.vload_expansion = 2;
    else if (!std::strcmp(word, "expansion_vstore")) s.vstore_expansion = !s.vstore_expansion;
    else if (!std::strcmp(word, "intellib")) s.vendor_library = true;
}

bool sse2_phase() {
    sse2::Run run;
    il::Cud* cud = il::current_compile_unit();
    const auto* options = static_cast<const driver::OptionBlock*>(cud->backend_options);
    run.wide_addresses = options && options->address_mode == 1;
    for (il::Pud* unit = il::next_pud(0, nullptr); unit; unit = il::next_pud(0, unit)) {
        const bool opt = optimized(unit);
        if (opt) opt::MP_restore_unit_state(unit);
        run.unit = unit;
        mark_unit(unit);
        sse2::rewrite_unit(run);
        sse2::assign_unit_registers(unit);
        if (opt) opt::MP_save_unit_state(unit);
    }
    if (!run.found) fra_final_branch_pass();
    return run.found;
}

}  // namespace rzq::back
