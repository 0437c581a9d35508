// Library common area of the I/O and service library (rzv_lca), the
// initialisation state and the error parameter block.
//
// The math and intrinsic libraries import rzv_lca by name and reach its
// fields by byte offset, so the layout below is binary interface: every
// named field sits at the offset checked by the static assertions at the
// end. Unnamed bytes are reserved. The libraries are 32-bit (i386 Linux for
// tests, Win32 DLLs); pointers are 4 bytes.
#ifndef RZV_COMMON_AREA_H
#define RZV_COMMON_AREA_H

#include <cstddef>
#include <cstdint>

// Every exported entry and every routine-vector slot is cdecl.
#define RZV_CDECL __attribute__((cdecl))

// Data exported by the I/O library: imported by the other libraries of the
// set when they are DLLs.
#if defined(_WIN32) && !defined(RZQ_IO_LIBRARY)
#define RZV_IO_DATA __declspec(dllimport)
#else
#define RZV_IO_DATA
#endif

static_assert(sizeof(void *) == 4, "the run-time libraries are 32-bit");

namespace rzv {

struct UnitControlBlock;

// Start record handed to rzv_xint and kept at start_record.
struct StartRecord {
    std::int32_t argc;
    char **argv;
    char **envp;
};

// One message insert: {address of the datum, type code, length}.
struct ErrorInsert {
    const void *address;
    std::uint16_t type;
    std::uint16_t length;
};

// Insert type codes.
enum : std::uint16_t {
    insert_int1 = 1,
    insert_int2 = 2,
    insert_int4 = 3,
    insert_int8 = 4,
    insert_int1_value = 5,
    insert_real4 = 9,
    insert_real8 = 10,
    insert_real16 = 11,
    insert_logical1 = 15,
    insert_logical4 = 16,
    insert_text = 17,
    insert_unit = 254,
    insert_dbcs = 255,
};

// Record text of the position lines: {text, length, column, relative
// position}.
struct RecordPosition {
    const char *text;
    std::int32_t length;
    std::int32_t column;
    std::int32_t relative;
};

// The part of the error parameter block from ep_number on (80 bytes): the
// monitor's copy of an error has this layout.
struct ErrorBlock {
    std::int32_t ep_number;
    std::uint8_t ep_flags;
    std::uint8_t ep_flags2;
    std::uint8_t reserved_722[2];
    UnitControlBlock *ep_unit_block;
    void *ep_exit_args;
    std::int32_t ep_line;
    std::uint8_t ep_origin;
    std::uint8_t ep_position;
    std::uint8_t reserved_738[2];
    void *ep_record_info;
    const RecordPosition *ep_record_text;
    std::uint32_t reserved_748;
    std::int32_t ep_insert_count;
    ErrorInsert ep_inserts[5];
};

// ep_flags bits.
enum : std::uint8_t {
    ep_unit_error = 0x80,
    ep_position_lines = 0x40,
    ep_relative_position = 0x20,
};
// ep_flags2: no stop or total limit applies to this error.
inline constexpr std::uint8_t ep_no_limits = 0x80;
// ep_flags2: raised by an OPEN statement without IOSTAT= or ERR=: an error
// of level e or above, which fails the statement, ends the program.
inline constexpr std::uint8_t ep_open_failure = 0x40;
// ep_flags2: the program cannot go on after this error (what follows would
// read storage that is not there): it ends after the message.
inline constexpr std::uint8_t ep_no_recovery = 0x20;
// ep_origin values.
enum : std::uint8_t {
    origin_ordinary = 0,
    origin_dynamic_area = 16,
    origin_work_area = 32,
    origin_exception = 64,
};

// Error parameter block, at offset 688 of the common area.
struct ErrorParameterBlock {
    std::int32_t *ep_result_cell;
    std::int32_t *ep_number_ref;
    void *ep_data[5];
    // From here on laid out as ErrorBlock.
    std::int32_t ep_number;
    std::uint8_t ep_flags;
    std::uint8_t ep_flags2;
    std::uint8_t reserved_722[2];
    UnitControlBlock *ep_unit_block;
    void *ep_exit_args;
    std::int32_t ep_line;
    std::uint8_t ep_origin;
    std::uint8_t ep_position;
    std::uint8_t reserved_738[2];
    void *ep_record_info;
    const RecordPosition *ep_record_text;
    std::uint32_t reserved_748;
    std::int32_t ep_insert_count;
    ErrorInsert ep_inserts[5];
    std::int32_t ep_result;
};

// Sets the fields every error report fills before the monitor is called:
// the result cell, the number, no flags, no unit, line or record position.
inline void start_error_report(ErrorParameterBlock &b, std::int32_t number,
                               std::uint8_t origin = origin_ordinary)
{
    b.ep_result_cell = &b.ep_result;
    b.ep_number = number;
    b.ep_flags = 0;
    b.ep_flags2 = 0;
    b.ep_unit_block = nullptr;
    b.ep_line = 0;
    b.ep_origin = origin;
    b.ep_position = 0;
    b.ep_record_text = nullptr;
}

// Routine-vector slot types.
using EndRoutine = void(RZV_CDECL *)();
using StorageGet = void *(RZV_CDECL *)(const std::uint8_t *mode, std::int32_t size);
using StorageFree = void(RZV_CDECL *)(const std::uint8_t *mode, void *storage);
using ErrorMonitor = void(RZV_CDECL *)(std::int32_t *ep_number);
using UnitLookup = std::int32_t(RZV_CDECL *)(void *control, std::int32_t code);
using StatementEnd = std::int32_t(RZV_CDECL *)();
using UpperCopy = char *(RZV_CDECL *)(std::int32_t lower, const char *text, std::int32_t length);
using EndHook = void(RZV_CDECL *)(std::int32_t *exit_code, std::int32_t *code);
using PlainHook = void(RZV_CDECL *)();
using SummaryRoutine = std::int32_t(RZV_CDECL *)();

// A message line held for the message box: {next, length, text}.
struct BoxLine {
    BoxLine *next;
    std::int32_t length;
    char *text;
};

// Record of a standard stream: {available, two reserved words}.
struct StdFileInfo {
    std::uint8_t available;
    std::uint8_t reserved_1[3];
    std::uint32_t reserved[2];
};

struct LibraryCommonArea {
    std::int32_t xpr_word;                  // 0
    std::uint8_t reserved_4[12];
    void *tb_symbol_list;                   // 16
    void *tb_symbol_last;                   // 20
    void *tb_line_tables;                   // 24
    std::uint8_t reserved_28[12];
    void *exc_address;                      // 40
    std::uint8_t reserved_44[268];
    std::int32_t program_subsystem;         // 312
    BoxLine *pending_box_lines;             // 316
    void *exc_frame;                        // 320
    char *message_log_name;                 // 324
    std::int32_t window_console;            // 328
    std::uint8_t opt_Rv;                    // 332
    std::uint8_t reserved_333[3];
    std::int32_t os_platform;               // 336
    std::uint8_t win_program;               // 340
    std::uint8_t copt_bit16;                // 341
    std::uint8_t reserved_342[2];
    double perf_count_start;                // 344
    double perf_frequency;                  // 352
    std::uint8_t reserved_360[152];
    StartRecord start_record;               // 512
    std::uint8_t edit_prompt_flag;          // 524
    std::uint8_t stop_message_active;       // 525
    std::uint8_t program_ended;             // 526
    std::uint8_t reserved_527;
    std::int32_t exit_code;                 // 528
    EndHook end_hook;                       // 532
    std::uint8_t reserved_536[4];
    void *monitor_work_area;                // 540
    std::uint8_t count_only;                // 544
    std::uint8_t exception_active;          // 545
    std::uint8_t ending;                    // 546
    std::uint8_t reserved_547;              // cleared by the monitor
    std::uint8_t reserved_548;
    std::uint8_t byte_549;                  // 1 at load
    std::uint8_t opt_E;                     // 550
    std::uint8_t skip_next_exception;       // 551
    std::uint8_t no_process_exit;           // 552
    std::uint8_t default_cc_fortran;        // 553
    std::uint8_t default_blank_zero;        // 554
    std::uint8_t default_append;            // 555
    std::uint8_t terminal_line_open;        // 556
    std::uint8_t std_cc_fortran;            // 557
    std::uint8_t reserved_558[18];
    std::int32_t service_error_level;       // 576
    std::uint8_t reserved_580[4];
    char *env_name_prefix;                  // 584
    std::uint8_t opt_Ri;                    // 588
    std::uint8_t opt_Rn;                    // 589
    std::uint8_t reserved_590[86];
    std::int32_t error_count;               // 676
    SummaryRoutine summary_routine;         // 680
    PlainHook end_hook2;                    // 684
    ErrorParameterBlock epb;                // 688
    std::uint8_t reserved_800[12];
    std::uint8_t opt_a;                     // 812
    std::uint8_t opt_X;                     // 813
    std::uint8_t message_level;             // 814
    std::uint8_t opt_k;                     // 815
    std::uint8_t opt_x;                     // 816
    std::uint8_t opt_q;                     // 817
    std::uint8_t opt_C;                     // 818
    std::uint8_t opt_M;                     // 819
    std::int32_t input_unit;                // 820
    std::int32_t output_unit;               // 824
    std::int32_t error_unit;                // 828
    std::int32_t error_limit;               // 832
    std::int32_t opt_t;                     // 836
    std::int32_t opt_d;                     // 840
    std::int32_t file_buffer_count;         // 844
    std::int32_t device_buffer_size;        // 848
    std::uint8_t reserved_852[397];
    std::uint8_t opt_u;                     // 1249
    std::uint8_t fp_trap;                   // 1250
    std::uint8_t reserved_1251;
    std::uint8_t opt_Q;                     // 1252
    std::uint8_t opt_F;                     // 1253
    // Sub-option bytes 1254-1283.
    std::uint8_t opt_Ll;                    // 1254, also Bl
    std::uint8_t opt_Ln;                    // 1255, also Bn
    std::uint8_t opt_Ls;                    // 1256
    std::uint8_t opt_Lu;                    // 1257
    std::uint8_t opt_Rp;                    // 1258
    std::uint8_t opt_Lo;                    // 1259
    std::uint8_t opt_Bo;                    // 1260
    std::uint8_t opt_Li;                    // 1261
    std::uint8_t opt_Lr;                    // 1262
    std::uint8_t opt_Lb;                    // 1263
    std::uint8_t opt_Re;                    // 1264
    std::uint8_t opt_Rs;                    // 1265
    std::uint8_t opt_Lf;                    // 1266
    std::uint8_t opt_Bi;                    // 1267
    std::uint8_t opt_Rq;                    // 1268
    std::uint8_t opt_BL;                    // 1269
    std::uint8_t opt_Lq;                    // 1270
    std::uint8_t opt_1271;                  // 1271
    std::uint8_t no_message_id;             // 1272
    std::uint8_t opt_Ry;                    // 1273
    std::uint8_t opt_Lg;                    // 1274
    std::uint8_t opt_Bs;                    // 1275
    std::uint8_t opt_Ra;                    // 1276
    std::uint8_t opt_Bc;                    // 1277
    std::uint8_t copt_recorded;             // 1278, set by rzv_xcop
    std::uint8_t opt_Oi;                    // 1279
    std::uint8_t opt_Op;                    // 1280
    std::uint8_t opt_Lt;                    // 1281
    std::uint8_t opt_Rf;                    // 1282
    std::uint8_t opt_1283;                  // 1283
    std::uint8_t reserved_1284[68];
    void *work_area;                        // 1352
    std::int32_t max_unit;                  // 1356
    std::uint8_t opt_n;                     // 1360
    std::uint8_t reserved_1361[3];
    std::int32_t file_buffer_size;          // 1364
    std::uint8_t reserved_1368[2];
    std::int16_t open_file_count;           // 1370
    std::uint8_t reserved_1372[4];
    void *file_list_head;                   // 1376
    void *file_list_tail;                   // 1380
    UnitControlBlock *unit_table[100];      // 1384
    void *unit_list_head;                   // 1784
    void *unit_list_tail;                   // 1788
    std::uint8_t io_statement_active;       // 1792
    std::uint8_t io_flag_1793;              // 1793
    std::uint8_t statement_hook_on;         // 1794
    std::uint8_t error_continued;           // 1795
    std::uint8_t units_created;             // 1796
    std::uint8_t reserved_1797[3];
    std::int32_t last_record_length;        // 1800
    void *prompt_routine;                   // 1804
    std::uint8_t reserved_1808[4];
    char *file_name_work;                   // 1812
    std::int32_t terminal_handle;           // 1816
    std::uint8_t prompt_state;              // 1820
    std::uint8_t reserved_1821[8];
    std::uint8_t statement_hook1_on;        // 1829
    std::uint8_t reserved_1830[2];
    PlainHook statement_hook1;              // 1832
    PlainHook statement_hook2;              // 1836
    void *opt_C_units;                      // 1840
    StdFileInfo std_file_info[3];           // 1844
    std::uint8_t reserved_1880[28];
    std::uint8_t no_backslash_escapes;      // 1908
    std::uint8_t opt_b;                     // 1909
    std::uint8_t copt_v9;                   // 1910
    std::uint8_t reserved_1911;
    void *opt_b_units;                      // 1912
    std::int32_t fill_digit;                // 1916
    UnitControlBlock *saved_output_ucb;     // 1920
    UnitControlBlock *saved_input_ucb;      // 1924
    void *opt_G_units;                      // 1928
    std::uint8_t reserved_1932[152];
    void *check_state;                      // 2084
    std::uint8_t reserved_2088[168];
    EndRoutine end_routine;                 // 2256
    std::uint8_t reserved_2260[16];
    StorageGet storage_get;                 // 2276
    StorageFree storage_free;               // 2280
    StorageGet array_get;                   // 2284
    StorageFree array_free;                 // 2288
    StorageGet block_get;                   // 2292
    StorageGet check_get;                   // 2296
    ErrorMonitor error_monitor;             // 2300
    UnitLookup unit_lookup;                 // 2304
    StatementEnd statement_end;             // 2308
    StatementEnd statement_error_end;       // 2312
    UpperCopy upper_copy;                   // 2316
    PlainHook open_hook;                    // 2320
    std::uint8_t reserved_2324[104];
    void *opt_T_units;                      // 2428
};

// Error levels.
enum : std::int32_t {
    level_i = 0,
    level_w = 4,
    level_e = 8,
    level_s = 12,
    level_u = 16,
};

} // namespace rzv

extern "C" {
// The library common area.
extern RZV_IO_DATA rzv::LibraryCommonArea rzv_lca;
// 0 not started, 1 static start-up, 2 lazy start, 4 window console.
extern RZV_IO_DATA std::int32_t rzv_x_init;
// -1 floating division is adjusted for the Pentium flaw, 1 not, 0 unknown.
extern RZV_IO_DATA std::int8_t _fdivflag;

// Initialises the run time once.
RZV_CDECL std::int32_t rzv_xint(rzv::StartRecord *record);
}

namespace rzv {

// The test every exported entry makes first.
inline void ensure_started()
{
    if (rzv_x_init == 0) {
        rzv_x_init = 2;
        StartRecord zero{};
        rzv_xint(&zero);
    }
}

// Offsets that compiled code and the other libraries rely on.
#define RZV_LCA_AT(field, offset) \
    static_assert(offsetof(LibraryCommonArea, field) == (offset), #field " is at " #offset)
RZV_LCA_AT(xpr_word, 0);
RZV_LCA_AT(tb_symbol_list, 16);
RZV_LCA_AT(tb_symbol_last, 20);
RZV_LCA_AT(tb_line_tables, 24);
RZV_LCA_AT(exc_address, 40);
RZV_LCA_AT(program_subsystem, 312);
RZV_LCA_AT(pending_box_lines, 316);
RZV_LCA_AT(exc_frame, 320);
RZV_LCA_AT(message_log_name, 324);
RZV_LCA_AT(window_console, 328);
RZV_LCA_AT(opt_Rv, 332);
RZV_LCA_AT(os_platform, 336);
RZV_LCA_AT(win_program, 340);
RZV_LCA_AT(copt_bit16, 341);
RZV_LCA_AT(perf_count_start, 344);
RZV_LCA_AT(perf_frequency, 352);
RZV_LCA_AT(start_record, 512);
RZV_LCA_AT(edit_prompt_flag, 524);
RZV_LCA_AT(stop_message_active, 525);
RZV_LCA_AT(program_ended, 526);
RZV_LCA_AT(exit_code, 528);
RZV_LCA_AT(end_hook, 532);
RZV_LCA_AT(monitor_work_area, 540);
RZV_LCA_AT(count_only, 544);
RZV_LCA_AT(exception_active, 545);
RZV_LCA_AT(ending, 546);
RZV_LCA_AT(reserved_547, 547);
RZV_LCA_AT(byte_549, 549);
RZV_LCA_AT(opt_E, 550);
RZV_LCA_AT(skip_next_exception, 551);
RZV_LCA_AT(no_process_exit, 552);
RZV_LCA_AT(default_cc_fortran, 553);
RZV_LCA_AT(default_blank_zero, 554);
RZV_LCA_AT(default_append, 555);
RZV_LCA_AT(terminal_line_open, 556);
RZV_LCA_AT(std_cc_fortran, 557);
RZV_LCA_AT(service_error_level, 576);
RZV_LCA_AT(env_name_prefix, 584);
RZV_LCA_AT(opt_Ri, 588);
RZV_LCA_AT(opt_Rn, 589);
RZV_LCA_AT(error_count, 676);
RZV_LCA_AT(summary_routine, 680);
RZV_LCA_AT(end_hook2, 684);
RZV_LCA_AT(epb, 688);
RZV_LCA_AT(epb.ep_result_cell, 688);
RZV_LCA_AT(epb.ep_number_ref, 692);
RZV_LCA_AT(epb.ep_data, 696);
RZV_LCA_AT(epb.ep_number, 716);
RZV_LCA_AT(epb.ep_flags, 720);
RZV_LCA_AT(epb.ep_flags2, 721);
RZV_LCA_AT(epb.ep_unit_block, 724);
RZV_LCA_AT(epb.ep_exit_args, 728);
RZV_LCA_AT(epb.ep_line, 732);
RZV_LCA_AT(epb.ep_origin, 736);
RZV_LCA_AT(epb.ep_position, 737);
RZV_LCA_AT(epb.ep_record_info, 740);
RZV_LCA_AT(epb.ep_record_text, 744);
RZV_LCA_AT(epb.ep_insert_count, 752);
RZV_LCA_AT(epb.ep_inserts, 756);
RZV_LCA_AT(epb.ep_result, 796);
RZV_LCA_AT(opt_a, 812);
RZV_LCA_AT(opt_X, 813);
RZV_LCA_AT(message_level, 814);
RZV_LCA_AT(opt_k, 815);
RZV_LCA_AT(opt_x, 816);
RZV_LCA_AT(opt_q, 817);
RZV_LCA_AT(opt_C, 818);
RZV_LCA_AT(opt_M, 819);
RZV_LCA_AT(input_unit, 820);
RZV_LCA_AT(output_unit, 824);
RZV_LCA_AT(error_unit, 828);
RZV_LCA_AT(error_limit, 832);
RZV_LCA_AT(opt_t, 836);
RZV_LCA_AT(opt_d, 840);
RZV_LCA_AT(file_buffer_count, 844);
RZV_LCA_AT(device_buffer_size, 848);
RZV_LCA_AT(opt_u, 1249);
RZV_LCA_AT(fp_trap, 1250);
RZV_LCA_AT(opt_Q, 1252);
RZV_LCA_AT(opt_F, 1253);
RZV_LCA_AT(opt_Ll, 1254);
RZV_LCA_AT(opt_Ln, 1255);
RZV_LCA_AT(opt_Ls, 1256);
RZV_LCA_AT(opt_Lu, 1257);
RZV_LCA_AT(opt_Rp, 1258);
RZV_LCA_AT(opt_Lo, 1259);
RZV_LCA_AT(opt_Bo, 1260);
RZV_LCA_AT(opt_Li, 1261);
RZV_LCA_AT(opt_Lr, 1262);
RZV_LCA_AT(opt_Lb, 1263);
RZV_LCA_AT(opt_Re, 1264);
RZV_LCA_AT(opt_Rs, 1265);
RZV_LCA_AT(opt_Lf, 1266);
RZV_LCA_AT(opt_Bi, 1267);
RZV_LCA_AT(opt_Rq, 1268);
RZV_LCA_AT(opt_BL, 1269);
RZV_LCA_AT(opt_Lq, 1270);
RZV_LCA_AT(no_message_id, 1272);
RZV_LCA_AT(opt_Ry, 1273);
RZV_LCA_AT(opt_Lg, 1274);
RZV_LCA_AT(opt_Bs, 1275);
RZV_LCA_AT(opt_Ra, 1276);
RZV_LCA_AT(opt_Bc, 1277);
RZV_LCA_AT(copt_recorded, 1278);
RZV_LCA_AT(opt_Oi, 1279);
RZV_LCA_AT(opt_Op, 1280);
RZV_LCA_AT(opt_Lt, 1281);
RZV_LCA_AT(opt_Rf, 1282);
RZV_LCA_AT(opt_1283, 1283);
RZV_LCA_AT(work_area, 1352);
RZV_LCA_AT(max_unit, 1356);
RZV_LCA_AT(opt_n, 1360);
RZV_LCA_AT(file_buffer_size, 1364);
RZV_LCA_AT(open_file_count, 1370);
RZV_LCA_AT(file_list_head, 1376);
RZV_LCA_AT(file_list_tail, 1380);
RZV_LCA_AT(unit_table, 1384);
RZV_LCA_AT(unit_list_head, 1784);
RZV_LCA_AT(unit_list_tail, 1788);
RZV_LCA_AT(io_statement_active, 1792);
RZV_LCA_AT(io_flag_1793, 1793);
RZV_LCA_AT(statement_hook_on, 1794);
RZV_LCA_AT(error_continued, 1795);
RZV_LCA_AT(units_created, 1796);
RZV_LCA_AT(last_record_length, 1800);
RZV_LCA_AT(prompt_routine, 1804);
RZV_LCA_AT(file_name_work, 1812);
RZV_LCA_AT(terminal_handle, 1816);
RZV_LCA_AT(prompt_state, 1820);
RZV_LCA_AT(statement_hook1_on, 1829);
RZV_LCA_AT(statement_hook1, 1832);
RZV_LCA_AT(statement_hook2, 1836);
RZV_LCA_AT(opt_C_units, 1840);
RZV_LCA_AT(std_file_info, 1844);
RZV_LCA_AT(no_backslash_escapes, 1908);
RZV_LCA_AT(opt_b, 1909);
RZV_LCA_AT(copt_v9, 1910);
RZV_LCA_AT(opt_b_units, 1912);
RZV_LCA_AT(fill_digit, 1916);
RZV_LCA_AT(saved_output_ucb, 1920);
RZV_LCA_AT(saved_input_ucb, 1924);
RZV_LCA_AT(opt_G_units, 1928);
RZV_LCA_AT(check_state, 2084);
RZV_LCA_AT(end_routine, 2256);
RZV_LCA_AT(storage_get, 2276);
RZV_LCA_AT(storage_free, 2280);
RZV_LCA_AT(array_get, 2284);
RZV_LCA_AT(array_free, 2288);
RZV_LCA_AT(block_get, 2292);
RZV_LCA_AT(check_get, 2296);
RZV_LCA_AT(error_monitor, 2300);
RZV_LCA_AT(unit_lookup, 2304);
RZV_LCA_AT(statement_end, 2308);
RZV_LCA_AT(statement_error_end, 2312);
RZV_LCA_AT(upper_copy, 2316);
RZV_LCA_AT(open_hook, 2320);
RZV_LCA_AT(opt_T_units, 2428);
#undef RZV_LCA_AT
static_assert(sizeof(LibraryCommonArea) == 2432);
static_assert(sizeof(ErrorParameterBlock) == 112);
static_assert(sizeof(ErrorBlock) == 80);
static_assert(sizeof(ErrorInsert) == 8);
static_assert(sizeof(StartRecord) == 12);
static_assert(sizeof(StdFileInfo) == 12);
#define RZV_EPB_SAME(field)                                                            \
    static_assert(offsetof(ErrorParameterBlock, ep_number) + offsetof(ErrorBlock, field) == \
                  offsetof(ErrorParameterBlock, field))
RZV_EPB_SAME(ep_flags);
RZV_EPB_SAME(ep_flags2);
RZV_EPB_SAME(ep_unit_block);
RZV_EPB_SAME(ep_exit_args);
RZV_EPB_SAME(ep_line);
RZV_EPB_SAME(ep_origin);
RZV_EPB_SAME(ep_position);
RZV_EPB_SAME(ep_record_info);
RZV_EPB_SAME(ep_record_text);
RZV_EPB_SAME(ep_insert_count);
RZV_EPB_SAME(ep_inserts);
#undef RZV_EPB_SAME
static_assert(offsetof(ErrorParameterBlock, ep_number) + sizeof(ErrorBlock) ==
              offsetof(ErrorParameterBlock, ep_result));

} // namespace rzv

#endif
