#include "driver/frontend_phases.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

#include "driver/backend_driver.h"
#include "driver/base/command_line.h"
#include "driver/compile_loop.h"
#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "driver/base/listing.h"
#include "driver/data/static_data.h"
#include "driver/fe_record_dumps.h"
#include "driver/saved_states.h"
#include "front/scan/fe0.h"
#include "front/scan/fe1.h"
#include "front/sema/fe2.h"
#include "il/memory_pool.h"
#include "lower/fe3.h"

namespace rzq::driver {

const FrontendPhase frontend_phase_table[kFrontendPhaseCount] = {
    {scan::fe0_run, "FE0 ", 0x10000000},
    {scan::fe1_run, "FE1 ", 0x80000000},
    {sema::fe2_run, "FE2 ", 0x40000000},
    {lower::fe3_run, "FE3 ", 0x20000000},
    {list_phase, "LIST", 0x00000001},
};

namespace {

const char* unit_name() {
    UnitEntry* u = ctx().current_unit;
    return u && u->name ? u->name : "";
}

bool traced(std::uint32_t mask) {
    const OptionBlock* o = ctx().current_options;
    return o && o->trace_switch == 1 && (o->trace_word & mask) != 0;
}

bool cross_unit_mode() {
    const OptionBlock* o = ctx().current_options;
    return kKeptGroupsRestored && o && o->inline_switch == 1 && o->inline_external == 1;
}

bool whole_file_copy() {
    const OptionBlock* o = ctx().current_options;
    return o && o->whole_file_scan;
}

// The cross references of the trace output print nothing after their header.
void dump_cross_references() {}

void close_message_area_keeping() { close_work_area(ctx().areas[kMessageArea], 1); }

struct DumpHeader {
    std::uint32_t bit;
    const char* header;
    int area;
};
constexpr DumpHeader kDumpHeaders[] = {
    {0x00800000, "*** DIANF ***", 0},     {0x00400000, "*** LINDA BO ***", 1},
    {0x00200000, "*** LINDA CONV ***", 2}, {0x00080000, "*** LOCAL D1 ***", 3},
    {0x00040000, "*** LOCAL D2 ***", 4},  {0x00020000, "*** LOCAL D3 ***", 5},
    {0x00010000, "*** LOCAL D4 ***", 6},  {0x00008000, "*** LOCAL D5 ***", 7},
    {0x00004000, "*** LOCAL D6 ***", 8},  {0x00002000, "*** LOCAL D7 ***", 9},
    {0x00001000, "*** MSG ***", 10},      {0x00000800, "*** PCI ***", 11},
    {0x00000400, "*** SPR ***", 12},      {0x00000200, "*** MBR ***", 14},
    {0x00000100, "*** IFO ***", 15},
};

void dump_with_header(const char* header, const WorkArea* area) {
    std::fprintf(message_stream(), "%s\n", header);
    const OptionBlock* o = ctx().current_options;
    std::uint32_t word = o ? o->trace_word : 0;
    bool dianf = area == ctx().areas[0];
    dump_work_area(header, area, (word & 0x80000000u) != 0, dianf && !(word & 0x08));
}

void dump_scratch_areas(const char* header) {
    CompilerContext& c = ctx();
    bool fe0 = c.phase_name[2] == '0';
    if (whole_file_copy() && !fe0 && !c.list_mode) {
        if (c.current_unit) dump_with_header(header, c.current_unit->scratch_area);
        return;
    }
    UnitEntry* first = whole_file_copy() ? c.unit_list : c.current_unit;
    const WorkArea* last = nullptr;
    for (UnitEntry* u = first; u; u = u->next) {
        dump_with_header(header, u->scratch_area);
        last = u->scratch_area;
    }
    if (!last || last != c.areas[kScratchArea]) dump_with_header(header, c.areas[kScratchArea]);
}

void allocation_dump() {
    CompilerContext& c = ctx();
    std::FILE* out = message_stream();
    std::fprintf(out, "*** Alocation information (%s)\n", unit_name());
    long total_used = 0, total_bytes = 0;
    for (int i = 0; i < kWorkAreaCount; ++i) {
        const WorkArea* a = c.areas[i];
        if (!a->first) continue;
        long count = 0, used = 0;
        for (const PageHeader* p = a->first; p; p = p->link) {
            ++count;
            used += p->used;
        }
        long size = a->kind == kBlockArea ? static_cast<long>(kBlockSize) : static_cast<long>(kPageSize);
        std::fprintf(out, "  %-9s  %4s %4ld %8ld  %8ld\n", kWorkAreaNames[i],
                     a->kind == kBlockArea ? "64k" : "4k", count, used, count * size);
        total_used += used;
        total_bytes += count * size;
    }
    struct {
        const char* name;
        const PageHeader* head;
        long size;
    } lists[] = {{"free64k", c.block_free_head, static_cast<long>(kBlockSize)},
                 {"free4k", c.page_free_head, static_cast<long>(kPageSize)}};
    for (auto& l : lists) {
        long count = 0;
        for (const PageHeader* p = l.head; p; p = p->link) ++count;
        std::fprintf(out, "  %-9s       %4ld %8d  %8ld\n", l.name, count, 0, count * l.size);
        total_bytes += count * l.size;
    }
    std::fprintf(out, "  %-9s            %8ld  %8ld\n", "total", total_used, total_bytes);
}

}  // namespace

double clock_seconds(std::int64_t ticks) {
    return static_cast<double>(ticks) / static_cast<double>(CLOCKS_PER_SEC);
}

void run_frontend_phase(int index) {
    CompilerContext& c = ctx();
    const FrontendPhase& phase = frontend_phase_table[index];
    std::memcpy(c.phase_name, phase.name, 5);
    if (c.timing == 2) {
        if (!c.list_mode) std::printf("%s:\n", unit_name());
        c.timing = 1;
    }
    if (index == kListPhase && traced(phase.trace_mask)) print_phase_banner();
    c.phase_start_time = static_cast<std::int64_t>(std::clock());
    phase.routine();
    c.phase_end_time = static_cast<std::int64_t>(std::clock());
    std::int64_t spent = c.phase_end_time - c.phase_start_time;
    c.unit_time += spent;
    if (c.timing == 3) {
        // The unit FE0 has just read is named after FE0's time line.
        std::printf("  %s time:\t%f\n", phase.name, clock_seconds(spent));
        if (!c.list_mode) std::printf("%s:\n", unit_name());
        c.timing = 1;
    } else if (c.timing == 1) {
        std::printf("  %s time:\t%f\n", phase.name, clock_seconds(spent));
    }
    if (index != kListPhase && traced(phase.trace_mask)) print_phase_banner();
}

void compile_program_unit() {
    CompilerContext& c = ctx();
    c.unit_level = 0;
    // Under external inlining the records of an external subprogram stay
    // for the units after it, which expand its calls from its kept body.
    const OptionBlock* o = c.current_options;
    const UnitEntry* u = c.current_unit;
    c.keep_unit_records = o && o->inline_switch == 1 && o->inline_external == 1 && !c.list_mode &&
                          (!u || u->kind == 0 || u->kind == 5 || u->kind == 6);
    il::keep_unit_records(c.keep_unit_records != 0);
    if (c.information_name) write_proc_record();
    run_frontend_phase(kFe1Phase);
    run_frontend_phase(kFe2Phase);
    if (cross_unit_mode()) {
        if (work_area_is_open(c.areas[kMessageArea])) close_message_area_keeping();
        if (c.unit_level >= kLevelSerious) {
            if (c.static_data_mode == 1) layout_failed_unit_data();
            finish_message_groups(c.current_unit);
            run_frontend_phase(kListPhase);
        }
        release_unit_areas(1);
    } else {
        if (c.unit_level >= kLevelSerious) {
            if (c.static_data_mode == 1) layout_failed_unit_data();
        } else {
            run_frontend_phase(kFe3Phase);
            // A unit FE3 refused (a call of an entry no library exports) gets no code.
            if (c.unit_level < kLevelSerious) run_backend_phases();
        }
        close_message_area_keeping();
        finish_message_groups(c.current_unit);
        run_frontend_phase(kListPhase);
        release_unit_areas(0);
    }
    ++c.compile_order;
    for (SourceFileEntry* e = c.source_files; e; e = e->next) e->reader_words[1] = 0;
    if (c.unit_level >= kLevelSerious && c.current_unit) c.current_unit->level = c.unit_level;
}

void compile_saved_unit() {
    CompilerContext& c = ctx();
    UnitEntry* unit = c.current_unit;
    if (!unit) return;
    reset_file_option_state();
    // FE2 gives no pointer-field layouts of its records: the restored
    // records keep their words.
    const LayoutTable layouts[2] = {};
    void* compile_unit = nullptr;
    void* second_word = nullptr;
    if (!unit->name || restore_unit_state_by_name(unit->name, &compile_unit, &second_word, layouts) != kStateSaved)
        return;
    if (compile_unit) c.compile_unit = static_cast<il::Cud*>(compile_unit);
    *c.current_options = unit->options;
    if (c.timing) std::printf("%s:\n", unit_name());
    if (c.information_name) write_proc_record();
    run_frontend_phase(kFe2Phase);
    if (c.unit_level < kLevelSerious) {
        run_frontend_phase(kFe3Phase);
        if (c.unit_level < kLevelSerious) run_backend_phases();
    }
    close_message_area_keeping();
    finish_message_groups(unit);
    run_frontend_phase(kListPhase);
    release_unit_areas(0);
    ++c.compile_order;
    if (c.timing) std::printf("  total time:\t%f\n", clock_seconds(c.unit_time));
    c.unit_time = 0;
}

void release_unit_areas(int all) {
    CompilerContext& c = ctx();
    struct {
        int area;
        std::uint8_t kind;
    } order[] = {{0, kBlockArea}, {1, kBlockArea}, {2, kPageArea}};
    for (auto& a : order) {
        if (a.area == 0 && all != 1) continue;
        WorkArea* w = c.areas[a.area];
        if (!work_area_is_open(w)) open_work_area(w, 0, 1, a.kind);
        close_work_area(w, 3);
    }
}

void finish_message_groups(UnitEntry* unit) {
    if (!unit) return;
    WorkArea* area = ctx().areas[kMessageArea];
    for (MessageGroup* g = unit->message_groups; g; g = g->next) {
        SubprogramDescription d{};
        if (!g->subprogram || !describe_subprogram(g->subprogram, d)) continue;
        const char* name = d.name ? d.name : "";
        std::uint32_t n = static_cast<std::uint32_t>(std::strlen(name)) + 1;
        auto* copy = static_cast<char*>(work_area_alloc(area, (n + 3) & ~3u));
        std::memcpy(copy, name, n);
        g->name = copy;
        if (!d.generated) g->kind = d.kind;
        g->first_line = d.first_line;
    }
}

void list_phase() {
    CompilerContext& c = ctx();
    WorkArea* a1 = c.areas[1];
    WorkArea* a2 = c.areas[2];
    if (!work_area_is_open(a1)) open_work_area(a1, 0, 1, kBlockArea);
    if (!work_area_is_open(a2)) open_work_area(a2, 0, 1, kPageArea);
    const OptionBlock* o = c.current_options;
    UnitEntry* unit = c.current_unit;
    if (o && o->show_unit_names && unit && !c.out_of_order) {
        const scan::LineRecord* first = unit->statements;
        while (first && (first->flags & scan::kStatementNotFirst)) first = first->next;
        if (first && c.split_mode) {
            first = first->next;
            while (first && (first->flags & scan::kStatementNotFirst)) first = first->next;
        }
        std::fprintf(message_stream(), "Compiling program unit %s at line %d:\n", unit_name(),
                     first ? first->line : 0);
    }
    if (!c.out_of_order) print_unit_messages();
    close_work_area(a1, 1);
    close_work_area(a2, 1);
    WorkArea* messages = c.areas[kMessageArea];
    if (!work_area_is_open(messages)) open_work_area(messages, 0, 1, kPageArea);
    if (cross_unit_mode() || c.out_of_order || whole_file_copy()) {
        close_work_area(messages, 1);
    } else {
        close_work_area(messages, 3);
        if (unit) unit->message_groups = nullptr;
    }
}

void print_phase_banner() {
    CompilerContext& c = ctx();
    static char line[121];
    static const char kBanner[] = "*** THE PRESENT TIME, THE MOVING PHASE NAME IS      ***";
    std::memset(line, ' ', 120);
    std::memcpy(line, kBanner, sizeof kBanner - 1);
    std::memcpy(line + 47, c.phase_name, 4);
    for (int i = 47; i < 51; ++i)
        if (line[i] == '\0') line[i] = ' ';
    write_listing_line(line, 120);
    std::memset(line, ' ', 120);
    bool fe0 = c.phase_name[2] == '0';
    const OptionBlock* o = c.current_options;
    std::uint32_t word = o ? o->trace_word : 0;
    if (!fe0 && (word & 0x40)) allocation_dump();
    for (const DumpHeader& h : kDumpHeaders) {
        if (!(word & h.bit)) continue;
        if (h.area == kScratchArea)
            dump_scratch_areas(h.header);
        else
            dump_with_header(h.header, c.areas[h.area]);
    }
    if (!fe0) {
        if (word & 0x0c000000) dump_compile_unit_records((word & 0x08000000) != 0);
        if (word & 0x02000000) dump_cross_references();
    }
}

}  // namespace rzq::driver
