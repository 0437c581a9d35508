// Traceback: where the error occurred and the chain of active routines,
// found by following the saved frame pointers of the stack, naming each
// address from the function symbols of the running image and giving its
// source line from the statement-number tables compiled code carries. Names are
// written in their COFF spelling (a leading "_"), so both builds print the
// same lines.
#include "platform/rt_platform.h"
#include "runtime.h"
#include "rzv/statement_table.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace rzv;

constexpr char unknown_name[] = "????????";
constexpr std::size_t max_callers = 40;

struct TracebackRecord {
    std::string name;       // empty in a record never filled
    std::uintptr_t start;   // 0 when unknown
    std::uintptr_t address; // the error's, else the return address
    std::uint32_t line = 0; // 0 when unknown
    std::int64_t position = -1; // -1 when the line table has none
};

// The image's function symbols and statement-number tables, read anew for
// each traceback.
struct SymbolTable {
    platform::FunctionSymbol *symbols = nullptr;
    std::size_t count = 0;
    std::uintptr_t code_start = 0, code_end = 0;
    std::uintptr_t *line_tables = nullptr;
    std::size_t line_table_count = 0;
    bool built = false;
    ~SymbolTable()
    {
        platform::heap_free(symbols);
        platform::heap_free(line_tables);
    }
};

std::uint32_t word_at(std::uintptr_t address)
{
    std::uint32_t v;
    std::memcpy(&v, reinterpret_cast<const void *>(address), 4);
    return v;
}

// The line (and position) of an address in the routine that begins at
// start: the first table of kind 0 or 1 with at least two entries whose
// range holds the routine's start, and in it the entry whose range holds
// the address. All comparisons are unsigned; a table that cannot be read
// is passed over.
void line_of(const SymbolTable &t, std::uintptr_t address, std::uintptr_t start, std::uint32_t *line,
             std::int64_t *position)
{
    *line = 0;
    *position = -1;
    for (std::size_t i = 0; i < t.line_table_count; ++i) {
        std::uintptr_t table = t.line_tables[i];
        if (!platform::readable(reinterpret_cast<const void *>(table), ssn::at_entries))
            continue;
        std::uint32_t base = word_at(table + ssn::at_base);
        std::uint8_t kind = *reinterpret_cast<const std::uint8_t *>(table + ssn::at_kind);
        std::uint32_t length = word_at(table + ssn::at_length);
        if (kind != ssn::kind_lines && kind != ssn::kind_positions)
            continue;
        std::uint32_t size = kind == ssn::kind_lines ? ssn::line_entry_bytes : ssn::position_entry_bytes;
        std::uint32_t entries = length / size;
        std::uintptr_t first = table + ssn::at_entries;
        if (entries < 2 || !platform::readable(reinterpret_cast<const void *>(first), std::size_t{entries} * size))
            continue;
        auto offset_of = [&](std::uint32_t k) { return word_at(first + k * size + size - 4); };
        std::uint32_t from_start = static_cast<std::uint32_t>(start - base);
        if (start < base || from_start >= offset_of(entries - 1))
            continue;
        std::uint32_t at = static_cast<std::uint32_t>(address - base);
        for (std::uint32_t k = 0; k + 1 < entries; ++k)
            if (offset_of(k) <= at && at < offset_of(k + 1)) {
                *line = word_at(first + k * size);
                if (kind == ssn::kind_positions)
                    *position = word_at(first + k * size + 4);
                return;
            }
        return;
    }
}

// The routine holding an address: its COFF name and start; false when none.
bool routine_of(const SymbolTable &t, std::uintptr_t address, std::string *name, std::uintptr_t *start)
{
    if (address < t.code_start || address >= t.code_end)
        return false;
    const platform::FunctionSymbol *best = nullptr;
    std::size_t low = 0, high = t.count;
    while (low < high) {
        std::size_t mid = (low + high) / 2;
        if (t.symbols[mid].start <= address) {
            best = &t.symbols[mid];
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    // A module read without symbols gives an entry without a name.
    if (!best || !best->name || (best->size != 0 && address >= best->start + best->size))
        return false;
    *name = std::string("_") + best->name;
    *start = best->start;
    return true;
}

bool starts_with(const std::string &s, const char *prefix)
{
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// The run-time libraries' own routines: the rzv entries and, in the
// libraries' C++, every routine with a mangled name (no Fortran name has
// one).
bool run_time_routine(const std::string &name)
{
    return starts_with(name, "_rzv") || starts_with(name, "__Z");
}

bool ends_walk(const std::string &name)
{
    return name == "_MAIN__" || name == "_main" || starts_with(name, "_MAIN__ ") || starts_with(name, "_main ") ||
           (name.size() > 7 && starts_with(name, "WinMain"));
}

bool short_list_error()
{
    std::int32_t n = rzv_eprm.current.ep_number;
    return n == 11 || n == 12 || n == 13 || n == 292;
}

// The routine the service routine errtra_ passes over (its own frame).
const char *skipped_name;
// Set when RUVI_TRACE exists: the run-time routines are shown too.
bool lib_trace_flag;
// Set when an address was found in no routine.
bool NoSymbolName;

// Reads the saved frame pointer and return address of a frame.
bool read_frame(std::uintptr_t frame, std::uintptr_t *next, std::uintptr_t *address)
{
    if (frame == 0 || !platform::readable(reinterpret_cast<const void *>(frame), 8))
        return false;
    std::memcpy(next, reinterpret_cast<const void *>(frame), sizeof *next);
    std::memcpy(address, reinterpret_cast<const void *>(frame + 4), sizeof *address);
    return true;
}

std::string hex8(std::uintptr_t v)
{
    static const char hexcha[] = "0123456789ABCDEF";
    std::string s(8, '0');
    for (int i = 7; i >= 0; --i, v >>= 4)
        s[static_cast<std::size_t>(i)] = hexcha[v & 15];
    return s;
}

// A name as the normal-form lines write it: kept in its case, then filled
// to 8 or 31 characters.
std::string marked(const std::string &name)
{
    return std::string(" \xff") + name + " \xff";
}

// A blank and the name kept in its case.
std::string kept(const std::string &name)
{
    return std::string(" \xff") + name + "\xff";
}

std::string filling(const std::string &name)
{
    std::size_t field = name.size() <= 8 ? 8 : 31;
    return name.size() < field ? std::string(field - name.size(), ' ') : std::string();
}

// "LINE", the line and, when the table gives one, a hyphen and the
// position (the no-identifier form spells it in lower case).
std::string line_text(const TracebackRecord &r, const char *word)
{
    std::string t = std::string(word) + " " + std::to_string(r.line);
    if (r.position != -1)
        t += "-" + std::to_string(r.position);
    return t;
}

bool library_function(const std::string &name)
{
    return name.size() >= 3 && (starts_with(name, "_f_") || starts_with(name, "_g_")) && name.back() != '_';
}

// Builds the list of records from the error (or the caller's frame)
// outwards.
std::vector<TracebackRecord> walk(std::uintptr_t own_frame)
{
    SymbolTable table;
    table.built = platform::image_functions(&table.symbols, &table.count, &table.code_start, &table.code_end,
                                            &table.line_tables, &table.line_table_count);
    std::vector<TracebackRecord> records(1);
    LibraryCommonArea &l = rzv_lca;
    std::uintptr_t frame, address;
    bool exception_walk = l.exception_active == 1 || l.count_only == 1;
    if (exception_walk) {
        frame = reinterpret_cast<std::uintptr_t>(l.exc_frame);
        address = reinterpret_cast<std::uintptr_t>(l.exc_address);
        if (frame == 0 || address == 0)
            frame = address = 0;
    } else if (!read_frame(own_frame, &frame, &address)) {
        frame = address = 0;
    }
    bool exception_known = false;
    for (std::size_t guard = 0; guard < 4096; ++guard) {
        TracebackRecord &r = records.back();
        std::string name;
        std::uintptr_t start = 0;
        bool found = table.built && address != 0 && routine_of(table, address, &name, &start);
        if (!table.built || address == 0) {
            r = {unknown_name, 0, address};
        } else if (!found) {
            r = {unknown_name, 0, address};
            NoSymbolName = true;
        } else if ((!lib_trace_flag && run_time_routine(name)) || (skipped_name && name == skipped_name) ||
                   (l.no_message_id &&
                    (starts_with(name, "_f_") || starts_with(name, "_g_") || starts_with(name, "_zc_")))) {
            // Passed over: the record serves the next frame.
        } else {
            r = {name, start, address};
            line_of(table, address - 1, start, &r.line, &r.position);
        }
        if (found && ends_walk(name))
            break;
        if (exception_walk) {
            // The frames of the run-time routines the failing routine went
            // through are passed over (the frames of a recursive routine
            // are all shown).
            exception_walk = false;
            exception_known = found;
            std::uintptr_t next, ret;
            for (;;) {
                if (!read_frame(frame, &next, &ret)) {
                    next = ret = 0;
                }
                frame = next;
                address = ret;
                std::string caller;
                std::uintptr_t caller_start;
                if (!exception_known || frame == 0 || !routine_of(table, address, &caller, &caller_start) ||
                    !run_time_routine(caller))
                    break;
            }
        } else {
            std::uintptr_t next, ret;
            if (!read_frame(frame, &next, &ret))
                break;
            frame = next;
            address = ret;
        }
        if (frame == 0)
            break;
        if (!records.back().name.empty())
            records.emplace_back();
        if (short_list_error())
            break;
        if (records.size() > max_callers + 2)
            break;
    }
    return records;
}

bool write_line(const std::string &text, std::int32_t flags, UnitControlBlock **unit, std::int32_t end_code)
{
    std::string copy = text;
    UnitControlBlock *u = rzv_eprt(static_cast<std::int32_t>(copy.size()), copy.data(), flags, *unit, end_code);
    if (!u)
        return false;
    *unit = u;
    return true;
}

// The lines of the normal form.
void write_normal(const std::vector<TracebackRecord> &records)
{
    UnitControlBlock *unit = nullptr;
    const TracebackRecord &first = records.front();
    // A walk that met no routine but the run time's has nothing to show.
    if (first.name.empty() && first.address == 0)
        return;
    std::string line = " ERROR OCCURS AT";
    if (!first.name.empty())
        line += marked(first.name) + filling(first.name);
    if (first.line != 0)
        line += line_text(first, "LINE") + " ";
    if (first.address != 0)
        line += "LOC " + hex8(first.address) + " ";
    if (first.start != 0 && first.address != 0)
        line += "OFFSET " + hex8(first.address - first.start);
    if (!write_line(line, eprt_open, &unit, 8) || short_list_error())
        return;
    std::size_t callers = 0;
    for (std::size_t i = 1; i < records.size(); ++i) {
        const TracebackRecord &p = records[i - 1], &r = records[i];
        if (p.name.empty())
            continue;
        if (++callers > max_callers) {
            write_line("  TRACE BACK TERMINATED DUE TO TOO MUCH NESTING OVER 40", 0, &unit, 12);
            return;
        }
        line = marked(p.name) + (library_function(p.name) ? "(F)" : "   ") + " " + filling(p.name) +
               "AT LOC " + hex8(p.start) + " CALLED FROM ";
        if (r.address != 0)
            line += "LOC " + hex8(r.address) + " ";
        line += "IN" + kept(r.name) + "     " + filling(r.name);
        if (r.line != 0)
            line += line_text(r, "LINE");
        if (!write_line(line, 0, &unit, 8))
            return;
    }
    const TracebackRecord &last = records.back();
    if (last.name.empty())
        line = " ";
    else
        line = kept(last.name) + "     " + filling(last.name) + "AT LOC " + hex8(last.start) + " CALLED FROM O.S.";
    if (!write_line(line, 0, &unit, 12))
        return;
    if (NoSymbolName)
        write_line("\n[????????] : Program name cannot be printed for not finding COFF symbols.\n", eprt_converted,
                   &unit, 12);
}

// " or near line N of" when the record's line is known.
std::string near_line(const TracebackRecord &r)
{
    return r.line != 0 ? " or near " + line_text(r, "line") + " of" : std::string();
}

// The lines of the no-identifier form.
void write_plain(const std::vector<TracebackRecord> &records)
{
    const TracebackRecord &first = records.front();
    if (first.name.empty() || starts_with(first.name, unknown_name))
        return;
    UnitControlBlock *unit = nullptr;
    if (!write_line(" Error occurs at" + near_line(first) + " " + first.name, eprt_open | eprt_converted, &unit, 8) ||
        short_list_error())
        return;
    for (std::size_t i = 1; i < records.size() && i <= max_callers; ++i) {
        const TracebackRecord &r = records[i];
        if (r.name.empty() || starts_with(r.name, unknown_name))
            return;
        if (!write_line(" Called from" + near_line(r) + " " + r.name, eprt_converted, &unit, 8))
            return;
    }
}

} // namespace

namespace rzv {

void traceback_passes_over(const char *name)
{
    skipped_name = name;
}

} // namespace rzv

extern "C" __attribute__((optimize("no-omit-frame-pointer"), noinline)) RZV_CDECL void rzv_etbm()
{
    static char probe[1024];
    if (platform::environment_value("RUVI_TRACE", probe, sizeof probe) >= 0)
        lib_trace_flag = true;
    NoSymbolName = false;
    std::vector<TracebackRecord> records =
        walk(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
    if (rzv_lca.no_message_id)
        write_plain(records);
    else
        write_normal(records);
}
