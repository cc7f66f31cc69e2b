/* GUX_sysrwops.h: the few file operations the portable file stream asks of the operating system. */
#ifndef GUX_sysrwops_h_
#define GUX_sysrwops_h_

#include "GUX_internal.h"

/* The stream keeps the system's handle in hidden.windowsio.h. Both back ends encode "not open"
   as the all-ones pointer: it is the Windows invalid-handle value, and -1 as a descriptor. */
#define GUX_FILE_INVALID_HANDLE ((void *)(intptr_t)-1)

/* How the file is opened: the mode letters each contribute one of these values and the stream
   passes their OR, so a contradictory mode (for example "ra") gives a value no back end accepts
   and the open fails, the same way on every platform. */
enum : unsigned {
    GUX_FILE_CREATE_ALWAYS = 2, /* 'w': create, or truncate what exists */
    GUX_FILE_OPEN_EXISTING = 3, /* 'r': the file must exist */
    GUX_FILE_OPEN_ALWAYS = 4    /* 'a': create when missing, keep what exists */
};

/* Opens file (UTF-8); *handle receives the handle. false on failure, with no message set (the
   stream reports "Couldn't open <file>"). */
bool GUX_SYS_OpenFile(const char *file, bool readable, bool writable, unsigned disposition, void **handle);
void GUX_SYS_CloseFile(void *handle);

/* Each call is one system call: at most len bytes, fewer at the end of the file. Bytes moved,
   or -1 on failure with the system's error code left for GUX_SYS_SetFileError. */
Sint64 GUX_SYS_ReadFile(void *handle, void *ptr, size_t len);
Sint64 GUX_SYS_WriteFile(void *handle, const void *ptr, size_t len);

/* whence is GUX_SEEK_FROM_START, _CURRENT or _END (already checked). New position from the
   start, or -1 with the system's error code left; the position is unchanged on failure. */
Sint64 GUX_SYS_SeekFile(void *handle, Sint64 offset, int whence);
/* Size in bytes, or -1 with the system's error code left. */
Sint64 GUX_SYS_FileSize(void *handle);

/* Sets "<prefix>: <the system's text for the last failure>"; returns -1. */
int GUX_SYS_SetFileError(const char *prefix);

#endif /* GUX_sysrwops_h_ */
