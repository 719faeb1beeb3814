#include "host/vm/vm.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace host::vm {

std::size_t pageSize() {
    long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<std::size_t>(size) : 4096;
}

void* reserve(std::size_t bytes) {
    if (bytes == 0)
        return nullptr;
    void* p = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    // Small pages, no huge-page advice: where most memory holds cached files (the usual state of
    // a machine that has run a while) the kernel compacts memory to make each huge page, and a
    // column of millions of cells then costs three to eight times as long to fault in.
    return p;
}

bool commit(void* base, std::size_t offset, std::size_t count) {
    if (count == 0)
        return true;
    const std::size_t page = pageSize();
    const std::size_t first = offset / page * page;
    const std::size_t end = (offset + count + page - 1) / page * page;
    return mprotect(static_cast<char*>(base) + first, end - first, PROT_READ | PROT_WRITE) == 0;
}

void prefault(void* address, std::size_t bytes) {
#if defined(MADV_POPULATE_WRITE)
    const std::size_t page = pageSize();
    const auto first = reinterpret_cast<std::uintptr_t>(address) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(address) + bytes + page - 1) / page * page;
    if (bytes > 0)
        madvise(reinterpret_cast<void*>(first), end - first,
                MADV_POPULATE_WRITE); // a hint: failure is harmless
#else
    (void)address, (void)bytes;
#endif
}

void adviseHugePages(void* address, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
    const std::size_t huge = std::size_t{2} << 20;
    const auto first = (reinterpret_cast<std::uintptr_t>(address) + huge - 1) / huge * huge;
    const auto end = (reinterpret_cast<std::uintptr_t>(address) + bytes) / huge * huge;
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE); // a hint
#else
    (void)address, (void)bytes;
#endif
}

void decommit(void* base, std::size_t offset, std::size_t count) {
    const std::size_t page = pageSize();
    const std::size_t first = (offset + page - 1) / page * page;
    const std::size_t end = (offset + count) / page * page;
    if (end <= first)
        return;
    // A fresh inaccessible mapping over the range drops its pages at once.
    mmap(static_cast<char*>(base) + first, end - first, PROT_NONE,
         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0);
}

void release(void* base, std::size_t bytes) {
    if (base != nullptr)
        munmap(base, bytes);
}

double availableMemoryBytes() {
    std::FILE* f = std::fopen("/proc/meminfo", "r");
    if (f == nullptr)
        return 0.0;
    double available = 0.0, swapFree = 0.0;
    char line[256];
    while (std::fgets(line, sizeof line, f) != nullptr) {
        unsigned long long kb = 0;
        if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1)
            available = static_cast<double>(kb) * 1024.0;
        else if (std::sscanf(line, "SwapFree: %llu kB", &kb) == 1)
            swapFree = static_cast<double>(kb) * 1024.0;
    }
    std::fclose(f);
    return available + swapFree;
}

MemoryStatus memoryStatus() {
    MemoryStatus status;
    std::FILE* f = std::fopen("/proc/meminfo", "r");
    if (f == nullptr)
        return status;
    char line[256];
    while (std::fgets(line, sizeof line, f) != nullptr) {
        unsigned long long kb = 0;
        if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1)
            status.physicalAvailable = static_cast<double>(kb) * 1024.0;
        else if (std::sscanf(line, "MemTotal: %llu kB", &kb) == 1)
            status.physicalTotal = static_cast<double>(kb) * 1024.0;
        else if (std::sscanf(line, "SwapFree: %llu kB", &kb) == 1)
            status.swapFree = static_cast<double>(kb) * 1024.0;
        else if (std::sscanf(line, "SwapTotal: %llu kB", &kb) == 1)
            status.swapTotal = static_cast<double>(kb) * 1024.0;
    }
    std::fclose(f);
    return status;
}

void addressSpace(double& limit, double& used) {
    limit = used = 0;
    rlimit rl{};
    if (getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY)
        limit = static_cast<double>(rl.rlim_cur);
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        unsigned long long kb = 0;
        while (std::fgets(line, sizeof line, f) != nullptr)
            if (std::sscanf(line, "VmSize: %llu kB", &kb) == 1)
                used = static_cast<double>(kb) * 1024.0;
        std::fclose(f);
    }
}

} // namespace host::vm
