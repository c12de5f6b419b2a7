/*
 * Owns one block of bytes that comes either from mmap or from the C heap; m_mapped remembers
 * which, so that the destructor gives it back the same way. Both assignments build a temporary and
 * swap with it, leaving the old block to the temporary's destructor.
 */
#include "kt/sysutils/ZeroedBytes.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kt {

TZeroedBytes::TZeroedBytes(size_t size) {
    Allocate(size, true);
}

// Expects an object without a block, since m_data is overwritten unfreed.
void TZeroedBytes::Allocate(size_t size, bool zeroed) {
    if (size == 0)
        return;
#if defined(__linux__) && defined(MAP_POPULATE)
    if (size >= kMappedFrom) {
        // Anonymous pages arrive zeroed, so `zeroed` does not matter here.
        void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        m_data = static_cast<uint8_t*>(p);
        m_size = size;
        m_mapped = true;
        return;
    }
#endif
    // calloc leaves memory fresh from the system as it is: already zero.
    m_data = static_cast<uint8_t*>(zeroed ? std::calloc(size, 1) : std::malloc(size));
    if (!m_data)
        throw std::bad_alloc();
    m_size = size;
}

TZeroedBytes::TZeroedBytes(const TZeroedBytes& other) {
    Allocate(other.m_size, false); // every byte is copied over
    if (m_size)
        std::memcpy(m_data, other.m_data, m_size);
}

TZeroedBytes& TZeroedBytes::operator=(const TZeroedBytes& other) {
    if (this != &other) {
        // Copying comes first: if it throws, this object keeps its block.
        TZeroedBytes copy(other);
        swap(copy);
    }
    return *this;
}

TZeroedBytes& TZeroedBytes::operator=(TZeroedBytes&& other) noexcept {
    // A move onto itself keeps the block too: the swap puts it back.
    TZeroedBytes taken(std::move(other));
    swap(taken);
    return *this;
}

TZeroedBytes::~TZeroedBytes() {
    if (!m_data)
        return;
#if defined(__linux__)
    if (m_mapped) {
        munmap(m_data, m_size);
        return;
    }
#endif
    std::free(m_data);
}

void TZeroedBytes::swap(TZeroedBytes& other) noexcept {
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
    std::swap(m_mapped, other.m_mapped);
}

} // namespace kt
