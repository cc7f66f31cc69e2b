/* GUX_malloc.cpp: the replaceable memory functions, the live-allocation count and the default heap. */
#include "GUX_internal.h"
#include "stdlib/GUX_malloc_c.h"
#include "stdlib/GUX_sysheap.h"

#include <atomic>
#include <string.h>

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#define GUX_HEAP_PAUSE() _mm_pause()
#else
#define GUX_HEAP_PAUSE() ((void)0)
#endif

/* Under AddressSanitizer the heap marks everything but the bytes of live blocks as
   unaddressable, so that overflows and uses after free inside the library's own memory are
   reported like those in the C library's. The heap itself reads and writes boundary tags and
   bin links inside that memory, so its own code is left uninstrumented. */
#if defined(__clang__) && defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GUX_HEAP_ASAN 1
#endif
#endif
#ifdef GUX_HEAP_ASAN
#include <sanitizer/asan_interface.h>
#define HEAP_POISON(p, n) __asan_poison_memory_region((p), (n))
#define HEAP_UNPOISON(p, n) __asan_unpoison_memory_region((p), (n))
#pragma clang attribute push(__attribute__((no_sanitize("address"))), apply_to = function)
#else
#define HEAP_POISON(p, n) ((void)(p), (void)(n))
#define HEAP_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

/*
 * The default heap.
 *
 * Memory is a sequence of chunks with boundary tags. Every chunk starts with two words:
 * prev_foot (the size of the previous chunk, valid only while that one is free) and head
 * (this chunk's size with flag bits). A block handed out starts right after head; it may use
 * the next chunk's prev_foot word, so an in-use chunk costs one word of overhead.
 *
 * Free chunks below 256 bytes sit in small bins (one circular list per size). Larger ones sit
 * in tree bins: each bin covers a size range and is a binary trie keyed on the size bits,
 * with chunks of equal size chained off one trie node, so a best fit is one descent.
 *
 * Chunks live in segments taken from the system. The newest segment ends in the top chunk,
 * which new chunks are carved from; every segment ends in a fence header that is never free.
 * Requests of 256 KiB or more get a system region of their own, returned on free. When the
 * top exceeds 2 MiB the segment's tail goes back to the system, and a segment that becomes
 * wholly free (other than the top's) is released.
 *
 * One global heap behind one spin lock.
 */

namespace {

constexpr size_t kWord = sizeof(size_t);
constexpr size_t kAlign = 2 * sizeof(void *);
constexpr size_t kAlignMask = kAlign - 1;
static_assert(2 * kWord == kAlign, "a chunk header is exactly one alignment unit");

constexpr size_t PINUSE = 1; /* the previous chunk is in use */
constexpr size_t CINUSE = 2; /* this chunk is in use */
constexpr size_t DIRECT = 4; /* this block has a system region of its own */
constexpr size_t FLAG_BITS = 7;
constexpr size_t FENCE_HEAD = CINUSE | DIRECT; /* size 0: the end of a segment */

constexpr unsigned kSmallBins = 32;
constexpr unsigned kTreeBins = 32;
constexpr unsigned kSmallShift = 3;
constexpr unsigned kTreeShift = 8;
constexpr size_t kMinLargeSize = size_t(1) << kTreeShift;
constexpr unsigned kSizeBits = sizeof(size_t) * 8;

/* Requests this close to the end of the address space are refused before any rounding. */
constexpr size_t kMaxRequest = ~size_t(0) - 128;

constexpr size_t kMinSegment = 512 * 1024;
constexpr size_t kMaxGrowth = 32 * 1024 * 1024;
/* What a trim leaves in the top. Segments cannot grow in place, so a top cut too short
   means a new segment soon after; half the threshold bounds that to one per MiB freed. */
constexpr size_t kTopKeep = 1024 * 1024;

struct Chunk {
    size_t prev_foot;
    size_t head;
    /* Free chunks only: */
    Chunk *fd;
    Chunk *bk;
    /* Free chunks in tree bins only: */
    Chunk *child[2];
    Chunk *parent;
    unsigned index;
    bool in_tree; /* false for a chunk chained behind a trie node of the same size */
};

constexpr size_t kMinChunk = (4 * sizeof(void *) + kAlignMask) & ~kAlignMask;
static_assert(kMinChunk >= 2 * kWord + 2 * sizeof(void *), "a free chunk holds its list links");
static_assert(sizeof(Chunk) <= kMinLargeSize, "a tree chunk holds its trie links");

struct Segment {
    char *base;
    size_t size;
    Segment *next;
};
constexpr size_t kSegmentHeader = (sizeof(Segment) + kAlignMask) & ~kAlignMask;
constexpr size_t kFence = 2 * kWord;

struct Heap {
    bool ready;
    size_t page_size;
    size_t granularity;
    unsigned smallmap;
    unsigned treemap;
    Chunk smallbins[kSmallBins]; /* list heads; only fd and bk are used */
    Chunk *treebins[kTreeBins];
    Chunk *top;
    size_t topsize;
    Segment *top_segment;
    Segment *segments;
    size_t footprint;
    size_t segment_count;
    size_t direct_regions;
    size_t direct_bytes;
};

Heap heap;
GUX_SpinLock heap_lock;

/* Waiting threads watch the lock word with plain loads and try to take it only once it
   looks free: a locked exchange in a loop would keep pulling the line away from the holder.
   A long wait ends in the spin lock's own wait, which yields the processor. */
void LockHeap()
{
    std::atomic_ref<GUX_SpinLock> word(heap_lock);
    for (int spins = 0; spins < 256; ++spins) {
        if (word.load(std::memory_order_relaxed) == 0 && GUX_AtomicTryLock(&heap_lock)) {
            return;
        }
        GUX_HEAP_PAUSE();
    }
    GUX_AtomicLock(&heap_lock);
}

struct HeapGuard {
    HeapGuard() { LockHeap(); }
    ~HeapGuard() { GUX_AtomicUnlock(&heap_lock); }
    HeapGuard(const HeapGuard &) = delete;
    HeapGuard &operator=(const HeapGuard &) = delete;
};

inline size_t ChunkSize(const Chunk *p) { return p->head & ~FLAG_BITS; }
inline Chunk *ChunkAt(void *p, size_t offset) { return reinterpret_cast<Chunk *>(static_cast<char *>(p) + offset); }
inline Chunk *NextChunk(Chunk *p) { return ChunkAt(p, ChunkSize(p)); }
inline Chunk *PrevChunk(Chunk *p) { return reinterpret_cast<Chunk *>(reinterpret_cast<char *>(p) - p->prev_foot); }
inline void *ChunkToMem(Chunk *p) { return reinterpret_cast<char *>(p) + 2 * kWord; }
inline Chunk *MemToChunk(const void *mem) { return reinterpret_cast<Chunk *>(const_cast<char *>(static_cast<const char *>(mem)) - 2 * kWord); }
inline bool IsFence(const Chunk *p) { return (p->head & ~PINUSE) == FENCE_HEAD; }

/* The chunk size for a request of n bytes (n <= kMaxRequest). */
inline size_t RequestToSize(size_t n)
{
    size_t size = (n + kWord + kAlignMask) & ~kAlignMask;
    return size < kMinChunk ? kMinChunk : size;
}

inline bool AddOverflows(size_t a, size_t b) { return a > ~size_t(0) - b; }

/* Rounds up to a power-of-two unit; false when that does not fit in a size_t. */
inline bool RoundUp(size_t n, size_t unit, size_t *out)
{
    if (AddOverflows(n, unit - 1)) {
        return false;
    }
    *out = (n + unit - 1) & ~(unit - 1);
    return true;
}

inline unsigned LowestBit(unsigned x) { return unsigned(__builtin_ctz(x)); }

void InitHeap()
{
    GUX_SysHeapInfo info;
    GUX_SysHeapGetInfo(&info);
    heap.page_size = info.page_size;
    heap.granularity = info.granularity < info.page_size ? info.page_size : info.granularity;
    for (Chunk &bin : heap.smallbins) {
        bin.fd = bin.bk = &bin;
    }
    heap.ready = true;
}

/* ---- small bins ---- */

inline unsigned SmallIndex(size_t size) { return unsigned(size >> kSmallShift); }

void InsertSmall(Chunk *p, size_t size)
{
    unsigned i = SmallIndex(size);
    Chunk *bin = &heap.smallbins[i];
    Chunk *first = bin->fd;
    heap.smallmap |= 1u << i;
    p->fd = first;
    p->bk = bin;
    first->bk = p;
    bin->fd = p;
}

void UnlinkSmall(Chunk *p, size_t size)
{
    unsigned i = SmallIndex(size);
    Chunk *f = p->fd;
    Chunk *b = p->bk;
    f->bk = b;
    b->fd = f;
    if (heap.smallbins[i].fd == &heap.smallbins[i]) {
        heap.smallmap &= ~(1u << i);
    }
}

/* ---- tree bins ---- */

unsigned TreeIndex(size_t size)
{
    size_t x = size >> kTreeShift;
    if (x == 0) {
        return 0;
    }
    if (x > 0xFFFF) {
        return kTreeBins - 1;
    }
    unsigned k = 31 - unsigned(__builtin_clz(unsigned(x)));
    return (k << 1) + unsigned((size >> (k + kTreeShift - 1)) & 1);
}

/* Shift that brings the first size bit the trie of bin i branches on to the top. */
inline unsigned TreeLeftShift(unsigned i)
{
    return i == kTreeBins - 1 ? 0 : (kSizeBits - 1) - ((i >> 1) + kTreeShift - 2);
}

inline Chunk *LeftmostChild(Chunk *t) { return t->child[0] ? t->child[0] : t->child[1]; }

void InsertLarge(Chunk *x, size_t size)
{
    unsigned i = TreeIndex(size);
    Chunk **root = &heap.treebins[i];
    x->index = i;
    x->child[0] = x->child[1] = nullptr;
    if (!(heap.treemap & (1u << i))) {
        heap.treemap |= 1u << i;
        *root = x;
        x->parent = nullptr;
        x->in_tree = true;
        x->fd = x->bk = x;
        return;
    }
    Chunk *t = *root;
    size_t k = size << TreeLeftShift(i);
    for (;;) {
        if (ChunkSize(t) != size) {
            Chunk **c = &t->child[(k >> (kSizeBits - 1)) & 1];
            k <<= 1;
            if (*c) {
                t = *c;
            } else {
                *c = x;
                x->parent = t;
                x->in_tree = true;
                x->fd = x->bk = x;
                return;
            }
        } else {
            /* Same size: chain behind t, outside the trie. */
            Chunk *f = t->fd;
            t->fd = f->bk = x;
            x->fd = f;
            x->bk = t;
            x->parent = nullptr;
            x->in_tree = false;
            return;
        }
    }
}

void UnlinkLarge(Chunk *x)
{
    Chunk *xp = x->parent;
    Chunk *r;
    if (x->bk != x) {
        /* A chunk of the same size takes x's place (if x is in the trie at all). */
        Chunk *f = x->fd;
        r = x->bk;
        f->bk = r;
        r->fd = f;
    } else {
        /* Replace x by its rightmost descendant leaf, if it has children. */
        Chunk **rp = &x->child[1];
        r = *rp;
        if (!r) {
            rp = &x->child[0];
            r = *rp;
        }
        if (r) {
            for (;;) {
                Chunk **cp = &r->child[1];
                if (!*cp) {
                    cp = &r->child[0];
                }
                if (!*cp) {
                    break;
                }
                rp = cp;
                r = *cp;
            }
            *rp = nullptr;
        }
    }
    if (!x->in_tree) {
        return;
    }
    Chunk **root = &heap.treebins[x->index];
    if (*root == x) {
        *root = r;
        if (!r) {
            heap.treemap &= ~(1u << x->index);
        }
    } else if (xp->child[0] == x) {
        xp->child[0] = r;
    } else {
        xp->child[1] = r;
    }
    if (r) {
        r->parent = xp;
        r->in_tree = true;
        r->index = x->index;
        Chunk *c0 = x->child[0];
        Chunk *c1 = x->child[1];
        r->child[0] = c0;
        r->child[1] = c1;
        if (c0) {
            c0->parent = r;
        }
        if (c1) {
            c1->parent = r;
        }
    }
}

inline void InsertChunk(Chunk *p, size_t size)
{
    if (size < kMinLargeSize) {
        InsertSmall(p, size);
    } else {
        InsertLarge(p, size);
    }
}

inline void UnlinkChunk(Chunk *p, size_t size)
{
    if (size < kMinLargeSize) {
        UnlinkSmall(p, size);
    } else {
        UnlinkLarge(p);
    }
}

/* Best fit of at least nb bytes among the tree bins, or null. */
Chunk *BestFitLarge(size_t nb, size_t *rsize_out)
{
    Chunk *v = nullptr;
    size_t rsize = size_t(0) - nb; /* larger than any real remainder */
    unsigned idx = TreeIndex(nb);
    Chunk *t = heap.treebins[idx];
    if (t) {
        /* Descend along nb's bits, remembering the deepest right subtree not taken. */
        size_t sizebits = nb << TreeLeftShift(idx);
        Chunk *rst = nullptr;
        for (;;) {
            size_t trem = ChunkSize(t) - nb;
            if (trem < rsize) {
                v = t;
                rsize = trem;
                if (rsize == 0) {
                    break;
                }
            }
            Chunk *rt = t->child[1];
            t = t->child[(sizebits >> (kSizeBits - 1)) & 1];
            if (rt && rt != t) {
                rst = rt;
            }
            if (!t) {
                t = rst;
                break;
            }
            sizebits <<= 1;
        }
    }
    if (!t && !v) {
        unsigned higher = idx + 1 < kTreeBins ? heap.treemap & ~((2u << idx) - 1) : 0;
        if (higher) {
            t = heap.treebins[LowestBit(higher)];
        }
    }
    /* Every chunk of t's subtree fits; the smallest is on the leftmost path. */
    while (t) {
        size_t trem = ChunkSize(t) - nb;
        if (trem < rsize) {
            rsize = trem;
            v = t;
        }
        t = LeftmostChild(t);
    }
    *rsize_out = rsize;
    return v;
}

/* The smallest chunk of the lowest non-empty tree bin, for a small request. */
Chunk *SmallestTreeChunk(size_t nb, size_t *rsize_out)
{
    Chunk *t = heap.treebins[LowestBit(heap.treemap)];
    Chunk *v = t;
    size_t rsize = ChunkSize(t) - nb;
    while ((t = LeftmostChild(t)) != nullptr) {
        size_t trem = ChunkSize(t) - nb;
        if (trem < rsize) {
            rsize = trem;
            v = t;
        }
    }
    *rsize_out = rsize;
    return v;
}

/* Marks free chunk p (already unlinked, size nb + rsize) in use, splitting off the rest when
   it can be a chunk of its own. */
void *UseFreeChunk(Chunk *p, size_t nb, size_t rsize)
{
    if (rsize < kMinChunk) {
        size_t size = nb + rsize;
        p->head = size | PINUSE | CINUSE;
        ChunkAt(p, size)->head |= PINUSE;
    } else {
        p->head = nb | PINUSE | CINUSE;
        Chunk *r = ChunkAt(p, nb);
        r->head = rsize | PINUSE;
        ChunkAt(r, rsize)->prev_foot = rsize; /* its next already has PINUSE clear */
        InsertChunk(r, rsize);
    }
    return ChunkToMem(p);
}

void *UseTop(size_t nb)
{
    Chunk *p = heap.top;
    heap.topsize -= nb;
    heap.top = ChunkAt(p, nb);
    heap.top->head = heap.topsize | PINUSE;
    p->head = nb | PINUSE | CINUSE;
    return ChunkToMem(p);
}

/* ---- segments ---- */

inline Chunk *SegmentFirst(Segment *s) { return ChunkAt(s->base, kSegmentHeader); }
inline Chunk *SegmentFence(Segment *s) { return ChunkAt(s->base, s->size - kFence); }

void ReleaseSegment(Segment *s)
{
    for (Segment **link = &heap.segments; *link; link = &(*link)->next) {
        if (*link == s) {
            *link = s->next;
            break;
        }
    }
    heap.footprint -= s->size;
    heap.segment_count--;
    HEAP_UNPOISON(s->base, s->size); /* the next mapping there starts clean */
    GUX_SysHeapFree(s->base, s->size);
}

/* Files free chunk p (its neighbours already coalesced, tags written), or releases its
   segment when p now covers all of it. */
void FileFreeChunk(Chunk *p, size_t size, Chunk *next)
{
    if (IsFence(next) && size >= kMinLargeSize) {
        char *base = reinterpret_cast<char *>(p) - kSegmentHeader;
        for (Segment *s = heap.segments; s; s = s->next) {
            if (s->base == base && s != heap.top_segment) {
                ReleaseSegment(s);
                return;
            }
        }
    }
    InsertChunk(p, size);
}

/* Gives the tail of an oversized top back to the system. */
void TrimTop()
{
    Segment *s = heap.top_segment;
    char *top = reinterpret_cast<char *>(heap.top);
    size_t keep_end;
    if (!RoundUp(size_t(top - s->base) + kTopKeep + kFence, heap.page_size, &keep_end) || keep_end >= s->size) {
        return;
    }
    if (!GUX_SysHeapShrink(s->base, s->size, keep_end)) {
        return;
    }
    HEAP_UNPOISON(s->base + keep_end, s->size - keep_end);
    heap.footprint -= s->size - keep_end;
    s->size = keep_end;
    heap.topsize = size_t(reinterpret_cast<char *>(SegmentFence(s)) - top);
    heap.top->head = heap.topsize | PINUSE;
    SegmentFence(s)->head = FENCE_HEAD;
}

/* Frees in-use heap chunk p, merging it with free neighbours. */
void FreeChunk(Chunk *p)
{
    size_t size = ChunkSize(p);
    Chunk *next = ChunkAt(p, size);
    if (!(p->head & PINUSE)) {
        Chunk *prev = PrevChunk(p);
        size_t prevsize = p->prev_foot;
        UnlinkChunk(prev, prevsize);
        size += prevsize;
        p = prev;
    }
    if (!(next->head & CINUSE)) {
        if (next == heap.top) {
            heap.topsize += size;
            heap.top = p;
            p->head = heap.topsize | PINUSE;
            if (heap.topsize > GUX_HEAP_TRIM_THRESHOLD) {
                TrimTop();
            }
            return;
        }
        size_t nextsize = ChunkSize(next);
        UnlinkChunk(next, nextsize);
        size += nextsize;
        next = ChunkAt(p, size);
    }
    p->head = size | PINUSE;
    next->prev_foot = size;
    next->head &= ~PINUSE;
    FileFreeChunk(p, size, next);
}

/* Opens a new segment large enough to carve nb bytes from its top; the old top is freed. */
bool GrowHeap(size_t nb)
{
    size_t need;
    if (AddOverflows(nb, kSegmentHeader + kMinChunk + kFence) ||
        !RoundUp(nb + kSegmentHeader + kMinChunk + kFence, heap.granularity, &need)) {
        return false;
    }
    size_t growth = heap.footprint / 2;
    growth = growth < kMinSegment ? kMinSegment : growth > kMaxGrowth ? kMaxGrowth : growth;
    size_t size = need < growth ? growth : need;
    (void)RoundUp(size, heap.granularity, &size); /* growth is far below the limit */
    char *base = static_cast<char *>(GUX_SysHeapAlloc(size, false));
    if (!base && size > need) {
        size = need;
        base = static_cast<char *>(GUX_SysHeapAlloc(size, false));
    }
    if (!base) {
        return false;
    }
    Segment *s = reinterpret_cast<Segment *>(base);
    s->base = base;
    s->size = size;
    s->next = heap.segments;
    heap.segments = s;
    heap.footprint += size;
    heap.segment_count++;
    HEAP_POISON(base, size);

    Chunk *old_top = heap.top;
    size_t old_size = heap.topsize;
    Segment *old_segment = heap.top_segment;

    heap.top_segment = s;
    heap.top = SegmentFirst(s);
    heap.topsize = size_t(reinterpret_cast<char *>(SegmentFence(s)) - reinterpret_cast<char *>(heap.top));
    heap.top->head = heap.topsize | PINUSE;
    SegmentFence(s)->head = FENCE_HEAD;

    if (old_top) {
        /* The old top becomes an ordinary free chunk ending at its segment's fence. */
        Chunk *fence = SegmentFence(old_segment);
        old_top->head = old_size | PINUSE;
        fence->prev_foot = old_size;
        fence->head = FENCE_HEAD;
        FileFreeChunk(old_top, old_size, fence);
    }
    return true;
}

/* ---- direct regions ---- */

void *DirectAlloc(size_t n)
{
    size_t total;
    if (AddOverflows(n, 2 * kWord) || !RoundUp(n + 2 * kWord, heap.page_size, &total)) {
        return nullptr;
    }
    Chunk *p = static_cast<Chunk *>(GUX_SysHeapAlloc(total, true));
    if (!p) {
        return nullptr;
    }
    p->prev_foot = 0;
    p->head = total | CINUSE | DIRECT;
    heap.direct_regions++;
    heap.direct_bytes += total;
    return ChunkToMem(p);
}

void DirectFree(Chunk *p)
{
    size_t total = ChunkSize(p);
    heap.direct_regions--;
    heap.direct_bytes -= total;
    HEAP_UNPOISON(p, total);
    GUX_SysHeapFree(p, total);
}

inline size_t UsableSize(Chunk *p)
{
    return (p->head & DIRECT) ? ChunkSize(p) - 2 * kWord : ChunkSize(p) - kWord;
}

/* ---- the operations, with the lock held ---- */

void *MallocLocked(size_t n)
{
    if (n > kMaxRequest) {
        return nullptr;
    }
    if (!heap.ready) {
        InitHeap();
    }
    size_t nb = RequestToSize(n);
    size_t rsize;
    if (nb < kMinLargeSize) {
        unsigned idx = SmallIndex(nb);
        unsigned bits = heap.smallmap & ~((1u << idx) - 1);
        if (bits) {
            unsigned i = LowestBit(bits);
            Chunk *p = heap.smallbins[i].fd;
            size_t size = size_t(i) << kSmallShift;
            UnlinkSmall(p, size);
            return UseFreeChunk(p, nb, size - nb);
        }
        if (heap.treemap) {
            Chunk *p = SmallestTreeChunk(nb, &rsize);
            UnlinkLarge(p);
            return UseFreeChunk(p, nb, rsize);
        }
    } else {
        if (n >= GUX_HEAP_DIRECT_THRESHOLD) {
            if (void *mem = DirectAlloc(n)) {
                return mem;
            }
        }
        if (heap.treemap) {
            if (Chunk *p = BestFitLarge(nb, &rsize)) {
                UnlinkLarge(p);
                return UseFreeChunk(p, nb, rsize);
            }
        }
    }
    /* The top always keeps room for a minimal chunk, so it never vanishes. */
    if (heap.top && heap.topsize >= nb + kMinChunk) {
        return UseTop(nb);
    }
    if (!GrowHeap(nb)) {
        return nullptr;
    }
    return UseTop(nb);
}

/* A block that does not look like one of ours in use is left alone: freeing it again would
   corrupt the bins. */
inline bool LooksInUse(Chunk *p)
{
    if ((reinterpret_cast<uintptr_t>(p) & kAlignMask) != 0 || !(p->head & CINUSE)) {
        return false;
    }
    if (p->head & DIRECT) {
        return true;
    }
    return (NextChunk(p)->head & PINUSE) != 0;
}

/* Makes exactly the first n bytes of a block addressable. */
inline void Expose(void *mem, size_t n)
{
    if (mem) {
        HEAP_POISON(mem, UsableSize(MemToChunk(mem)));
        HEAP_UNPOISON(mem, n ? n : 1);
    }
}

void FreeLocked(void *mem)
{
    Chunk *p = MemToChunk(mem);
    if (!LooksInUse(p)) {
        return;
    }
    HEAP_POISON(mem, UsableSize(p));
    if (p->head & DIRECT) {
        DirectFree(p);
    } else {
        FreeChunk(p);
    }
}

/* Resizes in place when it can. Otherwise returns a new block and sets *moved: the caller
   then copies *copy bytes and frees mem. */
void *ReallocLocked(void *mem, size_t n, bool *moved, size_t *copy)
{
    if (n > kMaxRequest) {
        return nullptr;
    }
    Chunk *p = MemToChunk(mem);
    if (!LooksInUse(p)) {
        return nullptr;
    }
    size_t oldsize = ChunkSize(p);
    /* Whatever path is taken, the caller exposes the result's new size again. */
    HEAP_POISON(mem, UsableSize(p));
    if (p->head & DIRECT) {
        size_t usable = UsableSize(p);
        /* Keep the region while the block still fills at least half of it. */
        if (n <= usable && n >= GUX_HEAP_DIRECT_THRESHOLD && n >= usable / 2) {
            return mem;
        }
    } else {
        size_t nb = RequestToSize(n);
        if (nb <= oldsize) {
            size_t rsize = oldsize - nb;
            if (rsize >= kMinChunk) {
                p->head = nb | (p->head & PINUSE) | CINUSE;
                Chunk *r = ChunkAt(p, nb);
                r->head = rsize | PINUSE | CINUSE;
                FreeChunk(r);
            }
            return mem;
        }
        Chunk *next = ChunkAt(p, oldsize);
        if (next == heap.top && oldsize + heap.topsize >= nb + kMinChunk) {
            size_t newtop = oldsize + heap.topsize - nb;
            p->head = nb | (p->head & PINUSE) | CINUSE;
            heap.top = ChunkAt(p, nb);
            heap.topsize = newtop;
            heap.top->head = newtop | PINUSE;
            return mem;
        }
        if (next != heap.top && !(next->head & CINUSE) && oldsize + ChunkSize(next) >= nb) {
            size_t nextsize = ChunkSize(next);
            UnlinkChunk(next, nextsize);
            size_t size = oldsize + nextsize;
            size_t rsize = size - nb;
            if (rsize >= kMinChunk) {
                p->head = nb | (p->head & PINUSE) | CINUSE;
                Chunk *r = ChunkAt(p, nb);
                r->head = rsize | PINUSE | CINUSE;
                ChunkAt(r, rsize)->head |= PINUSE;
                FreeChunk(r);
            } else {
                p->head = size | (p->head & PINUSE) | CINUSE;
                ChunkAt(p, size)->head |= PINUSE;
            }
            return mem;
        }
    }
    size_t keep = UsableSize(p);
    void *fresh = MallocLocked(n);
    HEAP_UNPOISON(mem, keep);
    if (!fresh) {
        return nullptr; /* the old block stays, all of it addressable */
    }
    *moved = true;
    *copy = keep < n ? keep : n;
    return fresh;
}

/* ---- self-check ---- */

bool CheckTree(Chunk *t, unsigned index, size_t *count)
{
    size_t size = ChunkSize(t);
    if (TreeIndex(size) != index || !t->in_tree || t->index != index) {
        return false;
    }
    Chunk *u = t;
    do {
        if (ChunkSize(u) != size || (u->head & CINUSE) || u->fd->bk != u || u->bk->fd != u) {
            return false;
        }
        if (u != t && u->in_tree) {
            return false;
        }
        ++*count;
        u = u->fd;
    } while (u != t);
    for (Chunk *c : t->child) {
        if (c && (c->parent != t || !CheckTree(c, index, count))) {
            return false;
        }
    }
    return true;
}

bool CheckHeapLocked()
{
    if (!heap.ready) {
        return true;
    }
    size_t binned = 0;
    for (unsigned i = 0; i < kSmallBins; ++i) {
        Chunk *bin = &heap.smallbins[i];
        if (((heap.smallmap >> i) & 1) != (bin->fd != bin)) {
            return false;
        }
        for (Chunk *p = bin->fd; p != bin; p = p->fd) {
            if (p->fd->bk != p || SmallIndex(ChunkSize(p)) != i || (p->head & CINUSE)) {
                return false;
            }
            ++binned;
        }
    }
    for (unsigned i = 0; i < kTreeBins; ++i) {
        Chunk *t = heap.treebins[i];
        if (((heap.treemap >> i) & 1) != (t != nullptr)) {
            return false;
        }
        if (t && (t->parent || !CheckTree(t, i, &binned))) {
            return false;
        }
    }
    size_t walked = 0;
    size_t footprint = 0;
    size_t segments = 0;
    for (Segment *s = heap.segments; s; s = s->next) {
        footprint += s->size;
        ++segments;
        Chunk *fence = SegmentFence(s);
        Chunk *p = SegmentFirst(s);
        bool prev_free = false;
        if (!IsFence(fence) || !(p->head & PINUSE)) {
            return false;
        }
        while (p != fence) {
            size_t size = ChunkSize(p);
            if (size < kMinChunk || (size & kAlignMask) || size > size_t(reinterpret_cast<char *>(fence) - reinterpret_cast<char *>(p))) {
                return false;
            }
            bool is_free = !(p->head & CINUSE);
            if (((p->head & PINUSE) == 0) != prev_free) {
                return false;
            }
            if (p == heap.top) {
                if (s != heap.top_segment || size != heap.topsize || ChunkAt(p, size) != fence) {
                    return false;
                }
            } else if (is_free) {
                if (prev_free || ChunkAt(p, size)->prev_foot != size) {
                    return false; /* neighbours left uncoalesced, or a broken footer */
                }
                ++walked;
            }
            prev_free = is_free;
            p = ChunkAt(p, size);
        }
    }
    return walked == binned && footprint == heap.footprint && segments == heap.segment_count;
}

} // namespace

/* ---- the default functions ---- */

void *GUXCALL GUX_DefaultMalloc(size_t size)
{
    HeapGuard guard;
    void *mem = MallocLocked(size);
    Expose(mem, size);
    return mem;
}

void *GUXCALL GUX_DefaultCalloc(size_t nmemb, size_t size)
{
    if (size != 0 && nmemb > ~size_t(0) / size) {
        return nullptr;
    }
    size_t bytes = nmemb * size;
    void *mem;
    {
        HeapGuard guard;
        mem = MallocLocked(bytes);
        Expose(mem, bytes);
        /* A direct region comes zero-filled from the system. */
        if (!mem || (MemToChunk(mem)->head & DIRECT)) {
            return mem;
        }
    }
    memset(mem, 0, bytes);
    return mem;
}

void *GUXCALL GUX_DefaultRealloc(void *mem, size_t size)
{
    bool moved = false;
    size_t copy = 0;
    void *result;
    {
        HeapGuard guard;
        result = mem ? ReallocLocked(mem, size, &moved, &copy) : MallocLocked(size);
        Expose(result, size);
    }
    if (moved) {
        /* The copy runs outside the lock: both blocks belong to the caller until the old
           one is freed. */
        memcpy(result, mem, copy);
        HeapGuard guard;
        FreeLocked(mem);
    }
    return result;
}

void GUXCALL GUX_DefaultFree(void *mem)
{
    if (!mem) {
        return;
    }
    HeapGuard guard;
    FreeLocked(mem);
}

void GUX_GetHeapStats(GUX_HeapStats *stats)
{
    HeapGuard guard;
    stats->footprint = heap.footprint;
    stats->segments = heap.segment_count;
    stats->top_size = heap.top ? heap.topsize : 0;
    stats->direct_regions = heap.direct_regions;
    stats->direct_bytes = heap.direct_bytes;
}

bool GUX_CheckHeap(void)
{
    HeapGuard guard;
    return CheckHeapLocked();
}

size_t GUX_HeapUsableSize(const void *mem)
{
    return mem ? UsableSize(MemToChunk(mem)) : 0;
}

#ifdef GUX_HEAP_ASAN
#pragma clang attribute pop
#endif

/* ---- the replaceable memory functions ---- */

namespace {

struct MemoryFunctions {
    GUX_malloc_func malloc_func;
    GUX_calloc_func calloc_func;
    GUX_realloc_func realloc_func;
    GUX_free_func free_func;
};

MemoryFunctions memory = { GUX_DefaultMalloc, GUX_DefaultCalloc, GUX_DefaultRealloc, GUX_DefaultFree };
std::atomic<int> allocation_count{ 0 };

} // namespace

void *GUX_malloc(size_t size)
{
    void *mem = memory.malloc_func(size ? size : 1);
    if (mem) {
        allocation_count.fetch_add(1, std::memory_order_relaxed);
    }
    return mem;
}

void *GUX_calloc(size_t nmemb, size_t size)
{
    if (nmemb == 0 || size == 0) {
        nmemb = size = 1;
    }
    void *mem = memory.calloc_func(nmemb, size);
    if (mem) {
        allocation_count.fetch_add(1, std::memory_order_relaxed);
    }
    return mem;
}

void *GUX_realloc(void *mem, size_t size)
{
    /* Size 0 would let some allocators free mem while the count still holds it, and leave
       the caller with a block it then frees twice: ask for the smallest block instead. */
    void *result = memory.realloc_func(mem, size ? size : 1);
    if (result && !mem) {
        allocation_count.fetch_add(1, std::memory_order_relaxed);
    }
    return result;
}

void GUX_free(void *mem)
{
    if (!mem) {
        return;
    }
    memory.free_func(mem);
    allocation_count.fetch_sub(1, std::memory_order_relaxed);
}

void GUX_GetMemoryFunctions(GUX_malloc_func *malloc_func, GUX_calloc_func *calloc_func,
                            GUX_realloc_func *realloc_func, GUX_free_func *free_func)
{
    if (malloc_func) {
        *malloc_func = memory.malloc_func;
    }
    if (calloc_func) {
        *calloc_func = memory.calloc_func;
    }
    if (realloc_func) {
        *realloc_func = memory.realloc_func;
    }
    if (free_func) {
        *free_func = memory.free_func;
    }
}

int GUX_SetMemoryFunctions(GUX_malloc_func malloc_func, GUX_calloc_func calloc_func,
                           GUX_realloc_func realloc_func, GUX_free_func free_func)
{
    if (!malloc_func) {
        return GUX_InvalidParamError("malloc_func");
    }
    if (!calloc_func) {
        return GUX_InvalidParamError("calloc_func");
    }
    if (!realloc_func) {
        return GUX_InvalidParamError("realloc_func");
    }
    if (!free_func) {
        return GUX_InvalidParamError("free_func");
    }
    memory = { malloc_func, calloc_func, realloc_func, free_func };
    return 0;
}

int GUX_GetNumAllocations(void)
{
    return allocation_count.load(std::memory_order_relaxed);
}
