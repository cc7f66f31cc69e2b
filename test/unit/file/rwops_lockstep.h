/* rwops_lockstep.h: drives a file stream and a memory stream over the same bytes through one
   sequence of operations and reports the first step at which they disagree. Shared by the
   unit test (pseudo-random choices) and the fuzzer (choices from its input). */
#ifndef rwops_lockstep_h_
#define rwops_lockstep_h_

#include "GUX.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace rwops_lockstep {

/* file: a read-write file stream holding exactly the memsize bytes of membuf, positioned at 0;
   mem: a read-write memory stream over membuf. next() gives the choices. Operations keep the
   position inside [0, memsize] and writes inside the block, the region where both kinds of
   stream are defined to behave alike, so every result must match exactly. */
template <typename Next>
bool Run(GUX_RWops *file, GUX_RWops *mem, size_t memsize, Next &&next, size_t steps, char *why, size_t whylen)
{
    Uint8 a[4096], b[4096], src[4096];
    for (size_t step = 0; step < steps; ++step) {
        const Sint64 pos = mem->seek(mem, 0, GUX_SEEK_FROM_CURRENT);
        const uint32_t op = next() % 9;
        switch (op) {
        case 0:
        case 1: { /* read: small ones come from the read-ahead, large ones go direct */
            const size_t size = 1 + next() % 8;
            const size_t count = (next() % 4 == 0) ? next() % (sizeof(a) / 8) : next() % 24;
            std::memset(a, 0xA5, sizeof(a));
            std::memset(b, 0xA5, sizeof(b));
            const size_t ra = file->read(file, a, size, count);
            const size_t rb = mem->read(mem, b, size, count);
            if (ra != rb || std::memcmp(a, b, sizeof(a)) != 0) {
                std::snprintf(why, whylen, "step %zu: read(%zu x %zu) at %lld: file %zu, memory %zu%s", step, size,
                              count, (long long)pos, ra, rb, ra == rb ? ", bytes differ" : "");
                return false;
            }
            break;
        }
        case 2: { /* write, cut to what fits in the block */
            const size_t size = 1 + next() % 8;
            size_t count = (next() % 4 == 0) ? next() % (sizeof(src) / 8) : next() % 24;
            const size_t fit = (memsize - (size_t)pos) / size;
            count = count < fit ? count : fit;
            for (size_t i = 0; i < size * count; ++i) {
                src[i] = (Uint8)next();
            }
            const size_t wa = file->write(file, src, size, count);
            const size_t wb = mem->write(mem, src, size, count);
            if (wa != wb) {
                std::snprintf(why, whylen, "step %zu: write(%zu x %zu) at %lld: file %zu, memory %zu", step, size,
                              count, (long long)pos, wa, wb);
                return false;
            }
            break;
        }
        case 3: { /* seek inside [0, memsize] from any origin */
            const int whence = (int)(next() % 3);
            const Sint64 target = (Sint64)(next() % (memsize + 1));
            const Sint64 origin = whence == GUX_SEEK_FROM_START ? 0 : whence == GUX_SEEK_FROM_CURRENT ? pos : (Sint64)memsize;
            const Sint64 sa = file->seek(file, target - origin, whence);
            const Sint64 sb = mem->seek(mem, target - origin, whence);
            if (sa != sb || sa != target) {
                std::snprintf(why, whylen, "step %zu: seek to %lld (whence %d): file %lld, memory %lld", step,
                              (long long)target, whence, (long long)sa, (long long)sb);
                return false;
            }
            break;
        }
        case 4: { /* a refused seek must not move either stream */
            static const int kBad[] = {3, -1, 100, INT_MIN};
            const int whence = kBad[next() % 4];
            const Sint64 sa = file->seek(file, 0, whence);
            const Sint64 sb = mem->seek(mem, 0, whence);
            if (sa != -1 || sb != -1) {
                std::snprintf(why, whylen, "step %zu: seek with whence %d: file %lld, memory %lld", step, whence,
                              (long long)sa, (long long)sb);
                return false;
            }
            break;
        }
        case 5: { /* tell */
            const Sint64 ta = file->seek(file, 0, GUX_SEEK_FROM_CURRENT);
            if (ta != pos) {
                std::snprintf(why, whylen, "step %zu: position: file %lld, memory %lld", step, (long long)ta,
                              (long long)pos);
                return false;
            }
            break;
        }
        case 6: { /* size */
            const Sint64 za = file->size(file);
            const Sint64 zb = mem->size(mem);
            if (za != zb) {
                std::snprintf(why, whylen, "step %zu: size: file %lld, memory %lld", step, (long long)za, (long long)zb);
                return false;
            }
            break;
        }
        case 7: { /* fixed-order reads */
            const uint32_t which = next() % 7;
            Uint64 va = 0, vb = 0;
            switch (which) {
            case 0: va = GUX_ReadU8(file); vb = GUX_ReadU8(mem); break;
            case 1: va = GUX_ReadLE16(file); vb = GUX_ReadLE16(mem); break;
            case 2: va = GUX_ReadBE16(file); vb = GUX_ReadBE16(mem); break;
            case 3: va = GUX_ReadLE32(file); vb = GUX_ReadLE32(mem); break;
            case 4: va = GUX_ReadBE32(file); vb = GUX_ReadBE32(mem); break;
            case 5: va = GUX_ReadLE64(file); vb = GUX_ReadLE64(mem); break;
            default: va = GUX_ReadBE64(file); vb = GUX_ReadBE64(mem); break;
            }
            if (va != vb) {
                std::snprintf(why, whylen, "step %zu: fixed-order read %u at %lld: file %llx, memory %llx", step,
                              which, (long long)pos, (unsigned long long)va, (unsigned long long)vb);
                return false;
            }
            break;
        }
        default: { /* fixed-order writes that fit */
            static const size_t kWidth[] = {1, 2, 2, 4, 4, 8, 8};
            const uint32_t which = next() % 7;
            if ((size_t)pos + kWidth[which] > memsize) {
                break;
            }
            const Uint64 v = ((Uint64)next() << 32) | next();
            size_t wa, wb;
            switch (which) {
            case 0: wa = GUX_WriteU8(file, (Uint8)v); wb = GUX_WriteU8(mem, (Uint8)v); break;
            case 1: wa = GUX_WriteLE16(file, (Uint16)v); wb = GUX_WriteLE16(mem, (Uint16)v); break;
            case 2: wa = GUX_WriteBE16(file, (Uint16)v); wb = GUX_WriteBE16(mem, (Uint16)v); break;
            case 3: wa = GUX_WriteLE32(file, (Uint32)v); wb = GUX_WriteLE32(mem, (Uint32)v); break;
            case 4: wa = GUX_WriteBE32(file, (Uint32)v); wb = GUX_WriteBE32(mem, (Uint32)v); break;
            case 5: wa = GUX_WriteLE64(file, v); wb = GUX_WriteLE64(mem, v); break;
            default: wa = GUX_WriteBE64(file, v); wb = GUX_WriteBE64(mem, v); break;
            }
            if (wa != 1 || wb != 1) {
                std::snprintf(why, whylen, "step %zu: fixed-order write %u at %lld: file %zu, memory %zu", step, which,
                              (long long)pos, wa, wb);
                return false;
            }
            break;
        }
        }
    }
    return true;
}

/* After Run: the file must hold exactly the bytes of the memory block. */
inline bool SameContent(GUX_RWops *file, const Uint8 *membuf, size_t memsize, char *why, size_t whylen)
{
    if (file->seek(file, 0, GUX_SEEK_FROM_START) != 0) {
        std::snprintf(why, whylen, "rewinding the file failed: %s", GUX_GetError());
        return false;
    }
    size_t got = 0;
    Uint8 *data = static_cast<Uint8 *>(GUX_LoadFile_RW(file, &got, 0));
    const bool same = data && got == memsize && std::memcmp(data, membuf, memsize) == 0;
    if (!same) {
        std::snprintf(why, whylen, "file content differs (file %zu bytes, memory %zu)", data ? got : 0, memsize);
    }
    GUX_free(data);
    return same;
}

} // namespace rwops_lockstep

#endif /* rwops_lockstep_h_ */
