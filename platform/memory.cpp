// Reserve-then-commit memory: a PROT_NONE mapping holds the address space,
// mprotect makes pages usable. The reservations are recorded so that a
// commit outside them (which mprotect would apply to whatever is mapped
// there) fails instead.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>

#include "platform/platform.h"

namespace rzq::platform {

namespace {

// bytes rounded up to a multiple of unit; 0 when that overflows.
std::size_t round_up(std::size_t bytes, std::size_t unit)
{
    if (bytes > SIZE_MAX - (unit - 1))
        return 0;
    return (bytes + unit - 1) / unit * unit;
}

std::size_t page_size()
{
    static const std::size_t size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

struct Reservations {
    std::mutex lock;
    std::map<std::uintptr_t, std::size_t> sizes;   // start -> size
};

Reservations& reservations()
{
    static Reservations r;
    return r;
}

}  // namespace

void* reserve_memory(std::size_t bytes)
{
    std::size_t size = round_up(bytes, kAllocationGranule);
    if (size == 0 || size > SIZE_MAX - kAllocationGranule)
        return nullptr;
    // Map one granule more than needed and trim both ends to a 64 KB boundary.
    std::size_t span = size + kAllocationGranule;
    void* raw = ::mmap(nullptr, span, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    auto start = reinterpret_cast<std::uintptr_t>(raw);
    auto aligned = (start + kAllocationGranule - 1) & ~static_cast<std::uintptr_t>(kAllocationGranule - 1);
    if (aligned > start)
        ::munmap(raw, aligned - start);
    std::size_t tail = span - (aligned - start) - size;
    if (tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    Reservations& r = reservations();
    std::lock_guard<std::mutex> guard(r.lock);
    r.sizes[aligned] = size;
    return reinterpret_cast<void*>(aligned);
}

bool commit_memory(void* address, std::size_t bytes)
{
    if (!address)
        return false;
    auto start = reinterpret_cast<std::uintptr_t>(address);
    {
        Reservations& r = reservations();
        std::lock_guard<std::mutex> guard(r.lock);
        auto it = r.sizes.upper_bound(start);
        if (it == r.sizes.begin())
            return false;
        it = std::prev(it);
        std::uintptr_t offset = start - it->first;
        if (offset >= it->second || bytes > it->second - offset)
            return false;
    }
    if (bytes == 0)
        return true;
    std::size_t page = page_size();
    auto first = start & ~static_cast<std::uintptr_t>(page - 1);
    std::size_t length = round_up(start + bytes - first, page);
    return ::mprotect(reinterpret_cast<void*>(first), length, PROT_READ | PROT_WRITE) == 0;
}

void release_memory(void* address, std::size_t)
{
    auto start = reinterpret_cast<std::uintptr_t>(address);
    std::size_t size = 0;
    {
        Reservations& r = reservations();
        std::lock_guard<std::mutex> guard(r.lock);
        auto it = r.sizes.find(start);
        // As MEM_RELEASE: the whole reservation that starts at address goes;
        // an address that starts none is left alone.
        if (it == r.sizes.end())
            return;
        size = it->second;
        r.sizes.erase(it);
    }
    ::munmap(address, size);
}

}  // namespace rzq::platform
