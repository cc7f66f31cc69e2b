/* GUX_rwops.cpp: byte streams over files and memory, the whole-stream loader and the helpers
   that read and write integers of a fixed byte order. */
#include "GUX_internal.h"
#include "file/GUX_sysrwops.h"

namespace {

/* Loaders read headers field by field; one system read fills this much ahead of them. */
constexpr size_t kReadAheadSize = 1024;

/* ---- file streams ---- */

bool IsOpen(const GUX_RWops *context)
{
    return context && context->hidden.windowsio.h != GUX_FILE_INVALID_HANDLE;
}

Sint64 GUXCALL FileSize(GUX_RWops *context)
{
    if (!IsOpen(context)) {
        return GUX_SetError("windows_file_size: invalid context/file not opened");
    }
    const Sint64 size = GUX_SYS_FileSize(context->hidden.windowsio.h);
    if (size < 0) {
        return GUX_SYS_SetFileError("windows_file_size");
    }
    return size;
}

Sint64 GUXCALL FileSeek(GUX_RWops *context, Sint64 offset, int whence)
{
    if (!IsOpen(context)) {
        return GUX_SetError("windows_file_seek: invalid context/file not opened");
    }
    /* Check everything before touching the read-ahead: a refused or failed seek leaves the
       position where it was, so the buffered bytes are still the next ones to read. */
    if (whence < GUX_SEEK_FROM_START || whence > GUX_SEEK_FROM_END) {
        return GUX_SetError("windows_file_seek: Unknown value for 'whence'");
    }
    auto &io = context->hidden.windowsio;
    if (whence == GUX_SEEK_FROM_CURRENT && io.buffer.left > 0) {
        /* The system's position is ahead of the reader's by the unconsumed read-ahead. An
           offset so negative that the difference overflows lands before the start either way,
           which the system refuses. */
        const Sint64 left = (Sint64)io.buffer.left;
        offset = (offset < GUX_MIN_SINT64 + left) ? GUX_MIN_SINT64 : offset - left;
    }
    const Sint64 pos = GUX_SYS_SeekFile(io.h, offset, whence);
    if (pos < 0) {
        return GUX_SYS_SetFileError("windows_file_seek");
    }
    io.buffer.left = 0;
    return pos;
}

size_t GUXCALL FileRead(GUX_RWops *context, void *ptr, size_t size, size_t maxnum)
{
    size_t need;
    /* A product that overflows asks for more than any memory holds: refuse it rather than read
       a wrapped, smaller count. */
    if (!IsOpen(context) || __builtin_mul_overflow(size, maxnum, &need) || need == 0) {
        return 0;
    }
    auto &io = context->hidden.windowsio;
    Uint8 *out = static_cast<Uint8 *>(ptr);
    size_t total = 0;

    if (io.buffer.left > 0) {
        const size_t n = GUX_min(need, io.buffer.left);
        GUX_memcpy(out, io.buffer.data + io.buffer.size - io.buffer.left, n);
        io.buffer.left -= n;
        if (n == need) {
            return maxnum;
        }
        out += n;
        need -= n;
        total = n;
    }

    if (need < kReadAheadSize) {
        const Sint64 got = GUX_SYS_ReadFile(io.h, io.buffer.data, kReadAheadSize);
        if (got < 0) {
            GUX_Error(GUX_EFREAD);
            return 0;
        }
        const size_t n = GUX_min(need, (size_t)got);
        GUX_memcpy(out, io.buffer.data, n);
        io.buffer.size = (size_t)got;
        io.buffer.left = (size_t)got - n;
        total += n;
    } else {
        /* Straight into the caller's buffer. One system call may move less than asked (the
           Windows call takes a 32-bit count, a descriptor read stops near 2 GiB), so go on
           until the request is met or the file ends. */
        while (need > 0) {
            const Sint64 got = GUX_SYS_ReadFile(io.h, out, need);
            if (got < 0) {
                GUX_Error(GUX_EFREAD);
                return 0;
            }
            if (got == 0) {
                break;
            }
            out += got;
            need -= (size_t)got;
            total += (size_t)got;
        }
    }
    return total / size;
}

size_t GUXCALL FileWrite(GUX_RWops *context, const void *ptr, size_t size, size_t num)
{
    size_t total;
    if (!IsOpen(context) || size == 0 || __builtin_mul_overflow(size, num, &total) || total == 0) {
        return 0;
    }
    auto &io = context->hidden.windowsio;
    if (io.buffer.left > 0) {
        /* Undo the read-ahead so the bytes land where the reader stands. If the system cannot
           move back, writing here would overwrite the wrong bytes: fail instead. */
        if (GUX_SYS_SeekFile(io.h, -(Sint64)io.buffer.left, GUX_SEEK_FROM_CURRENT) < 0) {
            GUX_Error(GUX_EFWRITE);
            return 0;
        }
        io.buffer.left = 0;
    }
    if (io.append && GUX_SYS_SeekFile(io.h, 0, GUX_SEEK_FROM_END) < 0) {
        GUX_Error(GUX_EFWRITE);
        return 0;
    }
    const Uint8 *in = static_cast<const Uint8 *>(ptr);
    size_t written = 0;
    while (written < total) {
        const Sint64 n = GUX_SYS_WriteFile(io.h, in + written, total - written);
        if (n <= 0) {
            /* Whole objects already written are reported as such; only a write that moved
               nothing is an error. */
            if (written == 0) {
                GUX_Error(GUX_EFWRITE);
                return 0;
            }
            break;
        }
        written += (size_t)n;
    }
    return written / size;
}

int GUXCALL FileClose(GUX_RWops *context)
{
    if (!context) {
        return 0;
    }
    auto &io = context->hidden.windowsio;
    if (io.h != GUX_FILE_INVALID_HANDLE) {
        GUX_SYS_CloseFile(io.h);
        io.h = GUX_FILE_INVALID_HANDLE;
    }
    GUX_free(io.buffer.data);
    io.buffer.data = nullptr;
    GUX_FreeRW(context);
    return 0;
}

/* ---- memory streams ---- */

Sint64 GUXCALL MemSize(GUX_RWops *context)
{
    return (Sint64)(context->hidden.mem.stop - context->hidden.mem.base);
}

Sint64 GUXCALL MemSeek(GUX_RWops *context, Sint64 offset, int whence)
{
    auto &mem = context->hidden.mem;
    const Sint64 end = (Sint64)(mem.stop - mem.base);
    Sint64 origin;
    switch (whence) {
    case GUX_SEEK_FROM_START:
        origin = 0;
        break;
    case GUX_SEEK_FROM_CURRENT:
        origin = (Sint64)(mem.here - mem.base);
        break;
    case GUX_SEEK_FROM_END:
        origin = end;
        break;
    default:
        return GUX_SetError("Unknown value for 'whence'");
    }
    /* Work in offsets, not pointers: a pointer outside the block is undefined even before the
       clamp. The origin is not negative, so only a positive offset can overflow, and it clamps
       to the end anyway. */
    Sint64 pos;
    if (__builtin_add_overflow(origin, offset, &pos)) {
        pos = end;
    }
    pos = GUX_max(pos, (Sint64)0);
    pos = GUX_min(pos, end);
    mem.here = mem.base + pos;
    return pos;
}

size_t GUXCALL MemRead(GUX_RWops *context, void *ptr, size_t size, size_t maxnum)
{
    size_t total;
    if (size == 0 || maxnum == 0 || __builtin_mul_overflow(size, maxnum, &total)) {
        return 0;
    }
    auto &mem = context->hidden.mem;
    const size_t n = GUX_min(total, (size_t)(mem.stop - mem.here));
    if (n > 0) {
        GUX_memcpy(ptr, mem.here, n);
        mem.here += n;
    }
    return n / size;
}

size_t GUXCALL MemWrite(GUX_RWops *context, const void *ptr, size_t size, size_t num)
{
    size_t total;
    /* An overflowing product would pass a wrapped byte count to the fit test below and report
       num objects written; refuse it like the read does. */
    if (size == 0 || num == 0 || __builtin_mul_overflow(size, num, &total)) {
        return 0;
    }
    auto &mem = context->hidden.mem;
    const size_t room = (size_t)(mem.stop - mem.here);
    if (total > room) {
        num = room / size;
        total = num * size;
    }
    if (total > 0) {
        GUX_memcpy(mem.here, ptr, total);
        mem.here += total;
    }
    return num;
}

size_t GUXCALL MemWriteConst(GUX_RWops *context, const void *ptr, size_t size, size_t num)
{
    GUX_SetError("Can't write to read-only memory");
    return 0;
}

int GUXCALL MemClose(GUX_RWops *context)
{
    if (context) {
        GUX_FreeRW(context);
    }
    return 0;
}

/* Checks and builds both kinds of memory stream; the caller sets the write operation. */
GUX_RWops *NewMemStream(const void *mem, int size, Uint32 type)
{
    if (!mem) {
        GUX_InvalidParamError("mem");
        return nullptr;
    }
    /* A negative size would put stop before base, and every length computed from it would
       wrap to a huge count. */
    if (size <= 0) {
        GUX_InvalidParamError("size");
        return nullptr;
    }
    GUX_RWops *rwops = GUX_AllocRW();
    if (!rwops) {
        return nullptr;
    }
    rwops->size = MemSize;
    rwops->seek = MemSeek;
    rwops->read = MemRead;
    rwops->close = MemClose;
    /* The read-only stream never writes through these pointers. */
    Uint8 *base = const_cast<Uint8 *>(static_cast<const Uint8 *>(mem));
    rwops->hidden.mem.base = base;
    rwops->hidden.mem.here = base;
    rwops->hidden.mem.stop = base + size;
    rwops->type = type;
    return rwops;
}

/* ---- endian helpers ---- */

/* One object of T's width; a short read leaves the missing bytes 0. */
template <typename T>
T ReadRaw(GUX_RWops *src)
{
    T value = 0;
    src->read(src, &value, sizeof(value), 1);
    return value;
}

template <typename T>
size_t WriteRaw(GUX_RWops *dst, T value)
{
    return dst->write(dst, &value, sizeof(value), 1);
}

} // namespace

GUX_RWops *GUXCALL GUX_RWFromFile(const char *file, const char *mode)
{
    if (!file || !*file || !mode || !*mode) {
        GUX_SetError("GUX_RWFromFile(): No file or no mode specified");
        return nullptr;
    }
    GUX_RWops *rwops = GUX_AllocRW();
    if (!rwops) {
        return nullptr;
    }
    auto &io = rwops->hidden.windowsio;
    io.h = GUX_FILE_INVALID_HANDLE;
    io.buffer.data = nullptr;
    io.buffer.size = 0;
    io.buffer.left = 0;

    /* Only the presence of each letter counts, not its order or repetition. */
    bool has_r = false, has_w = false, has_a = false, has_plus = false;
    for (const char *c = mode; *c; ++c) {
        has_r |= (*c == 'r');
        has_w |= (*c == 'w');
        has_a |= (*c == 'a');
        has_plus |= (*c == '+');
    }
    const unsigned disposition = (has_r ? GUX_FILE_OPEN_EXISTING : 0u) | (has_w ? GUX_FILE_CREATE_ALWAYS : 0u) |
                                 (has_a ? GUX_FILE_OPEN_ALWAYS : 0u);
    const bool readable = has_plus || has_r;
    const bool writable = has_a || has_plus || has_w;
    if (!readable && !writable) {
        GUX_FreeRW(rwops);
        return nullptr;
    }

    io.buffer.data = static_cast<Uint8 *>(GUX_malloc(kReadAheadSize));
    if (!io.buffer.data) {
        GUX_FreeRW(rwops);
        GUX_OutOfMemory();
        return nullptr;
    }
    void *h = GUX_FILE_INVALID_HANDLE;
    if (!GUX_SYS_OpenFile(file, readable, writable, disposition, &h)) {
        GUX_free(io.buffer.data);
        GUX_FreeRW(rwops);
        GUX_SetError("Couldn't open %s", file);
        return nullptr;
    }
    io.h = h;
    io.append = has_a ? GUX_TRUE : GUX_FALSE;
    rwops->size = FileSize;
    rwops->seek = FileSeek;
    rwops->read = FileRead;
    rwops->write = FileWrite;
    rwops->close = FileClose;
    rwops->type = GUX_RWOPS_WINFILE;
    return rwops;
}

GUX_RWops *GUXCALL GUX_RWFromFP(void *fp, GUX_bool autoclose)
{
    GUX_SetError("GUX not compiled with stdio support");
    return nullptr;
}

GUX_RWops *GUXCALL GUX_RWFromMem(void *mem, int size)
{
    GUX_RWops *rwops = NewMemStream(mem, size, GUX_RWOPS_MEMORY);
    if (rwops) {
        rwops->write = MemWrite;
    }
    return rwops;
}

GUX_RWops *GUXCALL GUX_RWFromConstMem(const void *mem, int size)
{
    GUX_RWops *rwops = NewMemStream(mem, size, GUX_RWOPS_MEMORY_RO);
    if (rwops) {
        rwops->write = MemWriteConst;
    }
    return rwops;
}

GUX_RWops *GUXCALL GUX_AllocRW(void)
{
    /* Zeroed, so an application that forgets an operation finds a null slot, not garbage. */
    GUX_RWops *area = static_cast<GUX_RWops *>(GUX_calloc(1, sizeof(GUX_RWops)));
    if (!area) {
        GUX_OutOfMemory();
        return nullptr;
    }
    area->type = GUX_RWOPS_UNKNOWN;
    return area;
}

void GUXCALL GUX_FreeRW(GUX_RWops *area)
{
    GUX_free(area);
}

void *GUXCALL GUX_LoadFile_RW(GUX_RWops *src, size_t *datasize, int freesrc)
{
    constexpr size_t kChunk = 1024;
    Uint8 *data = nullptr;
    size_t size = 0;
    size_t total = 0;
    bool grown = false;

    if (!src) {
        GUX_InvalidParamError("src");
        return nullptr;
    }

    {
        Sint64 reported = src->size(src);
        if (reported < 0) {
            reported = (Sint64)kChunk;
        }
        /* The size and its terminator must fit size_t, which a 64-bit size need not on a
           32-bit build; truncating it would allocate too little. */
        if ((Uint64)reported >= (Uint64)SIZE_MAX) {
            GUX_OutOfMemory();
            goto done;
        }
        size = (size_t)reported;
    }
    data = static_cast<Uint8 *>(GUX_malloc(size + 1));
    if (!data) {
        GUX_OutOfMemory();
        goto done;
    }

    for (;;) {
        if (size - total < kChunk) {
            /* The first extra chunk is what a stream of known size needs to see its end; a
               stream that goes on (unknown size, or larger than it said) grows by half of what
               it has delivered, so a long one costs a logarithmic number of reallocations. */
            const size_t step = grown ? GUX_max(kChunk, total / 2) : kChunk;
            size_t newsize;
            Uint8 *bigger = nullptr;
            if (!__builtin_add_overflow(total, step, &newsize) && newsize < SIZE_MAX) {
                bigger = static_cast<Uint8 *>(GUX_realloc(data, newsize + 1));
            }
            if (!bigger) {
                GUX_free(data);
                data = nullptr;
                GUX_OutOfMemory();
                goto done;
            }
            data = bigger;
            size = newsize;
            grown = true;
        }
        const size_t got = src->read(src, data + total, 1, size - total);
        if (got == 0) {
            break;
        }
        total += got;
    }

    if (datasize) {
        *datasize = total;
    }
    data[total] = '\0';

done:
    if (freesrc) {
        src->close(src);
    }
    return data;
}

Uint8 GUXCALL GUX_ReadU8(GUX_RWops *src)
{
    return ReadRaw<Uint8>(src);
}

Uint16 GUXCALL GUX_ReadLE16(GUX_RWops *src)
{
    return GUX_SwapLE16(ReadRaw<Uint16>(src));
}

Uint16 GUXCALL GUX_ReadBE16(GUX_RWops *src)
{
    return GUX_SwapBE16(ReadRaw<Uint16>(src));
}

Uint32 GUXCALL GUX_ReadLE32(GUX_RWops *src)
{
    return GUX_SwapLE32(ReadRaw<Uint32>(src));
}

Uint32 GUXCALL GUX_ReadBE32(GUX_RWops *src)
{
    return GUX_SwapBE32(ReadRaw<Uint32>(src));
}

Uint64 GUXCALL GUX_ReadLE64(GUX_RWops *src)
{
    return GUX_SwapLE64(ReadRaw<Uint64>(src));
}

Uint64 GUXCALL GUX_ReadBE64(GUX_RWops *src)
{
    return GUX_SwapBE64(ReadRaw<Uint64>(src));
}

size_t GUXCALL GUX_WriteU8(GUX_RWops *dst, Uint8 value)
{
    return WriteRaw(dst, value);
}

size_t GUXCALL GUX_WriteLE16(GUX_RWops *dst, Uint16 value)
{
    return WriteRaw(dst, GUX_SwapLE16(value));
}

size_t GUXCALL GUX_WriteBE16(GUX_RWops *dst, Uint16 value)
{
    return WriteRaw(dst, GUX_SwapBE16(value));
}

size_t GUXCALL GUX_WriteLE32(GUX_RWops *dst, Uint32 value)
{
    return WriteRaw(dst, GUX_SwapLE32(value));
}

size_t GUXCALL GUX_WriteBE32(GUX_RWops *dst, Uint32 value)
{
    return WriteRaw(dst, GUX_SwapBE32(value));
}

size_t GUXCALL GUX_WriteLE64(GUX_RWops *dst, Uint64 value)
{
    return WriteRaw(dst, GUX_SwapLE64(value));
}

size_t GUXCALL GUX_WriteBE64(GUX_RWops *dst, Uint64 value)
{
    return WriteRaw(dst, GUX_SwapBE64(value));
}
