// The byte buffer: sharing, copy-on-write, capacities, the wipe of released
// blocks, hexadecimal parsing and printing. The blocks are watched through a
// heap of the test's own that records every allocation and, before freeing a
// block, what its data bytes hold.
#include "ByteBuffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Replaces the heap of all byte buffers while it lives. Only one may exist at a time, because the
// static functions find it through one pointer, and it has to be declared before the buffers it
// watches so that they are destroyed first.
class WatchedHeap {
public:
    // The address serves only for comparison, since the memory is already freed; the bytes are a
    // copy taken just before.
    struct Freed {
        void* block;
        std::vector<uint8_t> bytes;
    };

    WatchedHeap()
    {
        // Set before the functions are installed, since Allocate and Release use it without a
        // check. The destructor goes the other way round: first the former heap, then the null
        // pointer.
        s_current = this;
        m_previous = ByteBuffer::SetHeap({Allocate, Release});
    }
    ~WatchedHeap()
    {
        ByteBuffer::SetHeap(m_previous);
        s_current = nullptr;
    }

    // Capacities of the blocks allocated so far.
    std::vector<uint64_t> allocated;
    std::vector<Freed> freed;
    // While set, each allocation is refused and leaves no entry in the list. Releasing goes on as
    // usual.
    bool failing = false;

private:
    static void* Allocate(size_t bytes)
    {
        if (s_current->failing)
            return nullptr;
        // Behind the capacity the block keeps one terminating zero byte.
        s_current->allocated.push_back(bytes - sizeof(ByteBuffer::Block) - 1);
        return std::malloc(bytes);
    }
    static void Release(void* memory)
    {
        auto* block = static_cast<ByteBuffer::Block*>(memory);
        // Copies the whole capacity, not just the bytes in use, so leftovers behind a shortened
        // text would show too. It has to come before the free, and it relies on the header still
        // holding the capacity at that point.
        s_current->freed.push_back({memory, {block->Bytes(), block->Bytes() + block->capacity}});
        std::free(memory);
    }

    // Static because the heap interface takes plain functions, which carry no object of their own.
    static WatchedHeap* s_current;
    ByteBuffer::Heap m_previous;
};

WatchedHeap* WatchedHeap::s_current = nullptr;

// Goes by the size and not by a terminator, so zero bytes inside the data take part in
// comparisons. Buffer below does the same in the other direction.
std::string Bytes(const ByteBuffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.Data()), buffer.Size());
}

ByteBuffer Buffer(const std::string& bytes)
{
    return ByteBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The block a buffer uses, known from its first data byte.
void* BlockOf(const ByteBuffer& buffer)
{
    // The data bytes follow the header directly, so stepping back by its size gives the pointer
    // Allocate returned and Release gets. This holds only for a buffer that has a block: a null
    // one points at the shared zero byte.
    return const_cast<uint8_t*>(buffer.Data()) - sizeof(ByteBuffer::Block);
}

} // namespace

// Null and empty are different states with the same size of 0. A default or released buffer is
// null, while one made from an empty text, a null text or zero bytes has a block of its own.
TEST(ByteBuffer, NullAndEmptyBuffers)
{
    WatchedHeap heap;
    const uint8_t none = 0;
    struct Case {
        const char* name;
        // A function and not a finished buffer, so that the allocation falls between the count
        // taken in the loop and the check after it.
        std::function<ByteBuffer()> make;
        bool isNull;
    } cases[] = {
        {"default", [] { return ByteBuffer(); }, true},
        {"empty text", [] { return ByteBuffer(""); }, false},
        {"null text", [] { return ByteBuffer(static_cast<const char*>(nullptr)); }, false},
        {"zero bytes", [&] { return ByteBuffer(&none, 0); }, false},
        {"released", [] { ByteBuffer b("abc"); b.Release(); return b; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = heap.allocated.size();
        ByteBuffer b = c.make();
        EXPECT_EQ(b.IsNull(), c.isNull);
        EXPECT_EQ(b.Size(), 0u);
        ASSERT_NE(b.Data(), nullptr);
        // The data of an empty buffer reads as an empty text: the shared zero
        // byte, or the terminator behind a block of capacity 0.
        EXPECT_EQ(b.Data()[0], 0);
        if (!c.isNull) {
            // A block of capacity 0.
            ASSERT_GT(heap.allocated.size(), before);
            EXPECT_EQ(heap.allocated.back(), 0u);
        }
        // Comes last because CStr hands out writable text and may give the buffer another block;
        // the checks above have to see the buffer as it was made.
        EXPECT_STREQ(b.CStr(), "");
    }
}

// Multiples of 16 stay as they are: 16 gives 16, 17 gives 32 and 33 gives 48. A request of 0 gives
// 0 and is still one allocation.
TEST(ByteBuffer, CapacityIsTheRequestRoundedUpToSixteen)
{
    WatchedHeap heap;
    const struct {
        uint64_t request;
        uint64_t capacity;
    } cases[] = {{0, 0}, {1, 16}, {15, 16}, {16, 16}, {17, 32}, {32, 32}, {33, 48}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        // Allocate and Resize have to round alike, and each starts from a null buffer, so exactly
        // one allocation is expected.
        for (bool resize : {false, true}) {
            ByteBuffer b;
            heap.allocated.clear();
            EXPECT_TRUE(resize ? b.Resize(c.request) : b.Allocate(c.request));
            ASSERT_EQ(heap.allocated.size(), 1u);
            EXPECT_EQ(heap.allocated[0], c.capacity);
        }
    }
}

// Ten characters take a block of 16. Allocate(16) and SetSize(12) both round to 16 as well, so
// neither needs another block. Allocate still sets the size back to 0, as it does not keep the
// contents.
TEST(ByteBuffer, PrivateBlockOfTheSameCapacityIsReused)
{
    WatchedHeap heap;
    ByteBuffer b("0123456789");
    void* block = BlockOf(b);
    heap.allocated.clear();
    EXPECT_TRUE(b.Allocate(16));
    EXPECT_EQ(b.Size(), 0u);
    EXPECT_NE(b.SetSize(12), nullptr);
    EXPECT_EQ(BlockOf(b), block);
    EXPECT_TRUE(heap.allocated.empty());
    EXPECT_TRUE(heap.freed.empty());
}

// Each change is made to one of three sharers, which has to move to a block of its own first.
// SetSize and Resize carry the leading bytes over, so SetSize(2) with an X at index 1 gives "sX".
// Allocate carries nothing over and leaves an empty buffer, although 6 bytes would fit the shared
// block.
TEST(ByteBuffer, CopiesShareUntilOneChanges)
{
    struct Case {
        const char* name;
        std::function<void(ByteBuffer&)> change;
        std::string changed;
    } cases[] = {
        {"SetSize", [](ByteBuffer& b) { b.SetSize(2)[1] = 'X'; }, "sX"},
        {"Append", [](ByteBuffer& b) { b.Append(ByteBuffer("!")); }, "secret!"},
        {"CStr", [](ByteBuffer& b) { b.CStr()[0] = 'S'; }, "Secret"},
        {"Resize", [](ByteBuffer& b) { b.Resize(3); }, "sec"},
        {"Allocate", [](ByteBuffer& b) { b.Allocate(6); }, ""},
        {"Assign", [](ByteBuffer& b) { b = ByteBuffer("other"); }, "other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the count of one allocation below is not spoilt by the case
        // before.
        WatchedHeap heap;
        ByteBuffer original("secret");
        ByteBuffer copy(original);
        ByteBuffer assigned;
        assigned = original;
        // Copies cost no allocation: one block for all three.
        EXPECT_EQ(heap.allocated.size(), 1u);
        EXPECT_EQ(copy.Data(), original.Data());
        EXPECT_EQ(assigned.Data(), original.Data());

        c.change(copy);
        EXPECT_EQ(Bytes(copy), c.changed);
        EXPECT_NE(copy.Data(), original.Data());
        EXPECT_EQ(Bytes(original), "secret");
        EXPECT_EQ(Bytes(assigned), "secret");
        EXPECT_EQ(assigned.Data(), original.Data());
        // The shared block lives on for the others; only temporaries' blocks
        // went back to the heap.
        for (const auto& freed : heap.freed)
            EXPECT_NE(freed.block, BlockOf(original));
    }
}

// Three buffers share one block, and it may go back to the heap only with the last of them. The
// wipe has to cover the full capacity: 17 bytes in use, 32 bytes of 0xAA expected.
TEST(ByteBuffer, LastReleaseWipesEveryByteOfTheBlock)
{
    WatchedHeap heap;
    // Created with new so that the test chooses the moment each one ends.
    auto* first = new ByteBuffer("1234567890abcdefg"); // 17 bytes: capacity 32
    auto* second = new ByteBuffer(*first);
    auto* third = new ByteBuffer();
    *third = *second;
    void* block = BlockOf(*first);

    delete first;
    second->Release();
    EXPECT_TRUE(second->IsNull());
    EXPECT_TRUE(heap.freed.empty());
    EXPECT_EQ(Bytes(*third), "1234567890abcdefg");

    delete third;
    ASSERT_EQ(heap.freed.size(), 1u);
    EXPECT_EQ(heap.freed[0].block, block);
    EXPECT_EQ(heap.freed[0].bytes, std::vector<uint8_t>(32, 0xAA));
    // This buffer gave up its share at Release, so destroying it must not free the block a second
    // time.
    delete second;
    EXPECT_EQ(heap.freed.size(), 1u);
}

TEST(ByteBuffer, ReplacedPrivateBlockIsWiped)
{
    // A private block that grows or shrinks moves to a new block; the old one
    // never goes back to the heap with the bytes in it.
    const struct {
        // The 19 characters take a block of 32. Growing to 40 needs 48 and shrinking to 3 needs
        // 16, so both leave the old block; a size from 17 to 32 would stay in it and free nothing.
        const char* name;
        uint64_t newSize;
    } cases[] = {{"grow", 40}, {"shrink", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WatchedHeap heap;
        ByteBuffer b("0123456789abcdefXYZ"); // capacity 32
        void* block = BlockOf(b);
        ASSERT_NE(b.SetSize(c.newSize), nullptr);
        // Three bytes are what both new sizes keep, so one check serves both rows.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.Data()), 3), "012");
        ASSERT_EQ(heap.freed.size(), 1u);
        EXPECT_EQ(heap.freed[0].block, block);
        EXPECT_EQ(heap.freed[0].bytes, std::vector<uint8_t>(32, 0xAA));
    }
}

TEST(ByteBuffer, AppendAndCStr)
{
    ByteBuffer b("ab");
    // The source is the target here, so its bytes have to survive the move to the longer buffer:
    // "ab" becomes "abab".
    b.Append(b);
    EXPECT_EQ(Bytes(b), "abab");
    b.Append(ByteBuffer());
    EXPECT_EQ(Bytes(b), "abab");
    // The length 2 is given because a string made from the literal alone would end at the zero
    // byte. Append goes by size, so the zero byte arrives in the middle.
    b.Append(Buffer(std::string("\0z", 2)));
    EXPECT_EQ(Bytes(b), std::string("abab\0z", 6));

    ByteBuffer text("xyz");
    ByteBuffer shared(text);
    // The terminator lies behind the data and does not count: the size stays 3, and the other
    // sharer keeps its text.
    const char* c = shared.CStr();
    EXPECT_STREQ(c, "xyz");
    EXPECT_EQ(shared.Size(), 3u);
    EXPECT_EQ(Bytes(text), "xyz");
}

// Both sides end at their first zero byte. "a\0bc" is searched as "a", so "bc" is not found, while
// the needle "b\0x" is searched as "b" and is found. An empty needle is found in any of these
// texts, the empty one included.
TEST(ByteBuffer, ContainsComparesTextsUpToTheirFirstZeroByte)
{
    const struct {
        std::string haystack, needle;
        bool found;
    } cases[] = {
        {"abc", "", true},
        {"", "", true},
        {"abc", "bc", true},
        {"abc", "abcd", false},
        {"abc", "cb", false},
        {std::string("a\0bc", 4), "bc", false},
        {"abc", std::string("b\0x", 3), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.haystack + " / " + c.needle);
        ByteBuffer haystack = Buffer(c.haystack);
        ByteBuffer needle = Buffer(c.needle);
        EXPECT_EQ(haystack.Contains(needle), c.found);
        // The bytes behind the zero byte have to be there still, so the search may not shorten
        // either buffer.
        EXPECT_EQ(Bytes(haystack), c.haystack);
        EXPECT_EQ(Bytes(needle), c.needle);
    }
}

// Blanks are skipped wherever they stand, even between the two digits of a byte, and a digit left
// without a partner is dropped: "ABC" gives only 0xAB. The letter G is not refused but counts as
// 16, so "0G" gives 0x10.
TEST(ByteBuffer, FromHex)
{
    const struct {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"0A 1b", "\x0A\x1B"},
        {"ABC", "\xAB"},
        {"0G", "\x10"},
        {"", ""},
        {"   ", ""},
        {"f f 0 0", std::string("\xFF\x00", 2)},
        {"00ff7E", std::string("\x00\xFF\x7E", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ByteBuffer bytes = ByteBuffer::FromHex(ByteBuffer(c.text));
        EXPECT_EQ(Bytes(bytes), c.bytes);
        // A text without digits gives an empty buffer, not a null one.
        EXPECT_FALSE(bytes.IsNull());
    }
}

// With -1 there are no line breaks. Otherwise one follows each full line, the last included: two
// bytes at 2 per line end in a break, while the third of three bytes stands on an unfinished line
// without one.
TEST(ByteBuffer, ToHex)
{
    const struct {
        std::string bytes;
        int32_t perLine;
        std::string text;
    } cases[] = {
        {std::string("\x00\xAB", 2), -1, "00AB"},
        {std::string("\x00\xAB", 2), 1, "00\nAB\n"},
        {std::string("\x00\xAB", 2), 2, "00AB\n"},
        {std::string("\x00\xAB\x10", 3), 2, "00AB\n10"},
        {"", -1, ""},
        {"\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\xFF", -1, "0102030405060708090A0B0C0D0E0FFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.perLine);
        ByteBuffer text = ByteBuffer::ToHex(Buffer(c.bytes), "%.2X", c.perLine);
        EXPECT_EQ(Bytes(text), c.text);
        EXPECT_STREQ(text.CStr(), c.text.c_str());
    }
}

// An operation that gets no memory gives up its share and leaves the buffer null; it does not keep
// the old contents. The other sharer must not notice.
TEST(ByteBuffer, FailedAllocationLeavesTheBufferEmpty)
{
    WatchedHeap heap;
    // Has to be filled before the heap starts to fail. The copies made in the loop share this
    // block and need no memory, so they still succeed.
    ByteBuffer held("held");
    heap.failing = true;
    struct Case {
        const char* name;
        std::function<void(ByteBuffer&)> operation;
    } cases[] = {
        {"SetSize", [](ByteBuffer& b) { EXPECT_EQ(b.SetSize(20), nullptr); }},
        {"Resize", [](ByteBuffer& b) { EXPECT_FALSE(b.Resize(1)); }},
        {"Allocate", [](ByteBuffer& b) { EXPECT_FALSE(b.Allocate(40)); }},
        {"Append", [&](ByteBuffer& b) { b.Append(held); }},
        {"CStr", [](ByteBuffer& b) { EXPECT_STREQ(b.CStr(), ""); }},
        {"FromHex", [](ByteBuffer& b) { b = ByteBuffer::FromHex(b); }},
        {"ToHex", [](ByteBuffer& b) { b = ByteBuffer::ToHex(b, "%.2X", -1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteBuffer b(held);
        c.operation(b);
        EXPECT_TRUE(b.IsNull());
        EXPECT_EQ(b.Size(), 0u);
        EXPECT_EQ(b.Data()[0], 0);
        EXPECT_EQ(Bytes(held), "held");
    }
    const uint8_t byte = 'x';
    EXPECT_TRUE(ByteBuffer(&byte, 1).IsNull());
    heap.failing = false;
}
