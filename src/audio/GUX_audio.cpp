/* GUX_audio.cpp: the audio core: driver choice, device lists and hot-plug, opening and closing devices, and the audio threads. */
#include "GUX_internal.h"
#include "GUX_audio_c.h"
#include "GUX_audiocvt_c.h"
#include "GUX_sysaudio.h"
#include "thread/GUX_thread_c.h"

#include <new>

namespace {

/* Tried in this order; the Windows back ends come first where they are built. */
AudioBootStrap *const bootstrap[] = {
    &DISKAUDIO_bootstrap,
    &DUMMYAUDIO_bootstrap,
};
constexpr int kNumBootstrap = static_cast<int>(sizeof(bootstrap) / sizeof(bootstrap[0]));

// Bounds open_devices, so valid device ids run from 1 to 16.
constexpr int kMaxOpenDevices = 16;
constexpr size_t kQueuePacketSize = 8192;
constexpr size_t kQueueClearSlack = 2 * kQueuePacketSize;
// Used for devices in queue mode, whose callback is one of the two small ones below; a device with
// an application callback passes 0 instead.
constexpr size_t kQueueThreadStack = 64 * 1024;

// State of the one running driver. A null name means that no driver runs, and many functions here
// test that first. The record is cleared as a whole with memset, so its members must be types for
// which all zero bytes are a valid empty state.
GUX_AudioDriver current_audio;
/* Slot i holds device id i + 1. Open and close run on the application's thread; the slots are
   written under detectionLock too, because a back end's hot-plug thread looks through them
   when it removes a device. */
GUX_AudioDevice *open_devices[kMaxOpenDevices];

/* ---- small helpers ---- */

struct DetectionLock {
    // Guards the device lists, their counts and removed flags, and writes to the slots. The
    // functions below leave the locked scope before they post an event, so no event is pushed
    // while the lists are locked.
    DetectionLock() { GUX_LockMutex(current_audio.detectionLock); }
    ~DetectionLock() { GUX_UnlockMutex(current_audio.detectionLock); }
    DetectionLock(const DetectionLock &) = delete;
    DetectionLock &operator=(const DetectionLock &) = delete;
};

/* The device lock as the back end defines it (the mixer lock by default). */
struct DeviceLock {
    // The entry is called without a null test. That holds because FinishDriverImpl fills it before
    // a device can be opened.
    explicit DeviceLock(GUX_AudioDevice *d) : device(d) { current_audio.impl.LockDevice(device); }
    ~DeviceLock() { current_audio.impl.UnlockDevice(device); }
    DeviceLock(const DeviceLock &) = delete;
    DeviceLock &operator=(const DeviceLock &) = delete;
    GUX_AudioDevice *device;
};

/* The mixer lock itself, taken by the audio thread around the callback. */
struct MixerLock {
    // A null mutex is accepted: a back end that sets SkipMixerLock gets devices without one.
    explicit MixerLock(GUX_mutex *m) : mutex(m)
    {
        if (mutex) {
            GUX_LockMutex(mutex);
        }
    }
    ~MixerLock()
    {
        if (mutex) {
            GUX_UnlockMutex(mutex);
        }
    }
    MixerLock(const MixerLock &) = delete;
    MixerLock &operator=(const MixerLock &) = delete;
    GUX_mutex *mutex;
};

// Ids start at one: id 1 reads slot 0 and id 16 reads slot 15. Id 0, id 17 and the id of a closed
// device give null with the error set, so callers can simply return.
GUX_AudioDevice *get_audio_device(GUX_AudioDeviceID id)
{
    if (id < 1 || id > kMaxOpenDevices || !open_devices[id - 1]) {
        GUX_SetError("Invalid audio device ID");
        return nullptr;
    }
    return open_devices[id - 1];
}

// The test and the write happen under one lock. An open expects null and stores its device; a
// close expects its own device and stores null. A device whose open failed before it was stored
// finds null in the slot, not itself, and so leaves the slot alone.
void SetSlot(int slot, GUX_AudioDevice *device, GUX_AudioDevice *expected)
{
    DetectionLock lock;
    if (open_devices[slot] == expected) {
        open_devices[slot] = device;
    }
}

/* One buffer's worth of milliseconds: the pace of a device that has nothing to wait on. */
Uint32 BufferMS(const GUX_AudioSpec &spec)
{
    // Rounded down: 1024 samples at 44100 Hz give 1024000 / 44100 = 23 ms. A rate of zero or less
    // gives 0 instead of a division by zero.
    if (spec.freq <= 0) {
        return 0;
    }
    return static_cast<Uint32>((static_cast<Sint64>(spec.samples) * 1000) / spec.freq);
}

// The meaning of which depends on the type: the callers pass a list index for an added device and
// a device id for a removed one.
void PostDeviceEvent(Uint32 type, Uint32 which, int iscapture)
{
    if (GUX_EventState(type, GUX_QUERY) != GUX_ENABLE) {
        return;
    }
    GUX_Event event;
    GUX_memset(&event, 0, sizeof(event));
    event.adevice.type = type;
    event.adevice.which = which;
    event.adevice.iscapture = iscapture ? 1 : 0;
    GUX_PushEvent(&event);
}

/* Marks an open device lost; true for the one call that did it. No lock is taken, so a
   back end may report a loss while it holds detectionLock or from the audio thread, and an
   application callback may enumerate devices at the same time. */
bool MarkDeviceLost(GUX_AudioDevice *device)
{
    // A device that is being closed is not reported as lost. close_audio_device sets shutdown
    // before it clears enabled.
    if (GUX_AtomicGet(&device->shutdown)) {
        return false;
    }
    // The swap from 1 to 0 succeeds for one caller only. If the audio thread and a hot-plug thread
    // notice the same loss, one of them gets true and posts the event.
    return GUX_AtomicCAS(&device->enabled, 1, 0) == GUX_TRUE;
}

/* ---- default back-end operations ---- */

void Default_DetectDevices(void)
{
    // The handles 1 and 2 are markers, not addresses. They must not be null, because a list item
    // with a null handle counts as removed, and they differ so that removing one direction's
    // device cannot match an open device of the other.
    GUX_AddAudioDevice(GUX_FALSE, DEFAULT_OUTPUT_DEVNAME, reinterpret_cast<void *>(static_cast<uintptr_t>(1)));
    if (current_audio.impl.HasCaptureSupport) {
        GUX_AddAudioDevice(GUX_TRUE, DEFAULT_INPUT_DEVNAME, reinterpret_cast<void *>(static_cast<uintptr_t>(2)));
    }
}

int Default_OpenDevice(GUX_AudioDevice *, void *, const char *, int)
{
    return GUX_Unsupported();
}

void Default_DeviceNoop(GUX_AudioDevice *) {}

int Default_GetPendingBytes(GUX_AudioDevice *)
{
    return 0;
}

Uint8 *Default_GetDeviceBuf(GUX_AudioDevice *)
{
    // Null sends RunAudio to work_buffer, where it keeps time with GUX_Delay instead of playing.
    return nullptr;
}

int Default_CaptureFromDevice(GUX_AudioDevice *, void *, int)
{
    // CaptureAudio takes any result of zero or less as a loss, so such a device is marked lost on
    // its first read and delivers silence from then on.
    return -1;
}

void Default_FreeDeviceHandle(void *) {}

void Default_Deinitialize(void) {}

/* A callback may lock its own device: on the audio thread, which already holds the mixer
   lock, the default lock does nothing. */
void Default_LockDevice(GUX_AudioDevice *device)
{
    // Relaxed order is enough because only equality with the caller's own id matters. The audio
    // thread sees the value it stored itself; another thread may read an older value, but that is
    // not its own id either.
    if (device->mixer_lock && device->threadid.load(std::memory_order_relaxed) != GUX_ThreadID()) {
        GUX_LockMutex(device->mixer_lock);
    }
}

void Default_UnlockDevice(GUX_AudioDevice *device)
{
    // This must stay the same test as in Default_LockDevice, so that a call which skipped the lock
    // skips the unlock too.
    if (device->mixer_lock && device->threadid.load(std::memory_order_relaxed) != GUX_ThreadID()) {
        GUX_UnlockMutex(device->mixer_lock);
    }
}

// Runs after the back end's init and before detection or any open, so that the rest of the code
// can call every operation without a null test. A new operation needs its default here.
void FinishDriverImpl(GUX_AudioDriverImpl &impl)
{
    if (!impl.DetectDevices) {
        impl.DetectDevices = Default_DetectDevices;
    }
    if (!impl.OpenDevice) {
        impl.OpenDevice = Default_OpenDevice;
    }
    // These eight share one signature, so one loop over pointers to the members fills the gaps.
    // With the empty WaitDevice nothing paces RunAudio after PlayDevice, so a back end whose
    // PlayDevice returns at once has to supply its own wait.
    for (void (**op)(GUX_AudioDevice *) : { &impl.ThreadInit, &impl.ThreadDeinit, &impl.BeginLoopIteration,
                                            &impl.WaitDevice, &impl.PlayDevice, &impl.FlushCapture,
                                            &impl.PrepareToClose, &impl.CloseDevice }) {
        if (!*op) {
            *op = Default_DeviceNoop;
        }
    }
    if (!impl.GetPendingBytes) {
        impl.GetPendingBytes = Default_GetPendingBytes;
    }
    if (!impl.GetDeviceBuf) {
        impl.GetDeviceBuf = Default_GetDeviceBuf;
    }
    if (!impl.CaptureFromDevice) {
        impl.CaptureFromDevice = Default_CaptureFromDevice;
    }
    // Lock and unlock are filled in separately, so a back end that brings one must bring the
    // other. Otherwise the default unlock would release a mixer lock that its own lock function
    // never took.
    if (!impl.LockDevice) {
        impl.LockDevice = impl.SkipMixerLock ? Default_DeviceNoop : Default_LockDevice;
    }
    if (!impl.UnlockDevice) {
        impl.UnlockDevice = impl.SkipMixerLock ? Default_DeviceNoop : Default_UnlockDevice;
    }
    if (!impl.FreeDeviceHandle) {
        impl.FreeDeviceHandle = Default_FreeDeviceHandle;
    }
    if (!impl.Deinitialize) {
        impl.Deinitialize = Default_Deinitialize;
    }
}

/* ---- queue mode ---- */

void GUXCALL BufferQueueDrainCallback(void *userdata, Uint8 *stream, int len)
{
    // RunAudio calls this with the mixer lock held, and GUX_QueueAudio writes under the device
    // lock, by default the same mutex. That keeps reads and writes of the queue apart.
    auto *device = static_cast<GUX_AudioDevice *>(userdata);
    const size_t got = GUX_ReadFromDataQueue(device->buffer_queue, stream, static_cast<size_t>(len));
    /* The buffer is in the application's format (a stream may convert it afterwards), so it
       is padded with that format's silence. */
    if (got < static_cast<size_t>(len)) {
        // With len 4096 and 1000 bytes in the queue, the last 3096 bytes become silence, so an
        // empty queue plays as silence rather than as old data.
        GUX_memset(stream + got, device->callbackspec.silence, static_cast<size_t>(len) - got);
    }
}

void GUXCALL BufferQueueFillCallback(void *userdata, Uint8 *stream, int len)
{
    auto *device = static_cast<GUX_AudioDevice *>(userdata);
    /* A failed write (out of memory) drops this buffer; the queue stays intact. */
    GUX_WriteToDataQueue(device->buffer_queue, stream, static_cast<size_t>(len));
}

/* ---- the audio threads ---- */

int GUXCALL RunAudio(void *devicep)
{
    // Each pass gets one buffer of data_len bytes from the callback in the application's format.
    // Without a stream it is played as it is; with one it is converted and leaves in pieces of
    // device_len bytes in the device's format.
    auto *device = static_cast<GUX_AudioDevice *>(devicep);
    const GUX_AudioDriverImpl &impl = current_audio.impl;
    const Uint32 delay = BufferMS(device->spec);
    const int data_len = static_cast<int>(device->callbackspec.size);
    const int device_len = static_cast<int>(device->spec.size);

    GUX_SetThreadPriority(GUX_THREAD_PRIORITY_TIME_CRITICAL);
    // Stored before the first callback can run. Default_LockDevice compares against it, so that a
    // callback locking its own device skips the mutex this thread already holds.
    device->threadid.store(GUX_ThreadID(), std::memory_order_relaxed);
    impl.ThreadInit(device);

    while (!GUX_AtomicGet(&device->shutdown)) {
        impl.BeginLoopIteration(device);

        // Without a stream the callback writes straight into the device's buffer, which saves a
        // copy. It writes to work_buffer when there is a stream, when the device is lost or when
        // the back end has no buffer to give. The callback therefore goes on running for a lost
        // device.
        Uint8 *data = device->work_buffer;
        if (!device->stream && GUX_AtomicGet(&device->enabled)) {
            if (Uint8 *devbuf = impl.GetDeviceBuf(device)) {
                data = devbuf;
            }
        }

        {
            MixerLock lock(device->mixer_lock);
            // A pause does not stop the output: silence takes the callback's place and goes down
            // the same path, so the device is still fed at its normal pace.
            if (GUX_AtomicGet(&device->paused)) {
                GUX_memset(data, device->callbackspec.silence, static_cast<size_t>(data_len));
            } else {
                device->callbackspec.callback(device->callbackspec.userdata, data, data_len);
            }
        }

        if (!device->stream) {
            if (data == device->work_buffer) {
                GUX_Delay(delay); /* nothing to hand over: keep the real-time pace */
            } else {
                impl.PlayDevice(device);
                impl.WaitDevice(device);
            }
            continue;
        }

        if (GUX_AudioStreamPut(device->stream, data, data_len) < 0) {
            GUX_Delay(delay); /* the buffer is lost; do not spin on the callback */
            continue;
        }
        // One put can yield no device buffer, one or several. If 6000 bytes are available and
        // device_len is 4096, one buffer is played and 1904 bytes wait for the next pass.
        while (GUX_AudioStreamAvailable(device->stream) >= device_len) {
            // Read again for each buffer, since the device may be lost between two of them.
            Uint8 *out = GUX_AtomicGet(&device->enabled) ? impl.GetDeviceBuf(device) : nullptr;
            if (out) {
                const int got = GUX_AudioStreamGet(device->stream, out, device_len);
                // A short or failed read turns the whole buffer into silence instead of playing
                // part of it over leftover bytes. The silence value is that of the device's
                // format, unlike in the callback step above.
                if (got != device_len) {
                    GUX_memset(out, device->spec.silence, static_cast<size_t>(device_len));
                }
                impl.PlayDevice(device);
                impl.WaitDevice(device);
            } else {
                // The stream is emptied for a lost device too, or it would grow with every put.
                // work_buffer has room for device_len bytes because it is at least as large as the
                // device's buffer.
                GUX_AudioStreamGet(device->stream, device->work_buffer, device_len); /* discarded */
                GUX_Delay(delay);
            }
        }
    }

    // The order matters: the back end is told first, then two buffer times pass (46 ms for 23 ms
    // buffers), then the thread's own setup is undone. CloseDevice comes later, from
    // close_audio_device, once this thread has ended.
    impl.PrepareToClose(device);
    GUX_Delay(2 * delay); /* let the last buffers play */
    impl.ThreadDeinit(device);
    return 0;
}

int GUXCALL CaptureAudio(void *devicep)
{
    // The reverse of RunAudio: each pass fills work_buffer with device_len bytes from the device,
    // then gives them to the callback directly, or through the stream in pieces of data_len bytes.
    auto *device = static_cast<GUX_AudioDevice *>(devicep);
    const GUX_AudioDriverImpl &impl = current_audio.impl;
    const Uint32 delay = BufferMS(device->spec);
    const Uint8 silence = device->spec.silence;
    const int device_len = static_cast<int>(device->spec.size);
    const int data_len = static_cast<int>(device->callbackspec.size);

    GUX_SetThreadPriority(GUX_THREAD_PRIORITY_HIGH);
    device->threadid.store(GUX_ThreadID(), std::memory_order_relaxed);
    impl.ThreadInit(device);

    while (!GUX_AtomicGet(&device->shutdown)) {
        impl.BeginLoopIteration(device);

        // Sound that arrives during a pause is thrown away, both in the stream and in the device.
        // After a resume the callback gets new sound, not what was left from before.
        if (GUX_AtomicGet(&device->paused)) {
            GUX_Delay(delay);
            if (device->stream) {
                GUX_AudioStreamClear(device->stream);
            }
            impl.FlushCapture(device);
            continue;
        }

        Uint8 *ptr = device->work_buffer;
        int remaining = device_len;
        if (GUX_AtomicGet(&device->enabled)) {
            // The back end may return less than was asked, so reads go on until the buffer is
            // full: for 4096 bytes, results of 1500, 1500 and 1096 complete it.
            while (remaining > 0) {
                int rc = impl.CaptureFromDevice(device, ptr, remaining);
                // Zero counts as a loss just like a negative result, so a back end has to wait
                // until it has at least one byte. The bytes already read are kept and only the
                // rest becomes silence; later passes find enabled cleared and take the branch
                // below.
                if (rc <= 0) {
                    GUX_OpenedAudioDeviceDisconnected(device);
                    GUX_memset(ptr, silence, static_cast<size_t>(remaining));
                    break;
                }
                // Keeps remaining from going negative and ptr within work_buffer if the back end
                // reports more than was asked.
                if (rc > remaining) {
                    rc = remaining;
                }
                ptr += rc;
                remaining -= rc;
            }
        } else {
            // A lost device has no read to wait on, so the delay sets the pace at which the
            // callback receives silence.
            GUX_Delay(delay);
            GUX_memset(ptr, silence, static_cast<size_t>(device_len));
        }

        if (!device->stream) {
            MixerLock lock(device->mixer_lock);
            // Tested a second time, now under the lock: a pause may have come while this thread
            // was reading from the device, and the callback must not run after it.
            if (!GUX_AtomicGet(&device->paused)) {
                device->callbackspec.callback(device->callbackspec.userdata, device->work_buffer, data_len);
            }
            continue;
        }

        // The stream must be done with work_buffer when the put returns, because the loop below
        // reuses the same memory for converted data. The buffer is as large as the bigger of the
        // two sizes, so both uses fit.
        GUX_AudioStreamPut(device->stream, device->work_buffer, device_len);
        while (GUX_AudioStreamAvailable(device->stream) >= data_len) {
            const int got = GUX_AudioStreamGet(device->stream, device->work_buffer, data_len);
            if (got != data_len) {
                /* application format here, so its own silence */
                GUX_memset(device->work_buffer, device->callbackspec.silence, static_cast<size_t>(data_len));
            }
            // Taken anew for each buffer, so other threads can get at the device between two
            // callbacks.
            MixerLock lock(device->mixer_lock);
            if (!GUX_AtomicGet(&device->paused)) {
                device->callbackspec.callback(device->callbackspec.userdata, device->work_buffer, data_len);
            }
        }
    }

    impl.PrepareToClose(device);
    impl.FlushCapture(device);
    impl.ThreadDeinit(device);
    return 0;
}

/* ---- opening and closing ---- */

/* Also the cleanup of every failed open: each step copes with what was never made. */
void close_audio_device(GUX_AudioDevice *device)
{
    // Null is accepted so that GUX_AudioQuit can pass every slot, and GUX_CloseAudioDevice the
    // result of a failed lookup.
    if (!device) {
        return;
    }
    {
        // The flags change under the device lock, but the lock is released before the wait below.
        // The audio thread may still need the mixer lock for one more callback, and would never
        // finish if it were held here.
        DeviceLock lock(device);
        GUX_AtomicSet(&device->paused, 1);
        GUX_AtomicSet(&device->shutdown, 1);
        GUX_AtomicSet(&device->enabled, 0);
    }
    // Until the thread has ended it uses the mutex, work_buffer, the stream and the queue, so the
    // wait comes before they are freed. For the same reason a callback must not close its own
    // device: the thread would wait for itself.
    if (device->thread) {
        GUX_WaitThread(device->thread, nullptr);
    }
    if (device->mixer_lock) {
        GUX_DestroyMutex(device->mixer_lock);
    }
    GUX_free(device->work_buffer);
    if (device->stream) {
        GUX_FreeAudioStream(device->stream);
    }
    // The slot is emptied under detectionLock before the device is freed, so that
    // GUX_RemoveAudioDevice, which searches under that lock, cannot find a device whose memory is
    // gone.
    if (device->id >= 1 && device->id <= kMaxOpenDevices) {
        SetSlot(static_cast<int>(device->id - 1), nullptr, device);
    }
    // CloseDevice runs only if hidden is set. A back end's OpenDevice therefore has to set it
    // before it acquires anything that CloseDevice must release.
    if (device->hidden) {
        current_audio.impl.CloseDevice(device);
    }
    if (device->buffer_queue) {
        GUX_FreeDataQueue(device->buffer_queue);
    }
    // The object was built by placement new in memory from GUX_calloc, so the destructor is called
    // by hand and the memory goes back through GUX_free, not delete.
    device->~GUX_AudioDevice();
    GUX_free(device);
}

struct FormatName {
    const char *name;
    GUX_AudioFormat format;
};

// Names that end in SYS, and the 16-bit and 32-bit names without a byte order, stand for the
// little-endian formats: S16, S16SYS and S16LSB all select AUDIO_S16LSB.
constexpr FormatName kFormatNames[] = {
    { "U8", AUDIO_U8 },         { "S8", AUDIO_S8 },         { "U16LSB", AUDIO_U16LSB }, { "S16LSB", AUDIO_S16LSB },
    { "U16MSB", AUDIO_U16MSB }, { "S16MSB", AUDIO_S16MSB }, { "U16SYS", AUDIO_U16LSB }, { "S16SYS", AUDIO_S16LSB },
    { "U16", AUDIO_U16LSB },    { "S16", AUDIO_S16LSB },    { "S32LSB", AUDIO_S32LSB }, { "S32MSB", AUDIO_S32MSB },
    { "S32SYS", AUDIO_S32LSB }, { "S32", AUDIO_S32LSB },    { "F32LSB", AUDIO_F32LSB }, { "F32MSB", AUDIO_F32MSB },
    { "F32SYS", AUDIO_F32LSB }, { "F32", AUDIO_F32LSB },
};

GUX_AudioFormat FormatFromEnvironment()
{
    // The name has to match exactly, including case. An unset variable or an unknown name falls
    // through to signed 16-bit little-endian.
    if (const char *env = GUX_getenv("GUX_AUDIO_FORMAT")) {
        for (const FormatName &entry : kFormatNames) {
            if (GUX_strcmp(env, entry.name) == 0) {
                return entry.format;
            }
        }
    }
    return AUDIO_S16LSB;
}

int IntFromEnvironment(const char *name)
{
    // Unset gives 0, and so does text that does not begin with a number. The callers take 0 to
    // mean no setting and go on to their default.
    const char *env = GUX_getenv(name);
    return env ? GUX_atoi(env) : 0;
}

/* The largest buffer the library picks itself: the biggest power of 2 a Uint16 holds. */
constexpr Uint32 kMaxDefaultSamples = 32768;

// Finds the smallest power of 2 that holds about 46 ms of sound. For 44100 Hz the target is 44 *
// 46 = 2024, which gives 2048; for 22050 Hz it is 22 * 46 = 1012, which gives 1024. The division
// drops fractions, so a rate below 1000 Hz has target 0 and gives 1.
Uint16 DefaultSamples(int freq)
{
    const Sint64 target = static_cast<Sint64>(freq / 1000) * 46;
    Uint32 power = 1;
    // The second test stops at 32768 even if the target is higher, as at 768000 Hz with 768 * 46 =
    // 35328. One more doubling would be 65536, which the cast to Uint16 turns into 0.
    while (power < target && power < kMaxDefaultSamples) {
        power <<= 1;
    }
    return static_cast<Uint16>(power);
}

/* Fills the zero fields of a requested spec from the environment or the defaults. */
int prepare_audiospec(GUX_AudioSpec *spec)
{
    // The application's value comes first, then the environment, then the default. Format,
    // channels and samples follow the same order.
    if (spec->freq == 0) {
        spec->freq = IntFromEnvironment("GUX_AUDIO_FREQUENCY");
        if (spec->freq == 0) {
            spec->freq = 22050;
        }
    }
    // Placed after the environment is read, so a negative rate from there is refused as well.
    if (spec->freq < 0) {
        /* a negative rate would make the audio thread's pause last for weeks */
        return GUX_InvalidParamError("freq");
    }
    if (spec->format == 0) {
        spec->format = FormatFromEnvironment();
    }
    switch (spec->channels) {
    case 0:
        spec->channels = static_cast<Uint8>(IntFromEnvironment("GUX_AUDIO_CHANNELS"));
        if (spec->channels == 0) {
            spec->channels = 2;
        }
        break;
    case 1:
    case 2:
    case 4:
    case 6:
    case 8:
        break;
    default:
        return GUX_SetError("Unsupported number of audio channels.");
    }
    if (spec->samples == 0) {
        spec->samples = static_cast<Uint16>(IntFromEnvironment("GUX_AUDIO_SAMPLES"));
        if (spec->samples == 0) {
            spec->samples = DefaultSamples(spec->freq);
        }
    }
    // Comes last, since the size depends on format, channels and samples, all of which may just
    // have been filled in.
    GUX_CalculateAudioSpec(spec);
    return 0;
}

bool OnlyDefaultDevice(int iscapture)
{
    return iscapture ? current_audio.impl.OnlyHasDefaultCaptureDevice != 0
                     : current_audio.impl.OnlyHasDefaultOutputDevice != 0;
}

GUX_AudioDeviceID open_device_in_slot(const char *devname, int iscapture, GUX_AudioSpec *obtained,
                                      int allowed_changes, int slot, GUX_AudioCallback app_callback);

/* True when the device's value differs from the obtained one and the caller does not take it
   (allowed is zero): then a stream has to convert between them. */
template <typename T>
bool TakeOrConvert(T device_value, T &obtained_value, int allowed)
{
    if (device_value == obtained_value) {
        return false;
    }
    // If the device runs at 48000 Hz and 44100 was asked for, an allowed change sets the obtained
    // rate to 48000 and needs no stream. Otherwise 44100 stays and the result asks for a
    // conversion.
    if (allowed) {
        obtained_value = device_value;
        return false;
    }
    return true;
}

// Checks the request, picks a free slot and settles the spec before the back end is involved; 0
// means failure. GUX_OpenAudio passes min_id 1 and GUX_OpenAudioDevice passes 2, so slot 0 stays
// reserved for the calls that take no device id.
GUX_AudioDeviceID open_audio_device(const char *devname, int iscapture, const GUX_AudioSpec *desired,
                                    GUX_AudioSpec *obtained, int allowed_changes, int min_id)
{
    if (!current_audio.name) {
        GUX_SetError("Audio subsystem is not initialized");
        return 0;
    }
    if (iscapture && !current_audio.impl.HasCaptureSupport) {
        GUX_SetError("No capture support");
        return 0;
    }
    if (!desired) {
        GUX_InvalidParamError("desired");
        return 0;
    }

    int slot = -1;
    for (int i = min_id - 1; i < kMaxOpenDevices; ++i) {
        if (!open_devices[i]) {
            slot = i;
            break;
        }
    }
    if (slot < 0) {
        GUX_SetError("Too many open audio devices");
        return 0;
    }

    GUX_AudioSpec local_obtained;
    // A caller that does not want the result still needs a record for the prepared spec to live
    // in.
    if (!obtained) {
        obtained = &local_obtained;
    }
    /* desired may be the same record as obtained */
    const GUX_AudioCallback app_callback = desired->callback;
    *obtained = *desired;
    if (prepare_audiospec(obtained) < 0) {
        return 0;
    }

    /* GUX_getenv's buffer is reused by the next call (the back end's own settings), so
       the name from the environment is copied. */
    char *env_devname = nullptr;
    if (!devname) {
        if (const char *env = GUX_getenv("GUX_AUDIO_DEVICE_NAME")) {
            env_devname = GUX_strdup(env);
            if (!env_devname) {
                GUX_OutOfMemory();
                return 0;
            }
            devname = env_devname;
        }
    }
    const GUX_AudioDeviceID id = open_device_in_slot(devname, iscapture, obtained, allowed_changes, slot, app_callback);
    // devname may point at this copy, so a back end must not keep the pointer it was given after
    // its OpenDevice returns.
    GUX_free(env_devname);
    return id;
}

/* The rest of an open, once the spec is prepared and the slot chosen. */
GUX_AudioDeviceID open_device_in_slot(const char *devname, int iscapture, GUX_AudioSpec *obtained,
                                      int allowed_changes, int slot, GUX_AudioCallback app_callback)
{
    void *handle = nullptr;
    // Such a back end has one device per direction, which can be open once. A name is accepted
    // only if it is the default one, and is then dropped, so OpenDevice gets null both for the
    // name and for the handle.
    if (OnlyDefaultDevice(iscapture)) {
        if (devname && GUX_strcmp(devname, iscapture ? DEFAULT_INPUT_DEVNAME : DEFAULT_OUTPUT_DEVNAME) != 0) {
            GUX_SetError("No such device");
            return 0;
        }
        for (GUX_AudioDevice *dev : open_devices) {
            if (dev && dev->iscapture == (iscapture ? GUX_TRUE : GUX_FALSE)) {
                GUX_SetError("Audio device already open");
                return 0;
            }
        }
        devname = nullptr;
    } else if (devname) {
        {
            DetectionLock lock;
            for (GUX_AudioDeviceItem *item = iscapture ? current_audio.inputDevices : current_audio.outputDevices;
                 item; item = item->next) {
                // Compares the displayed name, which carries a number for duplicates, so each of
                // two devices with the same original name can be chosen. Items with a null handle
                // have been removed and only wait to be freed.
                if (item->handle && GUX_strcmp(item->name, devname) == 0) {
                    handle = item->handle;
                    break;
                }
            }
        }
        // A back end that allows arbitrary names gets the unlisted name with a null handle and has
        // to make sense of it itself.
        if (!handle && !current_audio.impl.AllowsArbitraryDeviceNames) {
            GUX_SetError("No such device.");
            return 0;
        }
    }

    void *mem = GUX_calloc(1, sizeof(GUX_AudioDevice));
    if (!mem) {
        GUX_OutOfMemory();
        return 0;
    }
    // Fields not set below start out null or zero. close_audio_device relies on this to tell what
    // was made when an open fails halfway.
    auto *device = new (mem) GUX_AudioDevice();
    device->id = static_cast<GUX_AudioDeviceID>(slot + 1);
    device->spec = *obtained;
    device->iscapture = iscapture ? GUX_TRUE : GUX_FALSE;
    device->handle = handle;
    GUX_AtomicSet(&device->shutdown, 0);
    // Devices start paused, for playback and capture alike, so the application's callback does not
    // run until GUX_PauseAudioDevice is called with 0.
    GUX_AtomicSet(&device->paused, 1);
    GUX_AtomicSet(&device->enabled, 1);

    if (!current_audio.impl.SkipMixerLock) {
        device->mixer_lock = GUX_CreateMutex();
        if (!device->mixer_lock) {
            close_audio_device(device);
            // Set after the cleanup, so that an error reported while closing cannot replace it.
            // The later failures keep the same order.
            GUX_SetError("Couldn't create mixer lock");
            return 0;
        }
    }

    // The back end may change device->spec to what the device really runs at; the comparisons
    // below depend on that. On failure the error it set is left as it is.
    if (current_audio.impl.OpenDevice(device, handle, devname, iscapture) < 0) {
        close_audio_device(device);
        return 0;
    }

    /* Where the device differs from what was asked, the caller either takes the device's
       value (when it allows that change) or gets a stream that converts. */
    bool build_stream = false;
    build_stream |= TakeOrConvert(device->spec.freq, obtained->freq, allowed_changes & GUX_AUDIO_ALLOW_FREQUENCY_CHANGE);
    build_stream |= TakeOrConvert(device->spec.format, obtained->format, allowed_changes & GUX_AUDIO_ALLOW_FORMAT_CHANGE);
    build_stream |= TakeOrConvert(device->spec.channels, obtained->channels, allowed_changes & GUX_AUDIO_ALLOW_CHANNELS_CHANGE);
    // A difference in samples alone also leads to a stream. The formats are then equal, and the
    // stream only regroups the data, for example when the callback writes 1024 samples and the
    // device takes 512 at a time.
    build_stream |= TakeOrConvert(device->spec.samples, obtained->samples, allowed_changes & GUX_AUDIO_ALLOW_SAMPLES_CHANGE);
    // Size and silence have to be worked out again, because obtained may have just taken over
    // values from the device.
    GUX_CalculateAudioSpec(obtained);
    device->callbackspec = *obtained;

    if (build_stream) {
        // The stream runs in the direction of the sound: from device to application for capture,
        // from application to device for playback.
        if (iscapture) {
            device->stream = GUX_NewAudioStream(device->spec.format, device->spec.channels, device->spec.freq,
                                                obtained->format, obtained->channels, obtained->freq);
        } else {
            device->stream = GUX_NewAudioStream(obtained->format, obtained->channels, obtained->freq,
                                                device->spec.format, device->spec.channels, device->spec.freq);
        }
        if (!device->stream) {
            close_audio_device(device);
            return 0;
        }
    }

    // Without a callback the device works in queue mode, with one of the two queue callbacks
    // installed. Only the device's copy of the spec changes, so the caller's obtained record keeps
    // its null callback.
    if (!app_callback) {
        device->buffer_queue = GUX_NewDataQueue(kQueuePacketSize, static_cast<size_t>(obtained->size) * 2);
        if (!device->buffer_queue) {
            close_audio_device(device);
            GUX_SetError("Couldn't create audio buffer queue");
            return 0;
        }
        device->callbackspec.callback = iscapture ? BufferQueueFillCallback : BufferQueueDrainCallback;
        device->callbackspec.userdata = device;
    }

    device->work_buffer_len = device->spec.size;
    // With a stream the buffer serves both formats, so it takes the larger size: 4096 bytes for
    // the device and 8192 for the application give 8192.
    if (device->stream && device->callbackspec.size > device->work_buffer_len) {
        device->work_buffer_len = device->callbackspec.size;
    }
    // Asks for at least one byte, because an allocation of zero bytes may return null and would
    // look like lack of memory.
    device->work_buffer = static_cast<Uint8 *>(GUX_malloc(device->work_buffer_len ? device->work_buffer_len : 1));
    if (!device->work_buffer) {
        close_audio_device(device);
        GUX_OutOfMemory();
        return 0;
    }

    // Stored before the thread starts, so that a callback can already use its own device id. If
    // the thread cannot be created, close_audio_device empties the slot again.
    SetSlot(slot, device, nullptr);

    if (!current_audio.impl.ProvidesOwnCallbackThread) {
        char threadname[32];
        // Playback device 2 is named GUXAudioP2, capture device 3 GUXAudioC3.
        GUX_snprintf(threadname, sizeof(threadname), "GUXAudio%c%d", iscapture ? 'C' : 'P', static_cast<int>(device->id));
        const size_t stacksize = app_callback ? 0 : kQueueThreadStack;
        device->thread = GUX_CreateThreadInternal(iscapture ? CaptureAudio : RunAudio, threadname, stacksize, device);
        if (!device->thread) {
            close_audio_device(device);
            GUX_SetError("Couldn't create audio thread");
            return 0;
        }
    }
    return device->id;
}

/* ---- format search ---- */

constexpr int kNumFormats = 10;
// Each row starts with the format it serves and lists all ten in order of preference. For signed
// 16-bit little-endian the search goes to the other byte order, then unsigned 16-bit, 32-bit,
// float and at last 8-bit. GUX_FirstAudioFormat finds rows by their first entry, so that column
// must hold each format once.
constexpr GUX_AudioFormat format_list[kNumFormats][kNumFormats] = {
    { AUDIO_U8, AUDIO_S8, AUDIO_S16LSB, AUDIO_S16MSB, AUDIO_U16LSB, AUDIO_U16MSB, AUDIO_S32LSB, AUDIO_S32MSB,
      AUDIO_F32LSB, AUDIO_F32MSB },
    { AUDIO_S8, AUDIO_U8, AUDIO_S16LSB, AUDIO_S16MSB, AUDIO_U16LSB, AUDIO_U16MSB, AUDIO_S32LSB, AUDIO_S32MSB,
      AUDIO_F32LSB, AUDIO_F32MSB },
    { AUDIO_S16LSB, AUDIO_S16MSB, AUDIO_U16LSB, AUDIO_U16MSB, AUDIO_S32LSB, AUDIO_S32MSB, AUDIO_F32LSB,
      AUDIO_F32MSB, AUDIO_U8, AUDIO_S8 },
    { AUDIO_S16MSB, AUDIO_S16LSB, AUDIO_U16MSB, AUDIO_U16LSB, AUDIO_S32MSB, AUDIO_S32LSB, AUDIO_F32MSB,
      AUDIO_F32LSB, AUDIO_U8, AUDIO_S8 },
    { AUDIO_U16LSB, AUDIO_U16MSB, AUDIO_S16LSB, AUDIO_S16MSB, AUDIO_S32LSB, AUDIO_S32MSB, AUDIO_F32LSB,
      AUDIO_F32MSB, AUDIO_U8, AUDIO_S8 },
    { AUDIO_U16MSB, AUDIO_U16LSB, AUDIO_S16MSB, AUDIO_S16LSB, AUDIO_S32MSB, AUDIO_S32LSB, AUDIO_F32MSB,
      AUDIO_F32LSB, AUDIO_U8, AUDIO_S8 },
    { AUDIO_S32LSB, AUDIO_S32MSB, AUDIO_F32LSB, AUDIO_F32MSB, AUDIO_S16LSB, AUDIO_S16MSB, AUDIO_U16LSB,
      AUDIO_U16MSB, AUDIO_U8, AUDIO_S8 },
    { AUDIO_S32MSB, AUDIO_S32LSB, AUDIO_F32MSB, AUDIO_F32LSB, AUDIO_S16MSB, AUDIO_S16LSB, AUDIO_U16MSB,
      AUDIO_U16LSB, AUDIO_U8, AUDIO_S8 },
    { AUDIO_F32LSB, AUDIO_F32MSB, AUDIO_S32LSB, AUDIO_S32MSB, AUDIO_S16LSB, AUDIO_S16MSB, AUDIO_U16LSB,
      AUDIO_U16MSB, AUDIO_U8, AUDIO_S8 },
    { AUDIO_F32MSB, AUDIO_F32LSB, AUDIO_S32MSB, AUDIO_S32LSB, AUDIO_S16MSB, AUDIO_S16LSB, AUDIO_U16MSB,
      AUDIO_U16LSB, AUDIO_U8, AUDIO_S8 },
};

/* Per thread, so that two back ends opening devices on two threads do not share a search. */
thread_local int format_idx = kNumFormats;
// Both indexes start past the end, so a thread that calls GUX_NextAudioFormat before
// GUX_FirstAudioFormat gets 0.
thread_local int format_idx_sub = kNumFormats;

void FreeDeviceList(GUX_AudioDeviceItem **list, int *count, GUX_bool *removed)
{
    GUX_AudioDeviceItem *item = *list;
    while (item) {
        GUX_AudioDeviceItem *next = item->next;
        // A null handle belongs to a removed device whose handle GUX_RemoveAudioDevice has already
        // released, so it must not go to the back end a second time.
        if (item->handle) {
            current_audio.impl.FreeDeviceHandle(item->handle);
        }
        GUX_free(item->name);
        GUX_free(item->original_name);
        GUX_free(item);
        item = next;
    }
    *list = nullptr;
    *count = 0;
    *removed = GUX_FALSE;
}

} // namespace

GUX_AudioDriver *GUX_GetAudioDriverState(void)
{
    return &current_audio;
}

// For an empty slot or an id out of range this gives null and, unlike get_audio_device, leaves the
// error alone.
GUX_AudioDevice *GUX_GetOpenAudioDevice(GUX_AudioDeviceID devid)
{
    if (devid < 1 || devid > kMaxOpenDevices) {
        return nullptr;
    }
    return open_devices[devid - 1];
}

/* ---- drivers ---- */

int GUX_GetNumAudioDrivers(void)
{
    return kNumBootstrap;
}

const char *GUX_GetAudioDriver(int index)
{
    if (index >= 0 && index < kNumBootstrap) {
        return bootstrap[index]->name;
    }
    return nullptr;
}

int GUX_AudioInit(const char *driver_name)
{
    /* A running driver is shut down first, whoever started it, so that its devices,
       threads and lists are not lost. */
    if (current_audio.name) {
        GUX_AudioQuit();
    }
    GUX_memset(&current_audio, 0, sizeof(current_audio));
    GUX_memset(open_devices, 0, sizeof(open_devices));

    if (!driver_name) {
        driver_name = GUX_getenv("GUX_AUDIODRIVER");
    }
    if (driver_name && !*driver_name) {
        driver_name = nullptr; /* an empty name asks for no driver in particular */
    }

    bool tried = false;
    bool initialized = false;
    const size_t name_len = driver_name ? GUX_strlen(driver_name) : 0;
    for (const AudioBootStrap *backend : bootstrap) {
        // Only as many characters as the caller gave are compared, without regard to case, so the
        // beginning of a name is enough and the first match in the table is tried first. A named
        // request also reaches demand_only back ends, which are passed over otherwise.
        if (driver_name ? GUX_strncasecmp(backend->name, driver_name, name_len) != 0 : backend->demand_only) {
            continue;
        }
        tried = true;
        // Cleared for each attempt, so that entries set by a back end whose init failed do not mix
        // with those of the next one.
        GUX_memset(&current_audio, 0, sizeof(current_audio));
        current_audio.name = backend->name;
        current_audio.desc = backend->desc;
        if (backend->init(&current_audio.impl)) {
            initialized = true;
            break;
        }
    }

    if (!initialized) {
        // If a back end was tried, the error from its init is kept, as it tells more than a
        // general message would.
        if (!tried) {
            if (driver_name) {
                GUX_SetError("Audio target '%s' not available", driver_name);
            } else {
                GUX_SetError("No available audio device");
            }
        }
        GUX_memset(&current_audio, 0, sizeof(current_audio));
        return -1;
    }

    // The lock has to exist before detection, since GUX_AddAudioDevice takes it.
    current_audio.detectionLock = GUX_CreateMutex();
    if (!current_audio.detectionLock) {
        // Tested for null because FinishDriverImpl has not run yet at this point.
        if (current_audio.impl.Deinitialize) {
            current_audio.impl.Deinitialize();
        }
        GUX_memset(&current_audio, 0, sizeof(current_audio));
        return -1;
    }
    // Has to come before DetectDevices, which may be one of the defaults filled in here.
    FinishDriverImpl(current_audio.impl);
    current_audio.impl.DetectDevices();
    return 0;
}

int GUX_AudioInitSubsystem(void)
{
    return GUX_AudioInit(nullptr);
}

void GUX_AudioQuit(void)
{
    if (!current_audio.name) {
        return;
    }
    // Devices are closed first: that needs the back end's lock and close operations as well as
    // detectionLock, all of which are gone a few steps later. Empty slots pass null, which does
    // nothing.
    for (GUX_AudioDevice *device : open_devices) {
        close_audio_device(device);
    }
    {
        DetectionLock lock;
        FreeDeviceList(&current_audio.outputDevices, &current_audio.outputDeviceCount,
                       &current_audio.outputDevicesRemoved);
        FreeDeviceList(&current_audio.inputDevices, &current_audio.inputDeviceCount,
                       &current_audio.captureDevicesRemoved);
    }
    // The mutex outlives this call, because a back end's hot-plug thread may use it until
    // Deinitialize has stopped that thread.
    current_audio.impl.Deinitialize();
    GUX_DestroyMutex(current_audio.detectionLock);
    GUX_memset(&current_audio, 0, sizeof(current_audio));
    GUX_memset(open_devices, 0, sizeof(open_devices));
    GUX_FreeResampleFilter(); /* rebuilt on the next resampling */
}

const char *GUX_GetCurrentAudioDriver(void)
{
    return current_audio.name;
}

/* ---- device lists ---- */

void GUX_AddAudioDevice(const int iscapture, const char *name, void *handle)
{
    if (!current_audio.name || !name) {
        return;
    }
    // The item and its strings are made before the lock is taken, which keeps the locked part
    // short.
    auto *item = static_cast<GUX_AudioDeviceItem *>(GUX_calloc(1, sizeof(GUX_AudioDeviceItem)));
    if (!item) {
        GUX_OutOfMemory();
        return;
    }
    item->original_name = GUX_strdup(name);
    item->name = GUX_strdup(name);
    if (!item->original_name || !item->name) {
        GUX_free(item->original_name);
        GUX_free(item->name);
        GUX_free(item);
        GUX_OutOfMemory();
        return;
    }
    item->handle = handle;

    int index;
    {
        DetectionLock lock;
        GUX_AudioDeviceItem **list = iscapture ? &current_audio.inputDevices : &current_audio.outputDevices;
        int *count = iscapture ? &current_audio.inputDeviceCount : &current_audio.outputDeviceCount;
        for (GUX_AudioDeviceItem *other = *list; other; other = other->next) {
            // Original names are compared, without any number. New items go to the front, so the
            // first match has the highest dupenum: after two devices called Mic with 0 and 1, a
            // third gets 2 and is shown as "Mic (3)".
            if (GUX_strcmp(other->original_name, name) == 0) {
                // The 16 extra bytes cover the space, both brackets, up to 11 characters of number
                // and the terminating null, 15 in all.
                const size_t len = GUX_strlen(name) + 16;
                char *display = static_cast<char *>(GUX_malloc(len));
                if (!display) {
                    GUX_free(item->original_name);
                    GUX_free(item->name);
                    GUX_free(item);
                    GUX_OutOfMemory();
                    return;
                }
                item->dupenum = other->dupenum + 1;
                GUX_snprintf(display, len, "%s (%d)", name, item->dupenum + 1);
                GUX_free(item->name);
                item->name = display;
                break;
            }
        }
        item->next = *list;
        *list = item;
        // The new item is at the front of the list but gets the highest index, the old count.
        // GUX_GetAudioDeviceName undoes this reversal.
        index = (*count)++;
    }
    PostDeviceEvent(GUX_AUDIODEVICEADDED, static_cast<Uint32>(index), iscapture);
}

void GUX_RemoveAudioDevice(const int iscapture, void *handle)
{
    if (!current_audio.name) {
        return;
    }
    GUX_AudioDeviceID lost_id = 0;
    GUX_bool lost_capture = GUX_FALSE;
    {
        DetectionLock lock;
        for (GUX_AudioDeviceItem *item = iscapture ? current_audio.inputDevices : current_audio.outputDevices; item;
             item = item->next) {
            if (item->handle == handle) {
                // The item stays in the list with a null handle. Indexes and names already given
                // to the application thus remain usable until GUX_GetNumAudioDevices next frees
                // the removed items.
                item->handle = nullptr;
                if (iscapture) {
                    current_audio.captureDevicesRemoved = GUX_TRUE;
                } else {
                    current_audio.outputDevicesRemoved = GUX_TRUE;
                }
                break;
            }
        }
        for (GUX_AudioDevice *device : open_devices) {
            if (device && device->handle == handle) {
                // Done under the lock, since a close has to empty the slot under the same lock
                // before it frees the device. The id and direction are copied out because the
                // device may be closed as soon as the lock is released.
                if (MarkDeviceLost(device)) {
                    lost_id = device->id;
                    lost_capture = device->iscapture;
                }
                break;
            }
        }
    }
    if (lost_id) {
        PostDeviceEvent(GUX_AUDIODEVICEREMOVED, lost_id, lost_capture);
    }
    // Runs even if no item matched, so while a driver is running the caller gives up the handle in
    // any case and must not use it afterwards.
    current_audio.impl.FreeDeviceHandle(handle);
}

void GUX_OpenedAudioDeviceDisconnected(GUX_AudioDevice *device)
{
    if (device && MarkDeviceLost(device)) {
        PostDeviceEvent(GUX_AUDIODEVICEREMOVED, device->id, device->iscapture);
    }
}

int GUX_GetNumAudioDevices(int iscapture)
{
    if (!current_audio.name) {
        return -1;
    }
    DetectionLock lock;
    GUX_bool *removed = iscapture ? &current_audio.captureDevicesRemoved : &current_audio.outputDevicesRemoved;
    GUX_AudioDeviceItem **list = iscapture ? &current_audio.inputDevices : &current_audio.outputDevices;
    int *count = iscapture ? &current_audio.inputDeviceCount : &current_audio.outputDeviceCount;
    // Removed items are freed here and nowhere else before shutdown. After this call later indexes
    // may have moved down, and name pointers of removed devices are no longer valid.
    if (*removed) {
        int kept = 0;
        // link points at the pointer that leads to the current item, so the first item is unlinked
        // in the same way as one further on.
        for (GUX_AudioDeviceItem **link = list; *link;) {
            GUX_AudioDeviceItem *item = *link;
            if (item->handle) {
                ++kept;
                link = &item->next;
                continue;
            }
            *link = item->next;
            GUX_free(item->name);
            GUX_free(item->original_name);
            GUX_free(item);
        }
        *count = kept;
        *removed = GUX_FALSE;
    }
    return *count;
}

const char *GUX_GetAudioDeviceName(int index, int iscapture)
{
    if (!current_audio.name) {
        GUX_SetError("Audio subsystem is not initialized");
        return nullptr;
    }
    if (iscapture && !current_audio.impl.HasCaptureSupport) {
        GUX_SetError("No capture support");
        return nullptr;
    }
    {
        DetectionLock lock;
        const int count = iscapture ? current_audio.inputDeviceCount : current_audio.outputDeviceCount;
        if (index >= 0 && index < count) {
            GUX_AudioDeviceItem *item = iscapture ? current_audio.inputDevices : current_audio.outputDevices;
            // The list is newest first while indexes count from the oldest. With 3 devices, index
            // 2 takes no step and index 0 takes two, to the last item.
            for (int i = count - 1; i > index; --i) {
                item = item->next;
            }
            // The string belongs to the list item. The caller must not free it, and it lives until
            // that item is freed by GUX_GetNumAudioDevices or GUX_AudioQuit.
            return item->name;
        }
    }
    GUX_SetError("No such device");
    return nullptr;
}

/* ---- opening, state and locking ---- */

GUX_AudioDeviceID GUX_OpenAudioDevice(const char *device, int iscapture, const GUX_AudioSpec *desired,
                                      GUX_AudioSpec *obtained, int allowed_changes)
{
    return open_audio_device(device, iscapture, desired, obtained, allowed_changes, 2);
}

int GUX_OpenAudio(GUX_AudioSpec *desired, GUX_AudioSpec *obtained)
{
    // Starts the audio subsystem on demand, so this call works without an earlier init.
    if (!current_audio.name && GUX_InitSubSystem(GUX_INIT_AUDIO) < 0) {
        return -1;
    }
    if (open_devices[0]) {
        return GUX_SetError("Audio device is already opened");
    }
    if (!desired) {
        return GUX_InvalidParamError("desired");
    }
    GUX_AudioDeviceID id;
    if (obtained) {
        id = open_audio_device(nullptr, 0, desired, obtained, GUX_AUDIO_ALLOW_ANY_CHANGE, 1);
    } else {
        GUX_AudioSpec computed;
        // With no obtained record the caller cannot learn of changes, so none are allowed and a
        // stream converts where needed. Only the computed size and silence are written back into
        // desired.
        id = open_audio_device(nullptr, 0, desired, &computed, 0, 1);
        if (id) {
            desired->size = computed.size;
            desired->silence = computed.silence;
        }
    }
    return id == 1 ? 0 : -1;
}

GUX_AudioStatus GUX_GetAudioDeviceStatus(GUX_AudioDeviceID devid)
{
    GUX_AudioDevice *device = get_audio_device(devid);
    // A lost device reports stopped although it is still open and has to be closed. An id that is
    // not open reports the same, but with the error set.
    if (!device || !GUX_AtomicGet(&device->enabled)) {
        return GUX_AUDIO_STOPPED;
    }
    return GUX_AtomicGet(&device->paused) ? GUX_AUDIO_PAUSED : GUX_AUDIO_PLAYING;
}

GUX_AudioStatus GUX_GetAudioStatus(void)
{
    return GUX_GetAudioDeviceStatus(1);
}

void GUX_PauseAudioDevice(GUX_AudioDeviceID devid, int pause_on)
{
    GUX_AudioDevice *device = get_audio_device(devid);
    if (!device) {
        return;
    }
    // By default this is the lock the audio thread holds around the callback. When a pause from
    // another thread returns, the callback is therefore not running and will not start again until
    // the device is resumed.
    DeviceLock lock(device);
    GUX_AtomicSet(&device->paused, pause_on ? 1 : 0);
}

void GUX_PauseAudio(int pause_on)
{
    GUX_PauseAudioDevice(1, pause_on);
}

void GUX_LockAudioDevice(GUX_AudioDeviceID devid)
{
    if (GUX_AudioDevice *device = get_audio_device(devid)) {
        // The lock stays held on return, so the caller has to pair this with GUX_UnlockAudioDevice
        // on the same thread. Meanwhile the default lock keeps the callback from starting.
        current_audio.impl.LockDevice(device);
    }
}

void GUX_LockAudio(void)
{
    GUX_LockAudioDevice(1);
}

void GUX_UnlockAudioDevice(GUX_AudioDeviceID devid)
{
    if (GUX_AudioDevice *device = get_audio_device(devid)) {
        current_audio.impl.UnlockDevice(device);
    }
}

void GUX_UnlockAudio(void)
{
    GUX_UnlockAudioDevice(1);
}

void GUX_CloseAudioDevice(GUX_AudioDeviceID devid)
{
    close_audio_device(get_audio_device(devid));
}

void GUX_CloseAudio(void)
{
    GUX_CloseAudioDevice(1);
}

void GUX_MixAudio(Uint8 *dst, const Uint8 *src, Uint32 len, int volume)
{
    // The format is that of device 1 as the application sees it, not the device's own. If that
    // device is not open, dst stays unchanged.
    if (GUX_AudioDevice *device = get_audio_device(1)) {
        GUX_MixAudioFormat(dst, src, device->callbackspec.format, len, volume);
    }
}

/* ---- the queue interface ---- */

int GUX_QueueAudio(GUX_AudioDeviceID devid, const void *data, Uint32 len)
{
    GUX_AudioDevice *device = get_audio_device(devid);
    if (!device) {
        return -1;
    }
    if (device->iscapture) {
        return GUX_SetError("This is a capture device, queueing not allowed");
    }
    // Queue mode is recognised by the callback that the open installed, so a device with an
    // application callback is refused here.
    if (device->callbackspec.callback != BufferQueueDrainCallback) {
        return GUX_SetError("Audio device has a callback, queueing not allowed");
    }
    // Tested before data, so a zero length succeeds even with a null pointer.
    if (len == 0) {
        return 0;
    }
    if (!data) {
        return GUX_InvalidParamError("data");
    }
    DeviceLock lock(device);
    return GUX_WriteToDataQueue(device->buffer_queue, data, len);
}

Uint32 GUX_DequeueAudio(GUX_AudioDeviceID devid, void *data, Uint32 len)
{
    GUX_AudioDevice *device = get_audio_device(devid);
    // A device of the wrong kind gives 0 without an error, the same result as an empty queue.
    if (!device || len == 0 || !device->iscapture || device->callbackspec.callback != BufferQueueFillCallback) {
        return 0;
    }
    if (!data) {
        GUX_InvalidParamError("data");
        return 0;
    }
    DeviceLock lock(device);
    return static_cast<Uint32>(GUX_ReadFromDataQueue(device->buffer_queue, data, len));
}

Uint32 GUX_GetQueuedAudioSize(GUX_AudioDeviceID devid)
{
    GUX_AudioDevice *device = get_audio_device(devid);
    if (!device) {
        return 0;
    }
    const GUX_AudioCallback callback = device->callbackspec.callback;
    if (callback != BufferQueueDrainCallback && callback != BufferQueueFillCallback) {
        return 0;
    }
    DeviceLock lock(device);
    size_t queued = GUX_CountDataQueue(device->buffer_queue);
    if (callback == BufferQueueDrainCallback) {
        // For playback, what the back end reports as pending is added to the bytes still in the
        // queue; for capture only the queue counts. Zero or negative reports are ignored.
        const int pending = current_audio.impl.GetPendingBytes(device);
        if (pending > 0) {
            queued += static_cast<size_t>(pending);
        }
    }
    // The sum is a size_t, so a larger total stops at the highest 32-bit value instead of wrapping
    // to a small one.
    return queued > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<Uint32>(queued);
}

void GUX_ClearQueuedAudio(GUX_AudioDeviceID devid)
{
    GUX_AudioDevice *device = get_audio_device(devid);
    // A device with an application callback has no queue, and the call then does nothing.
    if (!device || !device->buffer_queue) {
        return;
    }
    DeviceLock lock(device);
    GUX_ClearDataQueue(device->buffer_queue, kQueueClearSlack);
}

/* ---- helpers for back ends ---- */

GUX_AudioFormat GUX_FirstAudioFormat(GUX_AudioFormat format)
{
    // For a format that starts no row the index ends at 10, and the call below then returns 0.
    for (format_idx = 0; format_idx < kNumFormats; ++format_idx) {
        if (format_list[format_idx][0] == format) {
            break;
        }
    }
    format_idx_sub = 0;
    return GUX_NextAudioFormat();
}

GUX_AudioFormat GUX_NextAudioFormat(void)
{
    // After the tenth format the column index reaches 10 and each further call gives 0, so a back
    // end can loop from GUX_FirstAudioFormat until it gets 0.
    if (format_idx >= kNumFormats || format_idx_sub >= kNumFormats) {
        return 0;
    }
    return format_list[format_idx][format_idx_sub++];
}

void GUX_CalculateAudioSpec(GUX_AudioSpec *spec)
{
    spec->silence = GUX_SilenceValueForFormat(spec->format);
    // samples counts one value for each channel together: 16-bit stereo with 1024 samples gives 2
    // * 2 * 1024 = 4096 bytes.
    spec->size = (GUX_AUDIO_BITSIZE(spec->format) / 8u) * spec->channels * spec->samples;
}
