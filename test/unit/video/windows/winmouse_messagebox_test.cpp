/* winmouse_messagebox_test.cpp: the Windows message box: the classic dialog template byte by byte, and both dialog paths driven by keys and clicks. */
#include <gtest/gtest.h>

#include "GUX.h"
#include "video/windows/GUX_windowsmessagebox.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

/* Little-endian writer for the expected template. */
struct Bytes
{
    std::vector<Uint8> b;
    void w8(Uint8 v) { b.push_back(v); }
    void w16(Uint16 v)
    {
        w8((Uint8)(v & 0xFF));
        w8((Uint8)(v >> 8));
    }
    void w32(Uint32 v)
    {
        w16((Uint16)(v & 0xFFFF));
        w16((Uint16)(v >> 16));
    }
    void wstr(const char16_t *s)
    {
        for (; *s; ++s) {
            w16(*s);
        }
        w16(0);
    }
    void align4()
    {
        while (b.size() % 4) {
            w8(0);
        }
    }
    void item(Uint32 style, Sint16 x, Sint16 y, Sint16 cx, Sint16 cy, Uint32 id, Uint16 cls)
    {
        align4();
        w32(0); /* help id */
        w32(0); /* extended style */
        w32(style);
        w16((Uint16)x);
        w16((Uint16)y);
        w16((Uint16)cx);
        w16((Uint16)cy);
        w32(id);
        w16(0xFFFF);
        w16(cls);
    }
};

WIN_MessageBoxLayout FixedLayout()
{
    WIN_MessageBoxLayout layout;
    std::memset(&layout, 0, sizeof(layout));
    layout.base_unit_x = 8; /* dialog units: x / 2, y / 2 */
    layout.base_unit_y = 16;
    layout.font_pointsize = 9;
    layout.font_weight = 400;
    layout.font_italic = 0;
    layout.font_charset = 1;
    wcscpy(layout.font_face, L"Tahoma");
    layout.icon = 32515; /* IDI_EXCLAMATION */
    layout.icon_w = 32;
    layout.icon_h = 32;
    layout.text = { 72, 16, 172, 50 };
    layout.width = 272;
    layout.height = 72;
    return layout;
}

TEST(WinMessageBoxTemplate, IsBuiltByteByByte)
{
    const GUX_MessageBoxButtonData buttons[] = {
        { GUX_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 7, "O&K" },
        { GUX_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 9, "No" },
    };
    const GUX_MessageBoxData data = { GUX_MESSAGEBOX_WARNING, nullptr, "Hi", "A&B", 2, buttons, nullptr };
    const WIN_MessageBoxLayout layout = FixedLayout();

    Bytes e;
    /* header */
    e.w16(1);
    e.w16(0xFFFF);
    e.w32(0);
    e.w32(0);
    e.w32(0x00C00848);
    e.w16(4);   /* icon, text, two buttons */
    e.w16(0);   /* x */
    e.w16(0);   /* y */
    e.w16(136); /* 272 px */
    e.w16(57);  /* 72 + 42 px */
    e.w16(0);   /* menu */
    e.w16(0);   /* class */
    e.wstr(u"Hi");
    /* font */
    e.w16(9);
    e.w16(400);
    e.w8(0);
    e.w8(1);
    e.wstr(u"Tahoma");
    /* icon at (20, 20), 32 x 32, title = the icon's ordinal */
    e.item(0x50020003, 10, 10, 16, 16, 0xFFFFFFFE, 0x82);
    e.w16(0xFFFF);
    e.w16(32515);
    e.w16(0);
    /* message, no & doubling: the control shows no prefixes */
    e.item(0x50022080, 36, 8, 50, 17, 0xFFFFFFFF, 0x82);
    e.wstr(u"A&B");
    e.w16(0);
    /* buttons from the end of the array, left to right from x = 272 - 200, under the icon
       (which is taller than the text) at y = 72 + 4 */
    e.item(0x50030000, 36, 38, 44, 13, 100, 0x80); /* "No": group, not default */
    e.wstr(u"No");
    e.w16(0);
    e.item(0x50010001, 86, 38, 44, 13, 101, 0x80); /* "O&K": the Return button is the default */
    e.wstr(u"O&&K");
    e.w16(0);

    WIN_DialogData *dialog = WIN_CreateMessageBoxTemplate(&data, &layout);
    ASSERT_NE(dialog, nullptr) << GUX_GetError();
    EXPECT_EQ((void *)dialog->lpDialog, (void *)dialog->data);
    EXPECT_EQ(dialog->numbuttons, 2);
    ASSERT_EQ(dialog->used, e.b.size());
    for (size_t i = 0; i < e.b.size(); ++i) {
        ASSERT_EQ(dialog->data[i], e.b[i]) << "byte " << i;
    }
    WIN_FreeDialogData(dialog);
}

/* A message far beyond the first growth steps: every piece must land whole and the control
   count must reach the header that moved with the buffer. */
TEST(WinMessageBoxTemplate, LongMessageGrowsTheBufferUntilItFits)
{
    const size_t len = 200000; /* 400 KB of UTF-16, several growth steps at once */
    std::string message(len, 'x');
    message[len - 1] = 'y';
    const GUX_MessageBoxButtonData button = { 0, 1, "OK" };
    const GUX_MessageBoxData data = { 0, nullptr, nullptr, message.c_str(), 1, &button, nullptr };
    WIN_MessageBoxLayout layout = FixedLayout();
    layout.icon = 0;

    WIN_DialogData *dialog = WIN_CreateMessageBoxTemplate(&data, &layout);
    ASSERT_NE(dialog, nullptr) << GUX_GetError();
    EXPECT_EQ((void *)dialog->lpDialog, (void *)dialog->data);
    EXPECT_EQ(dialog->lpDialog->cDlgItems, 2);
    EXPECT_GE(dialog->size, dialog->used);

    /* the message's text follows its control record and class */
    const WIN_DialogHeader *header = dialog->lpDialog;
    EXPECT_EQ(header->style, 0x00C00848u);
    const Uint8 *end = dialog->data + dialog->used;
    const Uint8 *found = nullptr;
    const Uint8 pattern[] = { 'x', 0, 'x', 0, 'x', 0, 'x', 0 };
    for (const Uint8 *p = dialog->data; p + sizeof(pattern) <= end; p += 2) {
        if (std::memcmp(p, pattern, sizeof(pattern)) == 0) {
            found = p;
            break;
        }
    }
    ASSERT_NE(found, nullptr);
    const char16_t *text = reinterpret_cast<const char16_t *>(found);
    for (size_t i = 0; i + 1 < len; ++i) {
        ASSERT_EQ(text[i], u'x') << "unit " << i;
    }
    EXPECT_EQ(text[len - 1], u'y');
    EXPECT_EQ(text[len], 0);
    /* ... and the button after it is intact */
    const char16_t ok[] = u"OK";
    EXPECT_EQ(std::memcmp(end - 2 - sizeof(ok), ok, sizeof(ok)), 0);
    WIN_FreeDialogData(dialog);
}

TEST(WinMessageBoxTemplate, RefusesMoreButtonsThanTheTemplateCounts)
{
    const GUX_MessageBoxButtonData button = { 0, 1, "OK" };
    const GUX_MessageBoxData data = { 0, nullptr, "t", "m", WIN_MAX_MESSAGEBOX_BUTTONS + 1, &button, nullptr };
    int id = 0;
    EXPECT_EQ(WIN_ShowClassicMessageBox(&data, &id), -1);
    EXPECT_STREQ(GUX_GetError(), "Number of butons exceeds limit of 65435");
}

/* ------------------------------------------------------------------ shown dialogs */

bool HaveDisplay()
{
    char buf[64];
    return GetEnvironmentVariableA("DISPLAY", buf, sizeof(buf)) > 0;
}

enum class Path { Task, Classic, Public };

/* Where the system has the task dialog, its path must show it rather than fall back. */
bool TaskDialogAvailable()
{
    HMODULE comctl = LoadLibraryW(L"Comctl32.dll");
    const bool available = comctl && GetProcAddress(comctl, "TaskDialogIndirect");
    if (comctl) {
        FreeLibrary(comctl);
    }
    return available;
}

struct Action
{
    enum Kind { Key, Click } kind;
    WORD vk;          /* for Key */
    const char *text; /* for Click: the button's window text as the dialog holds it */
};

struct BoxCase
{
    const char *name;
    std::vector<GUX_MessageBoxButtonData> buttons;
    Action action;
    int expected;
    bool classic_only; /* the task dialog cannot be closed without an Escape button */
    Uint32 flags = 0;  /* the icon */
};

struct FoundDialog
{
    const wchar_t *title;
    HWND hwnd;
};

BOOL CALLBACK FindDialog(HWND hwnd, LPARAM lParam)
{
    FoundDialog *f = reinterpret_cast<FoundDialog *>(lParam);
    wchar_t title[128];
    if (IsWindowVisible(hwnd) && GetWindowTextW(hwnd, title, 128) > 0 && wcscmp(title, f->title) == 0) {
        f->hwnd = hwnd;
        return FALSE;
    }
    return TRUE;
}

struct ButtonSearch
{
    std::wstring text;
    HWND found = nullptr;
    std::vector<std::pair<LONG, std::wstring>> all; /* left edge, text */
    std::vector<HWND> hwnds;
};

BOOL CALLBACK FindButtons(HWND hwnd, LPARAM lParam)
{
    ButtonSearch *s = reinterpret_cast<ButtonSearch *>(lParam);
    wchar_t cls[32];
    wchar_t text[128];
    GetClassNameW(hwnd, cls, 32);
    if (_wcsicmp(cls, L"Button") != 0 || !IsWindowVisible(hwnd)) {
        return TRUE;
    }
    GetWindowTextW(hwnd, text, 128);
    RECT r;
    GetWindowRect(hwnd, &r);
    s->all.emplace_back(r.left, text);
    s->hwnds.push_back(hwnd);
    if (s->text == text) {
        s->found = hwnd;
    }
    return TRUE;
}

std::wstring Widen(const char *s)
{
    wchar_t buf[256];
    MultiByteToWideChar(CP_UTF8, 0, s, -1, buf, 256);
    return buf;
}

/* Runs on its own thread while the dialog is up on the test's thread: waits for the dialog,
   records the buttons left to right, then presses the key or clicks the button. */
void Drive(DWORD thread, const wchar_t *title, Action action, std::vector<std::wstring> *order, std::atomic<bool> *done,
           std::atomic<bool> *timed_out)
{
    FoundDialog f = { title, nullptr };
    for (int i = 0; i < 1000 && !f.hwnd && !*done; ++i) {
        EnumThreadWindows(thread, FindDialog, reinterpret_cast<LPARAM>(&f));
        if (!f.hwnd) {
            Sleep(10);
        }
    }
    if (!f.hwnd) {
        return; /* the dialog never came; the show call reports why */
    }
    Sleep(50); /* let the dialog finish its initialisation and focus */

    ButtonSearch search;
    if (action.kind == Action::Click) {
        search.text = Widen(action.text);
    }
    EnumChildWindows(f.hwnd, FindButtons, reinterpret_cast<LPARAM>(&search));
    std::sort(search.all.begin(), search.all.end());
    for (auto &b : search.all) {
        order->push_back(b.second);
    }

    if (action.kind == Action::Key) {
        GUITHREADINFO info;
        info.cbSize = sizeof(info);
        HWND target = f.hwnd;
        if (GetGUIThreadInfo(thread, &info) && info.hwndFocus) {
            target = info.hwndFocus;
        }
        PostMessageW(target, WM_KEYDOWN, action.vk, 1);
        PostMessageW(target, WM_KEYUP, action.vk, (LPARAM)0xC0000001);
    } else if (search.found) {
        PostMessageW(search.found, BM_CLICK, 0, 0);
    }

    /* Never leave the test hanging on a dialog that ignored us (closing a window takes Wine
       about 2 s without a window manager). */
    for (int i = 0; i < 2000 && !*done; ++i) {
        Sleep(10);
    }
    if (!*done) {
        *timed_out = true;
        ButtonSearch again;
        EnumChildWindows(f.hwnd, FindButtons, reinterpret_cast<LPARAM>(&again));
        if (!again.hwnds.empty()) {
            PostMessageW(again.hwnds.front(), BM_CLICK, 0, 0);
        }
    }
}

class WinMessageBoxShown : public ::testing::TestWithParam<Path>
{
protected:
    void SetUp() override
    {
        if (!HaveDisplay()) {
            GTEST_SKIP() << "DISPLAY is not set: showing a dialog under Wine needs an X server";
        }
    }

    /* 0 with *answer set, -1 on failure, 1 when the task dialog is not available. */
    static int Show(Path path, const BoxCase &c, int *answer, std::vector<std::wstring> *order, bool *timed_out)
    {
        const std::wstring wtitle = Widen(c.name);
        GUX_MessageBoxData data = { c.flags, nullptr, c.name, "Pick one", (int)c.buttons.size(), c.buttons.data(), nullptr };
        std::atomic<bool> done{ false };
        std::atomic<bool> late{ false };
        std::thread driver(Drive, GetCurrentThreadId(), wtitle.c_str(), c.action, order, &done, &late);
        int result;
        switch (path) {
        case Path::Task:
            result = WIN_ShowTaskDialog(&data, answer);
            break;
        case Path::Classic:
            result = WIN_ShowClassicMessageBox(&data, answer);
            break;
        default:
            result = GUX_ShowMessageBox(&data, answer);
            break;
        }
        done = true;
        driver.join();
        *timed_out = late;
        return result;
    }
};

const GUX_MessageBoxButtonData kBoth = { GUX_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | GUX_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0,
                                         "OK" };
const std::vector<GUX_MessageBoxButtonData> kThree = { { 0, 0, "Zero" }, { 0, 1, "One" }, { 0, 5, "A&B" } };
const std::vector<GUX_MessageBoxButtonData> kYesNo = { { GUX_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 3, "Yes" },
                                                       { GUX_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 4, "No" } };

TEST_P(WinMessageBoxShown, AnswersTheChosenButton)
{
    const Path path = GetParam();
    const BoxCase cases[] = {
        { "single Return", { kBoth }, { Action::Key, VK_RETURN, nullptr }, 0, false },
        { "single Escape", { kBoth }, { Action::Key, VK_ESCAPE, nullptr }, 0, false, GUX_MESSAGEBOX_ERROR },
        { "click zero", kThree, { Action::Click, 0, "Zero" }, 0, false },
        { "click one", kThree, { Action::Click, 0, "One" }, 1, false, GUX_MESSAGEBOX_INFORMATION },
        { "click ampersand", kThree, { Action::Click, 0, "A&&B" }, 5, false },
        { "yes no Return", kYesNo, { Action::Key, VK_RETURN, nullptr }, 3, false, GUX_MESSAGEBOX_WARNING },
        { "yes no Escape", kYesNo, { Action::Key, VK_ESCAPE, nullptr }, 4, false },
        { "no flags Escape", { { 0, 1, "A" }, { 0, 2, "B" } }, { Action::Key, VK_ESCAPE, nullptr }, -1, true },
        { "negative id", { { 0, -7, "Minus" }, { 0, 8, "Plus" } }, { Action::Click, 0, "Minus" }, -7, false },
    };
    for (const BoxCase &c : cases) {
        if (c.classic_only && path != Path::Classic) {
            continue;
        }
        /* The public function only adds the way there: two cases show that it arrives. */
        if (path == Path::Public && c.name != std::string("single Return") && c.name != std::string("yes no Escape")) {
            continue;
        }
        SCOPED_TRACE(c.name);
        int answer = 12345;
        std::vector<std::wstring> order;
        bool timed_out = false;
        const int result = Show(path, c, &answer, &order, &timed_out);
        if (path == Path::Task && result == 1 && !TaskDialogAvailable()) {
            GTEST_SKIP() << "the task dialog is not available here";
        }
        ASSERT_EQ(result, 0) << GUX_GetError();
        EXPECT_FALSE(timed_out) << "the dialog ignored the key or click";
        EXPECT_EQ(answer, c.expected);
        if (c.name == std::string("click zero")) {
            /* shown in reverse array order */
            const std::vector<std::wstring> reversed = { L"A&&B", L"One", L"Zero" };
            EXPECT_EQ(order, reversed);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, WinMessageBoxShown, ::testing::Values(Path::Task, Path::Classic, Path::Public),
                         [](const ::testing::TestParamInfo<Path> &info) {
                             switch (info.param) {
                             case Path::Task:
                                 return std::string("TaskDialog");
                             case Path::Classic:
                                 return std::string("Classic");
                             default:
                                 return std::string("ShowMessageBox");
                             }
                         });

} // namespace
