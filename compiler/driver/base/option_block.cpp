#include "driver/base/option_block.h"

#include <cstring>

#include "driver/base/catalogues.h"
#include "driver/base/command_line.h"
#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "driver/base/long_options.h"

namespace rzq::driver {

std::uint32_t* option_trace_word = nullptr;
std::uint32_t* option_dump_word = nullptr;
const char* published_compiler_version = nullptr;

namespace {

OptionBlock option_template;

OptionBlock* new_block() {
    void* p = permanent_alloc(sizeof(OptionBlock));
    std::memset(p, 0, sizeof(OptionBlock));
    return static_cast<OptionBlock*>(p);
}

void fill_defaults(OptionBlock& b, bool list_mode, char output_kind) {
    std::memset(static_cast<void*>(&b), 0, sizeof b);
    b.kind = kOptionBlockKind;
    b.language_level = '7';
    b.source_dialect = 'S';
    b.fixed_form = 1;
    b.alignc = 1;
    b.byname = 1;
    b.automatic_storage = list_mode;
    b.a_U = list_mode;
    b.a_E = 1;
    b.free_alloc = 1;
    b.multibyte = is_japanese_locale() ? 1 : 0;
    b.allextput = 1;
    b.managed_target = list_mode;
    b.inline_count_limit = 30;
    b.optimization_level = list_mode ? 0 : 3;
    b.mathlib = 1;
    b.optimization_on = 1;
    b.unroll = 1;
    b.imagebase = 1;
    b.message_level = 'I';
    b.errssn_digit = list_mode ? '0' : '2';
    b.long_message_texts = 1;
    b.message_identifiers = 1;
    b.errssn = list_mode ? 0 : 1;
    if (list_mode) {
        b.target_processor[0] = 'F';
        b.target_processor[1] = '2';
    } else {
        b.target_processor[0] = '8';
        b.target_processor[1] = 32;
    }
    b.object_model = 'C';
    b.output_kind = output_kind;
}

bool has_qualified_name(const OptionNameNode* list) {
    for (const OptionNameNode* n = list; n; n = n->next)
        if (std::memchr(n->text, '.', n->length)) return true;
    return false;
}

void clear_optimizations(OptionBlock& b) {
    b.optimization_on = 0;
    b.eval = 0;
    b.unroll = 0;
    b.preex = 0;
    b.optmsg = 0;
    b.inline_messages = 0;
    b.preex_messages = 0;
    b.unroll_messages = 0;
    b.eval_messages = 0;
    b.ef_messages = 0;
    b.inline_switch = 0;
    b.inline_internal = 0;
    b.inline_external = 0;
    b.ocl_lines = 0;
    b.loop_optimization = 0;
    b.mathlib = 0;
    b.fuse = 0;
    b.sp_given = 0;
    b.sp_value = 0;
    b.unroll_count = 0;
    b.omit_frame_pointer = 0;
    b.fap = 0;
    b.stack_alignment = 0;
    b.sse2 = 0;
    b.ns = 0;
    b.exopt = 0;
}

}  // namespace

void init_option_template() {
    CompilerContext& c = ctx();
    char kind = c.output_kind ? c.output_kind : 'A';
    fill_defaults(option_template, c.list_mode != 0, kind);
    c.default_options = &option_template;
    if (!c.current_options) c.current_options = new_block();
    if (!c.saved_options) c.saved_options = new_block();
}

void build_file_option_block(const FileFormSettings* file) {
    CompilerContext& c = ctx();
    OptionBlock& current = *c.current_options;
    option_trace_word = &current.trace_word;
    option_dump_word = &current.dump_word;
    c.option_line_kind = 'E';

    current = *c.default_options;
    if (file) {
        current.fixed_form = file->fixed_form;
        current.language_level = file->language_level;
    }
    for (const OptionRecord* r = c.recorded_options; r && r->option; r = r->next)
        parse_long_options(r->option, r->value);
    settle_option_block(nullptr);
    *c.saved_options = current;
    published_compiler_version = c.version_number ? c.version_number : "4.010";
}

void settle_option_block(const char* from) {
    CompilerContext& c = ctx();
    const bool command_line = from == nullptr;
    const bool file_level = !command_line && c.fortran_line_seen && !c.unit_line_seen;
    OptionBlock& b = file_level ? *c.saved_options : *c.current_options;

    // 1. Assembler text has no debug information and no ERRSSN.
    if (c.output_kind == 'A' && !b.managed_target) {
        b.debug_info_level = 0;
        b.errssn_digit = '0';
        b.errssn = 0;
    }
    // 2. Debug information and coverage turn optimization off.
    if (b.debug_info_level != 0 && !c.z_debug) b.optimization_level = 0;
    if (b.coverage) b.optimization_level = 0;
    // 3. The module directory is for whole-file compilation only.
    if (command_line && !c.whole_file) c.module_directory = nullptr;
    // 4. -znodebug turns DEBUG off.
    if (c.z_nodebug) b.debug = 0;
    // 5. Level 0 clears every optimization; branches are marked only when optimizing.
    if (b.optimization_level == 0) clear_optimizations(b);
    b.branch_marking = b.optimization_level != 0 ? 1 : 0;
    // 6. Names without a qualification select no internal inlining.
    if (b.inline_names && !has_qualified_name(b.inline_names)) b.inline_internal = 0;
    // 7. A unit option line keeps the file's cross-unit inlining.
    if (!command_line && !file_level && c.option_line_kind == 'O') {
        const OptionBlock& saved = *c.saved_options;
        if (saved.inline_switch && (saved.inline_internal || saved.inline_external)) {
            b.inline_switch = 1;
            if (saved.inline_internal) b.inline_internal = 1;
            if (saved.inline_external) b.inline_external = 1;
            if (b.inline_count_limit == 0) b.inline_count_limit = saved.inline_count_limit;
            if (b.inline_size_limit == 0) b.inline_size_limit = saved.inline_size_limit;
        }
    }
    // 8. No unroll, eval or preex: optimization off; no message option: no optimization
    // messages; without DEBUG: no run-time checks.
    if (!b.unroll && !b.eval && !b.preex) b.optimization_on = 0;
    if (!b.inline_messages && !b.preex_messages && !b.unroll_messages && !b.eval_messages &&
        !b.ef_messages)
        b.optmsg = 0;
    if (!b.debug) {
        b.subscript_check = 0;
        b.undefined_check = 0;
        b.argument_check = 0;
        b.shape_check = 0;
        b.extended_undefined_check = 0;
    }
    // 9. -AU keeps module names' case; language levels 6 and 7 are not Fortran 95, and
    // level 9 sets z90move.
    if (b.a_U) b.lower_case_module_names = 0;
    if (b.language_level == '6' || b.language_level == '7') b.not_fortran95 = 1;
    if (b.language_level == '9') b.z90move = 1;
    // 10. On the command line: the COMMON padding value, and SAVE dropped (message 0035)
    // with RECURSIVE or automatic storage.
    if (command_line) {
        if (b.common_padding) b.common_padding_value = common_padding(b);
        if (b.save && (b.recursive || b.automatic_storage)) {
            print_numbered_message("0035", nullptr, nullptr);
            b.save = 0;
        }
    }
    // 11. The front end's 'o' debug switch turns whole-file compilation off.
    if (c.ffe_switches[kFfeSwitchO]) {
        c.module_directory = nullptr;
        c.whole_file = 0;
        b.whole_file_scan = 0;
        b.inline_switch = 0;
        b.inline_external = 0;
    }
}

namespace {
std::uint32_t commonpad_word_value = 0;
}  // namespace

void set_commonpad_word_value(std::uint32_t value) { commonpad_word_value = value; }

// The object writer's rule: the "commonpad:" word first.
std::uint32_t common_padding(const OptionBlock& block) {
    if (commonpad_word_value != 0) return commonpad_word_value;
    if (!block.common_padding) return 0;
    if (block.common_padding_value != 0) return block.common_padding_value;
    switch (static_cast<unsigned char>(block.target_processor[1])) {
        case 10: case 13: case 15: return 136;
        case 31: return 32;
        default: return 96;
    }
}

}  // namespace rzq::driver
