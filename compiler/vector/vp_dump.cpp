#include "vector/vp_phases.h"

#include <cstdint>
#include <cstdio>

#include "il/il_dump.h"
#include "il/memory_pool.h"
#include "vector/vk_state.h"

namespace rzq::vector {

namespace {

struct DumpPoint {
    const char* header;
    std::uint32_t bit;
};
constexpr DumpPoint kDumpPoints[10] = {
    {"********** VP PHASE INPUT **********\n", 0x0004},
    {"********** VP PHASE OUTPUT **********\n", 0x0008},
    {"********** VCT PHASE OUTPUT **********\n", 0x0010},
    {"********** CV1 PHASE OUTPUT **********\n", 0x0020},
    {"********** VOPT PHASE OUTPUT **********\n", 0x0040},
    {"********** CV3 PHASE OUTPUT **********\n", 0x0100},
    {"********** VREG PHASE OUTPUT **********\n", 0x0200},
    {"********** P4_conv_mask OUTPUT **********\n", 0x1000},
    {"********** P4_conv_scalar OUTPUT **********\n", 0x2000},
    {"********** P4_conv_vector OUTPUT **********\n", 0x4000},
};

}  // namespace

void vp_dump_unit_phase(int point, il::Pud* unit) {
    if (point < 1 || point > 10) return;
    const DumpPoint& d = kDumpPoints[point - 1];
    if (!(vp_dump_bits & d.bit)) return;
    std::fputs(d.header, stdout);
    std::fflush(stdout);
    if (!unit) return;
    if (vp_dump_bits & 0x0001) il::dump_pud_code(unit);
    if (vp_dump_bits & 0x0002) il::dump_pud(unit);
    std::fflush(il::get_dump_stream());
}

void vp_dump_phase(int point) { vp_dump_unit_phase(point, vp_current_pud); }

void vp_release_phase_pools() {
    for (int pool = 1; pool <= 4; ++pool) il::release_vector_pool(pool);
}

}  // namespace rzq::vector
