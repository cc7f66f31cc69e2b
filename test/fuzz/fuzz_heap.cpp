// fuzz_heap.cpp: drives the default heap with byte-coded allocation sequences and checks every block and the heap's invariants.
#include "GUX.h"
#include "stdlib/GUX_malloc_c.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace {

// One slot of the model: p is null while the slot is empty, and byte i of a live block holds tag ^
// i, cut to 8 bits.
struct Block {
    unsigned char *p;
    size_t size;
    unsigned char tag;
};

bool Intact(const Block &b)
{
    // Large blocks are sampled every 97 bytes to save time; the last byte is tested separately
    // below, as the stride can miss it. For size 2000 the loop ends at 1940 and byte 1999 is still
    // checked.
    for (size_t i = 0; i < b.size; i += (b.size > 1024 ? 97 : 1)) {
        if (b.p[i] != static_cast<unsigned char>(b.tag ^ i)) {
            return false;
        }
    }
    return b.size == 0 || b.p[b.size - 1] == static_cast<unsigned char>(b.tag ^ (b.size - 1));
}

void Fill(Block &b)
{
    for (size_t i = 0; i < b.size; ++i) {
        b.p[i] = static_cast<unsigned char>(b.tag ^ i);
    }
}

/* Sizes spread over the small bins, the tree bins and the direct threshold. */
size_t DecodeSize(const uint8_t *d)
{
    unsigned scale = d[0] >> 5;
    size_t base = size_t(d[1]) | size_t(d[2]) << 8;
    switch (scale) {
    case 0: case 1: case 2: return base & 0xFF;
    case 3: case 4: return base & 0xFFF;
    case 5: return base;
    // Spans 64 bytes below the threshold to 63 above it, hitting both sides of the switch.
    case 6: return GUX_HEAP_DIRECT_THRESHOLD - 64 + (base & 0x7F);
    default: return base << 4;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Block blocks[16] = {};
    const int start = GUX_GetNumAllocations();
    // Four bytes per step: the first holds the slot (bits 0-3), the operation (bits 4-5) and the
    // calloc flag (bit 6); the other three encode the size, and the last doubles as the new tag.
    for (size_t at = 0; at + 4 <= size; at += 4) {
        const uint8_t *op = data + at;
        Block &b = blocks[op[0] & 15];
        if (b.p && !Intact(b)) {
            abort();
        }
        switch ((op[0] >> 4) & 3) {
        case 0:
        case 1: {
            GUX_free(b.p);
            b.size = DecodeSize(op + 1);
            b.p = static_cast<unsigned char *>((op[0] & 0x40) ? GUX_calloc(1, b.size) : GUX_malloc(b.size));
            // Size 0 must yield a pointer too, since null marks an empty slot.
            if (!b.p) {
                abort();
            }
            if (op[0] & 0x40) {
                for (size_t i = 0; i < b.size; ++i) {
                    if (b.p[i] != 0) {
                        abort();
                    }
                }
            }
            break;
        }
        case 2: {
            size_t n = DecodeSize(op + 1);
            unsigned char *q = static_cast<unsigned char *>(GUX_realloc(b.p, n));
            if (!q) {
                abort();
            }
            // Only the shorter of the old and new sizes must survive, under the old tag: shrinking
            // 300 to 100 checks 100 bytes.
            Block kept = { q, n < b.size ? n : b.size, b.tag };
            if (b.p && !Intact(kept)) {
                abort();
            }
            b.p = q;
            b.size = n;
            break;
        }
        default:
            GUX_free(b.p);
            b = Block{};
            // Goes straight to the next step, as an emptied slot has nothing to align or fill.
            continue;
        }
        if (reinterpret_cast<uintptr_t>(b.p) % (2 * sizeof(void *)) != 0) {
            abort();
        }
        b.tag = op[3];
        Fill(b);
        if (!GUX_CheckHeap()) {
            abort();
        }
    }
    for (Block &b : blocks) {
        GUX_free(b.p);
    }
    if (GUX_GetNumAllocations() != start || !GUX_CheckHeap()) {
        abort();
    }
    return 0;
}
