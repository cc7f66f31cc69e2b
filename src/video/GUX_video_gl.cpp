/* GUX_video_gl.cpp: the OpenGL and Vulkan front end: library references, attributes, current contexts per thread, extension queries. */
#include "GUX_internal.h"
#include "GUX_sysvideo.h"
#include "video/GUX_video_gl_c.h"

namespace {

/* The OpenGL names the front end queries. */
enum : unsigned {
    GL_NO_ERROR = 0,
    GL_INVALID_ENUM = 0x0500,
    GL_INVALID_VALUE = 0x0501,
    GL_VERSION = 0x1F02,
    GL_EXTENSIONS = 0x1F03,
    GL_NUM_EXTENSIONS = 0x821D,
    GL_FRAMEBUFFER = 0x8D40,
    GL_BACK_LEFT = 0x0402,
    GL_DEPTH = 0x1801,
    GL_STENCIL = 0x1802,
};

// Entry points arrive at run time as untyped pointers and are cast to these types, so the compiler
// cannot check them. Parameters, return type and the GUX_GLAPIENTRY calling convention must match
// the driver's functions exactly, or the call corrupts the stack or its arguments.
typedef const Uint8 *(GUX_GLAPIENTRY *GetStringFn)(unsigned name);
typedef const Uint8 *(GUX_GLAPIENTRY *GetStringiFn)(unsigned name, unsigned index);
typedef void(GUX_GLAPIENTRY *GetIntegervFn)(unsigned pname, int *params);
typedef void(GUX_GLAPIENTRY *GetFramebufferAttachmentParameterivFn)(unsigned target, unsigned attachment, unsigned pname,
                                                                    int *params);
typedef unsigned(GUX_GLAPIENTRY *GetErrorFn)(void);

// Sets the error message itself when no device is running, so callers only test for null and
// return their own failure value.
GUX_VideoDevice *RunningVideo()
{
    GUX_VideoDevice *dev = GUX_GetVideoDevice();
    if (!dev) {
        GUX_SetError("Video subsystem has not been initialized");
    }
    return dev;
}

// Hands back the result of GUX_SetError, so an int function can report and fail in one statement.
// Callers that return a pointer ignore the result and return null.
int NoDynamicGL(GUX_VideoDevice *dev)
{
    return GUX_SetError("No dynamic GL support in current GUX video driver (%s)", dev->name);
}

int NoVulkan(GUX_VideoDevice *dev)
{
    return GUX_SetError("Vulkan support is either not configured in GUX or not available in current GUX video driver "
                        "(%s) or platform",
                        dev->name);
}

/* A live window of the running device with the given flag; false with the message set. */
bool CheckWindow(GUX_Window *window, Uint32 flag, const char *flag_message)
{
    // Validity comes first because the next test reads window->flags. A flag of 0 accepts a window
    // of either kind, and flag_message may then be null, as in the drawable size calls.
    if (!GUX_IsValidWindow(window)) {
        GUX_SetError("Invalid window");
        return false;
    }
    if (flag && !(window->flags & flag)) {
        GUX_SetError("%s", flag_message);
        return false;
    }
    return true;
}

constexpr const char *kNotOpenGLWindow = "The specified window isn't an OpenGL window";
constexpr const char *kNotVulkanWindow = "The specified window isn't a Vulkan window";

// Records the binding twice: the device fields hold the latest one from whichever thread, the
// thread-local slots hold the calling thread's own. Call it only after the driver has really
// switched, since later calls trust the record. The null destructors mean that thread exit frees
// neither window nor context.
void SetCurrent(GUX_VideoDevice *dev, GUX_Window *window, GUX_GLContext context)
{
    dev->current_glwin = window;
    dev->current_glctx = context;
    GUX_TLSSet(dev->current_glwin_tls, window, nullptr);
    GUX_TLSSet(dev->current_glctx_tls, context, nullptr);
}

// Reads the thread-local slot and not dev->current_glwin, which another thread may have
// overwritten since.
GUX_Window *CurrentWindow(GUX_VideoDevice *dev)
{
    return static_cast<GUX_Window *>(GUX_TLSGet(dev->current_glwin_tls));
}

GUX_GLContext CurrentContext(GUX_VideoDevice *dev)
{
    return static_cast<GUX_GLContext>(GUX_TLSGet(dev->current_glctx_tls));
}

/* The leading integer of glGetString(GL_VERSION), 0 when there is none. */
int MajorVersion(GetStringFn glGetString)
{
    const char *version = reinterpret_cast<const char *>(glGetString(GL_VERSION));
    // Parsing stops at the first character that is no digit, so "4.6.0" gives 4. Text that begins
    // with a letter gives 0 and is handled like an old version by the callers.
    return version ? GUX_atoi(version) : 0;
}

/* name occurs in the blank-separated list as a whole word. */
bool InWordList(const char *list, const char *name)
{
    // Precondition: name is neither empty nor contains a blank. An empty name would have length 0,
    // and the search position could then stop advancing.
    const size_t len = GUX_strlen(name);
    const char *start = list;
    for (;;) {
        const char *where = GUX_strstr(start, name);
        if (!where) {
            return false;
        }
        const char *end = where + len;
        // The test against list comes first, so where[-1] is not read in front of the string.
        // Looking for "GL_EXT_foo" in "GL_EXT_foo_bar GL_EXT_foo", the hit at offset 0 fails
        // because '_' follows it. The search resumes at offset 10, and the hit at 15 passes, with
        // a blank before it and the terminator after it.
        if ((where == list || where[-1] == ' ') && (*end == ' ' || *end == '\0')) {
            return true;
        }
        // Skipping the whole rejected hit loses nothing: a match must start after a blank, and
        // name contains none.
        start = end;
    }
}

/* A queried attribute: its legacy name and, for OpenGL 3 and later, where it is found on the
   framebuffer (attachment 0 when it has no such place). */
struct Query
{
    unsigned legacy, attachment, parameter;
};

// Needs a loaded library and a context current on the calling thread. The entry points are looked
// up again on each call, so no pointer outlives an unload or a change of driver.
int RunQuery(const Query &q, int *value)
{
    auto glGetString = reinterpret_cast<GetStringFn>(GUX_GL_GetProcAddress("glGetString"));
    if (!glGetString) {
        return GUX_SetError("Failed getting OpenGL glGetString entry point");
    }
    // Core profiles dropped the old names for colour, depth and stencil sizes, so from version 3
    // on these are read from the framebuffer. Version "2.1", or an attachment of 0 under whatever
    // version, takes the glGetIntegerv branch.
    if (q.attachment && MajorVersion(glGetString) > 2) {
        auto fn = reinterpret_cast<GetFramebufferAttachmentParameterivFn>(
            GUX_GL_GetProcAddress("glGetFramebufferAttachmentParameteriv"));
        if (!fn) {
            return GUX_SetError("Failed getting OpenGL glGetFramebufferAttachmentParameteriv entry point");
        }
        // The attachments used here name parts of the default framebuffer, so that one has to be
        // bound. With an application's framebuffer object bound, GL refuses the query and the
        // error check below reports it.
        fn(GL_FRAMEBUFFER, q.attachment, q.parameter, value);
    } else {
        auto fn = reinterpret_cast<GetIntegervFn>(GUX_GL_GetProcAddress("glGetIntegerv"));
        if (!fn) {
            return GUX_SetError("Failed getting OpenGL glGetIntegerv entry point");
        }
        fn(q.legacy, value);
    }
    auto glGetError = reinterpret_cast<GetErrorFn>(GUX_GL_GetProcAddress("glGetError"));
    if (!glGetError) {
        return GUX_SetError("Failed getting OpenGL glGetError entry point");
    }
    // The query functions return no status, so glGetError is the only sign of failure. Codes
    // without a case of their own are printed in hex, for example 0x0502 as 00000502.
    switch (const unsigned error = glGetError()) {
    case GL_NO_ERROR:
        return 0;
    case GL_INVALID_ENUM:
        return GUX_SetError("OpenGL error: GL_INVALID_ENUM");
    case GL_INVALID_VALUE:
        return GUX_SetError("OpenGL error: GL_INVALID_VALUE");
    default:
        return GUX_SetError("OpenGL error: %08X", error);
    }
}

void DrawableSize(GUX_Window *window, void (*slot)(GUX_VideoDevice *, GUX_Window *, int *, int *), GUX_VideoDevice *dev,
                  int *w, int *h)
{
    // The window's own size is the answer when the driver has no slot, or when the slot leaves the
    // values alone. Using locals gives the slot two valid pointers even if the caller passed null
    // for w or h.
    int ww = window->w, hh = window->h;
    if (slot) {
        slot(dev, window, &ww, &hh);
    }
    if (w) {
        *w = ww;
    }
    if (h) {
        *h = hh;
    }
}

} // namespace

/* ---------------------------------------------------------------- OpenGL library */

int GUX_GL_LoadLibrary(const char *path)
{
    GUX_VideoDevice *dev = RunningVideo();
    if (!dev) {
        return -1;
    }
    GUX_GLConfig &c = dev->gl_config;
    // The library is reference counted. A repeated load with a null path or the same path only
    // raises the count, so two loads need two unloads. A different path is refused and leaves the
    // count as it was.
    if (c.driver_loaded > 0) {
        if (path && GUX_strcmp(path, c.driver_path) != 0) {
            return GUX_SetError("OpenGL library already loaded");
        }
        ++c.driver_loaded;
        return 0;
    }
    if (!dev->GL_LoadLibrary) {
        return NoDynamicGL(dev);
    }
    const int retval = dev->GL_LoadLibrary(dev, path);
    if (retval == 0) {
        // The count becomes 1 only after the driver succeeds. On failure the unload hook gets a
        // chance to drop whatever was half set up, and the count stays at zero, so
        // GUX_GL_GetProcAddress keeps refusing.
        c.driver_loaded = 1;
    } else if (dev->GL_UnloadLibrary) {
        dev->GL_UnloadLibrary(dev);
    }
    return retval;
}

void *GUX_GL_GetProcAddress(const char *proc)
{
    GUX_VideoDevice *dev = RunningVideo();
    if (!dev) {
        return nullptr;
    }
    if (!dev->GL_GetProcAddress) {
        NoDynamicGL(dev);
        return nullptr;
    }
    // The driver hook is reached only while a library is loaded. A null that comes from the hook
    // itself is passed on without a message being set here.
    if (dev->gl_config.driver_loaded <= 0) {
        GUX_SetError("No GL driver has been loaded");
        return nullptr;
    }
    if (!proc) {
        GUX_InvalidParamError("proc");
        return nullptr;
    }
    return dev->GL_GetProcAddress(dev, proc);
}

void GUX_GL_UnloadLibrary(void)
{
    GUX_VideoDevice *dev = RunningVideo();
    if (!dev) {
        return;
    }
    // The order of the tests matters: the count drops only while positive, so a surplus unload
    // cannot push it below zero, and the hook runs only on the step from 1 to 0. Going from 2 to 1
    // just gives up one reference.
    if (dev->gl_config.driver_loaded > 0 && --dev->gl_config.driver_loaded == 0 && dev->GL_UnloadLibrary) {
        dev->GL_UnloadLibrary(dev);
    }
}

GUX_bool GUX_GL_ExtensionSupported(const char *extension)
{
    // A blank could make the name match across two neighbouring list entries, and an empty name
    // would break the precondition of InWordList.
    if (!extension || !*extension || GUX_strchr(extension, ' ')) {
        return GUX_FALSE;
    }
    /* The user may switch an extension off with an environment variable of its name. */
    const char *setting = GUX_getenv(extension);
    // Only the first character counts, so "0" and "0x" both switch the extension off. Another
    // value, or none, leaves the decision to the driver; the variable cannot force an extension
    // on.
    if (setting && *setting == '0') {
        return GUX_FALSE;
    }
    auto glGetString = reinterpret_cast<GetStringFn>(GUX_GL_GetProcAddress("glGetString"));
    if (!glGetString) {
        return GUX_FALSE;
    }
    // Core profiles from version 3 on no longer return the single extension string, so the names
    // are fetched one by one by index.
    if (MajorVersion(glGetString) > 2) {
        auto glGetStringi = reinterpret_cast<GetStringiFn>(GUX_GL_GetProcAddress("glGetStringi"));
        auto glGetIntegerv = reinterpret_cast<GetIntegervFn>(GUX_GL_GetProcAddress("glGetIntegerv"));
        if (!glGetStringi || !glGetIntegerv) {
            return GUX_FALSE;
        }
        // Starting from 0 makes the loop do nothing if the query fails and writes no count.
        int count = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &count);
        for (int i = 0; i < count; ++i) {
            const char *name = reinterpret_cast<const char *>(glGetStringi(GL_EXTENSIONS, (unsigned)i));
            if (name && GUX_strcmp(name, extension) == 0) {
                return GUX_TRUE;
            }
        }
        return GUX_FALSE;
    }
    // Older versions return all names in one string, where one name may be the beginning of
    // another, so a plain substring search is not enough.
    const char *list = reinterpret_cast<const char *>(glGetString(GL_EXTENSIONS));
    return (list && InWordList(list, extension)) ? GUX_TRUE : GUX_FALSE;
}

// Tests the newest version first, because a driver with ES 3.2 compatibility may list the older
// extensions too and would otherwise be rated too low. If no library is loaded every test fails
// and the result is 2.0. Both pointers must be valid.
void GUX_GL_DeduceMaxSupportedESProfile(int *major, int *minor)
{
    if (GUX_GL_ExtensionSupported("GL_ARB_ES3_2_compatibility")) {
        *major = 3;
        *minor = 2;
    } else if (GUX_GL_ExtensionSupported("GL_ARB_ES3_1_compatibility")) {
        *major = 3;
        *minor = 1;
    } else if (GUX_GL_ExtensionSupported("GL_ARB_ES3_compatibility")) {
        *major = 3;
        *minor = 0;
    } else {
        *major = 2;
        *minor = 0;
    }
}

/* ---------------------------------------------------------------- attributes */

int GUX_GL_SetAttribute(GUX_GLattr attr, int value)
{
    GUX_VideoDevice *dev = RunningVideo();
    if (!dev) {
        return -1;
    }
    // Values are only stored as requests in the shared device configuration; no GL call is made
    // here. Apart from the context flags and the profile mask, they are stored without a range
    // check.
    GUX_GLConfig &c = dev->gl_config;
    switch (attr) {
    case GUX_GL_RED_SIZE: c.red_size = value; break;
    case GUX_GL_GREEN_SIZE: c.green_size = value; break;
    case GUX_GL_BLUE_SIZE: c.blue_size = value; break;
    case GUX_GL_ALPHA_SIZE: c.alpha_size = value; break;
    case GUX_GL_BUFFER_SIZE: c.buffer_size = value; break;
    case GUX_GL_DOUBLEBUFFER: c.double_buffer = value; break;
    case GUX_GL_DEPTH_SIZE: c.depth_size = value; break;
    case GUX_GL_STENCIL_SIZE: c.stencil_size = value; break;
    case GUX_GL_ACCUM_RED_SIZE: c.accum_red_size = value; break;
    case GUX_GL_ACCUM_GREEN_SIZE: c.accum_green_size = value; break;
    case GUX_GL_ACCUM_BLUE_SIZE: c.accum_blue_size = value; break;
    case GUX_GL_ACCUM_ALPHA_SIZE: c.accum_alpha_size = value; break;
    case GUX_GL_STEREO: c.stereo = value; break;
    case GUX_GL_MULTISAMPLEBUFFERS: c.multisamplebuffers = value; break;
    case GUX_GL_MULTISAMPLESAMPLES: c.multisamplesamples = value; break;
    case GUX_GL_ACCELERATED_VISUAL: c.accelerated = value; break;
    case GUX_GL_RETAINED_BACKING: c.retained_backing = value; break;
    case GUX_GL_CONTEXT_MAJOR_VERSION: c.major_version = value; break;
    case GUX_GL_CONTEXT_MINOR_VERSION: c.minor_version = value; break;
    // Shares profile_mask with the profile attribute below, so the later of the two calls wins.
    // Setting this to 0 also clears a core or compatibility profile chosen before.
    case GUX_GL_CONTEXT_EGL: c.profile_mask = value ? GUX_GL_CONTEXT_PROFILE_ES : 0; break;
    case GUX_GL_CONTEXT_FLAGS:
        // Only the low four bits may be set: 0x0F shifts to 0 and passes, 0x10 shifts to 1 and is
        // refused. The cast makes negative values large, so they are refused too. The check
        // precedes the assignment, so a refused value keeps the old flags.
        if ((unsigned)value >> 4) {
            return GUX_SetError("Unknown OpenGL context flag %d", value);
        }
        c.flags = value;
        break;
    case GUX_GL_CONTEXT_PROFILE_MASK:
        // The value must equal exactly one profile, or 0 for no choice; a combination of profiles
        // is refused.
        if (value != 0 && value != GUX_GL_CONTEXT_PROFILE_CORE && value != GUX_GL_CONTEXT_PROFILE_COMPATIBILITY &&
            value != GUX_GL_CONTEXT_PROFILE_ES) {
            return GUX_SetError("Unknown OpenGL context profile %d", value);
        }
        c.profile_mask = value;
        break;
    case GUX_GL_SHARE_WITH_CURRENT_CONTEXT: c.share_with_current_context = value; break;
    case GUX_GL_FRAMEBUFFER_SRGB_CAPABLE: c.framebuffer_srgb_capable = value; break;
    case GUX_GL_CONTEXT_RELEASE_BEHAVIOR: c.release_behavior = value; break;
    case GUX_GL_CONTEXT_RESET_NOTIFICATION: c.reset_notification = value; break;
    case GUX_GL_CONTEXT_NO_ERROR: c.no_error = value; break;
    default:
        return GUX_SetError("Unknown OpenGL attribute");
    }
    return 0;
}

int GUX_GL_GetAttribute(GUX_GLattr attr, int *value)
{
    GUX_VideoDevice *dev = RunningVideo();
    if (!dev) {
        return -1;
    }
    if (!value) {
        return GUX_InvalidParamError("value");
    }
    *value = 0;
    // There are two kinds of answer. Cases that return at once report the stored request and need
    // no library. Cases that fill q and break go on to ask the driver what it actually provides,
    // which may differ from the request.
    const GUX_GLConfig &c = dev->gl_config;
    Query q = { 0, 0, 0 };
    switch (attr) {
    // The values follow the field order of Query: legacy name, attachment, framebuffer parameter.
    // RunQuery uses either the first or the other two, depending on the GL version.
    case GUX_GL_RED_SIZE: q = { 0x0D52, GL_BACK_LEFT, 0x8212 }; break;
    case GUX_GL_GREEN_SIZE: q = { 0x0D53, GL_BACK_LEFT, 0x8213 }; break;
    case GUX_GL_BLUE_SIZE: q = { 0x0D54, GL_BACK_LEFT, 0x8214 }; break;
    case GUX_GL_ALPHA_SIZE: q = { 0x0D55, GL_BACK_LEFT, 0x8215 }; break;
    // Adds up the four channel sizes by calling this function again, so 8, 8, 8 and 8 give 32. The
    // loop relies on the enumerators from red to alpha being consecutive. If one query fails,
    // *value keeps the 0 set above, since the sum is stored only at the end.
    case GUX_GL_BUFFER_SIZE: {
        int sum = 0;
        for (int a = GUX_GL_RED_SIZE; a <= GUX_GL_ALPHA_SIZE; ++a) {
            int size = 0;
            if (GUX_GL_GetAttribute((GUX_GLattr)a, &size) < 0) {
                return -1;
            }
            sum += size;
        }
        *value = sum;
        return 0;
    }
    case GUX_GL_DOUBLEBUFFER: q = { 0x0C32, 0, 0 }; break;
    case GUX_GL_DEPTH_SIZE: q = { 0x0D56, GL_DEPTH, 0x8216 }; break;
    case GUX_GL_STENCIL_SIZE: q = { 0x0D57, GL_STENCIL, 0x8217 }; break;
    case GUX_GL_ACCUM_RED_SIZE: q = { 0x0D58, 0, 0 }; break;
    case GUX_GL_ACCUM_GREEN_SIZE: q = { 0x0D59, 0, 0 }; break;
    case GUX_GL_ACCUM_BLUE_SIZE: q = { 0x0D5A, 0, 0 }; break;
    case GUX_GL_ACCUM_ALPHA_SIZE: q = { 0x0D5B, 0, 0 }; break;
    case GUX_GL_STEREO: q = { 0x0C33, 0, 0 }; break;
    case GUX_GL_MULTISAMPLEBUFFERS: q = { 0x80A8, 0, 0 }; break;
    case GUX_GL_MULTISAMPLESAMPLES: q = { 0x80A9, 0, 0 }; break;
    case GUX_GL_CONTEXT_RELEASE_BEHAVIOR: q = { 0x82FB, 0, 0 }; break;
    // Every nonzero setting is reported as 1, so a stored -1 also reads back as 1.
    case GUX_GL_ACCELERATED_VISUAL: *value = c.accelerated != 0 ? 1 : 0; return 0;
    case GUX_GL_RETAINED_BACKING: *value = c.retained_backing; return 0;
    case GUX_GL_CONTEXT_MAJOR_VERSION: *value = c.major_version; return 0;
    case GUX_GL_CONTEXT_MINOR_VERSION: *value = c.minor_version; return 0;
    case GUX_GL_CONTEXT_EGL: *value = c.profile_mask == GUX_GL_CONTEXT_PROFILE_ES ? 1 : 0; return 0;
    case GUX_GL_CONTEXT_FLAGS: *value = c.flags; return 0;
    case GUX_GL_CONTEXT_PROFILE_MASK: *value = c.profile_mask; return 0;
    case GUX_GL_SHARE_WITH_CURRENT_CONTEXT: *value = c.share_with_current_context; return 0;
    case GUX_GL_FRAMEBUFFER_SRGB_CAPABLE: *value = c.framebuffer_srgb_capable; return 0;
    case GUX_GL_CONTEXT_RESET_NOTIFICATION: *value = c.reset_notification; return 0;
    case GUX_GL_CONTEXT_NO_ERROR: *value = c.no_error; return 0;
    default:
        return GUX_SetError("Unknown OpenGL attribute");
    }
    // Reached only by attributes that need the driver. Checking here gives a clear message in
    // place of RunQuery's complaint about glGetString.
    if (c.driver_loaded <= 0) {
        return GUX_SetError("No GL driver has been loaded");
    }
    return RunQuery(q, value);
}

/* ---------------------------------------------------------------- contexts */

GUX_GLContext GUX_GL_CreateContext(GUX_Window *window)
{
    GUX_VideoDevice *dev = RunningVideo();
    if (!dev || !CheckWindow(window, GUX_WINDOW_OPENGL, kNotOpenGLWindow)) {
        return nullptr;
    }
    if (!dev->GL_CreateContext) {
        NoDynamicGL(dev);
        return nullptr;
    }
    GUX_GLContext context = dev->GL_CreateContext(dev, window);
    // A failed creation leaves the thread's previous record untouched.
    if (context) {
        /* The driver makes a new context current on the calling thread. */
        SetCurrent(dev, window, context);
    }
    return context;
}

int GUX_GL_MakeCurrent(GUX_Window *window, GUX_GLContext context)
{
    GUX_VideoDevice *dev = RunningVideo();
    if (!dev) {
        return -1;
    }
    // Repeating the current pair succeeds without a driver call. This depends on the record
    // matching the driver's state, so a binding changed directly through the platform's API would
    // go unnoticed here.
    if (window == CurrentWindow(dev) && context == CurrentContext(dev)) {
        return 0;
    }
    if (!context) {
        // Releasing ignores the window: it is not validated, and it is recorded as null so that no
        // window stays current without a context.
        window = nullptr;
    } else if (!CheckWindow(window, GUX_WINDOW_OPENGL, kNotOpenGLWindow)) {
        return -1;
    }
    int retval;
    if (dev->GL_MakeCurrent) {
        retval = dev->GL_MakeCurrent(dev, window, context);
    } else {
        /* Without the slot no context can exist, and clearing has nothing to undo. */
        retval = context ? NoDynamicGL(dev) : 0;
    }
    // The record changes only on success; after a failure the getters still report the earlier
    // pair.
    if (retval == 0) {
        SetCurrent(dev, window, context);
    }
    return retval;
}

GUX_Window *GUX_GL_GetCurrentWindow(void)
{
    GUX_VideoDevice *dev = RunningVideo();
    return dev ? CurrentWindow(dev) : nullptr;
}

GUX_GLContext GUX_GL_GetCurrentContext(void)
{
    GUX_VideoDevice *dev = RunningVideo();
    return dev ? CurrentContext(dev) : nullptr;
}

void GUX_GL_GetDrawableSize(GUX_Window *window, int *w, int *h)
{
    GUX_VideoDevice *dev = RunningVideo();
    // On failure *w and *h are left unwritten, so callers should initialise them. The flag of 0
    // means that the window need not be an OpenGL one.
    if (!dev || !CheckWindow(window, 0, nullptr)) {
        return;
    }
    DrawableSize(window, dev->GL_GetDrawableSize, dev, w, h);
}

int GUX_GL_SetSwapInterval(int interval)
{
    GUX_VideoDevice *dev = RunningVideo();
    if (!dev) {
        return -1;
    }
    // The interval applies to the calling thread's context, so one must have been made current
    // here first.
    if (!CurrentContext(dev)) {
        return GUX_SetError("No OpenGL context has been made current");
    }
    if (!dev->GL_SetSwapInterval) {
        return GUX_SetError("Setting the swap interval is not supported");
    }
    return dev->GL_SetSwapInterval(dev, interval);
}

int GUX_GL_GetSwapInterval(void)
{
    GUX_VideoDevice *dev = RunningVideo();
    // 0 is also the value for swapping without waiting for vertical sync, so the result alone
    // cannot tell failure from that setting. Only the missing device sets a message.
    if (!dev || !CurrentContext(dev) || !dev->GL_GetSwapInterval) {
        return 0;
    }
    return dev->GL_GetSwapInterval(dev);
}

void GUX_GL_SwapWindow(GUX_Window *window)
{
    GUX_VideoDevice *dev = RunningVideo();
    if (!dev || !CheckWindow(window, GUX_WINDOW_OPENGL, kNotOpenGLWindow)) {
        return;
    }
    // Compares with the calling thread's own window, so a window that is current only on another
    // thread is refused.
    if (window != CurrentWindow(dev)) {
        GUX_SetError("The specified window has not been made current");
        return;
    }
    if (dev->GL_SwapWindow) {
        dev->GL_SwapWindow(dev, window);
    }
}

void GUX_GL_DeleteContext(GUX_GLContext context)
{
    GUX_VideoDevice *dev = RunningVideo();
    if (!dev || !context) {
        return;
    }
    // Unbinding comes before deletion so that this thread's record does not keep a pointer to a
    // destroyed context. Its result is ignored and the deletion goes ahead regardless.
    if (context == CurrentContext(dev)) {
        GUX_GL_MakeCurrent(nullptr, nullptr);
    }
    if (dev->GL_DeleteContext) {
        dev->GL_DeleteContext(dev, context);
    }
}

/* ---------------------------------------------------------------- Vulkan */

int GUX_Vulkan_LoadLibrary(const char *path)
{
    GUX_VideoDevice *dev = RunningVideo();
    if (!dev) {
        return -1;
    }
    GUX_VulkanConfig &v = dev->vulkan_config;
    // Counted like the OpenGL library: a null or equal path adds a reference, a different one is
    // refused. Here a failed first load leaves the count at zero without calling the unload hook.
    if (v.loader_loaded > 0) {
        if (path && GUX_strcmp(path, v.loader_path) != 0) {
            return GUX_SetError("Vulkan loader library already loaded");
        }
        ++v.loader_loaded;
        return 0;
    }
    if (!dev->Vulkan_LoadLibrary) {
        return NoVulkan(dev);
    }
    const int retval = dev->Vulkan_LoadLibrary(dev, path);
    if (retval == 0) {
        v.loader_loaded = 1;
    }
    return retval;
}

void *GUX_Vulkan_GetVkGetInstanceProcAddr(void)
{
    GUX_VideoDevice *dev = RunningVideo();
    if (!dev) {
        return nullptr;
    }
    // The stored pointer is handed out only while the count is positive, since a value left over
    // from an unloaded loader must not be called.
    if (dev->vulkan_config.loader_loaded <= 0) {
        GUX_SetError("No Vulkan loader has been loaded");
        return nullptr;
    }
    return dev->vulkan_config.vkGetInstanceProcAddr;
}

void GUX_Vulkan_UnloadLibrary(void)
{
    GUX_VideoDevice *dev = RunningVideo();
    if (!dev) {
        return;
    }
    // Only the last reference, from 1 to 0, reaches the driver hook; extra calls at zero do
    // nothing.
    if (dev->vulkan_config.loader_loaded > 0 && --dev->vulkan_config.loader_loaded == 0 && dev->Vulkan_UnloadLibrary) {
        dev->Vulkan_UnloadLibrary(dev);
    }
}

GUX_bool GUX_Vulkan_GetInstanceExtensions(GUX_Window *window, unsigned int *count, const char **names)
{
    GUX_VideoDevice *dev = RunningVideo();
    if (!dev) {
        return GUX_FALSE;
    }
    // The window is optional: null skips the check and is passed to the driver as it is. A window
    // that is given must have the Vulkan flag.
    if (window && !CheckWindow(window, GUX_WINDOW_VULKAN, kNotVulkanWindow)) {
        return GUX_FALSE;
    }
    if (!count) {
        GUX_InvalidParamError("count");
        return GUX_FALSE;
    }
    if (!dev->Vulkan_GetInstanceExtensions) {
        NoVulkan(dev);
        return GUX_FALSE;
    }
    // names is forwarded unchecked, so the driver decides how a null array is treated.
    return dev->Vulkan_GetInstanceExtensions(dev, window, count, names);
}

GUX_bool GUX_Vulkan_CreateSurface(GUX_Window *window, VkInstance instance, VkSurfaceKHR *surface)
{
    GUX_VideoDevice *dev = RunningVideo();
    if (!dev || !CheckWindow(window, GUX_WINDOW_VULKAN, kNotVulkanWindow)) {
        return GUX_FALSE;
    }
    // All arguments are checked before the driver is called, so a failure up to that point leaves
    // *surface unwritten.
    if (!instance) {
        GUX_InvalidParamError("instance");
        return GUX_FALSE;
    }
    if (!surface) {
        GUX_InvalidParamError("surface");
        return GUX_FALSE;
    }
    if (!dev->Vulkan_CreateSurface) {
        NoVulkan(dev);
        return GUX_FALSE;
    }
    return dev->Vulkan_CreateSurface(dev, window, instance, surface);
}

void GUX_Vulkan_GetDrawableSize(GUX_Window *window, int *w, int *h)
{
    GUX_VideoDevice *dev = RunningVideo();
    if (!dev || !CheckWindow(window, 0, nullptr)) {
        return;
    }
    // Differs from the OpenGL version only in the slot used; without the slot the result is the
    // window's own size.
    DrawableSize(window, dev->Vulkan_GetDrawableSize, dev, w, h);
}
