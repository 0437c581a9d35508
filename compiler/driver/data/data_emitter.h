// The static-data emission writes through the back end's data emitter and
// object writer.
#pragma once

#include "back/coff_writer.h"
#include "back/data_emitter.h"

namespace rzq::driver {

namespace section_kind = back::section_kind;
namespace segment_kind = back::segment_kind;

using back::EmitterState;
using back::InitItem;
using back::data_text_output;
using back::declare_external_symbols;
using back::emit_bss_segment_begin;
using back::emit_data_bytes;
using back::emit_data_comment;
using back::emit_data_segment_begin;
using back::emit_dd_bss_ref;
using back::emit_dd_rodata_ref;
using back::emit_dd_static_ref;
using back::emit_dd_symbol;
using back::emit_dup_zero;
using back::emit_init_items;
using back::emit_init_items_compressed;
using back::emit_label_text;
using back::emit_repeated_data;
using back::emit_rodata_segment_begin;
using back::emit_segment_end;
using back::emit_uninit_fill;
using back::emit_zero_fill;
using back::emitter_state;
using back::obj_add_position_record;
using back::obj_add_relocation;
using back::obj_add_symbol_relocation;
using back::obj_advance_section;
using back::obj_append_bytes;
using back::obj_append_zeros;
using back::obj_item_counter;
using back::set_data_label_base;
using back::spell_symbol_reference;
using back::storage_size_of;

}  // namespace rzq::driver
