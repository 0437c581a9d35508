// What the MPA phase entry uses of the global optimizer and of the
// array-statement vectorizer (compiler/opt).
#pragma once

#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/placeholders.h"
#include "opt/sequencer.h"
#include "opt/switches.h"
#include "opt/timers.h"
#include "opt/unit_state.h"

namespace rzq::il {

using opt::Bvd;
namespace kind {
using opt::kind::kBvd;
}

using opt::MP_build_flow_graph;
using opt::MP_bv_or;
using opt::MP_clear_message_texts;
using opt::MP_dflow_gen;
using opt::MP_prepare_units;
using opt::MP_set_flags_from_options;
using opt::MP_set_iod_statements;
using opt::MP_sysdbg_dump_pud;
using opt::MPA_first_level;
using opt::mpa_placeholder_calls;

using opt::MP_sfg_build_pairs;
using opt::MP_sfg_prepare_unit;
using opt::MPV_allocate_dvt;
using opt::MPV_collect_dvt_uses;
using opt::MPV_dvt_optimize;
using opt::MPV_fuse_pair_default;
using opt::MPV_generate_vcr;
using opt::MPV_next_fusion_pair;
using opt::MPV_pair_element_dependences;
using opt::MPV_pair_sfg_refs;
using opt::MPV_scalar_expansion;

}  // namespace rzq::il
