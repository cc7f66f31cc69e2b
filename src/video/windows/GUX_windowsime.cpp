/* GUX_windowsime.cpp: input methods: IMM32 composition messages become editing and text events; TSF UI-less sinks keep the IME's own windows away. */
#include "GUX_internal.h"

#include "video/windows/GUX_windowsime.h"
#include "video/windows/GUX_windowskeyboard.h"
#include "video/windows/GUX_windowstsf.h"
#include "events/GUX_keyboard_c.h"

#include <imm.h>
#include <ole2.h>
#include <olectl.h>
#include <msctf.h>

/* ---------------------------------------------------------------- the system calls */

namespace {

// Reads the fixed version block of a file into *ms and *ls, major and minor halves in *ms. On any
// failure it returns FALSE and leaves both outputs untouched, so the caller must check the result
// before using them.
BOOL SystemGetFileVersion(const char *file, DWORD *ms, DWORD *ls)
{
    DWORD handle = 0;
    // The size comes first because the version resource has no fixed length; 0 means the file has
    // none or cannot be read.
    const DWORD size = GetFileVersionInfoSizeA(file, &handle);
    if (size == 0) {
        return FALSE;
    }
    void *block = GUX_malloc(size);
    if (!block) {
        return FALSE;
    }
    BOOL ok = FALSE;
    VS_FIXEDFILEINFO *info = nullptr;
    UINT infolen = 0;
    // The query for "\\" yields a pointer into block, not a copy. The two version words are
    // therefore copied out before block is freed, and the length check guards against a truncated
    // structure.
    if (GetFileVersionInfoA(file, 0, size, block) &&
        VerQueryValueA(block, "\\", reinterpret_cast<LPVOID *>(&info), &infolen) && info &&
        infolen >= sizeof(VS_FIXEDFILEINFO)) {
        *ms = info->dwFileVersionMS;
        *ls = info->dwFileVersionLS;
        ok = TRUE;
    }
    GUX_free(block);
    return ok;
}

// The initialisers are positional, so their order must follow the members of WIN_IMEApi; a member
// added there in the middle shifts the entries after it.
constexpr WIN_IMEApi kSystemApi = {
    ImmGetContext,       ImmReleaseContext, ImmAssociateContext, ImmGetCompositionStringW,
    ImmSetCompositionStringW, ImmNotifyIME,  ImmSetCompositionWindow, ImmGetIMEFileNameA,
    GetKeyboardLayout,   SystemGetFileVersion, MapVirtualKeyW,
};

} // namespace

// The IMM32, layout and version calls listed in this table are made through it, so replacing an
// entry redirects those calls in the whole file.
WIN_IMEApi WIN_ime_api = kSystemApi;

// Restores the whole table at once, undoing any entry that was replaced.
void WIN_ResetIMEApi(void)
{
    WIN_ime_api = kSystemApi;
}

/* ---------------------------------------------------------------- helpers */

namespace {

// Marks a sink as not registered. Zero would not do, since the code treats any value other than
// this one as a live cookie and would unadvise it.
constexpr DWORD kNoCookie = static_cast<DWORD>(-1);

// The low word of a layout handle is its language identifier: 0xE0080404 gives 0x0404.
constexpr WORD LangOf(HKL hkl)
{
    return static_cast<WORD>(reinterpret_cast<UINT_PTR>(hkl) & 0xFFFF);
}

// Keeps the low 10 bits, the primary language without the sublanguage. Traditional (0x0404) and
// Simplified Chinese (0x0804) both give 0x04, so a switch between them does not count as a change
// of language in IME_InputLangChanged.
constexpr WORD PrimLangOf(HKL hkl)
{
    return static_cast<WORD>(LangOf(hkl) & 0x3FF);
}

constexpr WORD LANG_CHT = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL); /* 0x0404 */
constexpr WORD LANG_CHS = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);  /* 0x0804 */

// Major goes into the top byte and minor into the next, leaving the low 16 bits clear for a
// language identifier: (4, 2) gives 0x04020000.
constexpr DWORD MakeImeVersion(DWORD major, DWORD minor)
{
    return (major << 24) | (minor << 16);
}

// An id is a version combined with a language, here 0x04020404. IME_GetId builds the same form
// from the file's version, so the two can be compared directly in a switch.
constexpr DWORD IMEID_CHT_VER42 = LANG_CHT | MakeImeVersion(4, 2);
constexpr DWORD IMEID_CHT_VER43 = LANG_CHT | MakeImeVersion(4, 3);
constexpr DWORD IMEID_CHT_VER44 = LANG_CHT | MakeImeVersion(4, 4);
constexpr DWORD IMEID_CHT_VER50 = LANG_CHT | MakeImeVersion(5, 0);
constexpr DWORD IMEID_CHT_VER51 = LANG_CHT | MakeImeVersion(5, 1);
constexpr DWORD IMEID_CHT_VER52 = LANG_CHT | MakeImeVersion(5, 2);
constexpr DWORD IMEID_CHT_VER60 = LANG_CHT | MakeImeVersion(6, 0);
// Not read from any file: IME_GetId hands it out for Traditional Chinese layouts in UI-less mode.
constexpr DWORD IMEID_CHT_VER_VISTA = LANG_CHT | MakeImeVersion(7, 0);
constexpr DWORD IMEID_CHS_VER41 = LANG_CHS | MakeImeVersion(4, 1);
constexpr DWORD IMEID_CHS_VER42 = LANG_CHS | MakeImeVersion(4, 2);
constexpr DWORD IMEID_CHS_VER53 = LANG_CHS | MakeImeVersion(5, 3);

/* The process-wide recognition cache of IME_GetId. */
HKL id_hkl_prev = nullptr;
// Tells an empty cache from one filled for a null layout, which id_hkl_prev alone could not do.
bool id_cached = false;
// Index 0 holds the id, index 1 the low version word of the IME file. Both stay 0 for a layout
// that was not recognised.
DWORD id_cache[2] = {0, 0};

/* Cuts a UTF-16 string to at most max units and terminates it. A high surrogate at the end
   (its low half cut off here or by whoever filled the buffer) goes too: half a pair is not
   text and would make the whole string fail to convert. Returns the new length. */
size_t CutUTF16(WCHAR *text, size_t len, size_t max)
{
    if (len > max) {
        len = max;
    }
    if (len > 0 && text[len - 1] >= 0xD800 && text[len - 1] <= 0xDBFF) {
        --len;
    }
    // Writes one unit past the kept text, so the buffer must hold at least max + 1 units; callers
    // pass a max that leaves this room.
    text[len] = 0;
    return len;
}

// Converts units + 1 code units so that the terminator is converted too and the result is a
// terminated string. The text must therefore have a terminator at index units. The result can be
// null; otherwise the caller frees it with GUX_free.
char *UTF16ToUTF8(const WCHAR *text, size_t units)
{
    return GUX_iconv_string("UTF-8", "UTF-16LE", reinterpret_cast<const char *>(text), (units + 1) * sizeof(WCHAR));
}

// Thread 0 means the calling thread, so this must run on the thread that owns the window. The
// handle stored here selects the IME file in IME_SetupAPI and keys the cache in IME_GetId; refresh
// it before calling either.
void IME_UpdateInputLocale(GUX_VideoData *videodata)
{
    videodata->ime_hkl = WIN_ime_api.GetKeyboardLayout(0);
}

// Makes hwnd the window that enabling, disabling and clearing act on. Those methods do little or
// nothing while ime_hwnd_current is null.
void IME_SetWindow(GUX_VideoData *videodata, HWND hwnd)
{
    videodata->ime_hwnd_current = hwnd;
    if (videodata->ime_threadmgr) {
        /* No TSF document for the window: IMEs talk to it through IMM32. */
        ITfDocumentMgr *previous = nullptr;
        // AssociateFocus returns the document manager it displaced with a reference that belongs
        // to us, hence the Release.
        if (SUCCEEDED(videodata->ime_threadmgr->AssociateFocus(hwnd, nullptr, &previous)) && previous) {
            previous->Release();
        }
    }
}

// Looks up the optional reading functions in the IME file of the current layout. Both pointers are
// cleared first, so a layout without these exports does not keep the functions of the previous
// one. In UI-less mode they stay null because the reading arrives through the element sink.
void IME_SetupAPI(GUX_VideoData *videodata)
{
    videodata->GetReadingString = nullptr;
    videodata->ShowReadingWindow = nullptr;
    if (videodata->ime_uiless) {
        return;
    }
    char ime_file[MAX_PATH + 1];
    GUX_memset(ime_file, 0, sizeof(ime_file));
    if (WIN_ime_api.ImmGetIMEFileNameA(videodata->ime_hkl, ime_file, MAX_PATH) == 0) {
        return;
    }
    void *module = GUX_LoadObject(ime_file); /* stays loaded with the layout it serves */
    if (!module) {
        // Many layouts have no loadable IME file. That is a normal case, so the error left by the
        // loader is not shown to the application.
        GUX_ClearError();
        return;
    }
    videodata->GetReadingString =
        reinterpret_cast<GUX_GetReadingStringFn>(GUX_LoadFunction(module, "GetReadingString"));
    videodata->ShowReadingWindow =
        reinterpret_cast<GUX_ShowReadingWindowFn>(GUX_LoadFunction(module, "ShowReadingWindow"));
    GUX_ClearError(); /* either may be missing */
    if (videodata->ShowReadingWindow) {
        HIMC himc = WIN_ime_api.ImmGetContext(videodata->ime_hwnd_current);
        if (himc) {
            // Asks the IME to hide its own reading window, as the reading is sent to the
            // application inside the editing text.
            videodata->ShowReadingWindow(himc, FALSE);
            WIN_ime_api.ImmReleaseContext(videodata->ime_hwnd_current, himc);
        }
    }
}

// Sends composition and reading as one editing text. With a composition of 3 units, the cursor at
// 1 and a reading of 2 units, the text is 1 + 2 + 2 = 5 units and the reported cursor is 1 + 2 =
// 3. Without a reading the composition goes out as it is.
void IME_SendEditingEvent(GUX_VideoData *videodata)
{
    WCHAR buffer[GUX_IME_COMPOSITION_LEN];
    const size_t maxunits = GUX_IME_COMPOSITION_LEN - 1;
    const size_t complen = GUX_wcslen(videodata->ime_composition);
    const size_t readlen = GUX_wcslen(videodata->ime_readingstring);
    size_t len = 0;
    if (readlen > 0) {
        /* The reading goes in at the cursor. */
        const size_t cursor = videodata->ime_cursor > 0 ? static_cast<size_t>(videodata->ime_cursor) : 0;
        // The cursor comes from the IME and may lie past the text, so the split point is limited
        // to the composition's length; otherwise complen - k would wrap around.
        const size_t k = cursor < complen ? cursor : complen;
        // Large enough for both strings at full length plus the terminator. The cut to the size of
        // buffer happens only after joining, so the reading is kept and the tail of the
        // composition is lost first.
        WCHAR joined[GUX_IME_COMPOSITION_LEN + GUX_IME_READINGSTRING_LEN];
        GUX_memcpy(joined, videodata->ime_composition, k * sizeof(WCHAR));
        GUX_memcpy(joined + k, videodata->ime_readingstring, readlen * sizeof(WCHAR));
        GUX_memcpy(joined + k + readlen, videodata->ime_composition + k, (complen - k) * sizeof(WCHAR));
        len = k + readlen + (complen - k);
        joined[len] = 0;
        len = CutUTF16(joined, len, maxunits);
        GUX_memcpy(buffer, joined, (len + 1) * sizeof(WCHAR));
    } else {
        len = complen;
        GUX_memcpy(buffer, videodata->ime_composition, (len + 1) * sizeof(WCHAR));
        len = CutUTF16(buffer, len, maxunits);
    }
    // If the conversion fails no event is sent, and the application keeps the editing text it had.
    char *text = UTF16ToUTF8(buffer, len);
    if (text) {
        GUX_SendEditingText(text, videodata->ime_cursor + static_cast<int>(readlen), 0);
        GUX_free(text);
    }
}

// Reads one IMM string, GCS_COMPSTR or GCS_RESULTSTR, into ime_composition and updates ime_cursor.
// Both kinds share this buffer, so a call replaces whatever the previous one stored.
void IME_GetCompositionString(GUX_VideoData *videodata, HIMC himc, DWORD string)
{
    // IMM counts in bytes and does not terminate the string, so one unit is held back for the
    // terminator.
    const DWORD maxbytes = (GUX_IME_COMPOSITION_LEN - 1) * sizeof(WCHAR);
    LONG n = WIN_ime_api.ImmGetCompositionStringW(himc, string, videodata->ime_composition, maxbytes);
    // Negative values are IMM error codes; they are treated as an empty string. A positive count
    // is in bytes, so 6 becomes 3 units below.
    if (n < 0) {
        n = 0;
    }
    size_t length = static_cast<size_t>(n) / sizeof(WCHAR);
    if (length > GUX_IME_COMPOSITION_LEN - 1) {
        length = GUX_IME_COMPOSITION_LEN - 1;
    }
    /* An IME that fills the buffer to the brim may end it on a lone high half. */
    length = CutUTF16(videodata->ime_composition, length, GUX_IME_COMPOSITION_LEN - 1);
    // For GCS_CURSORPOS the position is the return value itself, in its low word, and no buffer is
    // needed.
    videodata->ime_cursor =
        static_cast<int>(LOWORD(WIN_ime_api.ImmGetCompositionStringW(himc, GCS_CURSORPOS, nullptr, 0)));

    if (static_cast<size_t>(videodata->ime_cursor) < length &&
        videodata->ime_composition[videodata->ime_cursor] == 0x3000) {
        /* The ideographic space at the cursor is the IME's caret placeholder. */
        WCHAR *p = &videodata->ime_composition[videodata->ime_cursor];
        // Closes the gap left by the placeholder. With length 4 and the cursor at 1, the 4 - 1 - 1
        // = 2 units behind it move down by one and the length becomes 3. The cursor stays, now
        // pointing at the unit that followed.
        GUX_memmove(p, p + 1, (length - static_cast<size_t>(videodata->ime_cursor) - 1) * sizeof(WCHAR));
        --length;
    }
    videodata->ime_composition[length] = 0;
}

// Commits the finished text. The result string is read into ime_composition as a scratch buffer,
// so the composition, reading and cursor are emptied afterwards; otherwise the committed text
// would show up again as text being edited.
void IME_SendInputEvent(GUX_VideoData *videodata, HIMC himc)
{
    IME_GetCompositionString(videodata, himc, GCS_RESULTSTR);
    char *text = UTF16ToUTF8(videodata->ime_composition, GUX_wcslen(videodata->ime_composition));
    if (text) {
        GUX_SendKeyboardText(text);
        GUX_free(text);
    }
    videodata->ime_composition[0] = 0;
    videodata->ime_readingstring[0] = 0;
    videodata->ime_cursor = 0;
}

void IME_ShowCandidateList(GUX_VideoData *videodata)
{
    /* The library draws no candidate list: the application gets the composition again. */
    IME_SendEditingEvent(videodata);
}

// Sends the composition again, as showing the list does; the stored strings are not changed here.
void IME_HideCandidateList(GUX_VideoData *videodata)
{
    IME_SendEditingEvent(videodata);
}

void IME_CloseCandidateList(GUX_VideoData *videodata)
{
    IME_HideCandidateList(videodata);
}

// Refreshes everything that depends on the layout. The old primary language is saved before the
// update overwrites ime_hkl, and the composition is cancelled only if the language differs, so
// changing between two layouts of one language keeps the text in progress.
void IME_InputLangChanged(GUX_VideoData *videodata)
{
    const WORD lang = PrimLangOf(videodata->ime_hkl);
    IME_UpdateInputLocale(videodata);
    IME_SetupAPI(videodata);
    if (lang != PrimLangOf(videodata->ime_hkl)) {
        IME_ClearComposition(videodata);
    }
}

/* Reads the reading string that a recognised legacy IME keeps in its private block. Those IMEs
   exist only as 32-bit code and the places below describe their 32-bit layouts; a 64-bit
   process never reads them. */
void IME_GetReadingString(GUX_VideoData *videodata, HWND hwnd)
{
    // Emptied first, so that each early return and each unknown layout leaves an empty reading
    // instead of an old one.
    videodata->ime_readingstring[0] = 0;
    const DWORD id = IME_GetId(videodata, 0);
    if (!id) {
        return;
    }
    HIMC himc = WIN_ime_api.ImmGetContext(hwnd);
    if (!himc) {
        return;
    }
#if !defined(_WIN64)
    // The private block can be reached only with all four functions: the first pair locks the
    // context, the second the component behind hPrivate.
    if (videodata->ImmLockIMC && videodata->ImmUnlockIMC && videodata->ImmLockIMCC && videodata->ImmUnlockIMCC) {
        WIN_INPUTCONTEXT *context = static_cast<WIN_INPUTCONTEXT *>(videodata->ImmLockIMC(himc));
        if (context) {
            const Uint8 *block = static_cast<const Uint8 *>(videodata->ImmLockIMCC(context->hPrivate));
            if (block) {
                // Copies the pointer out byte by byte, so the offset needs no particular alignment
                // and the block is not read through a wrong type.
                auto pointer_at = [](const Uint8 *base, size_t offset) -> const Uint8 * {
                    const Uint8 *p = nullptr;
                    GUX_memcpy(&p, base + offset, sizeof(p));
                    return p;
                };
                const Uint8 *p = nullptr;
                size_t text_offset = 0, length_offset = 0;
                // Picks the pointer to the reading data and the offsets of the text and its length
                // from there. Ids without a case leave p null, and the reading stays empty.
                switch (id) {
                case IMEID_CHT_VER42:
                case IMEID_CHT_VER43:
                case IMEID_CHT_VER44:
                    p = pointer_at(block, 24);
                    text_offset = 56;
                    length_offset = 156;
                    break;
                case IMEID_CHS_VER41:
                    // This version has two layouts, told apart by the low version word of the IME
                    // file: below 2 the pointer is at offset 28, otherwise at 32.
                    p = pointer_at(block, IME_GetId(videodata, 1) < 2 ? 28 : 32);
                    text_offset = 56;
                    length_offset = 156;
                    break;
                case IMEID_CHS_VER42:
                    p = pointer_at(block, 32);
                    text_offset = 64;
                    length_offset = 96;
                    break;
                case IMEID_CHT_VER51:
                case IMEID_CHT_VER52:
                case IMEID_CHS_VER53: {
                    // These versions need two steps: the pointer at offset 4 leads to a second
                    // block, whose offset 24 holds the pointer to the data.
                    const Uint8 *q = pointer_at(block, 4);
                    p = q ? pointer_at(q, 24) : nullptr;
                    text_offset = 64;
                    length_offset = 96;
                    break;
                }
                default:
                    break;
                }
                if (p) {
                    DWORD length = 0;
                    GUX_memcpy(&length, p + length_offset, sizeof(length));
                    /* The count comes from the IME's memory: never trust it past the buffer. */
                    if (length > GUX_IME_READINGSTRING_LEN - 1) {
                        length = GUX_IME_READINGSTRING_LEN - 1;
                    }
                    // The text is copied without a terminator; CutUTF16 adds it and drops a
                    // trailing high surrogate. The clamp above leaves the unit it needs.
                    GUX_memcpy(videodata->ime_readingstring, p + text_offset, length * sizeof(WCHAR));
                    CutUTF16(videodata->ime_readingstring, length, length);
                }
                videodata->ImmUnlockIMCC(context->hPrivate);
            }
            videodata->ImmUnlockIMC(himc);
        }
    }
#endif
    WIN_ime_api.ImmReleaseContext(hwnd, himc);
    // Sent even if no reading was found, so the application sees an earlier reading disappear.
    IME_SendEditingEvent(videodata);
}

/* ---------------------------------------------------------------- TSF UI-less mode */

ITfUIElement *UILess_GetUIElement(GUX_VideoData *videodata, DWORD dwUIElementId)
{
    // Stays null if the manager is missing or does not know the id. A returned element carries a
    // reference that the caller must release.
    ITfUIElement *element = nullptr;
    if (!videodata->ime_threadmgrex) {
        return nullptr;
    }
    ITfUIElementMgr *mgr = nullptr;
    if (SUCCEEDED(videodata->ime_threadmgrex->QueryInterface(IID_ITfUIElementMgr, reinterpret_cast<void **>(&mgr))) &&
        mgr) {
        if (FAILED(mgr->GetUIElement(dwUIElementId, &element))) {
            element = nullptr;
        }
        mgr->Release();
    }
    return element;
}

// The candidates themselves are not read; the application just gets the current composition again.
void UILess_GetCandidateList(GUX_VideoData *videodata, GUX_ITfCandidateListUIElement *pcandlist)
{
    IME_SendEditingEvent(videodata);
}

// Registers the element sink while the IME is enabled. The cookie doubles as the state: if it is
// set, the sink is already registered and a second call does nothing, so the sink cannot be
// advised twice.
void UILess_EnableUIUpdates(GUX_VideoData *videodata)
{
    if (!videodata->ime_threadmgrex || videodata->ime_uielemsinkcookie != kNoCookie) {
        return;
    }
    ITfSource *source = nullptr;
    if (SUCCEEDED(videodata->ime_threadmgrex->QueryInterface(IID_ITfSource, reinterpret_cast<void **>(&source))) &&
        source) {
        if (FAILED(source->AdviseSink(IID_ITfUIElementSink, reinterpret_cast<IUnknown *>(videodata->ime_uielemsink),
                                      &videodata->ime_uielemsinkcookie))) {
            videodata->ime_uielemsinkcookie = kNoCookie;
        }
        source->Release();
    }
}

// Counterpart of UILess_EnableUIUpdates. Only the element sink is withdrawn; the profile
// activation sink stays registered, so layout changes are still noticed while the IME is disabled.
void UILess_DisableUIUpdates(GUX_VideoData *videodata)
{
    if (!videodata->ime_threadmgrex || videodata->ime_uielemsinkcookie == kNoCookie) {
        return;
    }
    ITfSource *source = nullptr;
    if (SUCCEEDED(videodata->ime_threadmgrex->QueryInterface(IID_ITfSource, reinterpret_cast<void **>(&source))) &&
        source) {
        source->UnadviseSink(videodata->ime_uielemsinkcookie);
        videodata->ime_uielemsinkcookie = kNoCookie;
        source->Release();
    }
}

} // namespace

/* The library's COM object behind both sinks: a table of operations, a count, the driver. */
struct TSFSink
{
    // Must stay the first member: COM callers find the method table through the pointer at the
    // very start of the object.
    const void *lpVtbl;
    int refcount;
    // Borrowed, not owned: releasing the sink leaves it alone, and it must outlive the sink's
    // registration.
    GUX_VideoData *data;
};

namespace {

// Laid out like the method table of ITfUIElementSink: the three IUnknown methods, then its own in
// their declared order. COM calls by position, so entries must not be moved, added or given
// another signature.
struct UIElementSinkVtbl
{
    HRESULT(STDMETHODCALLTYPE *QueryInterface)(TSFSink *sink, REFIID riid, PVOID *ppv);
    ULONG(STDMETHODCALLTYPE *AddRef)(TSFSink *sink);
    ULONG(STDMETHODCALLTYPE *Release)(TSFSink *sink);
    HRESULT(STDMETHODCALLTYPE *BeginUIElement)(TSFSink *sink, DWORD dwUIElementId, BOOL *pbShow);
    HRESULT(STDMETHODCALLTYPE *UpdateUIElement)(TSFSink *sink, DWORD dwUIElementId);
    HRESULT(STDMETHODCALLTYPE *EndUIElement)(TSFSink *sink, DWORD dwUIElementId);
};

// The same arrangement for ITfInputProcessorProfileActivationSink, which has a single method after
// the IUnknown ones.
struct IPPASinkVtbl
{
    HRESULT(STDMETHODCALLTYPE *QueryInterface)(TSFSink *sink, REFIID riid, PVOID *ppv);
    ULONG(STDMETHODCALLTYPE *AddRef)(TSFSink *sink);
    ULONG(STDMETHODCALLTYPE *Release)(TSFSink *sink);
    HRESULT(STDMETHODCALLTYPE *OnActivated)(TSFSink *sink, DWORD dwProfileType, LANGID langid, REFCLSID clsid,
                                            REFGUID catid, REFGUID guidProfile, HKL hkl, DWORD dwFlags);
};

ULONG STDMETHODCALLTYPE TSFSink_AddRef(TSFSink *sink)
{
    return static_cast<ULONG>(++sink->refcount);
}

// The last release frees the object, so the count is copied first and the sink is not touched
// after the free.
ULONG STDMETHODCALLTYPE TSFSink_Release(TSFSink *sink)
{
    const int count = --sink->refcount;
    if (count == 0) {
        GUX_free(sink);
    }
    return static_cast<ULONG>(count);
}

// Shared by both sinks; own is the one interface besides IUnknown that the sink answers to. On
// success the caller receives a counted reference; otherwise *ppv is null.
HRESULT SinkQueryInterface(TSFSink *sink, REFIID riid, PVOID *ppv, REFIID own)
{
    if (!ppv) {
        return E_INVALIDARG;
    }
    *ppv = nullptr;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, own)) {
        *ppv = sink;
        TSFSink_AddRef(sink);
        return S_OK;
    }
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE UIElementSink_QueryInterface(TSFSink *sink, REFIID riid, PVOID *ppv)
{
    return SinkQueryInterface(sink, riid, ppv, IID_ITfUIElementSink);
}

HRESULT STDMETHODCALLTYPE IPPASink_QueryInterface(TSFSink *sink, REFIID riid, PVOID *ppv)
{
    return SinkQueryInterface(sink, riid, ppv, IID_ITfInputProcessorProfileActivationSink);
}

/* The two element kinds the library answers; each pointer is null when the element is not
   of that kind. Release both with ReleaseElementKinds. */
struct ElementKinds
{
    GUX_ITfReadingInformationUIElement *reading = nullptr;
    GUX_ITfCandidateListUIElement *candidates = nullptr;
};

// Asks the element for both interfaces. A refusal is an ordinary answer, and the pointer is then
// set to null so that ReleaseElementKinds can skip it.
ElementKinds QueryElementKinds(ITfUIElement *element)
{
    ElementKinds kinds;
    if (FAILED(element->QueryInterface(GUX_IID_ITfReadingInformationUIElement,
                                       reinterpret_cast<void **>(&kinds.reading)))) {
        kinds.reading = nullptr;
    }
    if (FAILED(element->QueryInterface(GUX_IID_ITfCandidateListUIElement,
                                       reinterpret_cast<void **>(&kinds.candidates)))) {
        kinds.candidates = nullptr;
    }
    return kinds;
}

void ReleaseElementKinds(ElementKinds &kinds)
{
    if (kinds.reading) {
        kinds.reading->Release();
    }
    if (kinds.candidates) {
        kinds.candidates->Release();
    }
}

// Called when the IME is about to show an element. Drawing is refused before the kind is known, so
// kinds this code does not handle are hidden as well. A candidate list raises ime_candref, which
// UIElementSink_EndUIElement lowers again.
HRESULT STDMETHODCALLTYPE UIElementSink_BeginUIElement(TSFSink *sink, DWORD dwUIElementId, BOOL *pbShow)
{
    GUX_VideoData *videodata = sink->data;
    ITfUIElement *element = UILess_GetUIElement(videodata, dwUIElementId);
    if (!element) {
        return E_INVALIDARG;
    }
    if (pbShow) {
        *pbShow = FALSE; /* the IME must not draw it */
    }
    ElementKinds kinds = QueryElementKinds(element);
    if (kinds.reading) {
        BSTR bstr = nullptr;
        if (SUCCEEDED(kinds.reading->GetString(&bstr)) && bstr) {
            SysFreeString(bstr);
        }
    } else if (kinds.candidates) {
        ++videodata->ime_candref;
        UILess_GetCandidateList(videodata, kinds.candidates);
    }
    ReleaseElementKinds(kinds);
    element->Release();
    return S_OK;
}

// Takes over the new reading when a reading element changes and sends it with the composition. For
// a candidate list only the composition is sent again.
HRESULT STDMETHODCALLTYPE UIElementSink_UpdateUIElement(TSFSink *sink, DWORD dwUIElementId)
{
    GUX_VideoData *videodata = sink->data;
    ITfUIElement *element = UILess_GetUIElement(videodata, dwUIElementId);
    if (!element) {
        return E_INVALIDARG;
    }
    ElementKinds kinds = QueryElementKinds(element);
    if (kinds.reading) {
        BSTR bstr = nullptr;
        if (SUCCEEDED(kinds.reading->GetString(&bstr)) && bstr) {
            const size_t len = GUX_wcslen(bstr);
            const size_t max = GUX_IME_READINGSTRING_LEN - 1;
            // The string has no length limit of its own, so it is cut to the buffer with one unit
            // left for the terminator.
            const size_t keep = len < max ? len : max;
            GUX_memcpy(videodata->ime_readingstring, bstr, keep * sizeof(WCHAR));
            CutUTF16(videodata->ime_readingstring, keep, keep);
            IME_SendEditingEvent(videodata);
            // GetString hands over ownership of the string, so it is freed here once copied.
            SysFreeString(bstr);
        }
    } else if (kinds.candidates) {
        UILess_GetCandidateList(videodata, kinds.candidates);
    }
    ReleaseElementKinds(kinds);
    element->Release();
    return S_OK;
}

// Ends an element: a reading is emptied and the application told. Candidate lists are counted,
// since several may be open; only the end of the last one closes the list. With two open, the
// first end takes ime_candref from 2 to 1 and sends nothing.
HRESULT STDMETHODCALLTYPE UIElementSink_EndUIElement(TSFSink *sink, DWORD dwUIElementId)
{
    GUX_VideoData *videodata = sink->data;
    ITfUIElement *element = UILess_GetUIElement(videodata, dwUIElementId);
    if (!element) {
        return E_INVALIDARG;
    }
    ElementKinds kinds = QueryElementKinds(element);
    if (kinds.reading) {
        videodata->ime_readingstring[0] = 0;
        IME_SendEditingEvent(videodata);
    }
    if (kinds.candidates) {
        /* An end without a matching begin (or a repeated one) must not wrap the count. */
        if (videodata->ime_candref > 0) {
            --videodata->ime_candref;
            if (videodata->ime_candref == 0) {
                IME_CloseCandidateList(videodata);
            }
        }
    }
    ReleaseElementKinds(kinds);
    element->Release();
    return S_OK;
}

// Called when an input profile is switched. Only a keyboard profile that is becoming active
// reloads the layout data; a profile being deactivated or of another category just leads to the
// composition being sent again.
HRESULT STDMETHODCALLTYPE IPPASink_OnActivated(TSFSink *sink, DWORD dwProfileType, LANGID langid, REFCLSID clsid,
                                               REFGUID catid, REFGUID guidProfile, HKL hkl, DWORD dwFlags)
{
    GUX_VideoData *videodata = sink->data;
    if (IsEqualIID(catid, GUID_TFCAT_TIP_KEYBOARD) && (dwFlags & TF_IPSINK_FLAG_ACTIVE)) {
        IME_InputLangChanged(videodata);
    }
    IME_HideCandidateList(videodata);
    return S_OK;
}

// The order must match UIElementSinkVtbl. The tables are constant and hold no state, so any number
// of sinks can share one.
constexpr UIElementSinkVtbl vtUIElementSink = {
    UIElementSink_QueryInterface, TSFSink_AddRef,
    TSFSink_Release,              UIElementSink_BeginUIElement,
    UIElementSink_UpdateUIElement, UIElementSink_EndUIElement,
};

constexpr IPPASinkVtbl vtIPPASink = {
    IPPASink_QueryInterface,
    TSFSink_AddRef,
    TSFSink_Release,
    IPPASink_OnActivated,
};

// The first reference belongs to the caller. Returns null if memory runs out.
TSFSink *CreateSink(const void *vtbl, GUX_VideoData *videodata)
{
    TSFSink *sink = static_cast<TSFSink *>(GUX_malloc(sizeof(TSFSink)));
    if (sink) {
        sink->lpVtbl = vtbl;
        sink->refcount = 1;
        sink->data = videodata;
    }
    return sink;
}

// Undoes UILess_SetupSinks. The sinks are unadvised while the thread manager still exists, then
// the manager is deactivated and released, and the driver's own references to the sinks go last.
// Pointers and cookies are reset, so a second call finds nothing to do.
void UILess_ReleaseSinks(GUX_VideoData *videodata)
{
    ITfSource *source = nullptr;
    if (videodata->ime_threadmgrex &&
        SUCCEEDED(videodata->ime_threadmgrex->QueryInterface(IID_ITfSource, reinterpret_cast<void **>(&source))) &&
        source) {
        if (videodata->ime_uielemsinkcookie != kNoCookie) {
            source->UnadviseSink(videodata->ime_uielemsinkcookie);
        }
        if (videodata->ime_alpnsinkcookie != kNoCookie) {
            source->UnadviseSink(videodata->ime_alpnsinkcookie);
        }
        videodata->ime_uielemsinkcookie = kNoCookie;
        videodata->ime_alpnsinkcookie = kNoCookie;
        source->Release();
        videodata->ime_threadmgrex->Deactivate();
        videodata->ime_threadmgrex->Release();
        videodata->ime_threadmgrex = nullptr;
    }
    if (videodata->ime_uielemsink) {
        TSFSink_Release(videodata->ime_uielemsink);
        videodata->ime_uielemsink = nullptr;
    }
    if (videodata->ime_ippasink) {
        TSFSink_Release(videodata->ime_ippasink);
        videodata->ime_ippasink = nullptr;
    }
}

// Creates the thread manager and both sinks and registers them. UI-less mode is switched on only
// when both registrations succeed; after a failure the IMM32 path remains in use. Objects made
// before the failure stay in videodata, where UILess_ReleaseSinks finds them.
void UILess_SetupSinks(GUX_VideoData *videodata)
{
    if (FAILED(CoCreateInstance(CLSID_TF_ThreadMgr, nullptr, CLSCTX_INPROC_SERVER, IID_ITfThreadMgrEx,
                                reinterpret_cast<void **>(&videodata->ime_threadmgrex)))) {
        videodata->ime_threadmgrex = nullptr;
        return;
    }
    TfClientId clientid = 0;
    // The flag limits activation to text services that support UI elements, the ones whose windows
    // a sink can suppress.
    if (FAILED(videodata->ime_threadmgrex->ActivateEx(&clientid, TF_TMAE_UIELEMENTENABLEDONLY))) {
        return;
    }
    videodata->ime_uielemsink = CreateSink(&vtUIElementSink, videodata);
    videodata->ime_ippasink = CreateSink(&vtIPPASink, videodata);
    if (!videodata->ime_uielemsink || !videodata->ime_ippasink) {
        return;
    }
    ITfSource *source = nullptr;
    if (SUCCEEDED(videodata->ime_threadmgrex->QueryInterface(IID_ITfSource, reinterpret_cast<void **>(&source))) &&
        source) {
        if (SUCCEEDED(source->AdviseSink(IID_ITfUIElementSink, reinterpret_cast<IUnknown *>(videodata->ime_uielemsink),
                                         &videodata->ime_uielemsinkcookie))) {
            if (SUCCEEDED(source->AdviseSink(IID_ITfInputProcessorProfileActivationSink,
                                             reinterpret_cast<IUnknown *>(videodata->ime_ippasink),
                                             &videodata->ime_alpnsinkcookie))) {
                videodata->ime_uiless = GUX_TRUE;
            } else {
                videodata->ime_alpnsinkcookie = kNoCookie;
            }
        } else {
            videodata->ime_uielemsinkcookie = kNoCookie;
        }
        source->Release();
    }
}

} // namespace

// Gives access to the sink outside this file's private namespace. The caller owns the one
// reference and must release it.
TSFSink *TSFSink_CreateUIElementSink(GUX_VideoData *videodata)
{
    return CreateSink(&vtUIElementSink, videodata);
}

TSFSink *TSFSink_CreateIPPASink(GUX_VideoData *videodata)
{
    return CreateSink(&vtIPPASink, videodata);
}

/* ---------------------------------------------------------------- recognition */

void IME_ForgetId(void)
{
    // Makes the next IME_GetId work the id out again even for the same layout. This matters when
    // something other than the layout has changed, such as ime_uiless, because the cache is keyed
    // by the layout alone.
    id_hkl_prev = nullptr;
    id_cached = false;
    id_cache[0] = id_cache[1] = 0;
}

// Identifies the legacy Chinese IME of the current layout. Layout handle, file name and file
// version must all match the known lists; otherwise the result is 0. uIndex 0 asks for the id, 1
// for the low version word.
DWORD IME_GetId(GUX_VideoData *videodata, UINT uIndex)
{
    if (uIndex > 1) {
        return 0;
    }
    const HKL hkl = videodata->ime_hkl;
    if (id_cached && hkl == id_hkl_prev) {
        return id_cache[uIndex];
    }
    // The key is stored before the checks, so a rejected layout is remembered too: the next call
    // returns 0 without asking for the file again.
    id_hkl_prev = hkl;
    id_cached = true;
    id_cache[0] = id_cache[1] = 0;

    if (videodata->ime_uiless && LangOf(hkl) == LANG_CHT) {
        id_cache[0] = IMEID_CHT_VER_VISTA;
        return id_cache[uIndex];
    }
    // Drops the upper half of a 64-bit handle. Handles with the top bit set may arrive
    // sign-extended, 0xFFFFFFFFE0080404 for instance, and would not equal the 32-bit constants.
    const UINT_PTR layout = reinterpret_cast<UINT_PTR>(hkl) & 0xFFFFFFFFu;
    if (layout != 0xE0080404 && layout != 0xE0090404 && layout != 0xE00A0404 && layout != 0xE00B0404 &&
        layout != 0xE00E0804) {
        return 0;
    }
    char file[MAX_PATH + 1];
    GUX_memset(file, 0, sizeof(file));
    // An IME that exports GetReadingString gets no id, so its private memory is not read by
    // IME_GetReadingString.
    if (WIN_ime_api.ImmGetIMEFileNameA(hkl, file, MAX_PATH - 5) <= 0 || videodata->GetReadingString) {
        return 0;
    }
    static constexpr const char *names[] = {"TINTLGNT.IME", "CINTLGNT.IME", "MSTCIPHA.IME", "PINTLGNT.IME",
                                            "MSSCIPYA.IME"};
    bool known = false;
    for (const char *name : names) {
        // A fixed locale keeps the comparison independent of the user's language settings, where
        // upper and lower case may pair differently. The whole string must match, ignoring case.
        if (CompareStringA(MAKELCID(0x0409, SORT_DEFAULT), NORM_IGNORECASE, file, -1, name, -1) == CSTR_EQUAL) {
            known = true;
            break;
        }
    }
    if (!known) {
        return 0;
    }
    DWORD ms = 0, ls = 0;
    if (!WIN_ime_api.GetFileVersion(file, &ms, &ls)) {
        return 0;
    }
    // Brings the file version into the form of MakeImeVersion. Version 4.2 is stored as 0x00040002
    // and becomes 0x04020000; only the low byte of each half is kept.
    const DWORD ver = (((ms >> 16) & 0xFF) << 24) | ((ms & 0xFF) << 16);
    const WORD lang = LangOf(hkl);
    static constexpr DWORD cht_versions[] = {MakeImeVersion(4, 2), MakeImeVersion(4, 3), MakeImeVersion(4, 4),
                                             MakeImeVersion(5, 0), MakeImeVersion(5, 1), MakeImeVersion(5, 2),
                                             MakeImeVersion(6, 0)};
    static constexpr DWORD chs_versions[] = {MakeImeVersion(4, 1), MakeImeVersion(4, 2), MakeImeVersion(5, 3)};
    // Each language has its own list: 4.1 is accepted only for Simplified Chinese, 4.3 only for
    // Traditional, while 4.2 is in both.
    bool accepted = false;
    if (lang == LANG_CHT) {
        for (DWORD v : cht_versions) {
            accepted = accepted || ver == v;
        }
    } else if (lang == LANG_CHS) {
        for (DWORD v : chs_versions) {
            accepted = accepted || ver == v;
        }
    }
    if (!accepted) {
        return 0;
    }
    // For version 4.2 with Traditional Chinese this gives 0x04020000 | 0x0404 = 0x04020404, equal
    // to IMEID_CHT_VER42.
    id_cache[0] = ver | lang;
    id_cache[1] = ls;
    return id_cache[uIndex];
}

/* ---------------------------------------------------------------- life cycle */

void IME_ResetState(GUX_VideoData *videodata)
{
    // Sets the starting values without releasing anything. Run it before IME_Init or after
    // IME_Quit; on a live state the references held here would be lost.
    videodata->ime_com_initialized = GUX_FALSE;
    videodata->ime_threadmgr = nullptr;
    videodata->ime_initialized = GUX_FALSE;
    videodata->ime_enabled = GUX_FALSE;
    videodata->ime_available = GUX_FALSE;
    videodata->ime_hwnd_main = nullptr;
    videodata->ime_hwnd_current = nullptr;
    videodata->ime_himc = nullptr;
    videodata->ime_composition[0] = 0;
    videodata->ime_readingstring[0] = 0;
    videodata->ime_cursor = 0;
    videodata->ime_candref = 0;
    videodata->ime_hkl = nullptr;
    videodata->ime_himm32 = nullptr;
    videodata->GetReadingString = nullptr;
    videodata->ShowReadingWindow = nullptr;
    videodata->ImmLockIMC = nullptr;
    videodata->ImmUnlockIMC = nullptr;
    videodata->ImmLockIMCC = nullptr;
    videodata->ImmUnlockIMCC = nullptr;
    videodata->ime_uiless = GUX_FALSE;
    videodata->ime_threadmgrex = nullptr;
    // Not 0: UILess_EnableUIUpdates would take that for a registered sink and do nothing.
    videodata->ime_uielemsinkcookie = kNoCookie;
    videodata->ime_alpnsinkcookie = kNoCookie;
    videodata->ime_uielemsink = nullptr;
    videodata->ime_ippasink = nullptr;
}

// Prepares input methods for the main window and leaves them disabled until IME_Enable. A second
// call returns at once. Without imm32.dll or an input context the state still counts as
// initialised but not available, and IME_HandleMessage then ignores its messages.
void IME_Init(GUX_VideoData *videodata, HWND hwnd)
{
    if (videodata->ime_initialized) {
        return;
    }
    videodata->ime_hwnd_main = hwnd;
    if (SUCCEEDED(WIN_CoInitialize())) {
        // Remembered so that IME_Quit calls CoUninitialize only for an initialisation that
        // succeeded.
        videodata->ime_com_initialized = GUX_TRUE;
        if (FAILED(CoCreateInstance(CLSID_TF_ThreadMgr, nullptr, CLSCTX_INPROC_SERVER, IID_ITfThreadMgr,
                                    reinterpret_cast<void **>(&videodata->ime_threadmgr)))) {
            videodata->ime_threadmgr = nullptr;
        }
    }
    // Set before the calls to IME_Disable below, which return at once while it is false.
    videodata->ime_initialized = GUX_TRUE;
    videodata->ime_himm32 = GUX_LoadObject("imm32.dll");
    if (!videodata->ime_himm32) {
        videodata->ime_available = GUX_FALSE;
        GUX_ClearError();
        return;
    }
    videodata->ImmLockIMC = reinterpret_cast<GUX_ImmLockIMCFn>(GUX_LoadFunction(videodata->ime_himm32, "ImmLockIMC"));
    videodata->ImmUnlockIMC =
        reinterpret_cast<GUX_ImmUnlockIMCFn>(GUX_LoadFunction(videodata->ime_himm32, "ImmUnlockIMC"));
    videodata->ImmLockIMCC =
        reinterpret_cast<GUX_ImmLockIMCCFn>(GUX_LoadFunction(videodata->ime_himm32, "ImmLockIMCC"));
    videodata->ImmUnlockIMCC =
        reinterpret_cast<GUX_ImmUnlockIMCCFn>(GUX_LoadFunction(videodata->ime_himm32, "ImmUnlockIMCC"));

    // Must precede IME_Disable, which also needs ime_hwnd_current.
    IME_SetWindow(videodata, hwnd);
    videodata->ime_himc = WIN_ime_api.ImmGetContext(hwnd);
    WIN_ime_api.ImmReleaseContext(hwnd, videodata->ime_himc); /* only the handle is kept */
    if (!videodata->ime_himc) {
        videodata->ime_available = GUX_FALSE;
        IME_Disable(videodata, hwnd);
        return;
    }
    videodata->ime_available = GUX_TRUE;
    // The layout comes first because IME_SetupAPI loads the IME file that belongs to ime_hkl.
    IME_UpdateInputLocale(videodata);
    IME_SetupAPI(videodata);
    UILess_SetupSinks(videodata);
    IME_UpdateInputLocale(videodata);
    IME_Disable(videodata, hwnd);
}

// Turns input methods on for the current window. If no input context was found at start-up, the
// call disables them instead.
void IME_Enable(GUX_VideoData *videodata, HWND hwnd)
{
    if (!videodata->ime_initialized || !videodata->ime_hwnd_current) {
        return;
    }
    if (!videodata->ime_available) {
        IME_Disable(videodata, hwnd);
        return;
    }
    // The saved context was taken from the main window, so it is attached only there; another
    // window keeps its own.
    if (videodata->ime_hwnd_current == videodata->ime_hwnd_main) {
        WIN_ime_api.ImmAssociateContext(videodata->ime_hwnd_current, videodata->ime_himc);
    }
    videodata->ime_enabled = GUX_TRUE;
    IME_UpdateInputLocale(videodata);
    UILess_EnableUIUpdates(videodata);
}

void IME_Disable(GUX_VideoData *videodata, HWND hwnd)
{
    if (!videodata->ime_initialized || !videodata->ime_hwnd_current) {
        return;
    }
    // Cancelled while the context is still attached. Once the window has none, ImmGetContext would
    // return null and the composition could not be reached.
    IME_ClearComposition(videodata);
    if (videodata->ime_hwnd_current == videodata->ime_hwnd_main) {
        // A window without a context gets no input method processing, so keys arrive as plain
        // input.
        WIN_ime_api.ImmAssociateContext(videodata->ime_hwnd_current, nullptr);
    }
    videodata->ime_enabled = GUX_FALSE;
    UILess_DisableUIUpdates(videodata);
}

// Releases in reverse: sinks and their manager, the window's context, the library, the TSF thread
// manager and last COM, since the interface pointers must be released before CoUninitialize.
void IME_Quit(GUX_VideoData *videodata)
{
    if (!videodata->ime_initialized) {
        return;
    }
    UILess_ReleaseSinks(videodata);
    if (videodata->ime_hwnd_main) {
        // IME_Disable may have detached the context; the window gets back the one it had before
        // IME_Init.
        WIN_ime_api.ImmAssociateContext(videodata->ime_hwnd_main, videodata->ime_himc);
    }
    videodata->ime_hwnd_main = nullptr;
    videodata->ime_himc = nullptr;
    if (videodata->ime_himm32) {
        GUX_UnloadObject(videodata->ime_himm32);
        videodata->ime_himm32 = nullptr;
    }
    if (videodata->ime_threadmgr) {
        videodata->ime_threadmgr->Release();
        videodata->ime_threadmgr = nullptr;
    }
    if (videodata->ime_com_initialized) {
        CoUninitialize();
        videodata->ime_com_initialized = GUX_FALSE;
    }
    // From here on IME_HandleMessage ignores messages, and IME_Init may run again.
    videodata->ime_initialized = GUX_FALSE;
}

// Cancels the composition, closes the candidate list and tells the application that nothing is
// being edited. Without a current window or context it returns early and sends no event.
void IME_ClearComposition(GUX_VideoData *videodata)
{
    if (!videodata->ime_hwnd_current) {
        return;
    }
    HIMC himc = WIN_ime_api.ImmGetContext(videodata->ime_hwnd_current);
    if (!himc) {
        return;
    }
    WIN_ime_api.ImmNotifyIME(himc, NI_COMPOSITIONSTR, CPS_CANCEL, 0);
    // In UI-less mode composition and reading are also replaced by empty strings, each just a
    // terminator.
    if (videodata->ime_uiless) {
        WCHAR empty_comp[1] = {0};
        WCHAR empty_read[1] = {0};
        WIN_ime_api.ImmSetCompositionStringW(himc, SCS_SETSTR, empty_comp, sizeof(WCHAR), empty_read, sizeof(WCHAR));
    }
    WIN_ime_api.ImmNotifyIME(himc, NI_CLOSECANDIDATE, 0, 0);
    WIN_ime_api.ImmReleaseContext(videodata->ime_hwnd_current, himc);
    GUX_SendEditingText("", 0, 0);
}

/* ---------------------------------------------------------------- messages */

GUX_bool IME_HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM *lParam, GUX_VideoData *videodata)
{
    // Nothing is handled until input methods are initialised, available and enabled, so that
    // includes layout changes while they are disabled.
    if (!videodata || !videodata->ime_initialized || !videodata->ime_available || !videodata->ime_enabled) {
        return GUX_FALSE;
    }
    GUX_bool trap = GUX_FALSE;
    switch (msg) {
    case WM_INPUTLANGCHANGE:
        IME_InputLangChanged(videodata);
        break;
    case WM_IME_SETCONTEXT:
        *lParam = 0; /* the default processing shows none of the IME's windows */
        break;
    case WM_IME_STARTCOMPOSITION:
        trap = GUX_TRUE;
        break;
    case WM_IME_COMPOSITION: {
        trap = GUX_TRUE;
        HIMC himc = WIN_ime_api.ImmGetContext(hwnd);
        // One message may carry both committed text and the start of the next composition. The
        // result goes first: it uses the same buffer and empties it, and would otherwise wipe out
        // the new composition before it was sent.
        if (*lParam & GCS_RESULTSTR) {
            IME_SendInputEvent(videodata, himc);
        }
        if (*lParam & GCS_COMPSTR) {
            // In UI-less mode the element sink maintains the reading, so clearing it here would
            // lose it.
            if (!videodata->ime_uiless) {
                videodata->ime_readingstring[0] = 0;
            }
            IME_GetCompositionString(videodata, himc, GCS_COMPSTR);
            IME_SendEditingEvent(videodata);
        }
        WIN_ime_api.ImmReleaseContext(hwnd, himc);
        break;
    }
    case WM_IME_ENDCOMPOSITION:
        // The empty editing text lets the application remove what it was showing, also when the
        // composition was cancelled without a result. The message is not trapped.
        videodata->ime_composition[0] = 0;
        videodata->ime_readingstring[0] = 0;
        videodata->ime_cursor = 0;
        GUX_SendEditingText("", 0, 0);
        break;
    case WM_IME_NOTIFY:
        switch (wParam) {
        case IMN_SETCONVERSIONMODE:
        case IMN_SETOPENSTATUS:
            IME_UpdateInputLocale(videodata);
            break;
        case IMN_OPENCANDIDATE:
        case IMN_CHANGECANDIDATE:
            // In UI-less mode candidate lists are reported through the element sink instead.
            if (videodata->ime_uiless) {
                break;
            }
            trap = GUX_TRUE;
            IME_ShowCandidateList(videodata);
            break;
        case IMN_CLOSECANDIDATE:
            trap = GUX_TRUE;
            IME_HideCandidateList(videodata);
            break;
        case IMN_PRIVATE: {
            const DWORD dwId = IME_GetId(videodata, 0);
            // Outside UI-less mode a private notification is the cue to read the reading again,
            // which also sends an editing event.
            if (!videodata->ime_uiless) {
                IME_GetReadingString(videodata, hwnd);
            }
            // Which private notifications are trapped depends on the IME's version: a value of 1
            // is trapped for 4.2 but not for 5.1, where 16 is. An unrecognised IME has id 0 and
            // none of its private notifications are trapped.
            switch (dwId) {
            case IMEID_CHT_VER42:
            case IMEID_CHT_VER43:
            case IMEID_CHT_VER44:
            case IMEID_CHS_VER41:
            case IMEID_CHS_VER42:
                if (*lParam == 1 || *lParam == 2) {
                    trap = GUX_TRUE;
                }
                break;
            case IMEID_CHT_VER50:
            case IMEID_CHT_VER51:
            case IMEID_CHT_VER52:
            case IMEID_CHT_VER60:
            case IMEID_CHS_VER53:
                if (*lParam == 16 || *lParam == 17 || *lParam == 26 || *lParam == 27 || *lParam == 28) {
                    trap = GUX_TRUE;
                }
                break;
            default:
                break;
            }
            break;
        }
        default:
            trap = GUX_TRUE;
            break;
        }
        break;
    default:
        break;
    }
    return trap;
}
