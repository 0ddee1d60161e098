#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

namespace {
std::atomic<long> allocations{0};

// The file of the object that holds an address, "" for none (and for the executable).
// The lookup runs on every allocation, and the driver's shader compiler makes hundreds of
// thousands of them: it must only find the object, never search its symbols as dladdr does
// (that made a first draw take seconds).
const char* objectFile(const void* address) {
    dl_find_object found;
    if (address == nullptr || _dl_find_object(const_cast<void*>(address), &found) != 0 ||
        found.dlfo_link_map == nullptr || found.dlfo_link_map->l_name == nullptr) {
        return "";
    }
    return found.dlfo_link_map->l_name;
}

bool inTheCppLibrary(const char* file) { return std::strstr(file, "libstdc++") != nullptr; }

// The C++ library allocates for whoever calls it (a string that grows, say): the allocation is
// that caller's, the first frame above the library's own.
const char* askerFile(const void* caller) {
    const char* file = objectFile(caller);
    if (!inTheCppLibrary(file)) {
        return file;
    }
    void* frames[32];
    const int count = backtrace(frames, 32);
    bool passedTheLibrary = false;
    for (int i = 0; i < count; i++) {
        const char* frameFile = objectFile(frames[i]);
        if (inTheCppLibrary(frameFile)) {
            passedTheLibrary = true;
        } else if (passedTheLibrary) {
            return frameFile;
        }
    }
    return file;
}

// Mesa's software rasteriser allocates inside some draws (client-array draws among them, and the
// shader compiles of a first draw); that is the driver's own memory, not a frame's work, so only
// allocations asked for elsewhere count.
bool askedByTheGlDriver(const void* caller) {
    const char* file = askerFile(caller);
    return std::strstr(file, "/dri/") != nullptr || std::strstr(file, "libLLVM") != nullptr;
}

void* allocate(std::size_t size, const void* caller) {
    if (!askedByTheGlDriver(caller)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (size == 0) {
        size = 1;
    }
    for (;;) {
        if (void* p = std::malloc(size)) {
            return p;
        }
        std::new_handler handler = std::get_new_handler();
        if (!handler) {
            throw std::bad_alloc();
        }
        handler();
    }
}
}  // namespace

long AllocationCounter::count() { return allocations.load(std::memory_order_relaxed); }

// The sized forms of the library fall back on these. The nothrow forms are replaced as well: a
// sanitizer runtime brings its own, and memory from its new must not reach the free below.
void* operator new(std::size_t size) { return allocate(size, __builtin_return_address(0)); }
void* operator new[](std::size_t size) { return allocate(size, __builtin_return_address(0)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size, __builtin_return_address(0));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size, __builtin_return_address(0));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
