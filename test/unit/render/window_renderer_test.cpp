// Renderers on dummy-driver windows: driver choice and the one-per-window rule, window-and-renderer creation, resize, hide and show, and mouse and finger coordinates in logical units.
#include "video/dummy_video_fixture.h"
#include "render/GUX_sysrender.h"

namespace {

class WindowRenderer : public DummyVideoTest
{
protected:
    void TearDown() override
    {
        if (renderer) {
            GUX_DestroyRenderer(renderer);
        }
        if (window) {
            GUX_DestroyWindow(window);
        }
        GUX_ClearHints();
        DummyVideoTest::TearDown();
    }
    void Open(int w, int h, Uint32 flags = GUX_WINDOW_SHOWN)
    {
        window = GUX_CreateWindow("render", 0, 0, w, h, flags);
        ASSERT_NE(window, nullptr) << GUX_GetError();
        renderer = GUX_CreateRenderer(window, -1, 0);
        ASSERT_NE(renderer, nullptr) << GUX_GetError();
        GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
    }
    Uint32 WindowPixel(int x, int y)
    {
        GUX_Surface *s = GUX_GetWindowSurface(window);
        return *reinterpret_cast<const Uint32 *>(static_cast<const Uint8 *>(s->pixels) + y * s->pitch + x * 4);
    }

    GUX_Window *window = nullptr;
    GUX_Renderer *renderer = nullptr;
};

TEST_F(WindowRenderer, DriverHintAndTheOneRendererPerWindowRule)
{
    for (const char *hint : {"software", "SOFTWARE", "no-such-driver", ""}) {
        GUX_SetHint(GUX_HINT_RENDER_DRIVER, hint);
        Open(32, 24);
        GUX_RendererInfo info;
        ASSERT_EQ(GUX_GetRendererInfo(renderer, &info), 0);
        EXPECT_STREQ(info.name, "software") << hint;
        EXPECT_EQ(GUX_GetRenderer(window), renderer);
        EXPECT_EQ(GUX_CreateRenderer(window, -1, 0), nullptr);
        EXPECT_STREQ(GUX_GetError(), "Renderer already associated with window");
        GUX_DestroyRenderer(renderer);
        renderer = nullptr;
        EXPECT_EQ(GUX_GetRenderer(window), nullptr);
        GUX_DestroyWindow(window);
        window = nullptr;
    }

    EXPECT_EQ(GUX_CreateRenderer(nullptr, -1, 0), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Invalid window");
    window = GUX_CreateWindow("render", 0, 0, 8, 8, 0);
    EXPECT_EQ(GUX_CreateRenderer(window, 1, 0), nullptr);
    EXPECT_STREQ(GUX_GetError(), "index must be -1 or in the range of 0 - 0");
    EXPECT_EQ(GUX_CreateRenderer(window, -1, GUX_RENDERER_ACCELERATED), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Couldn't find matching render driver");
    GUX_SetHint(GUX_HINT_RENDER_VSYNC, "1");
    EXPECT_EQ(GUX_CreateRenderer(window, -1, 0), nullptr) << "no back end here presents in step with the display";
    GUX_SetHint(GUX_HINT_RENDER_VSYNC, "0");
    renderer = GUX_CreateRenderer(window, 0, GUX_RENDERER_PRESENTVSYNC);
    EXPECT_NE(renderer, nullptr) << GUX_GetError();
}

TEST_F(WindowRenderer, WindowAndRendererTogether)
{
    EXPECT_EQ(GUX_CreateWindowAndRenderer(16, 8, 0, nullptr, &renderer), -1);
    EXPECT_EQ(GUX_CreateWindowAndRenderer(16, 8, 0, &window, nullptr), -1);
    ASSERT_EQ(GUX_CreateWindowAndRenderer(16, 8, GUX_WINDOW_SHOWN, &window, &renderer), 0) << GUX_GetError();
    int w, h;
    ASSERT_EQ(GUX_GetRendererOutputSize(renderer, &w, &h), 0);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
    EXPECT_STREQ(GUX_GetWindowTitle(window), "");
    GUX_SetRenderDrawColor(renderer, 0x10, 0x20, 0x30, 0xFF);
    ASSERT_EQ(GUX_RenderClear(renderer), 0);
    GUX_RenderPresent(renderer);
    EXPECT_EQ(WindowPixel(15, 7) & 0xFFFFFF, 0x102030u);
}

TEST_F(WindowRenderer, ResizeFetchesTheNewSurfaceAndResetsTheViewport)
{
    Open(32, 24);
    const GUX_Rect vp = {1, 1, 4, 4};
    GUX_RenderSetViewport(renderer, &vp);
    GUX_SetWindowSize(window, 50, 40);
    int w, h;
    ASSERT_EQ(GUX_GetRendererOutputSize(renderer, &w, &h), 0);
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 40);
    GUX_Rect got;
    GUX_RenderGetViewport(renderer, &got);
    EXPECT_EQ(got.w, 50);
    EXPECT_EQ(got.h, 40);
    GUX_SetRenderDrawColor(renderer, 0xAA, 0, 0, 0xFF);
    ASSERT_EQ(GUX_RenderFillRect(renderer, nullptr), 0);
    EXPECT_EQ(WindowPixel(49, 39) & 0xFFFFFF, 0xAA0000u);

    // A logical size is recomputed for the new output.
    ASSERT_EQ(GUX_RenderSetLogicalSize(renderer, 25, 20), 0);
    GUX_SetWindowSize(window, 100, 80);
    float sx, sy;
    GUX_RenderGetScale(renderer, &sx, &sy);
    EXPECT_FLOAT_EQ(sx, 4.0f);
    EXPECT_TRUE(renderer->viewport.w == 100 && renderer->viewport.h == 80);
}

TEST_F(WindowRenderer, ResizeWhileATargetIsSelectedUpdatesTheSavedWindowState)
{
    Open(32, 24);
    GUX_Texture *target = GUX_CreateTexture(renderer, 0, GUX_TEXTUREACCESS_TARGET, 4, 4);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(GUX_SetRenderTarget(renderer, target), 0);
    GUX_SetWindowSize(window, 40, 30);
    EXPECT_EQ(GUX_GetRenderTarget(renderer), target);
    EXPECT_EQ(renderer->viewport.w, 4);
    EXPECT_EQ(renderer->viewport_backup.w, 40);
    EXPECT_EQ(renderer->viewport_backup.h, 30);
    ASSERT_EQ(GUX_SetRenderTarget(renderer, nullptr), 0);
    EXPECT_EQ(renderer->viewport.w, 40);
}

TEST_F(WindowRenderer, HiddenWindowsSkipDrawing)
{
    Open(8, 8);
    GUX_SetRenderDrawColor(renderer, 0xFF, 0xFF, 0xFF, 0xFF);
    GUX_RenderClear(renderer);
    GUX_HideWindow(window);
    EXPECT_TRUE(renderer->hidden);
    GUX_SetRenderDrawColor(renderer, 0, 0, 0, 0xFF);
    EXPECT_EQ(GUX_RenderClear(renderer), 0);
    EXPECT_EQ(GUX_RenderFillRect(renderer, nullptr), 0);
    EXPECT_EQ(WindowPixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    GUX_ShowWindow(window);
    EXPECT_FALSE(renderer->hidden);
    ASSERT_EQ(GUX_RenderClear(renderer), 0);
    EXPECT_EQ(WindowPixel(0, 0) & 0xFFFFFF, 0u);

    GUX_DestroyRenderer(renderer);
    GUX_DestroyWindow(window);
    window = GUX_CreateWindow("hidden", 0, 0, 8, 8, GUX_WINDOW_HIDDEN);
    renderer = GUX_CreateRenderer(window, -1, 0);
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->hidden);
}

TEST_F(WindowRenderer, PointerCoordinatesArriveInLogicalUnits)
{
    Open(128, 96);
    GUX_Event e;
    e = GUX_Event{};
    e.type = GUX_MOUSEMOTION;
    e.motion.windowID = GUX_GetWindowID(window);
    e.motion.x = 40;
    e.motion.y = 8;
    e.motion.xrel = 1;
    e.motion.yrel = -2;
    // Without a logical size nothing changes.
    ASSERT_EQ(GUX_PushEvent(&e), 1);
    GUX_Event got;
    ASSERT_EQ(GUX_PeepEvents(&got, 1, GUX_GETEVENT, GUX_MOUSEMOTION, GUX_MOUSEMOTION), 1);
    EXPECT_EQ(got.motion.x, 40);

    ASSERT_EQ(GUX_RenderSetLogicalSize(renderer, 32, 24), 0); // scale 4
    ASSERT_EQ(GUX_PushEvent(&e), 1);
    ASSERT_EQ(GUX_PeepEvents(&got, 1, GUX_GETEVENT, GUX_MOUSEMOTION, GUX_MOUSEMOTION), 1);
    EXPECT_EQ(got.motion.x, 10);
    EXPECT_EQ(got.motion.y, 2);
    EXPECT_EQ(got.motion.xrel, 1) << "slow motion still moves";
    EXPECT_EQ(got.motion.yrel, -1);

    e = GUX_Event{};
    e.type = GUX_MOUSEBUTTONDOWN;
    e.button.windowID = GUX_GetWindowID(window);
    e.button.x = 127;
    e.button.y = 95;
    ASSERT_EQ(GUX_PushEvent(&e), 1);
    ASSERT_EQ(GUX_PeepEvents(&got, 1, GUX_GETEVENT, GUX_MOUSEBUTTONDOWN, GUX_MOUSEBUTTONDOWN), 1);
    EXPECT_EQ(got.button.x, 31);
    EXPECT_EQ(got.button.y, 23);

    e = GUX_Event{};
    e.type = GUX_FINGERMOTION;
    e.tfinger.x = 1.0f;
    e.tfinger.y = 0.0f;
    ASSERT_EQ(GUX_PushEvent(&e), 1);
    ASSERT_EQ(GUX_PeepEvents(&got, 1, GUX_GETEVENT, GUX_FINGERMOTION, GUX_FINGERMOTION), 1);
    EXPECT_NEAR(got.tfinger.x, 127.0f / 4 / 31, 1e-5);
    EXPECT_NEAR(got.tfinger.y, 0.0f, 1e-5);

    // Letterboxed: the bars are outside the logical area.
    GUX_SetWindowSize(window, 160, 96); // viewport (16, 0, 128, 96)
    GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
    e = GUX_Event{};
    e.type = GUX_MOUSEMOTION;
    e.motion.windowID = GUX_GetWindowID(window);
    e.motion.x = 16;
    ASSERT_EQ(GUX_PushEvent(&e), 1);
    ASSERT_EQ(GUX_PeepEvents(&got, 1, GUX_GETEVENT, GUX_MOUSEMOTION, GUX_MOUSEMOTION), 1);
    EXPECT_EQ(got.motion.x, 0);

    // Events of other windows are left alone.
    GUX_Window *other = GUX_CreateWindow("other", 0, 0, 8, 8, 0);
    e.motion.windowID = GUX_GetWindowID(other);
    e.motion.x = 40;
    ASSERT_EQ(GUX_PushEvent(&e), 1);
    ASSERT_EQ(GUX_PeepEvents(&got, 1, GUX_GETEVENT, GUX_MOUSEMOTION, GUX_MOUSEMOTION), 1);
    EXPECT_EQ(got.motion.x, 40);
    GUX_DestroyWindow(other);
}

TEST_F(WindowRenderer, DestroyingTheRendererStopsTheWatch)
{
    Open(128, 96);
    ASSERT_EQ(GUX_RenderSetLogicalSize(renderer, 32, 24), 0);
    GUX_DestroyRenderer(renderer);
    renderer = nullptr;
    GUX_Event e;
    e = GUX_Event{};
    e.type = GUX_MOUSEMOTION;
    e.motion.windowID = GUX_GetWindowID(window);
    e.motion.x = 40;
    ASSERT_EQ(GUX_PushEvent(&e), 1);
    GUX_Event got;
    ASSERT_EQ(GUX_PeepEvents(&got, 1, GUX_GETEVENT, GUX_MOUSEMOTION, GUX_MOUSEMOTION), 1);
    EXPECT_EQ(got.motion.x, 40);
    GUX_SetWindowSize(window, 10, 10); // no renderer left to follow it
}

} // namespace

TEST_F(WindowRenderer, OutlivingItsWindowIsSafe)
{
    /* The window goes first: the renderer lets go of it and its surface, drawing touches no
       freed memory (the sanitizer builds watch), and destroying the renderer still works. */
    Open(32, 24);
    GUX_Texture *texture = GUX_CreateTexture(renderer, GUX_PIXELFORMAT_ARGB8888, GUX_TEXTUREACCESS_STATIC, 4, 4);
    ASSERT_NE(texture, nullptr) << GUX_GetError();
    GUX_DestroyWindow(window);
    window = nullptr;
    GUX_RenderClear(renderer);
    GUX_RenderCopy(renderer, texture, nullptr, nullptr);
    int w = -1, h = -1;
    EXPECT_EQ(GUX_GetRendererOutputSize(renderer, &w, &h), -1);
    GUX_RenderPresent(renderer);
    GUX_Window *other = GUX_CreateWindow("other", 0, 0, 16, 16, GUX_WINDOW_SHOWN);
    ASSERT_NE(other, nullptr);
    GUX_PumpEvents(); /* events of a new window reach no stale watch */
    GUX_DestroyWindow(other);
}
