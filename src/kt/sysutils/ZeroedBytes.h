#pragma once
// A block of zeroed bytes for pixels. A large block comes from the kernel with its pages already
// there: a first frame's back buffer would otherwise take one page fault for each 4 KB it
// paints, and a fault costs several microseconds where the machine is virtual.
#include "kt/Export.h"

#include <cstddef>
#include <cstdint>

namespace kt {

class KT_API TZeroedBytes {
public:
    TZeroedBytes() = default;
    // Throws std::bad_alloc when the memory is not there.
    explicit TZeroedBytes(size_t size);
    TZeroedBytes(const TZeroedBytes& other);
    TZeroedBytes& operator=(const TZeroedBytes& other);
    TZeroedBytes(TZeroedBytes&& other) noexcept { swap(other); }
    TZeroedBytes& operator=(TZeroedBytes&& other) noexcept;
    ~TZeroedBytes();

    uint8_t* data() { return m_data; }
    const uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    void swap(TZeroedBytes& other) noexcept;

    // Blocks from this size on are mapped with their pages.
    static constexpr size_t kMappedFrom = 64 * 1024;

private:
    void Allocate(size_t size, bool zeroed);

    uint8_t* m_data = nullptr;
    size_t m_size = 0;
    bool m_mapped = false;
};

} // namespace kt
