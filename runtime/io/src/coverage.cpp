// Execution counts of units compiled with -Kcover. Each unit's coverage
// table (a version word, the addresses of the unit's name and of its file
// name, one {line, file name} pair per block that starts a line, a final
// 0) is registered at the unit's entries; each block's count grows as it
// runs; at the program's end the counts are written to "<program>.cov",
// one line "file:line: count unit" per block.
#include "platform/rt_platform.h"
#include "runtime.h"

#include <cstdio>
#include <cstring>

namespace rzv {
namespace {

struct CoveredUnit {
    const std::int32_t *table;
    std::int32_t blocks;
    std::uint32_t *counts;
    CoveredUnit *next;
};

CoveredUnit *g_units = nullptr;
int g_registering = 0;  // held while a table is registered

// The most blocks one table is read for: a table without its final 0 is
// read no further.
constexpr std::int32_t most_blocks = 1 << 20;

CoveredUnit *find_unit(const std::int32_t *table)
{
    for (CoveredUnit *u = __atomic_load_n(&g_units, __ATOMIC_ACQUIRE); u; u = u->next)
        if (u->table == table)
            return u;
    return nullptr;
}

const char *text_at(std::int32_t word)
{
    const char *p = reinterpret_cast<const char *>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(word)));
    return p ? p : "?";
}

// The report's name: the program's file name without its folder and
// ".exe", then ".cov".
void report_name(char *out, std::size_t size)
{
    const StartRecord &r = rzv_lca.start_record;
    const char *name = r.argc > 0 && r.argv && r.argv[0] ? r.argv[0] : "program";
    for (const char *p = name; *p; ++p)
        if (*p == '/' || *p == '\\' || *p == ':')
            name = p + 1;
    std::size_t n = std::strlen(name);
    if (n > 4 && (std::strcmp(name + n - 4, ".exe") == 0 || std::strcmp(name + n - 4, ".EXE") == 0))
        n -= 4;
    if (n == 0) {
        name = "program";
        n = 7;
    }
    if (n > size - 5)
        n = size - 5;
    std::memcpy(out, name, n);
    std::memcpy(out + n, ".cov", 5);
}

void report_failure(const char *name)
{
    char line[400];
    const int n = std::snprintf(line, sizeof line, "coverage counts not written to %s\n", name);
    if (n > 0)
        platform::write_all(platform::standard_handle(platform::std_error), line,
                            static_cast<std::size_t>(n < static_cast<int>(sizeof line) ? n : sizeof line - 1));
}

} // namespace

void write_coverage_report()
{
    CoveredUnit *units = __atomic_exchange_n(&g_units, nullptr, __ATOMIC_ACQ_REL);
    if (!units)
        return;
    char name[272];
    report_name(name, sizeof name);
    const platform::Handle fd =
        platform::fd_open(name, platform::fd_write_only | platform::fd_create | platform::fd_truncate, 0644);
    if (fd == platform::no_handle) {
        report_failure(name);
        return;
    }
    bool ok = true;
    // Registered last first: the report lists the units in the order they first ran.
    CoveredUnit *ordered = nullptr;
    while (units) {
        CoveredUnit *next = units->next;
        units->next = ordered;
        ordered = units;
        units = next;
    }
    for (CoveredUnit *u = ordered; u && ok; u = u->next) {
        const char *unit = text_at(u->table[1]);
        for (std::int32_t k = 0; k < u->blocks && ok; ++k) {
            char line[600];
            const int n = std::snprintf(line, sizeof line, "%s:%d: %u %s\n", text_at(u->table[4 + 2 * k]),
                                        static_cast<int>(u->table[3 + 2 * k]), u->counts[k], unit);
            const std::size_t size = static_cast<std::size_t>(n < static_cast<int>(sizeof line) ? n : sizeof line - 1);
            ok = n > 0 && platform::fd_write(fd, line, size) == static_cast<long>(size);
        }
    }
    if (!platform::fd_close(fd))
        ok = false;
    if (!ok)
        report_failure(name);
}

} // namespace rzv

using namespace rzv;

extern "C" {

RZV_CDECL void _ncov_entrance(const std::int32_t *table)
{
    if (!table || find_unit(table))
        return;
    while (__atomic_exchange_n(&g_registering, 1, __ATOMIC_ACQUIRE)) {
    }
    if (!find_unit(table)) {
        std::int32_t blocks = 0;
        while (blocks < most_blocks && table[3 + 2 * blocks] != 0)
            ++blocks;
        const std::int32_t slots = blocks > 0 ? blocks : 1;
        auto *u = static_cast<CoveredUnit *>(get_storage(static_cast<std::int32_t>(sizeof(CoveredUnit)), storage_quiet));
        auto *counts = static_cast<std::uint32_t *>(get_storage(4 * slots, storage_quiet));
        if (u && counts) {
            std::memset(counts, 0, 4 * static_cast<std::size_t>(slots));
            u->table = table;
            u->blocks = blocks;
            u->counts = counts;
            u->next = g_units;
            __atomic_store_n(&g_units, u, __ATOMIC_RELEASE);
        } else {
            free_storage(u);
            free_storage(counts);
        }
    }
    __atomic_store_n(&g_registering, 0, __ATOMIC_RELEASE);
}

RZV_CDECL void _ncov_block(const std::int32_t *table, const std::int32_t *element)
{
    CoveredUnit *u = find_unit(table);
    if (!u || element < table + 3)
        return;
    const std::ptrdiff_t k = (element - table - 3) / 2;
    if (k < u->blocks)
        __atomic_fetch_add(&u->counts[k], 1u, __ATOMIC_RELAXED);
}

} // extern "C"
