/* GUX_sysfilesystem.cpp: the program's directory and the per-user application-data folder on
   Windows. */
#include "GUX_internal.h"
#include "filesystem/GUX_sysfilesystem.h"
#include "core/windows/GUX_windows.h"
#include "core/windows/GUX_windows_string.h"

#include <shlobj.h>

namespace {

char *WideToUTF8(const WCHAR *text)
{
    return GUX_iconv_string("UTF-8", "UTF-16LE", reinterpret_cast<const char *>(text),
                            (GUX_wcslen(text) + 1) * sizeof(WCHAR));
}

/* An existing directory counts as created. */
bool MakeDirectory(const WCHAR *path)
{
    return CreateDirectoryW(path, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

} // namespace

char *GUX_GetBasePath(void)
{
    typedef DWORD(WINAPI * GetModuleFileNameExW_fn)(HANDLE, HMODULE, LPWSTR, DWORD);

    HMODULE psapi = LoadLibraryW(L"psapi.dll");
    if (!psapi) {
        WIN_SetError("Couldn't load psapi.dll");
        return nullptr;
    }
    auto get_name = reinterpret_cast<GetModuleFileNameExW_fn>(
        reinterpret_cast<void (*)(void)>(GetProcAddress(psapi, "GetModuleFileNameExW")));
    if (!get_name) {
        WIN_SetError("Couldn't find GetModuleFileNameExW");
        FreeLibrary(psapi);
        return nullptr;
    }

    DWORD buflen = 128;
    WCHAR *path = nullptr;
    DWORD len;
    for (;;) {
        WCHAR *bigger = static_cast<WCHAR *>(GUX_realloc(path, buflen * sizeof(WCHAR)));
        if (!bigger) {
            GUX_free(path);
            FreeLibrary(psapi);
            GUX_OutOfMemory();
            return nullptr;
        }
        path = bigger;
        len = get_name(GetCurrentProcess(), nullptr, path, buflen);
        /* A cut name comes back as buflen or buflen - 1 units, depending on the system's
           version; treat both as cut (a name of exactly buflen - 1 costs one more call). */
        if (len + 1 < buflen) {
            break;
        }
        buflen *= 2;
    }
    const DWORD code = GetLastError();
    FreeLibrary(psapi);

    if (len == 0) {
        GUX_free(path);
        SetLastError(code);
        WIN_SetError("Couldn't locate our .exe");
        return nullptr;
    }
    path[len] = 0;
    for (DWORD i = len; i-- > 0;) {
        if (path[i] == L'\\') {
            path[i + 1] = 0;
            break;
        }
    }
    char *result = WideToUTF8(path);
    GUX_free(path);
    if (!result) {
        GUX_OutOfMemory();
    }
    return result;
}

char *WIN_CreatePrefPath(const wchar_t *folder, const char *org, const char *app)
{
    if (!org) {
        org = "";
    }
    WCHAR *worg = WIN_UTF8ToString(org);
    WCHAR *wapp = WIN_UTF8ToString(app);
    if (!worg || !wapp) {
        GUX_free(worg);
        GUX_free(wapp);
        GUX_OutOfMemory();
        return nullptr;
    }

    WCHAR path[MAX_PATH];
    char *result = nullptr;
    /* Three separators and the terminator must fit. This is our own rule, not a system
       failure: the message carries no system text. */
    if (GUX_wcslen(folder) + GUX_wcslen(worg) + GUX_wcslen(wapp) + 3 + 1 > MAX_PATH) {
        GUX_SetError("Path too long.");
        goto done;
    }
    GUX_wcslcpy(path, folder, MAX_PATH);
    if (*worg) {
        GUX_wcslcat(path, L"\\", MAX_PATH);
        GUX_wcslcat(path, worg, MAX_PATH);
        if (!MakeDirectory(path)) {
            WIN_SetError("Couldn't create a prefpath.");
            goto done;
        }
    }
    GUX_wcslcat(path, L"\\", MAX_PATH);
    GUX_wcslcat(path, wapp, MAX_PATH);
    if (!MakeDirectory(path)) {
        WIN_SetError("Couldn't create a prefpath.");
        goto done;
    }
    GUX_wcslcat(path, L"\\", MAX_PATH);
    result = WideToUTF8(path);
    if (!result) {
        GUX_OutOfMemory();
    }

done:
    GUX_free(worg);
    GUX_free(wapp);
    return result;
}

char *GUX_GetPrefPath(const char *org, const char *app)
{
    if (!app) {
        GUX_InvalidParamError("app");
        return nullptr;
    }
    WCHAR folder[MAX_PATH];
    const HRESULT hr = SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder);
    if (FAILED(hr)) {
        /* The call reports through its result, not the thread's last error. */
        WIN_SetErrorFromHRESULT("Couldn't locate our prefpath", hr);
        return nullptr;
    }
    return WIN_CreatePrefPath(folder, org, app);
}
