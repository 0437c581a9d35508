#include "lower/lowering_state.h"

#include <cstring>

#include "driver/base/diagnostics.h"

namespace rzq::lower {
namespace {
LoweringState g_state{};
}  // namespace

LoweringState& lowering_state() { return g_state; }

void clear_unit_state() {
    LoweringState& s = g_state;
    LoweringState kept{};
    kept.cud_scratch_record = s.cud_scratch_record;
    kept.unit_address_temp = s.unit_address_temp;
    kept.cud_region_record = s.cud_region_record;
    kept.cud_list_a_head = s.cud_list_a_head;
    kept.request_level_root = s.request_level_root;
    kept.check_context_root = s.check_context_root;
    kept.precision_temp = s.precision_temp;
    kept.complex_real_part = s.complex_real_part;
    kept.complex_imag_part = s.complex_imag_part;
    s = kept;
    s.cud_list_a_tail = s.cud_list_a_head;
    s.request_level = s.request_level_root;
    s.check_context = s.check_context_root;
}

void lowering_error(long code) { driver::report_fatal_error(101, code); }

}  // namespace rzq::lower
