// Placeholders of the parallelizer's later steps: each records its call and
// leaves the unit as it is.
#include "par/parallelizer.h"

namespace rzq::par {

std::vector<std::string>* prl_placeholder_calls = nullptr;

namespace {
void note(const char* name) {
    if (prl_placeholder_calls) prl_placeholder_calls->emplace_back(name);
}
}  // namespace

void PRL_parallelize_unit_loops() { note("PRL_parallelize_unit_loops"); }
void PRL_distribute_loops() { note("PRL_distribute_loops"); }
void PRL_select_tiling() { note("PRL_select_tiling"); }
void PRL_region_setup() { note("PRL_region_setup"); }
void PRL_build_parallel_regions() { note("PRL_build_parallel_regions"); }
void PRL_refresh_unit_flow(il::Pud*) { note("PRL_refresh_unit_flow"); }
void PRL_refresh_vector_regions() { note("PRL_refresh_vector_regions"); }
void PRL_omp_dump_private_lists() { note("PRL_omp_dump_private_lists"); }

}  // namespace rzq::par
