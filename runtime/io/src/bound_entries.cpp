// Bound entries: an internal procedure passed as an actual argument is
// passed as the address of a 16-byte slot of code that loads its host's
// frame into ecx, where the procedure's prologue takes its static link, and
// jumps to the procedure. The passing call takes a slot before the call and
// gives it back after, so each thread's slots form a stack in pages of
// executable storage.
#include "platform/rt_platform.h"
#include "runtime.h"

#include <cstring>

using namespace rzv;

namespace {

constexpr std::size_t slot_bytes = 16;
constexpr std::size_t page_bytes = 4096;
constexpr std::size_t slots_per_page = page_bytes / slot_bytes;

struct Pool {
    std::uint8_t **pages;  // heap array of page_room page addresses
    std::size_t page_count;
    std::size_t page_room;
    std::size_t used;  // slots taken
};
thread_local Pool pool;

// Message 911 ends the program: no entry can be made.
[[noreturn]] void no_room()
{
    report_work_area_shortage();
    rzv_lca.end_routine();
    platform::exit_process(rzv_lca.exit_code);
}

std::uint8_t *new_page(Pool &p)
{
    if (p.page_count == p.page_room) {
        std::size_t room = p.page_room ? 2 * p.page_room : 4;
        auto **pages = static_cast<std::uint8_t **>(platform::heap_alloc(room * sizeof(std::uint8_t *)));
        if (!pages)
            return nullptr;
        if (p.page_count)
            std::memcpy(pages, p.pages, p.page_count * sizeof(std::uint8_t *));
        platform::heap_free(p.pages);
        p.pages = pages;
        p.page_room = room;
    }
    auto *page = static_cast<std::uint8_t *>(platform::executable_alloc(page_bytes));
    if (page)
        p.pages[p.page_count++] = page;
    return page;
}

void put_word(std::uint8_t *at, std::uint32_t v)
{
    std::memcpy(at, &v, 4);
}

} // namespace

namespace rzv {

void release_bound_entries()
{
    Pool &p = pool;
    for (std::size_t i = 0; i < p.page_count; ++i)
        platform::executable_free(p.pages[i], page_bytes);
    platform::heap_free(p.pages);
    p = Pool{};
}

} // namespace rzv

extern "C" {

RZV_CDECL void *rzv_xabe(void *frame, void *entry)
{
    Pool &p = pool;
    const std::size_t page = p.used / slots_per_page;
    std::uint8_t *base = page < p.page_count ? p.pages[page] : new_page(p);
    if (!base)
        no_room();
    std::uint8_t *slot = base + p.used % slots_per_page * slot_bytes;
    ++p.used;
    // mov ecx, frame; jmp entry; int3 to the end. A slot that holds these
    // bytes already (a call repeated in a loop) is not written again, since
    // a write to code that has run is slow.
    std::uint8_t code[slot_bytes];
    const auto at = reinterpret_cast<std::uintptr_t>(slot);
    code[0] = 0xb9;
    put_word(code + 1, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(frame)));
    code[5] = 0xe9;
    put_word(code + 6, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(entry) - (at + 10)));
    std::memset(code + 10, 0xcc, slot_bytes - 10);
    if (std::memcmp(slot, code, slot_bytes) != 0)
        std::memcpy(slot, code, slot_bytes);
    return slot;
}

RZV_CDECL void rzv_xdbe(void *entry)
{
    Pool &p = pool;
    const auto at = reinterpret_cast<std::uintptr_t>(entry);
    for (std::size_t i = p.used ? (p.used - 1) / slots_per_page + 1 : 0; i-- > 0;) {
        const auto base = reinterpret_cast<std::uintptr_t>(p.pages[i]);
        if (at >= base && at < base + page_bytes) {
            p.used = i * slots_per_page + (at - base) / slot_bytes;
            return;
        }
    }
}

} // extern "C"
