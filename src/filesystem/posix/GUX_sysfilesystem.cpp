/* GUX_sysfilesystem.cpp: the program's directory from /proc/self/exe and the per-user data
   directory of the XDG layout. */
#include "GUX_internal.h"
#include "filesystem/GUX_sysfilesystem.h"

#include <errno.h>
#include <limits.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[maybe_unused]] const char *ErrorText(int result, const char *buf)
{
    return result == 0 ? buf : "Unknown error";
}
[[maybe_unused]] const char *ErrorText(const char *result, const char *)
{
    return result;
}

/* "<prefix>: <text of errno>", the shape the Windows build gives its system errors. */
void SetErrnoError(const char *prefix, int code)
{
    char buf[256];
    GUX_SetError("%s: %s", prefix, ErrorText(strerror_r(code, buf, sizeof(buf)), buf));
}

/* A directory that is already there is fine; a file of that name is not. */
bool MakeDirectory(const char *path)
{
    if (mkdir(path, 0700) == 0) {
        return true;
    }
    if (errno != EEXIST) {
        return false;
    }
    struct stat st;
    if (stat(path, &st) == 0 && S_ISDIR(st.st_mode)) {
        return true;
    }
    errno = ENOTDIR;
    return false;
}

} // namespace

char *GUX_GetBasePath(void)
{
    /* readlink neither terminates nor says whether it cut: a result that fills the buffer may
       be cut, so grow and ask again. */
    size_t buflen = 128;
    char *path = nullptr;
    ssize_t len;
    for (;;) {
        char *bigger = static_cast<char *>(GUX_realloc(path, buflen));
        if (!bigger) {
            GUX_free(path);
            GUX_OutOfMemory();
            return nullptr;
        }
        path = bigger;
        len = readlink("/proc/self/exe", path, buflen);
        if (len < 0) {
            const int code = errno;
            GUX_free(path);
            SetErrnoError("Couldn't locate our .exe", code);
            return nullptr;
        }
        if ((size_t)len < buflen) {
            break;
        }
        buflen *= 2;
    }
    path[len] = '\0';
    /* Keep the directory with its separator (this also drops a " (deleted)" suffix). */
    for (ssize_t i = len; i-- > 0;) {
        if (path[i] == '/') {
            path[i + 1] = '\0';
            break;
        }
    }
    return path;
}

char *GUX_CreatePrefPath(const char *base, const char *org, const char *app)
{
    if (!org) {
        org = "";
    }
    size_t baselen = GUX_strlen(base);
    while (baselen > 0 && base[baselen - 1] == '/') {
        --baselen; /* the separators are added below */
    }
    const size_t orglen = GUX_strlen(org);
    const size_t applen = GUX_strlen(app);
    /* Three separators and the terminator, as on Windows, against this system's limit. */
    if (baselen + orglen + applen + 3 + 1 > PATH_MAX) {
        GUX_SetError("Path too long.");
        return nullptr;
    }
    char *path = static_cast<char *>(GUX_malloc(baselen + orglen + applen + 3 + 1));
    if (!path) {
        GUX_OutOfMemory();
        return nullptr;
    }
    GUX_memcpy(path, base, baselen);
    path[baselen] = '\0';

    /* The data directory itself may not exist yet on a fresh account: create it and its
       parents, as the Windows call does for its folder. */
    for (size_t i = 1; i <= baselen; ++i) {
        if (i == baselen || path[i] == '/') {
            const char saved = path[i];
            path[i] = '\0';
            const bool made = MakeDirectory(path);
            path[i] = saved;
            if (!made) {
                const int code = errno;
                GUX_free(path);
                SetErrnoError("Couldn't locate our prefpath", code);
                return nullptr;
            }
        }
    }

    size_t len = baselen;
    const char *const parts[] = {org, app};
    for (const char *part : parts) {
        const size_t partlen = GUX_strlen(part);
        if (partlen == 0) {
            continue; /* no organisation level */
        }
        path[len++] = '/';
        GUX_memcpy(path + len, part, partlen);
        len += partlen;
        path[len] = '\0';
        if (!MakeDirectory(path)) {
            const int code = errno;
            GUX_free(path);
            SetErrnoError("Couldn't create a prefpath.", code);
            return nullptr;
        }
    }
    path[len++] = '/';
    path[len] = '\0';
    return path;
}

char *GUX_GetPrefPath(const char *org, const char *app)
{
    if (!app) {
        GUX_InvalidParamError("app");
        return nullptr;
    }
    /* A relative XDG_DATA_HOME is to be ignored, like an unset one. */
    const char *xdg = GUX_getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        return GUX_CreatePrefPath(xdg, org, app);
    }
    const char *home = GUX_getenv("HOME");
    if (!home || home[0] != '/') {
        GUX_SetError("Couldn't locate our prefpath");
        return nullptr;
    }
    static const char kShare[] = "/.local/share";
    const size_t homelen = GUX_strlen(home);
    char *base = static_cast<char *>(GUX_malloc(homelen + sizeof(kShare)));
    if (!base) {
        GUX_OutOfMemory();
        return nullptr;
    }
    GUX_memcpy(base, home, homelen);
    GUX_memcpy(base + homelen, kShare, sizeof(kShare));
    char *path = GUX_CreatePrefPath(base, org, app);
    GUX_free(base);
    return path;
}
