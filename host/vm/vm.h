// Address space that is reserved once and backed by memory only where it is committed: the
// cell store lives in one such reservation so that a very large store costs nothing until used.
#pragma once
#include <cstddef>

namespace host::vm {

// The system's page size in bytes (4096 when the system does not say).
std::size_t pageSize();

// Reserves `bytes` of address space with no access and no memory behind it; null on failure.
void* reserve(std::size_t bytes);

// Makes the pages that hold bytes [offset, offset + count) of a reservation readable and
// writable. New pages read as zero. False when the system refuses.
bool commit(void* base, std::size_t offset, std::size_t count);

// Gives memory to the committed pages of [address, address + bytes) at once, as writing them
// would, for a range about to be written whole: one call instead of a fault per page. Nothing
// happens where the system cannot do it; the range stays usable either way.
void prefault(void* address, std::size_t bytes);

// Asks the system to back the whole huge pages (2 MB) inside the range with huge pages: for a
// large array read at scattered places, where a small page each would miss the address cache
// at almost every read. A hint; nothing changes where the system cannot do it.
void adviseHugePages(void* address, std::size_t bytes);

// Gives the memory of the whole pages from `offset` (rounded up to a page) up to
// offset + count back to the system; those pages lose their contents and their access.
void decommit(void* base, std::size_t offset, std::size_t count);

// Returns a reservation made by reserve() to the system.
void release(void* base, std::size_t bytes);

// Memory that the system can still give without swapping out other programs, plus free swap,
// in bytes.
double availableMemoryBytes();

// The system's memory as /proc/meminfo gives it, in bytes: physical memory available and in all,
// swap free and in all (zeros when it cannot be read).
struct MemoryStatus {
    double physicalAvailable = 0, physicalTotal = 0, swapFree = 0, swapTotal = 0;
};
MemoryStatus memoryStatus();

// The limit of the process's address space in bytes (0 when there is none) and the space it
// uses now.
void addressSpace(double& limit, double& used);

} // namespace host::vm
