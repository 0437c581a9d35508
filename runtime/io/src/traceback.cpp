// Traceback: where the error occurred and the chain of active routines,
// found by following the saved frame pointers of the stack and naming each
// address from the function symbols of the running image. Names are
// written in their COFF spelling (a leading "_"), so both builds print the
// same lines.
#include "platform/rt_platform.h"
#include "runtime.h"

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
};

// The image's function symbols, read anew for each traceback.
struct SymbolTable {
    platform::FunctionSymbol *symbols = nullptr;
    std::size_t count = 0;
    std::uintptr_t code_start = 0, code_end = 0;
    bool built = false;
    ~SymbolTable() { platform::heap_free(symbols); }
};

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

bool library_function(const std::string &name)
{
    return name.size() >= 3 && (starts_with(name, "_f_") || starts_with(name, "_g_")) && name.back() != '_';
}

// Builds the list of records from the error (or the caller's frame)
// outwards.
std::vector<TracebackRecord> walk(std::uintptr_t own_frame)
{
    SymbolTable table;
    table.built = platform::image_functions(&table.symbols, &table.count, &table.code_start, &table.code_end);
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

// The lines of the no-identifier form (no lines numbers are known yet).
void write_plain(const std::vector<TracebackRecord> &records)
{
    const TracebackRecord &first = records.front();
    if (first.name.empty() || starts_with(first.name, unknown_name))
        return;
    UnitControlBlock *unit = nullptr;
    if (!write_line(" Error occurs at " + first.name, eprt_open | eprt_converted, &unit, 8) || short_list_error())
        return;
    for (std::size_t i = 1; i < records.size() && i <= max_callers; ++i) {
        const TracebackRecord &r = records[i];
        if (r.name.empty() || starts_with(r.name, unknown_name))
            return;
        if (!write_line(" Called from " + r.name, eprt_converted, &unit, 8))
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
