/* device_fixture.h: audio running on a chosen driver with a clean environment, plus an
   instrumented back end that records what the audio thread hands over. */
#ifndef device_fixture_h_
#define device_fixture_h_

#include "GUX.h"
#include "audio/GUX_audio_c.h"
#include "audio/GUX_sysaudio.h"
#include "thread/watchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

inline const char *const kAudioEnvironment[] = {
    "GUX_AUDIODRIVER",     "GUX_AUDIO_FREQUENCY", "GUX_AUDIO_FORMAT",   "GUX_AUDIO_CHANNELS",
    "GUX_AUDIO_SAMPLES",   "GUX_AUDIO_DEVICE_NAME", "GUX_DISKAUDIOFILE", "GUX_DISKAUDIOFILEIN",
    "GUX_DISKAUDIODELAY",
};

/* Waits on a condition the audio thread makes true; the limit only ends a run that would
   otherwise hang. */
class Signal {
public:
    template <typename Fn>
    void Update(Fn fn)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            fn();
        }
        cv_.notify_all();
    }
    template <typename Pred>
    bool WaitUntil(Pred pred)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return cv_.wait_for(lock, std::chrono::seconds(30), pred);
    }
    template <typename Fn>
    auto Read(Fn fn)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return fn();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
};

/* What an application callback saw: one entry per call. */
struct CallbackLog {
    Signal signal;
    std::vector<std::vector<Uint8>> buffers; /* guarded by signal */
    std::vector<GUX_threadID> threads;
    /* Run by the callback before it records (on the audio thread). */
    std::function<void(Uint8 *, int, int)> fill;

    static void GUXCALL Callback(void *userdata, Uint8 *stream, int len)
    {
        auto *log = static_cast<CallbackLog *>(userdata);
        const int call = log->signal.Read([&] { return static_cast<int>(log->buffers.size()); });
        if (log->fill) {
            log->fill(stream, len, call);
        }
        log->signal.Update([&] {
            log->buffers.emplace_back(stream, stream + len);
            log->threads.push_back(GUX_ThreadID());
        });
    }
    bool WaitForCalls(size_t n)
    {
        return signal.WaitUntil([&] { return buffers.size() >= n; });
    }
    size_t Calls()
    {
        return signal.Read([&] { return buffers.size(); });
    }
};

/* Declared after the CallbackLogs a test's devices call into: stops audio (closing the
   devices) before those go away, also when an assertion ends the test early. */
struct StopAudioOnExit {
    ~StopAudioOnExit() { GUX_AudioQuit(); }
};

/* A back end grafted onto the dummy driver: it takes the device's buffer, records every
   buffer played, counts loop passes, and can force a device format. */
struct TestBackend {
    Signal signal;
    std::vector<Uint8> played; /* guarded by signal */
    int iterations = 0;        /* guarded by signal */
    std::vector<Uint8> devbuf; /* the audio thread's, between open and close */
    int pending = 0;
    /* fields of the device spec the back end insists on (0: take the requested value) */
    GUX_AudioSpec force{};
    bool fail_open = false;
    bool own_buffer = true;

    static TestBackend &Get()
    {
        static TestBackend backend;
        return backend;
    }
    void Reset()
    {
        signal.Update([&] {
            played.clear();
            iterations = 0;
        });
        devbuf.clear();
        pending = 0;
        force = GUX_AudioSpec{};
        fail_open = false;
        own_buffer = true;
    }

    static int OpenDevice(GUX_AudioDevice *device, void *, const char *, int)
    {
        TestBackend &b = Get();
        if (b.fail_open) {
            return GUX_SetError("test back end refused to open");
        }
        if (b.force.freq) {
            device->spec.freq = b.force.freq;
        }
        if (b.force.format) {
            device->spec.format = b.force.format;
        }
        if (b.force.channels) {
            device->spec.channels = b.force.channels;
        }
        if (b.force.samples) {
            device->spec.samples = b.force.samples;
        }
        GUX_CalculateAudioSpec(&device->spec);
        b.devbuf.assign(device->spec.size, 0xEE);
        return 0;
    }
    static void BeginLoopIteration(GUX_AudioDevice *)
    {
        Get().signal.Update([] { ++Get().iterations; });
    }
    static Uint8 *GetDeviceBuf(GUX_AudioDevice *)
    {
        return Get().own_buffer ? Get().devbuf.data() : nullptr;
    }
    static void PlayDevice(GUX_AudioDevice *)
    {
        TestBackend &b = Get();
        b.signal.Update([&] { b.played.insert(b.played.end(), b.devbuf.begin(), b.devbuf.end()); });
    }
    static void WaitDevice(GUX_AudioDevice *)
    {
        GUX_Delay(1); /* the back end's own pace: one buffer per millisecond */
    }
    static int GetPendingBytes(GUX_AudioDevice *)
    {
        return Get().pending;
    }

    /* Installs the hooks on the running driver. */
    void Install()
    {
        Reset();
        GUX_AudioDriverImpl &impl = GUX_GetAudioDriverState()->impl;
        impl.OpenDevice = OpenDevice;
        impl.BeginLoopIteration = BeginLoopIteration;
        impl.GetDeviceBuf = GetDeviceBuf;
        impl.PlayDevice = PlayDevice;
        impl.WaitDevice = WaitDevice;
        impl.GetPendingBytes = GetPendingBytes;
    }
    bool WaitForPlayed(size_t bytes)
    {
        return signal.WaitUntil([&] { return played.size() >= bytes; });
    }
    bool WaitForIterations(int n)
    {
        return signal.WaitUntil([&] { return iterations >= n; });
    }
    int Iterations()
    {
        return signal.Read([&] { return iterations; });
    }
    std::vector<Uint8> Played()
    {
        return signal.Read([&] { return played; });
    }
};

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *name : kAudioEnvironment) {
            GUX_setenv(name, "", 1); /* an empty value removes it */
        }
        ASSERT_EQ(GUX_Init(GUX_INIT_EVENTS), 0) << GUX_GetError();
        GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
        GUX_ClearError();
    }
    void TearDown() override
    {
        GUX_AudioQuit();
        GUX_Quit();
        for (const char *name : kAudioEnvironment) {
            GUX_setenv(name, "", 1);
        }
        if (!dir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }

    /* UTF-8 path of a file in a directory of this test's own (made on first use). */
    std::string TempPath(const char *leaf)
    {
        if (dir_.empty()) {
            const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
            /* the process id keeps concurrent runs of several builds apart */
            dir_ = std::filesystem::temp_directory_path() /
                   (std::string("gux_audio_") + std::to_string(getpid()) + "_" + info->name());
            std::filesystem::remove_all(dir_);
            std::filesystem::create_directories(dir_);
        }
        const auto s = (dir_ / leaf).u8string();
        return std::string(s.begin(), s.end());
    }
    static std::vector<Uint8> ReadFile(const std::string &path)
    {
        std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
        return std::vector<Uint8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void WriteFile(const std::string &path, const std::vector<Uint8> &bytes)
    {
        std::ofstream out(std::filesystem::u8path(path), std::ios::binary);
        out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    void StartDriver(const char *name)
    {
        ASSERT_EQ(GUX_AudioInit(name), 0) << GUX_GetError();
        GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
    }

    /* A short buffer keeps the audio threads' pace (and the pause when closing) quick. */
    static GUX_AudioSpec Spec(GUX_AudioFormat format = AUDIO_S16LSB, Uint8 channels = 2, int freq = 48000,
                              Uint16 samples = 256, GUX_AudioCallback callback = nullptr, void *userdata = nullptr)
    {
        GUX_AudioSpec spec{};
        spec.freq = freq;
        spec.format = format;
        spec.channels = channels;
        spec.samples = samples;
        spec.callback = callback;
        spec.userdata = userdata;
        return spec;
    }

    static std::vector<GUX_AudioDeviceEvent> DrainDeviceEvents()
    {
        std::vector<GUX_AudioDeviceEvent> out;
        GUX_Event event;
        while (GUX_PeepEvents(&event, 1, GUX_GETEVENT, GUX_AUDIODEVICEADDED, GUX_AUDIODEVICEREMOVED) == 1) {
            out.push_back(event.adevice);
        }
        return out;
    }

    std::filesystem::path dir_;
    Watchdog watchdog_{ "audio test", std::chrono::seconds(120) };
};

/* For state the library only offers through polled calls (queued sizes): checks it once per
   millisecond; the limit only ends a run that would otherwise hang. */
template <typename Pred>
bool PollUntil(Pred pred)
{
    for (int i = 0; i < 30000; ++i) {
        if (pred()) {
            return true;
        }
        GUX_Delay(1);
    }
    return pred();
}

/* Collects log lines for the tests that check what a driver reports. */
struct LogCapture {
    std::mutex mutex;
    std::vector<std::string> lines;
    GUX_LogOutputFunction old_fn = nullptr;
    void *old_data = nullptr;

    LogCapture()
    {
        GUX_LogGetOutputFunction(&old_fn, &old_data);
        GUX_LogSetOutputFunction(Output, this);
    }
    ~LogCapture() { GUX_LogSetOutputFunction(old_fn, old_data); }
    static void GUXCALL Output(void *userdata, int category, GUX_LogPriority priority, const char *message)
    {
        auto *self = static_cast<LogCapture *>(userdata);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->lines.push_back(std::to_string(category) + " " + std::to_string(priority) + " " + message);
    }
};

#endif /* device_fixture_h_ */
