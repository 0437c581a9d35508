// The option block: every option that governs the compilation of one program
// unit, its defaults, the per-file build from the recorded command-line
// options and the consistency rules that settle a block.
#pragma once

#include <cstdint>

namespace rzq::driver {

// Record kind and kind name of the option block ("opt"; dumps print "pud-opt").
inline constexpr std::uint8_t kOptionBlockKind = 10;
inline constexpr const char* kOptionBlockKindName = "opt";
// Size of the block on the target (32-bit pointers); the dumps report it.
inline constexpr std::uint32_t kOptionBlockTargetSize = 524;

// A name of the -y list or of the INLINE list (record kind 11).
struct OptionNameNode {
    OptionNameNode* next;
    std::uint8_t kind;          // 11
    std::uint16_t length;
    char text[1];               // length characters, NUL-terminated
};
inline constexpr std::uint8_t kOptionNameNodeKind = 11;

// Calling-convention codes of -ml= and -mldefault=.
enum CallingConvention : std::uint8_t {
    kConventionNone = 0,
    kConventionStdcall4 = 1,
    kConventionCdecl = 2,
    kConventionStdcall3 = 3,
    kConventionStdcall = 4,
    kConventionStdcall2 = 6,
    kConventionQcx = 7,
};

// Field order follows the record layout. Switches are bytes, 0 off, 1 on.
struct OptionBlock {
    OptionBlock* link;
    std::uint8_t kind;                     // 10
    char language_level;                   // '6', '7', '9'
    std::uint8_t ocl_lines;                // honour !OCL lines
    std::uint8_t quad_alignment;           // -Kqalign
    std::uint8_t stack_alignment;          // -Kalignsp
    std::int16_t basic_item_alignment;     // -Kalignb=
    std::int16_t local_alignment;          // -Kalignl=
    std::int16_t common_alignment;         // -Kalignc=
    char source_dialect;                   // 'S', 'F' after -Xf6/-Xf7
    std::uint8_t pr_value;                 // 0..15
    std::uint8_t fixed_form;               // 1 fixed, 0 free
    std::uint8_t aster;
    std::uint8_t alignc;
    std::uint8_t byname;
    std::uint8_t a_c;                      // -Ac
    std::uint8_t pr_given;
    std::uint8_t double_switch;            // DOUBLE
    std::uint8_t quad_switch;              // QUAD
    std::uint32_t autodbl_mask;            // bit 0: AUTODBL given
    std::uint8_t debug;                    // DEBUG
    std::uint8_t subscript_check;
    std::uint8_t undefined_check;
    std::uint8_t argument_check;
    std::uint8_t shape_check;
    std::uint8_t f95_standard_level;       // 4 after -v95s or -v9
    std::uint8_t value_switch;             // -Nvalue
    std::uint8_t w_switch;                 // -w
    std::uint8_t f90_obsolescent_check;
    std::uint8_t automatic_storage;        // -Kauto
    std::uint8_t a_U;                      // -AU
    std::uint8_t a_E;                      // -AE
    std::uint8_t a_T;                      // -AT
    std::uint8_t lower_case_module_names;
    std::uint8_t default_integer_mapping;  // 1 INTEGER(8), 2 half
    std::uint8_t default_real_to_r8;
    std::uint8_t default_logical_to_l8;
    std::uint8_t real4_to_real8;
    std::uint8_t logical4_to_logical8;
    std::uint8_t double_to_real16;
    std::uint8_t real8_to_real16;
    std::uint8_t a_v;                      // -Av
    std::uint8_t a_X;                      // -AX
    std::uint8_t a_z;                      // -Az
    std::uint8_t a_w;                      // -Aw
    std::uint8_t a_g;                      // -Ag
    std::uint8_t real16_mapping;           // 2 -CsR16, 1 -CcR16R8
    std::uint8_t integer8_mapping;         // 2 -CsI8, 1 -CcI8I4
    std::uint8_t integer4_to_integer8;
    std::uint8_t logical2_mapping;         // 2 -CcL2L4, 1 -CcL2L1
    std::uint8_t byte_to_logical1;
    std::uint8_t a_y;                      // -Ay
    std::uint8_t free_alloc;
    std::uint8_t recursive;
    std::uint8_t not_fortran95;
    std::uint8_t z90move;
    std::uint8_t obsfun;
    std::uint8_t f95_extension_check;
    std::uint8_t f95_obsolescent_check;
    std::uint8_t f95_deleted_check;
    std::uint8_t save;
    std::uint8_t extension_language;       // -NZelto, -z ze
    char trap_letters[4];                  // d, i, o, u of -Ntrap=
    std::uint32_t io_block_size;
    std::uint8_t calling_convention;       // CallingConvention
    std::uint8_t carriage_control;
    std::uint8_t multibyte;
    std::uint8_t allextput;
    std::uint8_t a_p;                      // -Ap
    std::uint8_t malloc_free;
    std::uint8_t copy_arguments;
    std::uint8_t no_zero_init;
    std::uint8_t pause;
    std::uint8_t extended_undefined_check; // -Hx
    std::uint8_t trap_on_error;            // -NRtrap
    std::uint8_t recovery_value;           // -NRrecoveryvalue
    std::uint8_t default_calling_convention;
    std::uint8_t no_intrinsic;             // -NZeltonointrinsic
    std::uint8_t e_g;                      // -Eg
    std::uint8_t common_padding;           // -Kcommonpad
    std::uint8_t local_padding;            // -Klocalpad
    std::uint8_t whole_file_scan;          // -Am
    std::uint8_t no_constant_information;  // -gnoconstinfo
    std::uint32_t common_padding_value;
    std::uint32_t local_padding_value;
    std::uint8_t managed_target;
    std::uint8_t target_kind;              // 0 exe, 1 winexe, 2 library, 3 module
    std::uint8_t caller_allocates;
    std::uint32_t variable_heap_size;
    OptionNameNode* y_names;               // -y names
    OptionNameNode* inline_names;          // INLINE(... (names))
    std::uint32_t inline_size_limit;
    std::uint32_t inline_count_limit;
    std::uint8_t optimization_level;       // 0..3
    std::uint8_t inline_switch;            // INLINE
    std::uint8_t inline_internal;
    std::uint8_t inline_external;
    std::uint8_t loop_optimization;
    std::int16_t unroll_count;
    std::uint8_t fuse;
    std::uint8_t sp_given;
    std::uint8_t sp_value;                 // 0..9
    std::uint8_t mathlib;
    std::uint8_t ns;
    std::uint8_t stack_check;
    std::uint8_t fastlib;
    std::uint8_t omit_frame_pointer;
    std::uint8_t prefetch;
    std::uint8_t fsimple;
    std::uint8_t fap;
    std::uint8_t optimization_on;
    std::uint8_t unroll;
    std::uint8_t eval;
    std::uint8_t preex;
    std::uint8_t imagebase;
    std::uint8_t exopt;
    std::uint8_t reciprocal;               // divisions by reciprocal multiplication
    std::uint8_t execution_count_mode;     // 1 counting executions, 2 using counts; no option sets it
    std::uint32_t error_limit;             // -Nmaxserious=
    char message_level;                    // 'I', 'W', 'S'
    char errssn_digit;                     // '0', '1', '2'
    std::uint8_t long_message_texts;
    std::uint8_t condinf;
    std::uint8_t source_listing;
    std::uint8_t statis;
    std::uint8_t xref;
    std::uint8_t message_identifiers;      // -Nmsgid
    std::uint8_t optmsg;
    std::uint8_t inline_messages;
    std::uint8_t preex_messages;
    std::uint8_t unroll_messages;
    std::uint8_t eval_messages;
    std::uint8_t ef_messages;              // -Ef
    std::uint8_t show_unit_names;          // -Ncompdisp
    std::uint8_t errssn;
    std::uint8_t listing[6];               // -Q/-Qo, -Qa, -Qc, -Qd, -Qg, -Qi
    std::uint8_t q_x;                      // -Qx
    std::uint8_t q_S;                      // -QS
    char target_processor[2];              // letter, code
    std::uint8_t address_mode;             // 0: 32-bit addressing
    char object_model;                     // 'C', 'B' after -Kbsd
    std::uint8_t sdf;
    std::uint8_t debug_info_level;         // 0, 1, 3, 4, 255
    std::uint8_t coverage;
    std::uint8_t sse2;
    std::uint8_t packed;
    std::uint8_t dcw_value;
    char output_kind;                      // 'A' or 'O'
    std::uint32_t trace_word;              // -KSYSDBG(hex)
    std::uint32_t dump_word;               // -z dump=
    std::uint8_t trace_switch;             // -KSYSDBG
    std::uint8_t reserved_ebx;             // the register allocator leaves ebx alone
    std::uint8_t no_frame_register_reuse;  // spilled values never share ebp
    std::uint8_t branch_marking;           // FE1 marks branch targets of conditions; off at -O0
    std::uint8_t common_layout_suppressed; // bit 0x1: COMMON offsets and sizes are not written
    std::uint8_t misalignment_mode;        // 1: misaligned COMMON members move to their aligned offset
    std::uint8_t eight_byte_aligned;       // 1: eight-byte kinds never take four-byte boundaries
    std::uint8_t window_program;           // -Nwindow: a window program ($PRAGMA STDCALL WinMain)
    const void* listed_names;              // names given on the command line (counted names)
};

// Settings a list-mode file record carries into its file's block.
struct FileFormSettings {
    std::uint8_t fixed_form;
    char language_level;
};

// Option machinery globals: where -KSYSDBG and -z dump= write.
extern std::uint32_t* option_trace_word;
extern std::uint32_t* option_dump_word;
// The compiler version text published by build_file_option_block; null before.
extern const char* published_compiler_version;

// Fills the template with the defaults (managed values in list mode), stores
// it in the context and allocates the current and the saved block.
void init_option_template();
// Builds the current and saved block of a source file from the template, the
// list-mode file settings (or none) and the recorded command-line options.
void build_file_option_block(const FileFormSettings* file);
// Applies the settling rules. from == nullptr: the command line (current
// block); otherwise the option line being read: the saved block while
// file-level options are read (@FORTRAN seen, no unit line yet), else the
// current block.
void settle_option_block(const char* from);

// The COMMON padding in bytes for a block (the object writer's rule).
std::uint32_t common_padding(const OptionBlock& block);
// The value of the "obe" word "commonpad:" (0: not given), which common_padding takes first.
void set_commonpad_word_value(std::uint32_t value);

}  // namespace rzq::driver
