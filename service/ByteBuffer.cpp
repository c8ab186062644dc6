#include "ByteBuffer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The data of every buffer without a block: a valid empty C string.
uint8_t g_zeroByte = 0;

void* HeapAllocate(size_t bytes)
{
    return std::malloc(bytes);
}

void HeapRelease(void* block)
{
    std::free(block);
}

ByteBuffer::Heap g_heap = {HeapAllocate, HeapRelease};

constexpr uint8_t kWipeByte = 0xAA;

// Volatile stores: the compiler may not drop them although the memory is freed
// right after.
void Wipe(uint8_t* bytes, uint64_t n)
{
    volatile uint8_t* p = bytes;
    for (uint64_t i = 0; i < n; ++i)
        p[i] = kWipeByte;
}

// n rounded up to a multiple of 16; false when that no longer fits a block.
bool RoundCapacity(uint64_t n, uint64_t* capacity)
{
    constexpr uint64_t kLargest = SIZE_MAX - sizeof(ByteBuffer::Block) - 16;
    if (n > kLargest)
        return false;
    *capacity = (n + 15) & ~uint64_t(15);
    return true;
}

// One zero byte stands behind the capacity, so that the data of a full block (a
// block of capacity 0 in particular) still ends in a readable terminator.
ByteBuffer::Block* NewBlock(uint64_t capacity)
{
    auto* block = static_cast<ByteBuffer::Block*>(g_heap.allocate(sizeof(ByteBuffer::Block) + capacity + 1));
    if (block) {
        block->refs = 1;
        block->capacity = capacity;
        block->Bytes()[capacity] = 0;
    }
    return block;
}

} // namespace

ByteBuffer::Heap ByteBuffer::SetHeap(const Heap& heap)
{
    const Heap previous = g_heap;
    g_heap = heap;
    return previous;
}

ByteBuffer::ByteBuffer() : m_block(nullptr), m_data(&g_zeroByte), m_size(0) {}

ByteBuffer::ByteBuffer(const uint8_t* data, size_t n) : ByteBuffer()
{
    if (Allocate(n)) {
        if (n)
            std::memcpy(m_data, data, n);
        m_size = n;
    }
}

ByteBuffer::ByteBuffer(const char* text)
    : ByteBuffer(reinterpret_cast<const uint8_t*>(text ? text : ""), text ? std::strlen(text) : 0)
{
}

ByteBuffer::ByteBuffer(uint8_t byte) : ByteBuffer(&byte, 1) {}

ByteBuffer::ByteBuffer(const ByteBuffer& other) : ByteBuffer()
{
    Assign(other);
}

ByteBuffer& ByteBuffer::operator=(const ByteBuffer& other)
{
    Assign(other);
    return *this;
}

ByteBuffer::~ByteBuffer()
{
    Release();
    m_block = nullptr;
    m_data = nullptr;
    m_size = 0xAAAAAAAA;
}

void ByteBuffer::BecomeEmpty()
{
    m_block = nullptr;
    m_data = &g_zeroByte;
    m_size = 0;
}

void ByteBuffer::Release()
{
    Block* block = m_block;
    if (!block)
        return;
    BecomeEmpty();
    if (--block->refs <= 0) {
        Wipe(block->Bytes(), block->capacity);
        g_heap.release(block);
    }
}

void ByteBuffer::Assign(const ByteBuffer& other)
{
    if (other.m_block != m_block) {
        Release();
        m_block = other.m_block;
        if (m_block)
            ++m_block->refs;
    }
    m_data = other.m_data;
    m_size = other.m_size;
}

bool ByteBuffer::Allocate(uint64_t n)
{
    uint64_t capacity = 0;
    if (!RoundCapacity(n, &capacity)) {
        Release();
        return false;
    }
    if (!m_block || m_block->refs > 1 || m_block->capacity != capacity) {
        // A shared block is left to its other owners; a private block of another
        // capacity is wiped and freed.
        Block* fresh = NewBlock(capacity);
        Release();
        if (!fresh)
            return false;
        m_block = fresh;
    }
    m_data = m_block->Bytes();
    m_size = 0;
    return true;
}

bool ByteBuffer::Resize(uint64_t n)
{
    uint64_t capacity = 0;
    if (!RoundCapacity(n, &capacity)) {
        Release();
        return false;
    }
    const uint64_t keep = m_size < n ? m_size : n;
    if (!m_block || m_block->refs > 1 || m_block->capacity != capacity) {
        // The kept bytes move into a new block, and the old one is let go: left
        // to its other owners when shared, wiped and freed when private. The
        // bytes never stay behind in memory returned to the heap.
        Block* fresh = NewBlock(capacity);
        if (!fresh) {
            Release();
            return false;
        }
        if (keep)
            std::memcpy(fresh->Bytes(), m_data, keep);
        Release();
        m_block = fresh;
    }
    m_data = m_block->Bytes();
    m_size = keep;
    return true;
}

char* ByteBuffer::CStr()
{
    // On failure the buffer is empty and the zero byte is the shared one.
    Resize(m_size + 1);
    m_data[m_size] = 0;
    return reinterpret_cast<char*>(m_data);
}

ByteBuffer& ByteBuffer::Append(const ByteBuffer& other)
{
    const uint64_t added = other.m_size;
    if (added == 0)
        return *this;
    const uint64_t old = m_size;
    if (added > UINT64_MAX - old || !Resize(old + added))
        return *this;
    // Read after the resize: the other buffer may be this one.
    std::memmove(m_data + old, other.m_data, added);
    m_size = old + added;
    return *this;
}

uint8_t* ByteBuffer::SetSize(uint64_t n)
{
    if (!Resize(n))
        return nullptr;
    m_size = n;
    return m_data;
}

bool ByteBuffer::Contains(ByteBuffer& needle)
{
    const char* pattern = needle.CStr();
    const char* text = CStr();
    return std::strstr(text, pattern) != nullptr;
}

ByteBuffer ByteBuffer::FromHex(const ByteBuffer& text)
{
    ByteBuffer result;
    uint8_t* out = result.SetSize(text.m_size / 2);
    if (!out)
        return result;
    uint64_t count = 0;
    uint8_t building = 0;
    bool high = true;
    for (uint64_t i = 0; i < text.m_size; ++i) {
        const uint8_t c = text.m_data[i];
        if (c == ' ')
            continue;
        const uint8_t v = c > 0x60 ? uint8_t(c - 0x57) : c > 0x40 ? uint8_t(c - 0x37) : uint8_t(c - 0x30);
        if (high) {
            building = uint8_t(v << 4);
        } else {
            out[count++] = uint8_t(building + v);
        }
        high = !high;
    }
    result.m_size = count;
    return result;
}

ByteBuffer ByteBuffer::ToHex(const ByteBuffer& source, const char* format, int32_t perLine)
{
    ByteBuffer result;
    if (!format)
        return result;
    // A count below 1 means no line breaks (-1 by convention).
    const bool breaks = perLine > 0;
    const int width = std::snprintf(nullptr, 0, format, 255u);
    const uint64_t n = source.m_size;
    uint64_t room = 0;
    if (width < 0 || __builtin_mul_overflow(uint64_t(width), n, &room) ||
        __builtin_add_overflow(room, 1 + (breaks ? (n + 1) / uint64_t(perLine) : 0), &room))
        return result;
    char* out = reinterpret_cast<char*>(result.SetSize(room));
    if (!out)
        return result;
    // Every write is bounded by the room obtained, which keeps one byte for the
    // zero byte that printing leaves behind.
    uint64_t written = 0;
    out[0] = 0;
    for (uint64_t i = 0; i < n && written + 1 < room; ++i) {
        const int printed = std::snprintf(out + written, room - written, format, unsigned(source.m_data[i]));
        if (printed < 0)
            break;
        written += uint64_t(printed) < room - written ? uint64_t(printed) : room - written - 1;
        if (breaks && (i + 1) % uint64_t(perLine) == 0 && written + 1 < room) {
            out[written++] = '\n';
            out[written] = 0;
        }
    }
    result.m_size = written;
    return result;
}
