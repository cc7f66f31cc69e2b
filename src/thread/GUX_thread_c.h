/* GUX_thread_c.h: the thread layer's entry points for the rest of the library. */
#ifndef GUX_thread_c_h_
#define GUX_thread_c_h_

#include "GUX_internal.h"

struct GUX_error;

/* The calling thread's error record; the process-wide record when the thread's own cannot be
   had (no memory, or a nested call while it is being made). Never null. */
GUX_error *GUX_GetErrBuf(void);

/* True while the calling thread is making its error record. An error reported from inside
   that (a failed allocation) is dropped: the record's creation fails silently. */
bool GUX_ErrBufBeingCreated(void);

/* The library's own threads: no caller run-time start and end functions. */
GUX_Thread *GUX_CreateThreadInternal(GUX_ThreadFunction fn, const char *name, const size_t stacksize, void *data);

/* The process-wide record, exposed so tests can tell it from a thread's own record. */
GUX_error *GUX_GetGlobalErrBuf(void);

#endif /* GUX_thread_c_h_ */
