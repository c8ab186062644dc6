// A string of bytes for PIN material and other byte values.
//
// Copies share one heap block through a reference count; every operation that
// changes the bytes or the size first gives the buffer a block of its own. When
// the last buffer lets go of a block, every byte of the block's capacity is
// overwritten with 0xAA before the memory goes back to the heap; a block that is
// replaced by a larger or smaller one is wiped the same way. Capacities are
// multiples of 16. Not thread-safe: buffers live on the GUI thread.
#pragma once

#include <cstddef>
#include <cstdint>

class ByteBuffer {
public:
    // One heap allocation: the header, then `capacity` data bytes.
    struct Block {
        int32_t refs;
        uint64_t capacity;

        uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(this + 1); }
    };

    // Where the blocks come from and go to. `release` receives a block whose data
    // bytes have already been wiped. The C heap unless replaced.
    struct Heap {
        void* (*allocate)(size_t bytes);
        void (*release)(void* block);
    };
    // Installs another heap and returns the one in use before. Meant for tests
    // that observe the blocks; no block may be alive across the change.
    static Heap SetHeap(const Heap& heap);

    // Empty, without a block.
    ByteBuffer();
    // A private block holding a copy of the n bytes.
    ByteBuffer(const uint8_t* data, size_t n);
    // The bytes of a C string without its terminator; null counts as "".
    explicit ByteBuffer(const char* text);
    explicit ByteBuffer(uint8_t byte);
    // Shares the other's block.
    ByteBuffer(const ByteBuffer& other);
    ByteBuffer& operator=(const ByteBuffer& other);
    ~ByteBuffer();

    void Assign(const ByteBuffer& other);
    // Lets go of the block; the buffer becomes empty.
    void Release();
    // A private block for n bytes (rounded up), size 0, contents not kept.
    bool Allocate(uint64_t n);
    // A private block for n bytes (rounded up), the first min(size, n) bytes kept.
    bool Resize(uint64_t n);

    // The first byte, a shared zero byte when the buffer has no block. Write only
    // through the pointer that SetSize or CStr returns.
    const uint8_t* Data() const { return m_data; }
    bool IsNull() const { return m_block == nullptr; }
    uint64_t Size() const { return m_size; }

    // The bytes as a C string of a private block (the terminator not counted).
    char* CStr();
    ByteBuffer& Append(const ByteBuffer& other);
    // Makes the size n in a private block and returns its first byte, or null
    // when no block could be had. Bytes beyond the old size are not initialised.
    uint8_t* SetSize(uint64_t n);
    // Whether the needle's text occurs in this buffer's text; both texts end at
    // their first zero byte. Makes both buffers private C strings.
    bool Contains(ByteBuffer& needle);

    // The bytes that a hexadecimal text stands for. Spaces are skipped; other
    // characters are not checked; a lone digit at the end gives no byte.
    static ByteBuffer FromHex(const ByteBuffer& text);
    // The source's bytes printed one by one through a printf-style format that
    // takes an unsigned int; a line break after every perLine bytes, none when
    // perLine is -1 (or any other count below 1).
    static ByteBuffer ToHex(const ByteBuffer& source, const char* format, int32_t perLine);

private:
    void BecomeEmpty();

    Block* m_block;
    uint8_t* m_data;
    uint64_t m_size;
};
