/* winevents_ime_test.cpp: the IME state machine fed with canned compositions, reading strings and TSF elements through the IMM32 table. */
#include <gtest/gtest.h>

#include "GUX.h"
#include "video/windows/GUX_windowsime.h"
#include "video/windows/GUX_windowstsf.h"

#include <oleauto.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

/* ---------------------------------------------------------------- a canned input method */

struct FakeIme
{
    std::u16string composition;
    std::u16string result;
    // Counted in UTF-16 units from the start of the composition, not in bytes.
    int cursor = 0;
    HKL hkl = reinterpret_cast<HKL>(static_cast<UINT_PTR>(0x04090409));
    const char *file = "";
    DWORD version_ms = 0, version_ls = 0;
    int lock_calls = 0;
};

FakeIme fake;
// Both handles are arbitrary non-null values. The fakes ignore them, so they must not reach a real
// IMM32 or window call.
const HIMC kContext = reinterpret_cast<HIMC>(static_cast<UINT_PTR>(0x4242));
const HWND kWindow = reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x1010));

HIMC WINAPI FakeGetContext(HWND)
{
    return kContext;
}
BOOL WINAPI FakeReleaseContext(HWND, HIMC)
{
    return TRUE;
}
HIMC WINAPI FakeAssociateContext(HWND, HIMC)
{
    return nullptr;
}
LONG WINAPI FakeGetCompositionString(HIMC, DWORD index, LPVOID buf, DWORD buflen)
{
    if (index == GCS_CURSORPOS) {
        // For the cursor the return value is the answer itself, not a byte count, and the buffer
        // is left alone.
        return fake.cursor;
    }
    // Every index other than the cursor and the result string falls through to the composition.
    const std::u16string &s = (index == GCS_RESULTSTR) ? fake.result : fake.composition;
    /* Like the system: as much as fits, in bytes. */
    DWORD bytes = static_cast<DWORD>(s.size() * sizeof(char16_t));
    if (bytes > buflen) {
        // Clearing the low bit keeps whole UTF-16 units: a buffer of 7 bytes receives 6, which is
        // 3 units.
        bytes = buflen & ~1u;
    }
    if (buf) {
        std::memcpy(buf, s.data(), bytes);
    }
    // The count excludes a terminator and none is written, so the caller has to end the string
    // itself.
    return static_cast<LONG>(bytes);
}
BOOL WINAPI FakeSetCompositionString(HIMC, DWORD, LPVOID, DWORD, LPVOID, DWORD)
{
    return TRUE;
}
BOOL WINAPI FakeNotify(HIMC, DWORD, DWORD, DWORD)
{
    return TRUE;
}
BOOL WINAPI FakeSetCompositionWindow(HIMC, LPCOMPOSITIONFORM)
{
    return TRUE;
}
UINT WINAPI FakeGetIMEFileName(HKL, LPSTR buf, UINT buflen)
{
    const size_t n = std::strlen(fake.file);
    // The terminator must fit too. Otherwise nothing is copied and 0 reports the failure.
    if (n + 1 > buflen) {
        return 0;
    }
    std::memcpy(buf, fake.file, n + 1);
    return static_cast<UINT>(n);
}
HKL WINAPI FakeGetKeyboardLayout(DWORD)
{
    return fake.hkl;
}
BOOL FakeGetFileVersion(const char *, DWORD *ms, DWORD *ls)
{
    *ms = fake.version_ms;
    *ls = fake.version_ls;
    // A high version word of 0 doubles as "no version information", which one of the IME_GetId
    // cases relies on.
    return fake.version_ms != 0;
}

/* The legacy IME's private block: at byte 24 a pointer to its state, which holds the reading
   text at +56 and its length at +156. */
struct LegacyState
{
    // Large enough for the last field used: the 4-byte length at 156 ends at byte 160.
    Uint8 bytes[200];
};
LegacyState legacy_state;
Uint8 legacy_private[64];
WIN_INPUTCONTEXT legacy_context;

void *WINAPI FakeLockIMC(HIMC)
{
    // The counter lets a test prove whether the private block was looked at.
    ++fake.lock_calls;
    return &legacy_context;
}
BOOL WINAPI FakeUnlockIMC(HIMC)
{
    return TRUE;
}
LPVOID WINAPI FakeLockIMCC(HIMCC)
{
    // The same block is returned whatever handle comes in, so the handle's value does not matter.
    return legacy_private;
}
BOOL WINAPI FakeUnlockIMCC(HIMCC)
{
    return TRUE;
}

/* ---------------------------------------------------------------- the fixture */

std::u16string Units(const char16_t *s)
{
    return std::u16string(s);
}

// A flat copy of one text event, which lets a test compare both event types after the queue has
// been emptied. For GUX_TEXTINPUT the start and length are 0.
struct Posted
{
    Uint32 type;
    std::string text;
    int start, length;
};

class WinIme : public ::testing::Test
{
protected:
    GUX_VideoData data;

    void SetUp() override
    {
        ASSERT_EQ(GUX_Init(GUX_INIT_EVENTS), 0) << GUX_GetError();
        GUX_EventState(GUX_TEXTINPUT, GUX_ENABLE);
        GUX_EventState(GUX_TEXTEDITING, GUX_ENABLE);
        // The fake is global and keeps what the previous test put in. It must be reset before its
        // layout is copied into data below.
        fake = FakeIme();
        WIN_ime_api.ImmGetContext = FakeGetContext;
        WIN_ime_api.ImmReleaseContext = FakeReleaseContext;
        WIN_ime_api.ImmAssociateContext = FakeAssociateContext;
        WIN_ime_api.ImmGetCompositionStringW = FakeGetCompositionString;
        WIN_ime_api.ImmSetCompositionStringW = FakeSetCompositionString;
        WIN_ime_api.ImmNotifyIME = FakeNotify;
        WIN_ime_api.ImmSetCompositionWindow = FakeSetCompositionWindow;
        WIN_ime_api.ImmGetIMEFileNameA = FakeGetIMEFileName;
        WIN_ime_api.GetKeyboardLayout = FakeGetKeyboardLayout;
        WIN_ime_api.GetFileVersion = FakeGetFileVersion;
        // The tests change layout, file and version behind the same table, so an id remembered
        // from an earlier one must not survive.
        IME_ForgetId();

        // Clearing has to come first, since it would wipe out the flags and handles that are set
        // after it.
        std::memset(&data, 0, sizeof(data));
        IME_ResetState(&data);
        /* As IME_Init leaves it for a window with an input context, text input on. */
        data.ime_initialized = GUX_TRUE;
        data.ime_available = GUX_TRUE;
        data.ime_enabled = GUX_TRUE;
        data.ime_hwnd_main = data.ime_hwnd_current = kWindow;
        data.ime_himc = kContext;
        data.ime_hkl = fake.hkl;
    }

    void TearDown() override
    {
        WIN_ResetIMEApi();
        IME_ForgetId();
        GUX_Quit();
    }

    // The handler gets the address of this function's own copy of lParam, so a change it makes is
    // lost. Tests that check lParam call IME_HandleMessage directly.
    GUX_bool Send(UINT msg, WPARAM wParam, LPARAM lParam)
    {
        return IME_HandleMessage(kWindow, msg, wParam, &lParam, &data);
    }

    // Takes the text events off the queue in the order they were posted. Calling it between steps
    // keeps the events of one step from being counted in the next.
    static std::vector<Posted> Drain()
    {
        std::vector<Posted> out;
        GUX_Event e;
        while (GUX_PeepEvents(&e, 1, GUX_GETEVENT, GUX_TEXTEDITING, GUX_TEXTINPUT) == 1) {
            if (e.type == GUX_TEXTEDITING) {
                out.push_back({e.type, e.edit.text, e.edit.start, e.edit.length});
            } else {
                out.push_back({e.type, e.text.text, 0, 0});
            }
        }
        return out;
    }
};

TEST_F(WinIme, ReadingStringGoesInAtTheCursor)
{
    data.ime_uiless = GUX_TRUE; /* the reading string then survives a composition update */
    fake.composition = Units(u"ab");
    fake.cursor = 1;
    // Three units: the two letters and the terminator.
    std::memcpy(data.ime_readingstring, L"xy", 3 * sizeof(WCHAR));
    EXPECT_TRUE(Send(WM_IME_COMPOSITION, 0, GCS_COMPSTR));
    const auto events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, GUX_TEXTEDITING);
    EXPECT_EQ(events[0].text, "axyb");
    // The cursor was at 1 and the two reading units went in before it, so it moves to 1 + 2 = 3.
    EXPECT_EQ(events[0].start, 3);
    EXPECT_EQ(events[0].length, 0);
}

// The space goes when it is the unit at the cursor index. In the first case index 1 holds U+3000
// and it is dropped; with the cursor at 0 that index holds "a", so the space stays. The last case
// has a cursor beyond the end of the text, which must leave the text whole.
TEST_F(WinIme, IdeographicSpaceIsDroppedOnlyAtTheCursor)
{
    static const struct
    {
        const char16_t *composition;
        int cursor;
        // UTF-8. The literal with the space is split before its "b", because a hex escape would
        // otherwise take that letter as another digit.
        const char *expected;
    } cases[] = {
        {u"a\u3000b", 1, "ab"},
        {u"a\u3000b", 0, "a\xE3\x80\x80" "b"},
        {u"ab\u3000", 2, "ab"},
        {u"ab", 5, "ab"},
    };
    for (const auto &c : cases) {
        fake.composition = Units(c.composition);
        fake.cursor = c.cursor;
        EXPECT_TRUE(Send(WM_IME_COMPOSITION, 0, GCS_COMPSTR));
        const auto events = Drain();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].text, c.expected) << "cursor " << c.cursor;
    }
}

TEST_F(WinIme, CommittedTextComesBeforeTheNewComposition)
{
    fake.result = Units(u"\u65E5");
    fake.composition = Units(u"k");
    fake.cursor = 1;
    // Both flags arrive in one message. The application must receive the finished text first, or
    // the new composition would seem to be replaced by the old one's result.
    EXPECT_TRUE(Send(WM_IME_COMPOSITION, 0, GCS_RESULTSTR | GCS_COMPSTR));
    const auto events = Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, GUX_TEXTINPUT);
    EXPECT_EQ(events[0].text, "\xE6\x97\xA5");
    EXPECT_EQ(events[1].type, GUX_TEXTEDITING);
    EXPECT_EQ(events[1].text, "k");
    EXPECT_EQ(events[1].start, 1);
}

TEST_F(WinIme, LongStringsAreCutWithoutSplittingASurrogatePair)
{
    /* Eleven 3-byte characters: the text event keeps ten (30 bytes). */
    fake.result = std::u16string(11, u'\u65E5');
    EXPECT_TRUE(Send(WM_IME_COMPOSITION, 0, GCS_RESULTSTR));
    auto events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text.size(), 30u);

    /* 40 units of composition: 31 reach the event. */
    fake.composition = std::u16string(40, u'a');
    // The flags name the composition only, so the result string still held by the fake is not
    // posted again.
    EXPECT_TRUE(Send(WM_IME_COMPOSITION, 0, GCS_COMPSTR));
    events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, std::string(31, 'a'));

    /* A pair across the 31-unit cut is left out whole, so the rest still converts. */
    fake.composition = std::u16string(30, u'a') + u"\U0001F600" + u"b";
    EXPECT_TRUE(Send(WM_IME_COMPOSITION, 0, GCS_COMPSTR));
    events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, std::string(30, 'a'));

    /* The same when the reading string pushes the pair over the edge. */
    data.ime_uiless = GUX_TRUE;
    // Two reading units, 28 letters and the pair make 32 units, one over the limit. The cursor at
    // 0 puts the reading string in front, and dropping the whole pair leaves 30 units.
    fake.composition = std::u16string(28, u'a') + u"\U0001F600";
    fake.cursor = 0;
    std::memcpy(data.ime_readingstring, L"xy", 3 * sizeof(WCHAR));
    EXPECT_TRUE(Send(WM_IME_COMPOSITION, 0, GCS_COMPSTR));
    events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, "xy" + std::string(28, 'a'));
}

TEST_F(WinIme, TextInputOffLeavesEveryMessageToTheDefaultProcessing)
{
    data.ime_enabled = GUX_FALSE;
    fake.composition = Units(u"a");
    // A local variable is passed by address so that the test can see that the handler left it
    // untouched.
    LPARAM lParam = GCS_COMPSTR;
    EXPECT_FALSE(IME_HandleMessage(kWindow, WM_IME_COMPOSITION, 0, &lParam, &data));
    EXPECT_EQ(lParam, GCS_COMPSTR);
    lParam = static_cast<LPARAM>(ISC_SHOWUIALL);
    EXPECT_FALSE(IME_HandleMessage(kWindow, WM_IME_SETCONTEXT, 1, &lParam, &data));
    EXPECT_EQ(lParam, static_cast<LPARAM>(ISC_SHOWUIALL));
    EXPECT_FALSE(IME_HandleMessage(kWindow, WM_IME_STARTCOMPOSITION, 0, &lParam, &data));
    EXPECT_TRUE(Drain().empty());
}

TEST_F(WinIme, MessagesConsumedOrPassedOnAsTheTableSays)
{
    LPARAM lParam = static_cast<LPARAM>(ISC_SHOWUIALL);
    // The message still goes on to the default processing, but with its display flags cleared.
    // Both halves matter: the return value alone would not hide anything.
    EXPECT_FALSE(IME_HandleMessage(kWindow, WM_IME_SETCONTEXT, 1, &lParam, &data));
    EXPECT_EQ(lParam, 0) << "the IME's own windows stay hidden";

    // The same notification can go either way: opening a candidate list is consumed normally but
    // passed on when data.ime_uiless is set.
    static const struct
    {
        UINT msg;
        WPARAM wParam;
        bool uiless;
        bool consumed;
    } cases[] = {
        {WM_IME_STARTCOMPOSITION, 0, false, true},
        {WM_IME_ENDCOMPOSITION, 0, false, false},
        {WM_IME_NOTIFY, IMN_OPENCANDIDATE, false, true},
        {WM_IME_NOTIFY, IMN_OPENCANDIDATE, true, false},
        {WM_IME_NOTIFY, IMN_CHANGECANDIDATE, false, true},
        {WM_IME_NOTIFY, IMN_CLOSECANDIDATE, true, true},
        {WM_IME_NOTIFY, IMN_SETOPENSTATUS, false, false},
        {WM_IME_NOTIFY, IMN_SETCONVERSIONMODE, false, false},
        {WM_IME_NOTIFY, IMN_SETCANDIDATEPOS, false, true},
        {WM_IME_NOTIFY, IMN_PRIVATE, false, false},
        {WM_KEYDOWN, 'A', false, false},
    };
    for (const auto &c : cases) {
        // Set for every row, since data is shared and a value left by the previous row would
        // change the outcome.
        data.ime_uiless = c.uiless ? GUX_TRUE : GUX_FALSE;
        EXPECT_EQ(Send(c.msg, c.wParam, 0) != GUX_FALSE, c.consumed) << "message 0x" << std::hex << c.msg << " wParam " << c.wParam;
    }
    /* The end of a composition empties it for the application. */
    const auto events = Drain();
    // Several rows may post events, so the test looks for at least one empty edit instead of
    // fixing the number or the order.
    bool saw_empty = false;
    for (const auto &e : events) {
        saw_empty = saw_empty || (e.type == GUX_TEXTEDITING && e.text.empty());
    }
    EXPECT_TRUE(saw_empty);
}

TEST_F(WinIme, LegacyReadingStringIsClampedAndNeverReadIn64BitProcesses)
{
    /* A recognised Traditional Chinese IME, version 4.2. */
    fake.hkl = reinterpret_cast<HKL>(static_cast<UINT_PTR>(0xE0080404u));
    fake.file = "tintlgnt.ime";
    fake.version_ms = 0x00040002;
    data.ime_hkl = fake.hkl;
    // The id joins version and language: 0x00040002 gives 4 and 2, hence 0x0402 in the high word,
    // and the low word 0x0404 comes from the layout handle.
    ASSERT_EQ(IME_GetId(&data, 0), 0x04020404u);

    // These four pointers live in the window data, not in WIN_ime_api, so the fixture's table does
    // not cover them.
    data.ImmLockIMC = FakeLockIMC;
    data.ImmUnlockIMC = FakeUnlockIMC;
    data.ImmLockIMCC = FakeLockIMCC;
    data.ImmUnlockIMCC = FakeUnlockIMCC;
    std::memset(&legacy_state, 0, sizeof(legacy_state));
    // Twenty letters, "a" to "t", are more than the 15 units the reading string keeps, so a clamp
    // shows in the result.
    for (int i = 0; i < 20; ++i) {
        reinterpret_cast<WCHAR *>(legacy_state.bytes + 56)[i] = static_cast<WCHAR>('a' + i);
    }
    const DWORD bogus_length = 0xFFFFFFF0u; /* whatever the IME's memory says */
    std::memcpy(legacy_state.bytes + 156, &bogus_length, sizeof(bogus_length));
    const Uint8 *state = legacy_state.bytes;
    std::memset(legacy_private, 0, sizeof(legacy_private));
    // Copies the pointer itself, not the state it points to, into the block. Its width is that of
    // the running process.
    std::memcpy(legacy_private + 24, &state, sizeof(state));
    std::memset(&legacy_context, 0, sizeof(legacy_context));
    legacy_context.hPrivate = reinterpret_cast<HIMCC>(legacy_private);

    EXPECT_TRUE(Send(WM_IME_NOTIFY, IMN_PRIVATE, 1)) << "the recognised IME's private notification is consumed";
    // The message and wParam are the same as above; lParam alone decides that this one is not
    // consumed.
    EXPECT_FALSE(Send(WM_IME_NOTIFY, IMN_PRIVATE, 3));
#if defined(_WIN64)
    EXPECT_EQ(fake.lock_calls, 0) << "32-bit layouts must not be read by a 64-bit process";
    EXPECT_EQ(data.ime_readingstring[0], 0);
#else
    EXPECT_GT(fake.lock_calls, 0);
    // The claimed length is far beyond the buffer, yet 15 units are stored, "a" to "o".
    EXPECT_EQ(GUX_wcslen(data.ime_readingstring), 15u);
    const auto events = Drain();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().text, "abcdefghijklmno");
#endif
}

TEST_F(WinIme, UnrecognisedImesGetIdZero)
{
    static const struct
    {
        UINT_PTR hkl;
        const char *file;
        DWORD ms;
    } cases[] = {
        {0x04090409, "TINTLGNT.IME", 0x00040002}, /* not one of the legacy layouts */
        {0xE0080404, "OTHER.IME", 0x00040002},    /* unknown file */
        {0xE0080404, "TINTLGNT.IME", 0x00040009}, /* version not accepted */
        {0xE0080404, "TINTLGNT.IME", 0},          /* no version */
        {0xE00E0804, "MSSCIPYA.IME", 0x00040002}, /* Simplified Chinese 4.2 */
    };
    // Paired with cases by index, so a row added to one array needs its partner at the same place
    // in the other.
    const DWORD expected[] = {0, 0, 0, 0, 0x04020804};
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        // Three rows share the layout 0xE0080404, so an id remembered from one could answer for
        // the next without looking at the file or version.
        IME_ForgetId();
        fake.hkl = reinterpret_cast<HKL>(cases[i].hkl);
        fake.file = cases[i].file;
        fake.version_ms = cases[i].ms;
        data.ime_hkl = fake.hkl;
        EXPECT_EQ(IME_GetId(&data, 0), expected[i]) << cases[i].file;
    }
}

/* ---------------------------------------------------------------- TSF UI-less elements */

class FakeCandidates : public GUX_ITfCandidateListUIElement
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **ppv) override
    {
        if (IsEqualIID(riid, GUX_IID_ITfCandidateListUIElement) || IsEqualIID(riid, IID_ITfUIElement) ||
            IsEqualIID(riid, IID_IUnknown)) {
            *ppv = this;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The reference counts are made up. The fakes are global objects that are never deleted, so
    // nothing depends on the balance.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetDescription(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetGUID(GUID *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Show(WINBOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsShown(WINBOOL *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetUpdatedFlags(DWORD *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDocumentMgr(ITfDocumentMgr **) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCount(UINT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSelection(UINT *) override { return E_NOTIMPL; }
    // The content queries all refuse, so the tests cover the counting of candidate lists and not
    // the text in them.
    HRESULT STDMETHODCALLTYPE GetString(UINT, BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPageIndex(UINT *, UINT, UINT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetPageIndex(UINT *, UINT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCurrentPage(UINT *) override { return E_NOTIMPL; }
};

class FakeReading : public GUX_ITfReadingInformationUIElement
{
public:
    // Set by a test before it triggers an update. It must stay valid until GetString has copied
    // it.
    const wchar_t *text = L"";
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **ppv) override
    {
        if (IsEqualIID(riid, GUX_IID_ITfReadingInformationUIElement) || IsEqualIID(riid, IID_ITfUIElement) ||
            IsEqualIID(riid, IID_IUnknown)) {
            *ppv = this;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetDescription(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetGUID(GUID *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Show(WINBOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsShown(WINBOOL *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetUpdatedFlags(DWORD *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetContext(ITfContext **) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetString(BSTR *str) override
    {
        *str = SysAllocString(text);
        // Each call hands out a newly allocated BSTR, which the caller owns and must release with
        // SysFreeString.
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetMaxReadingStringLength(UINT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetErrorIndex(UINT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsVerticalOrderPreferred(BOOL *) override { return E_NOTIMPL; }
};

FakeCandidates candidates_element;
FakeReading reading_element;
// The tests use 99 as an unknown id, so neither constant may take that value.
constexpr DWORD kCandidatesId = 1, kReadingId = 2;

/* Only the slots the sinks call are filled: QueryInterface of the thread manager, and the
   element manager's QueryInterface, AddRef, Release and GetUIElement. */
struct FakeComObject
{
    // Must be the first field: a COM call reads the table pointer from the start of the object and
    // then picks the method by its slot.
    void *const *vtbl;
};

HRESULT STDMETHODCALLTYPE MgrGetUIElement(FakeComObject *, DWORD id, ITfUIElement **element)
{
    if (id == kCandidatesId) {
        *element = &candidates_element;
        return S_OK;
    }
    if (id == kReadingId) {
        *element = &reading_element;
        return S_OK;
    }
    *element = nullptr;
    return E_INVALIDARG;
}
ULONG STDMETHODCALLTYPE MgrAddRef(FakeComObject *)
{
    return 2;
}
ULONG STDMETHODCALLTYPE MgrRelease(FakeComObject *)
{
    return 1;
}
// Answers any interface id with the same object, so it does not check what the sink asks for.
HRESULT STDMETHODCALLTYPE MgrQueryInterface(FakeComObject *self, REFIID, void **ppv)
{
    *ppv = self;
    return S_OK;
}
// The positions are fixed by the interface: three IUnknown slots, then three that stay null, then
// GetUIElement at index 6. Moving an entry would send calls to the wrong function, and calling a
// null slot would crash.
void *const element_mgr_vtbl[] = {reinterpret_cast<void *>(MgrQueryInterface), reinterpret_cast<void *>(MgrAddRef),
                                  reinterpret_cast<void *>(MgrRelease),        nullptr,
                                  nullptr,                                     nullptr,
                                  reinterpret_cast<void *>(MgrGetUIElement)};
FakeComObject element_mgr = {element_mgr_vtbl};

HRESULT STDMETHODCALLTYPE ThreadMgrQueryInterface(FakeComObject *, REFIID riid, void **ppv)
{
    if (IsEqualIID(riid, IID_ITfUIElementMgr)) {
        *ppv = &element_mgr;
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}
// The table ends after its first slot. Even AddRef or Release on this object would read past the
// array.
void *const thread_mgr_vtbl[] = {reinterpret_cast<void *>(ThreadMgrQueryInterface)};
FakeComObject thread_mgr = {thread_mgr_vtbl};

class WinImeTsf : public WinIme
{
protected:
    TSFSink *sink = nullptr;
    ITfUIElementSink *ui = nullptr;

    void SetUp() override
    {
        // The base must run first, because it clears data and would erase the fields set here.
        WinIme::SetUp();
        data.ime_uiless = GUX_TRUE;
        data.ime_threadmgrex = reinterpret_cast<ITfThreadMgrEx *>(&thread_mgr);
        sink = TSFSink_CreateUIElementSink(&data);
        ASSERT_NE(sink, nullptr);
        ui = reinterpret_cast<ITfUIElementSink *>(sink);
    }

    void TearDown() override
    {
        if (ui) {
            // Expects the last reference, so each test has to give back every one it takes on this
            // sink.
            EXPECT_EQ(ui->Release(), 0u);
        }
        // The fake thread manager has no Release slot, so the pointer is removed before the common
        // teardown runs.
        data.ime_threadmgrex = nullptr;
        WinIme::TearDown();
    }
};

TEST_F(WinImeTsf, CandidateCountFollowsBeginAndEndAndNeverWraps)
{
    BOOL show = TRUE;
    EXPECT_EQ(ui->BeginUIElement(kCandidatesId, &show), S_OK);
    EXPECT_FALSE(show) << "the IME must not draw its own list";
    EXPECT_EQ(data.ime_candref, 1u);
    EXPECT_EQ(ui->EndUIElement(kCandidatesId), S_OK);
    EXPECT_EQ(data.ime_candref, 0u);
    // Throws away what the begin and end posted, so that the emptiness check below concerns the
    // unmatched end alone.
    Drain();

    /* An end with none open: the count stays at 0 and nothing is posted. */
    EXPECT_EQ(ui->EndUIElement(kCandidatesId), S_OK);
    EXPECT_EQ(data.ime_candref, 0u);
    EXPECT_TRUE(Drain().empty());

    // MgrGetUIElement knows no element 99, and all three sink calls must report the error.
    EXPECT_EQ(ui->BeginUIElement(99, &show), E_INVALIDARG);
    EXPECT_EQ(ui->UpdateUIElement(99), E_INVALIDARG);
    EXPECT_EQ(ui->EndUIElement(99), E_INVALIDARG);
}

TEST_F(WinImeTsf, ReadingElementKeepsFifteenUnitsAndEndsEmpty)
{
    reading_element.text = L"abcdefghijklmnopqrst";
    EXPECT_EQ(ui->UpdateUIElement(kReadingId), S_OK);
    EXPECT_EQ(GUX_wcslen(data.ime_readingstring), 15u);
    auto events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, "abcdefghijklmno");
    // The composition is empty and its cursor is 0, so the start is just the length of the reading
    // string.
    EXPECT_EQ(events[0].start, 15);

    /* A surrogate pair across the 15-unit cut is left out whole. */
    reading_element.text = L"abcdefghijklmn\U0001F600";
    // Fourteen letters and a pair make 16 units. Keeping 15 would leave half the pair, so the
    // string ends at 14.
    EXPECT_EQ(ui->UpdateUIElement(kReadingId), S_OK);
    EXPECT_EQ(GUX_wcslen(data.ime_readingstring), 14u);
    Drain();

    EXPECT_EQ(ui->EndUIElement(kReadingId), S_OK);
    EXPECT_EQ(data.ime_readingstring[0], 0);
    // The end must also post an empty edit, or the application would go on showing the old reading
    // text.
    events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, "");
}

TEST_F(WinImeTsf, QueryInterfaceAnswersOnlyForItsOwnInterface)
{
    // Starts as a non-null value, so the check for null after the refused query proves that the
    // sink cleared it.
    void *out = &out;
    EXPECT_EQ(ui->QueryInterface(IID_ITfUIElementSink, nullptr), E_INVALIDARG);
    EXPECT_EQ(ui->QueryInterface(IID_ITfSource, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(ui->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, ui);
    // The successful query added a reference to the fixture's own. Releasing it here leaves the
    // one that TearDown expects.
    EXPECT_EQ(ui->Release(), 1u);

    TSFSink *ippa = TSFSink_CreateIPPASink(&data);
    ASSERT_NE(ippa, nullptr);
    auto *activation = reinterpret_cast<ITfInputProcessorProfileActivationSink *>(ippa);
    // The two kinds of sink must not answer for each other's interface, since their method tables
    // differ.
    EXPECT_EQ(activation->QueryInterface(IID_ITfUIElementSink, &out), E_NOINTERFACE);
    EXPECT_EQ(activation->QueryInterface(IID_ITfInputProcessorProfileActivationSink, &out), S_OK);
    EXPECT_EQ(activation->Release(), 1u);
    // Creation gave one reference and the query a second, so the second release brings the count
    // to 0.
    EXPECT_EQ(activation->Release(), 0u);
}

} // namespace
