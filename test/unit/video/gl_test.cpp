// OpenGL and Vulkan front end: attributes, library references, extension and attribute queries, current contexts, Vulkan helpers.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "GUX.h"
#include "GUX_vulkan.h"
#include "dummy_video_fixture.h"
#include "video/GUX_video_gl_c.h"

namespace {

// ---- a fake OpenGL library behind the driver slots

struct FakeGL
{
    // The code under test chooses its path by this string. Tests change it to move between the
    // space-separated extension list and legacy queries (before 3) and the indexed list and
    // framebuffer queries (3 and later).
    std::string version = "2.1 Fake";
    std::string extensions;
    std::vector<std::string> indexed; // what glGetStringi serves
    // Shared by the integer and framebuffer queries. Only the name 0x821D is answered otherwise,
    // with the size of indexed.
    int integer = 0;                  // what the queries answer
    // Sticky: FakeGetError does not reset it, so a nonzero value fails every checked query until
    // the test changes it.
    unsigned error = 0;               // what glGetError answers
    // Grows with each integer query in call order and is never cleared by the fakes, so a test
    // that wants a fresh record must clear it.
    std::vector<unsigned> integer_names;
    // Holds only the latest framebuffer query, as target, attachment and name.
    std::vector<unsigned> fb_args;
    int proc_lookups = 0;
    // load_result matters only as zero or nonzero. A failing load is still counted in loads.
    int loads = 0, unloads = 0, load_result = 0;
    int make_current_calls = 0, deletes = 0, swaps = 0;
    // The last pair handed to the driver. Null means either that no call has come yet or that the
    // last call cleared the current context.
    GUX_Window *made_window = nullptr;
    GUX_GLContext made_context = nullptr;
    bool missing_getstringi = false;
};
// The GL entry points carry no user data, so the fakes reach their state through this global. They
// use it unchecked, so they may run only while GLTest has it set.
FakeGL *gl = nullptr;

// The returned pointer borrows the string's buffer and goes stale as soon as a test assigns a new
// version or extension list.
const Uint8 *GUX_GLAPIENTRY FakeGetString(unsigned name)
{
    if (name == 0x1F02) {
        return reinterpret_cast<const Uint8 *>(gl->version.c_str());
    }
    return name == 0x1F03 ? reinterpret_cast<const Uint8 *>(gl->extensions.c_str()) : nullptr;
}
// The name is ignored. An index at or past the end gives null, so reading one entry too many is
// visible to the caller.
const Uint8 *GUX_GLAPIENTRY FakeGetStringi(unsigned name, unsigned index)
{
    return index < gl->indexed.size() ? reinterpret_cast<const Uint8 *>(gl->indexed[index].c_str()) : nullptr;
}
void GUX_GLAPIENTRY FakeGetIntegerv(unsigned pname, int *params)
{
    // The name is recorded before the answer is chosen, so count requests for the indexed list
    // appear in integer_names too.
    gl->integer_names.push_back(pname);
    *params = pname == 0x821D ? (int)gl->indexed.size() : gl->integer;
}
void GUX_GLAPIENTRY FakeGetFramebufferAttachmentParameteriv(unsigned target, unsigned attachment, unsigned pname, int *params)
{
    gl->fb_args = { target, attachment, pname };
    *params = gl->integer;
}
unsigned GUX_GLAPIENTRY FakeGetError(void)
{
    return gl->error;
}

// Counts each lookup before comparing names, so a failed lookup counts as well. That lets a test
// prove with proc_lookups == 0 that the library was not consulted at all.
void *FakeGetProcAddress(GUX_VideoDevice *, const char *proc)
{
    ++gl->proc_lookups;
    const std::string p = proc;
    if (p == "glGetString") return reinterpret_cast<void *>(FakeGetString);
    // Stands for a library that reports a new version but lacks the indexed entry point.
    if (p == "glGetStringi") return gl->missing_getstringi ? nullptr : reinterpret_cast<void *>(FakeGetStringi);
    if (p == "glGetIntegerv") return reinterpret_cast<void *>(FakeGetIntegerv);
    if (p == "glGetError") return reinterpret_cast<void *>(FakeGetError);
    if (p == "glGetFramebufferAttachmentParameteriv") return reinterpret_cast<void *>(FakeGetFramebufferAttachmentParameteriv);
    return nullptr;
}
int FakeLoadLibrary(GUX_VideoDevice *dev, const char *path)
{
    ++gl->loads;
    // The path is stored even when the load is about to fail. A null path is replaced by a fixed
    // name, so driver_path is not left empty.
    GUX_strlcpy(dev->gl_config.driver_path, path ? path : "default-gl", sizeof(dev->gl_config.driver_path));
    return gl->load_result ? GUX_SetError("fake load failed") : 0;
}
void FakeUnloadLibrary(GUX_VideoDevice *)
{
    ++gl->unloads;
}
// Never reset between tests, so handles do not repeat within a run: the first is 0x101, the next
// 0x102.
int context_serial = 0;
// The handle is just a number in pointer form. It is non-null and comparable, but must not be
// dereferenced or freed.
GUX_GLContext FakeCreateContext(GUX_VideoDevice *, GUX_Window *)
{
    return reinterpret_cast<GUX_GLContext>((intptr_t)(0x100 + ++context_serial));
}
int FakeMakeCurrent(GUX_VideoDevice *, GUX_Window *window, GUX_GLContext context)
{
    ++gl->make_current_calls;
    gl->made_window = window;
    gl->made_context = context;
    return 0;
}
int FakeSwapWindow(GUX_VideoDevice *, GUX_Window *)
{
    ++gl->swaps;
    return 0;
}
// Counts without looking at the handle, so a test can only tell how often the driver was asked,
// not for which context.
void FakeDeleteContext(GUX_VideoDevice *, GUX_GLContext)
{
    ++gl->deletes;
}
// Doubling makes the slot's answer differ from the window's own size: 30x20 becomes 60x40. Both
// outputs are written unchecked, so the front end has to supply real pointers even where its
// caller passed null.
void FakeDrawableSize(GUX_VideoDevice *, GUX_Window *window, int *w, int *h)
{
    *w = window->w * 2;
    *h = window->h * 2;
}

// Starts with no GL slots filled, so a test can first check the behaviour of a driver without
// OpenGL and then call one of the install helpers. The slots sit in the device, which the base
// class fetches anew for each test, so they need no undoing.
class GLTest : public DummyVideoTest
{
protected:
    void SetUp() override
    {
        DummyVideoTest::SetUp();
        gl = &fake;
    }
    void TearDown() override
    {
        // Video must stop before gl is cleared: quitting calls the unload slot when references are
        // left, and FakeUnloadLibrary writes through gl.
        DummyVideoTest::TearDown();
        gl = nullptr;
    }
    void InstallLibrary()
    {
        dev->GL_LoadLibrary = FakeLoadLibrary;
        dev->GL_UnloadLibrary = FakeUnloadLibrary;
        dev->GL_GetProcAddress = FakeGetProcAddress;
    }
    void InstallContexts()
    {
        // An OpenGL window loads the library when it is created, so the context slots are of no
        // use without these.
        InstallLibrary();
        // The swap interval slots are left out on purpose of the checks in ContextsArePerThread,
        // which expect the "not supported" error.
        dev->GL_CreateContext = FakeCreateContext;
        dev->GL_MakeCurrent = FakeMakeCurrent;
        dev->GL_SwapWindow = FakeSwapWindow;
        dev->GL_DeleteContext = FakeDeleteContext;
    }
    // GoogleTest builds a new fixture object for each test, so counters and strings start from
    // their defaults every time.
    FakeGL fake;
};

// A plain TEST, so no fixture starts video. It relies on the other tests having stopped video in
// their TearDown.
TEST(GLNoVideo, EveryFunctionNeedsVideo)
{
    int v;
    unsigned n;
    VkSurfaceKHR s;
    // Each entry reports whether the call returned its failure value. The functions without a
    // result return true, so for them only the error text below is the check.
    const std::vector<std::function<bool()>> calls = {
        [] { return GUX_GL_LoadLibrary(nullptr) == -1; },
        [] { return GUX_GL_GetProcAddress("glGetString") == nullptr; },
        [&] { return GUX_GL_SetAttribute(GUX_GL_RED_SIZE, 8) == -1; },
        [&] { return GUX_GL_GetAttribute(GUX_GL_RED_SIZE, &v) == -1; },
        [] { return GUX_GL_CreateContext(nullptr) == nullptr; },
        [] { return GUX_GL_MakeCurrent(nullptr, nullptr) == -1; },
        [] { return GUX_GL_GetCurrentWindow() == nullptr; },
        [] { return GUX_GL_SetSwapInterval(1) == -1; },
        [] { return GUX_Vulkan_LoadLibrary(nullptr) == -1; },
        [] { return GUX_Vulkan_GetVkGetInstanceProcAddr() == nullptr; },
        [&] { return !GUX_Vulkan_GetInstanceExtensions(nullptr, &n, nullptr); },
        [&] { return !GUX_Vulkan_CreateSurface(nullptr, nullptr, &s); },
        [] { GUX_GL_ResetAttributes(); return true; },
        [] { GUX_GL_SwapWindow(nullptr); return true; },
        [] { GUX_GL_UnloadLibrary(); return true; },
    };
    // The entries have no names, so the index identifies a failure: 4, for example, is
    // GUX_GL_CreateContext(nullptr).
    for (size_t i = 0; i < calls.size(); ++i) {
        // Without this the message left by the previous entry would satisfy the check for a call
        // that set no error.
        GUX_ClearError();
        EXPECT_TRUE(calls[i]()) << i;
        EXPECT_STREQ(GUX_GetError(), "Video subsystem has not been initialized") << i;
    }
    // Kept out of the table because only their results are checked, not an error text.
    EXPECT_EQ(GUX_GL_GetSwapInterval(), 0);
    EXPECT_FALSE(GUX_GL_ExtensionSupported("GL_ARB_multitexture"));
}

TEST_F(GLTest, StoredAttributes)
{
    // A start value no getter should give, so an output that was never written shows up.
    int v = -5;
    EXPECT_EQ(GUX_GL_GetAttribute(GUX_GL_ACCELERATED_VISUAL, &v), 0);
    EXPECT_EQ(v, 1); // the default -1 reads as 1

    // set and get differ where the value is normalised: 7 for the accelerated visual reads back as
    // 1. The other rows come back unchanged, and no row needs the library loaded.
    struct Case {
        GUX_GLattr attr;
        int set, get;
    } cases[] = {
        { GUX_GL_ACCELERATED_VISUAL, 0, 0 },  { GUX_GL_ACCELERATED_VISUAL, 7, 1 },
        { GUX_GL_RETAINED_BACKING, 0, 0 },    { GUX_GL_CONTEXT_MAJOR_VERSION, 4, 4 },
        { GUX_GL_CONTEXT_MINOR_VERSION, 6, 6 }, { GUX_GL_CONTEXT_FLAGS, 15, 15 },
        { GUX_GL_CONTEXT_PROFILE_MASK, 4, 4 }, { GUX_GL_CONTEXT_PROFILE_MASK, 2, 2 },
        { GUX_GL_SHARE_WITH_CURRENT_CONTEXT, 1, 1 }, { GUX_GL_FRAMEBUFFER_SRGB_CAPABLE, 1, 1 },
        { GUX_GL_CONTEXT_RESET_NOTIFICATION, 1, 1 }, { GUX_GL_CONTEXT_NO_ERROR, 1, 1 },
    };
    for (const Case &c : cases) {
        // ASSERT rather than EXPECT, because after a failed call v could still hold the previous
        // row's value.
        ASSERT_EQ(GUX_GL_SetAttribute(c.attr, c.set), 0) << c.attr;
        ASSERT_EQ(GUX_GL_GetAttribute(c.attr, &v), 0) << c.attr;
        EXPECT_EQ(v, c.get) << c.attr;
    }

    // The ES switch is the profile mask, both ways.
    ASSERT_EQ(GUX_GL_SetAttribute(GUX_GL_CONTEXT_EGL, 1), 0);
    GUX_GL_GetAttribute(GUX_GL_CONTEXT_PROFILE_MASK, &v);
    EXPECT_EQ(v, GUX_GL_CONTEXT_PROFILE_ES);
    GUX_GL_GetAttribute(GUX_GL_CONTEXT_EGL, &v);
    EXPECT_EQ(v, 1);
    ASSERT_EQ(GUX_GL_SetAttribute(GUX_GL_CONTEXT_EGL, 0), 0);
    GUX_GL_GetAttribute(GUX_GL_CONTEXT_PROFILE_MASK, &v);
    // Switching ES off clears the mask to 0. It does not bring back the 2 that the last profile
    // row of the table had stored.
    EXPECT_EQ(v, 0);

    // Reset brings the defaults back; colour sizes are stored for the next context.
    GUX_GL_SetAttribute(GUX_GL_CONTEXT_MAJOR_VERSION, 9);
    GUX_GL_SetAttribute(GUX_GL_RED_SIZE, 8);
    // Read from the device directly: GUX_GL_GetAttribute would ask the GL library for the red
    // size, and none is loaded here.
    EXPECT_EQ(dev->gl_config.red_size, 8);
    GUX_GL_ResetAttributes();
    GUX_GL_GetAttribute(GUX_GL_CONTEXT_MAJOR_VERSION, &v);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(dev->gl_config.red_size, 3);
}

TEST_F(GLTest, RejectedAttributes)
{
    // The profile mask must be one known profile, so 3, which combines bits 1 and 2, is refused
    // although 2 alone is accepted. Flags may combine, but only within the low four bits: 15
    // passes in StoredAttributes, while 16 and -1 do not.
    struct Case {
        GUX_GLattr attr;
        int value;
        const char *message;
    } cases[] = {
        { GUX_GL_CONTEXT_PROFILE_MASK, 3, "Unknown OpenGL context profile 3" },
        { GUX_GL_CONTEXT_PROFILE_MASK, 8, "Unknown OpenGL context profile 8" },
        { GUX_GL_CONTEXT_FLAGS, 16, "Unknown OpenGL context flag 16" },
        { GUX_GL_CONTEXT_FLAGS, -1, "Unknown OpenGL context flag -1" },
        { (GUX_GLattr)27, 1, "Unknown OpenGL attribute" },
        { (GUX_GLattr)-1, 1, "Unknown OpenGL attribute" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GUX_GL_SetAttribute(c.attr, c.value), -1);
        EXPECT_EQ(Error(), c.message);
    }
    int v = 5;
    EXPECT_EQ(GUX_GL_GetAttribute((GUX_GLattr)27, &v), -1);
    EXPECT_EQ(Error(), "Unknown OpenGL attribute");
    // No library is loaded here, yet the message names the parameter, so the null check comes
    // before the library check.
    EXPECT_EQ(GUX_GL_GetAttribute(GUX_GL_RED_SIZE, nullptr), -1);
    EXPECT_EQ(Error(), "Parameter 'value' is invalid");
    // A queried attribute needs the library.
    EXPECT_EQ(GUX_GL_GetAttribute(GUX_GL_DEPTH_SIZE, &v), -1);
    EXPECT_EQ(Error(), "No GL driver has been loaded");
    // v was 5 before the failing calls. A failed getter leaves 0 behind, not the caller's old
    // value.
    EXPECT_EQ(v, 0);
}

TEST_F(GLTest, LibraryReferences)
{
    // With the slots empty both calls name the driver as the reason. Once the slots are filled,
    // the same lookup fails for a different reason: nothing has been loaded.
    EXPECT_EQ(GUX_GL_LoadLibrary(nullptr), -1);
    EXPECT_EQ(Error(), "No dynamic GL support in current GUX video driver (dummy)");
    EXPECT_EQ(GUX_GL_GetProcAddress("glGetString"), nullptr);
    EXPECT_EQ(Error(), "No dynamic GL support in current GUX video driver (dummy)");

    InstallLibrary();
    EXPECT_EQ(GUX_GL_GetProcAddress("glGetString"), nullptr);
    EXPECT_EQ(Error(), "No GL driver has been loaded");

    // Three references on one real load: the first stores the path "a", null accepts whatever is
    // loaded, and a repeated "a" matches. "b" differs, so it fails and adds no reference.
    ASSERT_EQ(GUX_GL_LoadLibrary("a"), 0);
    ASSERT_EQ(GUX_GL_LoadLibrary(nullptr), 0);
    ASSERT_EQ(GUX_GL_LoadLibrary("a"), 0);
    EXPECT_EQ(GUX_GL_LoadLibrary("b"), -1);
    EXPECT_EQ(Error(), "OpenGL library already loaded");
    EXPECT_EQ(fake.loads, 1);
    EXPECT_NE(GUX_GL_GetProcAddress("glGetString"), nullptr);
    EXPECT_EQ(GUX_GL_GetProcAddress("glUnknown"), nullptr);
    // The count goes 3, 2, 1 without touching the driver. Only the step from 1 to 0 calls the
    // unload slot.
    GUX_GL_UnloadLibrary();
    GUX_GL_UnloadLibrary();
    EXPECT_EQ(fake.unloads, 0);
    GUX_GL_UnloadLibrary();
    EXPECT_EQ(fake.unloads, 1);
    GUX_GL_UnloadLibrary(); // nothing left to give back
    EXPECT_EQ(fake.unloads, 1);

    // A failed load is undone through the unload slot and its result passed on.
    fake.load_result = -1;
    EXPECT_EQ(GUX_GL_LoadLibrary("c"), -1);
    EXPECT_EQ(Error(), "fake load failed");
    // One unload from the last reference above plus one for the failed load. The reference count
    // stays at 0, so a later load would start afresh.
    EXPECT_EQ(fake.unloads, 2);
    EXPECT_EQ(dev->gl_config.driver_loaded, 0);
}

TEST_F(GLTest, VideoQuitGivesBackWhatTheApplicationKept)
{
    InstallLibrary();
    dev->Vulkan_LoadLibrary = [](GUX_VideoDevice *, const char *) { return 0; };
    // The slot is a plain function pointer, so its lambda may not capture a local. A static can be
    // used without capture, but has to be reset by hand because it outlives the test.
    static int vk_unloaded;
    vk_unloaded = 0;
    dev->Vulkan_UnloadLibrary = [](GUX_VideoDevice *) { ++vk_unloaded; };
    ASSERT_EQ(GUX_GL_LoadLibrary(nullptr), 0);
    ASSERT_EQ(GUX_GL_LoadLibrary(nullptr), 0);
    ASSERT_EQ(GUX_Vulkan_LoadLibrary(nullptr), 0);
    // Two GL references are open, yet quitting calls the unload slot once, not once per reference.
    // The device is gone after this and dev is not fetched again, so nothing below may use it.
    GUX_VideoQuit();
    EXPECT_EQ(fake.unloads, 1);
    EXPECT_EQ(vk_unloaded, 1);
    ASSERT_EQ(GUX_VideoInit(nullptr), 0); // for the fixture's own stop
}

TEST_F(GLTest, ExtensionQueries)
{
    InstallLibrary();
    // Names that cannot be extensions are refused before the library is asked anything.
    for (const char *bad : { "", "GL_ARB multitexture", " GL_X" }) {
        EXPECT_FALSE(GUX_GL_ExtensionSupported(bad)) << bad;
    }
    // The refused names and null come back false before any entry point is looked up, as the
    // lookup count shows.
    EXPECT_FALSE(GUX_GL_ExtensionSupported(nullptr));
    EXPECT_EQ(fake.proc_lookups, 0);
    EXPECT_FALSE(GUX_GL_ExtensionSupported("GL_ARB_multitexture"));
    EXPECT_EQ(Error(), "No GL driver has been loaded");
    ASSERT_EQ(GUX_GL_LoadLibrary(nullptr), 0);

    // The list must be matched by whole words. In the first row the name is also the start of a
    // longer word, so the search has to go on past that hit to the real one at the end. In the
    // third row the name is only the tail of a word. The "10.0" row needs the whole major number:
    // its first digit alone would choose the empty old list.
    struct Case {
        const char *version, *list;
        std::vector<std::string> indexed;
        const char *name;
        bool supported;
    } cases[] = {
        { "2.1", "GL_ARB_multitexture_extra GL_EXT_x GL_ARB_multitexture", {}, "GL_ARB_multitexture", true },
        { "2.1", "GL_ARB_multitexture_extra GL_EXT_x", {}, "GL_ARB_multitexture", false },
        { "2.1", "GL_XGL_ARB_multitexture GL_EXT_x", {}, "GL_ARB_multitexture", false },
        { "2.1", "GL_ARB_multitexture", {}, "GL_ARB_multitexture", true },
        { "1.5", "", {}, "GL_EXT_x", false },
        // OpenGL 3 and later: the indexed list, compared whole.
        { "3.3 Core", "GL_EXT_x", { "GL_ARB_a", "GL_EXT_x_more" }, "GL_EXT_x", false },
        { "4.6", "", { "GL_ARB_a", "GL_EXT_x" }, "GL_EXT_x", true },
        { "10.0", "", { "GL_EXT_x" }, "GL_EXT_x", true },
    };
    // The library stays loaded while the strings change, so each call has to read the version and
    // list anew for the rows to pass.
    for (const Case &c : cases) {
        fake.version = c.version;
        fake.extensions = c.list;
        fake.indexed = c.indexed;
        EXPECT_EQ(GUX_GL_ExtensionSupported(c.name), c.supported) << c.version << " [" << c.list << "] " << c.name;
    }
    // The version is still "10.0" and the indexed list still contains GL_EXT_x from the last row,
    // so the missing entry point is the only cause of the refusal.
    fake.missing_getstringi = true;
    EXPECT_FALSE(GUX_GL_ExtensionSupported("GL_EXT_x"));
    fake.missing_getstringi = false;

    // The user's switch wins over the driver.
    fake.version = "2.1";
    fake.extensions = "GL_ARB_multitexture";
    // The variable has the extension's own name. "0" hides an extension the driver lists, while
    // "1" leaves it visible.
    GUX_setenv("GL_ARB_multitexture", "0", 1);
    EXPECT_FALSE(GUX_GL_ExtensionSupported("GL_ARB_multitexture"));
    GUX_setenv("GL_ARB_multitexture", "1", 1);
    EXPECT_TRUE(GUX_GL_ExtensionSupported("GL_ARB_multitexture"));
    GUX_setenv("GL_ARB_multitexture", "", 1);

    // The ES version a desktop context stands in for.
    struct ES {
        const char *list;
        int major, minor;
    } es[] = {
        { "GL_ARB_ES3_compatibility GL_ARB_ES3_2_compatibility", 3, 2 },
        { "GL_ARB_ES3_1_compatibility", 3, 1 },
        { "GL_ARB_ES3_compatibility", 3, 0 },
        { "GL_ARB_ES2_compatibility", 2, 0 },
    };
    for (const ES &e : es) {
        fake.extensions = e.list;
        // -1 shows an output the function failed to write, even for the rows that expect a minor
        // version of 0.
        int major = -1, minor = -1;
        GUX_GL_DeduceMaxSupportedESProfile(&major, &minor);
        EXPECT_EQ(major, e.major) << e.list;
        EXPECT_EQ(minor, e.minor) << e.list;
    }
    GUX_GL_UnloadLibrary();
}

TEST_F(GLTest, QueriedAttributes)
{
    InstallLibrary();
    ASSERT_EQ(GUX_GL_LoadLibrary(nullptr), 0);
    int v;
    // Every integer and framebuffer query now answers 8, so the checks below tell queries apart by
    // the recorded names, not by their values.
    fake.integer = 8;

    // Before OpenGL 3 every query is a legacy name.
    fake.version = "2.1";
    ASSERT_EQ(GUX_GL_GetAttribute(GUX_GL_GREEN_SIZE, &v), 0);
    EXPECT_EQ(v, 8);
    ASSERT_EQ(GUX_GL_GetAttribute(GUX_GL_STENCIL_SIZE, &v), 0);
    ASSERT_EQ(GUX_GL_GetAttribute(GUX_GL_CONTEXT_RELEASE_BEHAVIOR, &v), 0);
    // The whole record is compared, so this checks the name used by each of the three calls and
    // also that no additional integer query was made.
    EXPECT_EQ(fake.integer_names, (std::vector<unsigned>{ 0x0D53, 0x0D57, 0x82FB }));
    ASSERT_EQ(GUX_GL_GetAttribute(GUX_GL_BUFFER_SIZE, &v), 0);
    // The buffer size is the sum of four channel queries: 4 x 8 = 32.
    EXPECT_EQ(v, 32);

    // From OpenGL 3 on the colour, depth and stencil sizes come from the framebuffer.
    fake.version = "3.2";
    // Needed because the record still holds the legacy names, and the check after the loop expects
    // it to be empty.
    fake.integer_names.clear();
    struct Case {
        GUX_GLattr attr;
        std::vector<unsigned> fb;
    } cases[] = {
        { GUX_GL_RED_SIZE, { 0x8D40, 0x0402, 0x8212 } },   { GUX_GL_ALPHA_SIZE, { 0x8D40, 0x0402, 0x8215 } },
        { GUX_GL_DEPTH_SIZE, { 0x8D40, 0x1801, 0x8216 } }, { GUX_GL_STENCIL_SIZE, { 0x8D40, 0x1802, 0x8217 } },
    };
    for (const Case &c : cases) {
        ASSERT_EQ(GUX_GL_GetAttribute(c.attr, &v), 0);
        EXPECT_EQ(fake.fb_args, c.fb) << c.attr;
    }
    // Shows that the sizes came from the framebuffer alone, with no legacy query beside it.
    EXPECT_TRUE(fake.integer_names.empty());
    // Not one of the framebuffer sizes: the sample count keeps its integer query in version 3.2
    // too.
    ASSERT_EQ(GUX_GL_GetAttribute(GUX_GL_MULTISAMPLESAMPLES, &v), 0);
    EXPECT_EQ(fake.integer_names, (std::vector<unsigned>{ 0x80A9 }));

    // Codes with a known name are reported by name, others as eight hex digits, so 0x0505 gives
    // 00000505.
    struct Err {
        unsigned code;
        const char *message;
    } errors[] = {
        { 0x0500, "OpenGL error: GL_INVALID_ENUM" },
        { 0x0501, "OpenGL error: GL_INVALID_VALUE" },
        { 0x0505, "OpenGL error: 00000505" },
    };
    for (const Err &e : errors) {
        fake.error = e.code;
        EXPECT_EQ(GUX_GL_GetAttribute(GUX_GL_DOUBLEBUFFER, &v), -1);
        EXPECT_EQ(Error(), e.message);
        // The summed size has to fail as well when one of its channel queries reports an error.
        EXPECT_EQ(GUX_GL_GetAttribute(GUX_GL_BUFFER_SIZE, &v), -1);
    }
    GUX_GL_UnloadLibrary();
}

TEST_F(GLTest, ContextsArePerThread)
{
    GUX_Window *plain = GUX_CreateWindow("plain", 0, 0, 10, 10, 0);
    ASSERT_NE(plain, nullptr);
    // No GL slots are filled yet, so an OpenGL window cannot be created. The same request succeeds
    // once the slots are in place.
    EXPECT_EQ(GUX_CreateWindow("gl", 0, 0, 10, 10, GUX_WINDOW_OPENGL), nullptr);

    InstallContexts();
    GUX_Window *w = GUX_CreateWindow("gl", 0, 0, 10, 10, GUX_WINDOW_OPENGL);
    ASSERT_NE(w, nullptr) << Error();
    EXPECT_EQ(dev->gl_config.driver_loaded, 1); // the window holds a reference

    EXPECT_EQ(GUX_GL_CreateContext(plain), nullptr);
    EXPECT_EQ(Error(), "The specified window isn't an OpenGL window");
    EXPECT_EQ(GUX_GL_CreateContext(nullptr), nullptr);
    EXPECT_EQ(Error(), "Invalid window");

    // Nothing is current yet, and this is reported ahead of the missing slot. The same call after
    // the context is created reports the slot instead.
    EXPECT_EQ(GUX_GL_SetSwapInterval(1), -1);
    EXPECT_EQ(Error(), "No OpenGL context has been made current");

    // A new context becomes current at once with its window. The driver's make-current slot is not
    // called for that, as the zero count below shows.
    GUX_GLContext ctx = GUX_GL_CreateContext(w);
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(GUX_GL_GetCurrentWindow(), w);
    EXPECT_EQ(GUX_GL_GetCurrentContext(), ctx);
    EXPECT_EQ(GUX_GL_SetSwapInterval(1), -1);
    EXPECT_EQ(Error(), "Setting the swap interval is not supported");
    EXPECT_EQ(GUX_GL_GetSwapInterval(), 0);

    // Making the current pair current again asks the driver nothing.
    EXPECT_EQ(GUX_GL_MakeCurrent(w, ctx), 0);
    EXPECT_EQ(fake.make_current_calls, 0);
    // The refusal leaves the current pair alone: the swap on w further down still succeeds.
    EXPECT_EQ(GUX_GL_MakeCurrent(plain, ctx), -1);
    EXPECT_EQ(Error(), "The specified window isn't an OpenGL window");

    // Another thread has nothing current and may not swap this window.
    GUX_Window *seen_window = w;
    GUX_GLContext seen_context = ctx;
    std::string swap_error;
    // The results start as w and ctx, so finding null afterwards proves that the thread wrote
    // them. The error text is copied to a string inside the thread, and join() has to come before
    // the main thread reads any of it.
    std::thread other([&] {
        seen_window = GUX_GL_GetCurrentWindow();
        seen_context = GUX_GL_GetCurrentContext();
        GUX_ClearError();
        GUX_GL_SwapWindow(w);
        swap_error = GUX_GetError();
    });
    other.join();
    EXPECT_EQ(seen_window, nullptr);
    EXPECT_EQ(seen_context, nullptr);
    EXPECT_EQ(swap_error, "The specified window has not been made current");
    GUX_GL_SwapWindow(w);
    // Only this thread's swap reached the driver. The other thread's attempt was stopped before
    // the slot.
    EXPECT_EQ(fake.swaps, 1);

    // A null context clears whatever window is passed.
    EXPECT_EQ(GUX_GL_MakeCurrent(plain, nullptr), 0);
    // plain was refused with a context but is accepted with a null one, and the driver receives a
    // null window, not the one passed.
    EXPECT_EQ(fake.made_window, nullptr);
    EXPECT_EQ(GUX_GL_GetCurrentWindow(), nullptr);
    EXPECT_EQ(GUX_GL_MakeCurrent(w, ctx), 0);
    EXPECT_EQ(fake.made_window, w);

    // Deleting the current context leaves none current.
    GUX_GL_DeleteContext(ctx);
    EXPECT_EQ(fake.deletes, 1);
    EXPECT_EQ(GUX_GL_GetCurrentContext(), nullptr);
    EXPECT_EQ(GUX_GL_GetCurrentWindow(), nullptr);
    // Deleting null does not reach the driver, so the count stays at 1.
    GUX_GL_DeleteContext(nullptr);
    EXPECT_EQ(fake.deletes, 1);

    // The window held the only library reference, so destroying it takes the count from 1 to 0 and
    // unloads the library. The application never loaded it itself.
    GUX_DestroyWindow(w);
    EXPECT_EQ(dev->gl_config.driver_loaded, 0);
    EXPECT_EQ(fake.unloads, 1);
    GUX_DestroyWindow(plain);
}

TEST_F(GLTest, DrawableSizes)
{
    GUX_Window *w = GUX_CreateWindow("w", 0, 0, 30, 20, 0);
    ASSERT_NE(w, nullptr);
    int x = 0, y = 0;
    // With no slot filled, the drawable size is the window's own size.
    GUX_GL_GetDrawableSize(w, &x, &y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 20);
    GUX_GL_GetDrawableSize(w, nullptr, &y);
    dev->GL_GetDrawableSize = FakeDrawableSize;
    dev->Vulkan_GetDrawableSize = FakeDrawableSize;
    // The slot writes both values, so this passes only if the front end replaces the null height
    // pointer with a place of its own.
    GUX_GL_GetDrawableSize(w, &x, nullptr);
    EXPECT_EQ(x, 60);
    // Cleared so that the 40 below (20 x 2) must come from the Vulkan call.
    x = y = 0;
    GUX_Vulkan_GetDrawableSize(w, &x, &y);
    EXPECT_EQ(y, 40);
    // The fake reads the window's size, so a null window has to be refused before the slot is
    // called.
    GUX_GL_GetDrawableSize(nullptr, &x, &y);
    EXPECT_EQ(Error(), "Invalid window");
    GUX_DestroyWindow(w);
}

// ---- Vulkan

int vk_loads = 0, vk_unloads = 0;
int FakeVkLoad(GUX_VideoDevice *dev, const char *path)
{
    ++vk_loads;
    GUX_strlcpy(dev->vulkan_config.loader_path, path ? path : "default-vk", sizeof(dev->vulkan_config.loader_path));
    // Any recognisable non-null address will do, so the fake stores its own. Tests may compare it,
    // but it must not be called as a Vulkan function.
    dev->vulkan_config.vkGetInstanceProcAddr = reinterpret_cast<void *>(&FakeVkLoad);
    return 0;
}
void FakeVkUnload(GUX_VideoDevice *)
{
    ++vk_unloads;
}
GUX_bool FakeVkCreateSurface(GUX_VideoDevice *, GUX_Window *, VkInstance, VkSurfaceKHR *surface)
{
    *surface = 77;
    return GUX_TRUE;
}

TEST_F(GLTest, VulkanFrontEnd)
{
    unsigned n = 0;
    EXPECT_EQ(GUX_Vulkan_LoadLibrary(nullptr), -1);
    EXPECT_EQ(Error(), "Vulkan support is either not configured in GUX or not available in current GUX video driver "
                       "(dummy) or platform");
    EXPECT_EQ(GUX_Vulkan_GetVkGetInstanceProcAddr(), nullptr);
    EXPECT_EQ(Error(), "No Vulkan loader has been loaded");

    // These are globals, not part of the per-test FakeGL, so they would carry counts over if the
    // test ran again.
    vk_loads = vk_unloads = 0;
    dev->Vulkan_LoadLibrary = FakeVkLoad;
    dev->Vulkan_UnloadLibrary = FakeVkUnload;
    dev->Vulkan_CreateSurface = FakeVkCreateSurface;
    // Two references on one real load. The refused "other" adds none, so two unloads are due at
    // the end.
    ASSERT_EQ(GUX_Vulkan_LoadLibrary("vk"), 0);
    ASSERT_EQ(GUX_Vulkan_LoadLibrary(nullptr), 0);
    EXPECT_EQ(GUX_Vulkan_LoadLibrary("other"), -1);
    EXPECT_EQ(Error(), "Vulkan loader library already loaded");
    EXPECT_EQ(vk_loads, 1);
    EXPECT_EQ(GUX_Vulkan_GetVkGetInstanceProcAddr(), reinterpret_cast<void *>(&FakeVkLoad));

    GUX_Window *plain = GUX_CreateWindow("plain", 0, 0, 10, 10, 0);
    GUX_Window *vk = GUX_CreateWindow("vk", 0, 0, 10, 10, GUX_WINDOW_VULKAN);
    ASSERT_NE(vk, nullptr) << Error();
    EXPECT_FALSE(GUX_Vulkan_GetInstanceExtensions(plain, &n, nullptr));
    EXPECT_EQ(Error(), "The specified window isn't a Vulkan window");
    // Both arguments are null and the message names the count, so the count is checked before the
    // window.
    EXPECT_FALSE(GUX_Vulkan_GetInstanceExtensions(nullptr, nullptr, nullptr));
    EXPECT_EQ(Error(), "Parameter 'count' is invalid");
    EXPECT_FALSE(GUX_Vulkan_GetInstanceExtensions(vk, &n, nullptr)); // the dummy driver has no slot

    VkSurfaceKHR surface = 0;
    // A made-up handle that must not be dereferenced. FakeVkCreateSurface ignores it, and it only
    // needs to be non-null.
    auto *instance = reinterpret_cast<VkInstance>(0x1234);
    // Each refused call has exactly one bad argument, so the message can be tied to that argument.
    EXPECT_FALSE(GUX_Vulkan_CreateSurface(plain, instance, &surface));
    EXPECT_EQ(Error(), "The specified window isn't a Vulkan window");
    EXPECT_FALSE(GUX_Vulkan_CreateSurface(vk, nullptr, &surface));
    EXPECT_EQ(Error(), "Parameter 'instance' is invalid");
    EXPECT_FALSE(GUX_Vulkan_CreateSurface(vk, instance, nullptr));
    EXPECT_EQ(Error(), "Parameter 'surface' is invalid");
    EXPECT_TRUE(GUX_Vulkan_CreateSurface(vk, instance, &surface));
    EXPECT_EQ(surface, 77u);

    GUX_DestroyWindow(vk);
    GUX_DestroyWindow(plain);
    // Destroying the windows leaves the two explicit references. The first unload takes the count
    // to 1 and the second to 0, which calls the slot.
    GUX_Vulkan_UnloadLibrary();
    EXPECT_EQ(vk_unloads, 0);
    GUX_Vulkan_UnloadLibrary();
    EXPECT_EQ(vk_unloads, 1);
}

TEST(VulkanHelpers, ResultStrings)
{
    // The last two rows show the fallback: an unlisted negative code gives the error form, an
    // unlisted positive one the plain form.
    struct Case {
        VkResult result;
        const char *name;
    } cases[] = {
        { 0, "VK_SUCCESS" },
        { 5, "VK_INCOMPLETE" },
        { -9, "VK_ERROR_INCOMPATIBLE_DRIVER" },
        { -12, "VK_ERROR_FRAGMENTED_POOL" },
        { 1000001003, "VK_SUBOPTIMAL_KHR" },
        { -1000069000, "VK_ERROR_OUT_OF_POOL_MEMORY_KHR" },
        { -13, "VK_ERROR_<Unknown>" },
        { 6, "VK_<Unknown>" },
    };
    for (const Case &c : cases) {
        EXPECT_STREQ(GUX_Vulkan_GetResultString(c.result), c.name) << c.result;
    }
}

// Results to hand out, one per call from the front. An empty list means success, so a test sets
// only as many as it needs.
std::vector<VkResult> enumerate_results;
Uint32 enumerate_count = 0;
VkResult GUX_VKAPI_CALL FakeEnumerate(const char *, Uint32 *count, VkExtensionProperties *props)
{
    const VkResult r = enumerate_results.empty() ? 0 : enumerate_results.front();
    if (!enumerate_results.empty()) {
        enumerate_results.erase(enumerate_results.begin());
    }
    // Vulkan enumeration takes two calls: one without an array to learn the count, one to fill the
    // array.
    if (!props) {
        *count = enumerate_count;
    } else {
        // Bounded by the caller's room and by the number available, so a short array is not
        // overrun.
        for (Uint32 i = 0; i < *count && i < enumerate_count; ++i) {
            GUX_snprintf(props[i].extensionName, sizeof(props[i].extensionName), "VK_ext_%u", i);
        }
    }
    return r;
}

TEST(VulkanHelpers, InstanceExtensionsList)
{
    // 99 shows whether the function really writes the count.
    Uint32 count = 99;
    enumerate_count = 3;
    enumerate_results = {};
    VkExtensionProperties *list = GUX_Vulkan_CreateInstanceExtensionsList(FakeEnumerate, &count);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(count, 3u);
    EXPECT_STREQ(list[2].extensionName, "VK_ext_2");
    // The caller owns the list and has to release it with GUX_free.
    GUX_free(list);

    enumerate_count = 0; // an empty list still gives one zeroed record
    list = GUX_Vulkan_CreateInstanceExtensionsList(FakeEnumerate, &count);
    ASSERT_NE(list, nullptr);
    // The list is non-null although the count is 0, so null is left to mean failure and callers
    // must go by the count.
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(list[0].extensionName[0], '\0');
    GUX_free(list);

    // A single result fails the counting call. { 0, -3 } lets that call succeed and fails the
    // filling call instead. Only -9 adds the hint about a missing driver.
    struct Case {
        std::vector<VkResult> results;
        const char *message;
    } cases[] = {
        { { -9 }, "You probably don't have a working Vulkan driver installed. Getting Vulkan extensions failed: "
                  "vkEnumerateInstanceExtensionProperties returned VK_ERROR_INCOMPATIBLE_DRIVER(-9)" },
        { { -1 }, "Getting Vulkan extensions failed: vkEnumerateInstanceExtensionProperties returned "
                  "VK_ERROR_OUT_OF_HOST_MEMORY(-1)" },
        { { 0, -3 }, "Getting Vulkan extensions failed: vkEnumerateInstanceExtensionProperties returned "
                     "VK_ERROR_INITIALIZATION_FAILED(-3)" },
    };
    for (const Case &c : cases) {
        enumerate_results = c.results;
        // Not zero, so that the { 0, -3 } row has records to fetch in a second call.
        enumerate_count = 2;
        EXPECT_EQ(GUX_Vulkan_CreateInstanceExtensionsList(FakeEnumerate, &count), nullptr);
        EXPECT_STREQ(GUX_GetError(), c.message);
    }
}

TEST(VulkanHelpers, CopyNamesOut)
{
    const char *const names[] = { "A", "B" };
    unsigned count = 0;
    // A null output array asks only for the number of names needed.
    EXPECT_TRUE(GUX_Vulkan_GetInstanceExtensions_Helper(&count, nullptr, 2, names));
    EXPECT_EQ(count, 2u);
    const char *out[3] = { nullptr, nullptr, nullptr };
    // On input the count is the room in the array. One place for two names is refused as a whole:
    // out[0] stays null, with no partial copy.
    count = 1;
    EXPECT_FALSE(GUX_Vulkan_GetInstanceExtensions_Helper(&count, out, 2, names));
    EXPECT_STREQ(GUX_GetError(), "Output array for GUX_Vulkan_GetInstanceExtensions needs to be at least 2 big");
    EXPECT_EQ(out[0], nullptr);
    // More room than needed is fine, and the count is lowered from 3 to the 2 names copied.
    count = 3;
    EXPECT_TRUE(GUX_Vulkan_GetInstanceExtensions_Helper(&count, out, 2, names));
    EXPECT_EQ(count, 2u);
    EXPECT_STREQ(out[1], "B");
}

} // namespace
