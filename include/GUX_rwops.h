/* GUX_rwops.h: byte streams over files, memory or application code, and the helpers that read
   and write integers of a fixed byte order through them. */
#ifndef GUX_rwops_h_
#define GUX_rwops_h_

#include "GUX_stdinc.h"
#include "GUX_error.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Values of GUX_RWops.type. */
#define GUX_RWOPS_UNKNOWN 0U   /* made by the application */
#define GUX_RWOPS_WINFILE 1U   /* Windows file */
#define GUX_RWOPS_MEMORY 4U    /* read-write memory */
#define GUX_RWOPS_MEMORY_RO 5U /* read-only memory */

/* whence values of the seek operation. */
#define GUX_SEEK_FROM_START 0
#define GUX_SEEK_FROM_CURRENT 1
#define GUX_SEEK_FROM_END 2

/* The operations are called through the record with the stream as first argument. An
   application stream comes from GUX_AllocRW; its close operation must free the record with
   GUX_FreeRW. */
typedef struct GUX_RWops {
    /* Total size in bytes, or -1 when unknown. */
    Sint64 (GUXCALL *size)(struct GUX_RWops *context);
    /* New position from the start, or -1. */
    Sint64 (GUXCALL *seek)(struct GUX_RWops *context, Sint64 offset, int whence);
    /* Number of whole objects read: 0 at the end of the stream or on error. */
    size_t (GUXCALL *read)(struct GUX_RWops *context, void *ptr, size_t size, size_t maxnum);
    /* Number of whole objects written: 0 on error. */
    size_t (GUXCALL *write)(struct GUX_RWops *context, const void *ptr, size_t size, size_t num);
    /* 0 or -1; frees the record in either case. */
    int (GUXCALL *close)(struct GUX_RWops *context);

    Uint32 type;

    /* Private to whichever kind of stream made the record. */
    union {
        /* h is the operating system's file handle (the invalid-handle value while closed). */
        struct {
            GUX_bool append;
            void *h;
            struct {
                Uint8 *data;
                size_t size;
                size_t left;
            } buffer;
        } windowsio;
        struct {
            Uint8 *base;
            Uint8 *here;
            Uint8 *stop;
        } mem;
        struct {
            void *data1;
            void *data2;
        } unknown;
    } hidden;
} GUX_RWops;

/* mode as for a C stream ("rb", "wb", "r+", "a", ...); file is UTF-8. */
extern GUX_DECLSPEC GUX_RWops * GUXCALL GUX_RWFromFile(const char *file, const char *mode);
/* This build has no C-stream support: always null, with the error set. */
extern GUX_DECLSPEC GUX_RWops * GUXCALL GUX_RWFromFP(void *fp, GUX_bool autoclose);
/* The memory stays the caller's; closing the stream only frees the record. */
extern GUX_DECLSPEC GUX_RWops * GUXCALL GUX_RWFromMem(void *mem, int size);
extern GUX_DECLSPEC GUX_RWops * GUXCALL GUX_RWFromConstMem(const void *mem, int size);

extern GUX_DECLSPEC GUX_RWops * GUXCALL GUX_AllocRW(void);
extern GUX_DECLSPEC void GUXCALL GUX_FreeRW(GUX_RWops *area);

/* The rest of the stream in a new buffer, with a zero byte appended (not counted in
   *datasize); the caller frees it with GUX_free. A non-zero freesrc closes src, also on
   failure. */
extern GUX_DECLSPEC void * GUXCALL GUX_LoadFile_RW(GUX_RWops *src, size_t *datasize, int freesrc);

/* Reads return 0 when the read fails; writes return 1 on success and 0 on failure. */
extern GUX_DECLSPEC Uint8 GUXCALL GUX_ReadU8(GUX_RWops *src);
extern GUX_DECLSPEC Uint16 GUXCALL GUX_ReadLE16(GUX_RWops *src);
extern GUX_DECLSPEC Uint16 GUXCALL GUX_ReadBE16(GUX_RWops *src);
extern GUX_DECLSPEC Uint32 GUXCALL GUX_ReadLE32(GUX_RWops *src);
extern GUX_DECLSPEC Uint32 GUXCALL GUX_ReadBE32(GUX_RWops *src);
extern GUX_DECLSPEC Uint64 GUXCALL GUX_ReadLE64(GUX_RWops *src);
extern GUX_DECLSPEC Uint64 GUXCALL GUX_ReadBE64(GUX_RWops *src);
extern GUX_DECLSPEC size_t GUXCALL GUX_WriteU8(GUX_RWops *dst, Uint8 value);
extern GUX_DECLSPEC size_t GUXCALL GUX_WriteLE16(GUX_RWops *dst, Uint16 value);
extern GUX_DECLSPEC size_t GUXCALL GUX_WriteBE16(GUX_RWops *dst, Uint16 value);
extern GUX_DECLSPEC size_t GUXCALL GUX_WriteLE32(GUX_RWops *dst, Uint32 value);
extern GUX_DECLSPEC size_t GUXCALL GUX_WriteBE32(GUX_RWops *dst, Uint32 value);
extern GUX_DECLSPEC size_t GUXCALL GUX_WriteLE64(GUX_RWops *dst, Uint64 value);
extern GUX_DECLSPEC size_t GUXCALL GUX_WriteBE64(GUX_RWops *dst, Uint64 value);

#ifdef __cplusplus
}
#endif

#endif /* GUX_rwops_h_ */
