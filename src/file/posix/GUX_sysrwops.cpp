/* GUX_sysrwops.cpp: the file stream's system calls over POSIX file descriptors. */
#include "GUX_internal.h"
#include "file/GUX_sysrwops.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int Descriptor(void *handle)
{
    return (int)(intptr_t)handle;
}

/* One call moves at most this much, like the 32-bit count of the Windows calls; the stream
   loops over larger requests. */
constexpr size_t kMaxIO = (size_t)1 << 30;

/* strerror_r comes in two shapes depending on the C library's feature macros. */
[[maybe_unused]] const char *ErrorText(int result, const char *buf)
{
    return result == 0 ? buf : "Unknown error";
}
[[maybe_unused]] const char *ErrorText(const char *result, const char *)
{
    return result;
}

} // namespace

bool GUX_SYS_OpenFile(const char *file, bool readable, bool writable, unsigned disposition, void **handle)
{
    int flags = O_CLOEXEC;
    switch (disposition) {
    case GUX_FILE_CREATE_ALWAYS:
        flags |= O_CREAT | O_TRUNC;
        break;
    case GUX_FILE_OPEN_EXISTING:
        break;
    case GUX_FILE_OPEN_ALWAYS:
        flags |= O_CREAT;
        break;
    default:
        /* The Windows call refuses any other combination; so do we. */
        return false;
    }
    flags |= (readable && writable) ? O_RDWR : (writable ? O_WRONLY : O_RDONLY);

    int fd;
    do {
        fd = open(file, flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return false;
    }
    /* A directory opens for reading here but not on Windows; refuse it the same way. */
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        return false;
    }
    *handle = (void *)(intptr_t)fd;
    return true;
}

void GUX_SYS_CloseFile(void *handle)
{
    /* No retry on EINTR: the descriptor is released either way on Linux. */
    close(Descriptor(handle));
}

Sint64 GUX_SYS_ReadFile(void *handle, void *ptr, size_t len)
{
    ssize_t n;
    do {
        n = read(Descriptor(handle), ptr, GUX_min(len, kMaxIO));
    } while (n < 0 && errno == EINTR);
    return (Sint64)n;
}

Sint64 GUX_SYS_WriteFile(void *handle, const void *ptr, size_t len)
{
    ssize_t n;
    do {
        n = write(Descriptor(handle), ptr, GUX_min(len, kMaxIO));
    } while (n < 0 && errno == EINTR);
    return (Sint64)n;
}

Sint64 GUX_SYS_SeekFile(void *handle, Sint64 offset, int whence)
{
    static_assert(sizeof(off_t) == 8, "the stream's positions are 64-bit");
    const int how = (whence == GUX_SEEK_FROM_START) ? SEEK_SET : (whence == GUX_SEEK_FROM_CURRENT) ? SEEK_CUR : SEEK_END;
    return (Sint64)lseek(Descriptor(handle), (off_t)offset, how);
}

Sint64 GUX_SYS_FileSize(void *handle)
{
    struct stat st;
    if (fstat(Descriptor(handle), &st) != 0) {
        return -1;
    }
    return (Sint64)st.st_size;
}

int GUX_SYS_SetFileError(const char *prefix)
{
    char buf[256];
    return GUX_SetError("%s: %s", prefix, ErrorText(strerror_r(errno, buf, sizeof(buf)), buf));
}
