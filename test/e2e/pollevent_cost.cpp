/* pollevent_cost.cpp: the cost of one GUX_PollEvent that finds no message, against a bare
   PeekMessageW loop, with one window open (what a program that polls without sleeping pays
   per turn). Prints nanoseconds per call for both and their ratio. */
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "GUX.h"
#include "GUX_main.h"

static double Seconds(LARGE_INTEGER a, LARGE_INTEGER b, LARGE_INTEGER freq)
{
    return (double)(b.QuadPart - a.QuadPart) / (double)freq.QuadPart;
}

int main(int argc, char *argv[])
{
    const long rounds = argc > 1 ? std::atol(argv[1]) : 200000;
    if (GUX_Init(GUX_INIT_VIDEO) < 0) {
        std::printf("ERROR: %s\n", GUX_GetError());
        return 1;
    }
    GUX_Window *window = GUX_CreateWindow("GUX poll cost", 10, 10, 320, 240, 0);
    if (!window) {
        std::printf("ERROR: %s\n", GUX_GetError());
        return 1;
    }
    /* Drain what creating the window queued, so both loops meet an empty queue. */
    GUX_Event event;
    const Uint32 settle = GUX_GetTicks();
    while (GUX_GetTicks() - settle < 500) {
        while (GUX_PollEvent(&event)) {
        }
    }

    LARGE_INTEGER freq, t0, t1, t2;
    QueryPerformanceFrequency(&freq);
    long seen = 0;
    QueryPerformanceCounter(&t0);
    for (long i = 0; i < rounds; ++i) {
        seen += GUX_PollEvent(&event);
    }
    QueryPerformanceCounter(&t1);
    MSG msg;
    for (long i = 0; i < rounds; ++i) {
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    QueryPerformanceCounter(&t2);

    const double poll_ns = Seconds(t0, t1, freq) * 1e9 / (double)rounds;
    const double peek_ns = Seconds(t1, t2, freq) * 1e9 / (double)rounds;
    std::printf("GUX_PollEvent: %.0f ns per call (%ld events seen in %ld calls)\n", poll_ns, seen, rounds);
    std::printf("PeekMessageW:  %.0f ns per call\n", peek_ns);
    std::printf("ratio: %.2f\n", peek_ns > 0 ? poll_ns / peek_ns : 0.0);
    GUX_DestroyWindow(window);
    GUX_Quit();
    return 0;
}
