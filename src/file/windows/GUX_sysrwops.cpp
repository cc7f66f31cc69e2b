/* GUX_sysrwops.cpp: the file stream's system calls over the Windows file API. */
#include "GUX_internal.h"
#include "file/GUX_sysrwops.h"
#include "core/windows/GUX_windows.h"
#include "core/windows/GUX_windows_string.h"

namespace {

/* ReadFile and WriteFile take a 32-bit count; the stream loops over larger requests. */
constexpr size_t kMaxIO = (size_t)1 << 30;

} // namespace

// Converts the UTF-8 name to a wide string for CreateFileW and releases it on both outcomes.
// *handle is written only on success, so a caller must not read it after false.
bool GUX_SYS_OpenFile(const char *file, bool readable, bool writable, unsigned disposition, void **handle)
{
    static_assert(GUX_FILE_CREATE_ALWAYS == CREATE_ALWAYS && GUX_FILE_OPEN_EXISTING == OPEN_EXISTING &&
                      GUX_FILE_OPEN_ALWAYS == OPEN_ALWAYS,
                  "the stream speaks the Windows dispositions");
    WCHAR *wfile = WIN_UTF8ToString(file);
    if (!wfile) {
        return false;
    }
    const DWORD access = (readable ? GENERIC_READ : 0) | (writable ? GENERIC_WRITE : 0);
    // A reader lets others open the file for reading too; a writer shares nothing, so another open
    // of the same file fails while this handle lives.
    const DWORD share = writable ? 0 : FILE_SHARE_READ;
    /* A missing floppy or CD must fail the call, not put up a dialog. */
    const UINT old_mode = SetErrorMode(SEM_NOOPENFILEERRORBOX | SEM_FAILCRITICALERRORS);
    HANDLE h = CreateFileW(wfile, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    // The error mode belongs to the whole process, so the old value goes back right after the
    // open, whether or not it worked.
    SetErrorMode(old_mode);
    GUX_free(wfile);
    if (h == INVALID_HANDLE_VALUE) {
        return false;
    }
    *handle = h;
    return true;
}

void GUX_SYS_CloseFile(void *handle)
{
    CloseHandle(handle);
}

Sint64 GUX_SYS_ReadFile(void *handle, void *ptr, size_t len)
{
    DWORD got = 0;
    // The clamp keeps the cast to DWORD lossless: a request for 3 GiB asks for 1 GiB and returns
    // at most that. At the end of a file the call succeeds with got at 0, so 0 is not an error;
    // failure is -1.
    if (!ReadFile(handle, ptr, (DWORD)GUX_min(len, kMaxIO), &got, nullptr)) {
        return -1;
    }
    return (Sint64)got;
}

Sint64 GUX_SYS_WriteFile(void *handle, const void *ptr, size_t len)
{
    DWORD put = 0;
    if (!WriteFile(handle, ptr, (DWORD)GUX_min(len, kMaxIO), &put, nullptr)) {
        return -1;
    }
    return (Sint64)put;
}

Sint64 GUX_SYS_SeekFile(void *handle, Sint64 offset, int whence)
{
    const DWORD method = (whence == GUX_SEEK_FROM_START) ? FILE_BEGIN : (whence == GUX_SEEK_FROM_CURRENT) ? FILE_CURRENT : FILE_END;
    LARGE_INTEGER distance, pos;
    distance.QuadPart = offset;
    // The distance is signed, so a negative offset moves back from the current position or the
    // end. pos receives the resulting absolute position, which is what the caller gets.
    if (!SetFilePointerEx(handle, distance, &pos, method)) {
        return -1;
    }
    return (Sint64)pos.QuadPart;
}

Sint64 GUX_SYS_FileSize(void *handle)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle, &size)) {
        return -1;
    }
    return (Sint64)size.QuadPart;
}

int GUX_SYS_SetFileError(const char *prefix)
{
    return WIN_SetError(prefix);
}
