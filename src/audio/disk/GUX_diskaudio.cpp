/* GUX_diskaudio.cpp: the file-writing audio driver: output is written to a raw sample file, capture is read from one. */
#include "GUX_internal.h"
#include "audio/GUX_audio_c.h"
#include "audio/GUX_sysaudio.h"

namespace {

constexpr char kDefaultOutputFile[] = "guxaudio.raw";
constexpr char kDefaultInputFile[] = "guxaudio-in.raw";

struct DiskAudioData {
    GUX_RWops *io;
    Uint32 io_delay; /* ms per buffer */
    Uint8 *mixbuf;   /* output only: one buffer in the device format */
    char *fname;
};

DiskAudioData *Data(GUX_AudioDevice *device)
{
    return static_cast<DiskAudioData *>(device->hidden);
}

void DISKAUDIO_WaitDevice(GUX_AudioDevice *device)
{
    GUX_Delay(Data(device)->io_delay);
}

void DISKAUDIO_PlayDevice(GUX_AudioDevice *device)
{
    DiskAudioData *h = Data(device);
    const size_t written = h->io->write(h->io, h->mixbuf, 1, device->spec.size);
    if (written != device->spec.size) {
        GUX_OpenedAudioDeviceDisconnected(device); /* disk full or gone */
    }
}

Uint8 *DISKAUDIO_GetDeviceBuf(GUX_AudioDevice *device)
{
    return Data(device)->mixbuf;
}

int DISKAUDIO_CaptureFromDevice(GUX_AudioDevice *device, void *buffer, int buflen)
{
    DiskAudioData *h = Data(device);
    GUX_Delay(h->io_delay);

    size_t got = 0;
    if (h->io) {
        got = h->io->read(h->io, buffer, 1, static_cast<size_t>(buflen));
        if (got != static_cast<size_t>(buflen)) {
            /* end of the file: from here on the device only hears silence */
            h->io->close(h->io);
            h->io = nullptr;
        }
    }
    if (got < static_cast<size_t>(buflen)) {
        GUX_memset(static_cast<Uint8 *>(buffer) + got, device->spec.silence, static_cast<size_t>(buflen) - got);
    }
    return buflen;
}

void DISKAUDIO_CloseDevice(GUX_AudioDevice *device)
{
    DiskAudioData *h = Data(device);
    if (h->io) {
        h->io->close(h->io);
    }
    GUX_free(h->mixbuf);
    GUX_free(h->fname);
    GUX_free(h);
    device->hidden = nullptr;
}

/* The file the device reads or writes: a listed device (or none named) uses the file the
   environment names or the default one; any other name is a file name. */
const char *DeviceFile(const char *devname, void *handle, int iscapture)
{
    if (handle || !devname) {
        const char *env = GUX_getenv(iscapture ? "GUX_DISKAUDIOFILEIN" : "GUX_DISKAUDIOFILE");
        if (env) {
            return env;
        }
        return iscapture ? kDefaultInputFile : kDefaultOutputFile;
    }
    return devname;
}

int DISKAUDIO_OpenDevice(GUX_AudioDevice *device, void *handle, const char *devname, int iscapture)
{
    auto *h = static_cast<DiskAudioData *>(GUX_calloc(1, sizeof(DiskAudioData)));
    if (!h) {
        return GUX_OutOfMemory();
    }
    device->hidden = h;

    /* copied: the next GUX_getenv reuses the buffer a name from the environment is in */
    h->fname = GUX_strdup(DeviceFile(devname, handle, iscapture));
    if (!h->fname) {
        return GUX_OutOfMemory();
    }
    const char *fname = h->fname;

    h->io_delay = static_cast<Uint32>((static_cast<Sint64>(device->spec.samples) * 1000) / device->spec.freq);
    if (const char *env = GUX_getenv("GUX_DISKAUDIODELAY")) {
        /* a negative delay would stall the audio thread for weeks; it keeps the real-time rate */
        const int delay = GUX_atoi(env);
        if (delay >= 0) {
            h->io_delay = static_cast<Uint32>(delay);
        }
    }

    h->io = GUX_RWFromFile(fname, iscapture ? "rb" : "wb");
    if (!h->io) {
        return -1;
    }

    if (!iscapture) {
        h->mixbuf = static_cast<Uint8 *>(GUX_malloc(device->spec.size ? device->spec.size : 1));
        if (!h->mixbuf) {
            return GUX_OutOfMemory();
        }
        GUX_memset(h->mixbuf, device->spec.silence, device->spec.size);
    }

    GUX_LogCritical(GUX_LOG_CATEGORY_AUDIO, "You are using the GUX disk i/o audio driver!\n");
    GUX_LogCritical(GUX_LOG_CATEGORY_AUDIO, " %s file [%s].\n", iscapture ? "Reading from" : "Writing to", fname);
    return 0;
}

void DISKAUDIO_DetectDevices(void)
{
    GUX_AddAudioDevice(GUX_FALSE, DEFAULT_OUTPUT_DEVNAME, reinterpret_cast<void *>(static_cast<uintptr_t>(1)));
    GUX_AddAudioDevice(GUX_TRUE, DEFAULT_INPUT_DEVNAME, reinterpret_cast<void *>(static_cast<uintptr_t>(2)));
}

int DISKAUDIO_Init(GUX_AudioDriverImpl *impl)
{
    impl->OpenDevice = DISKAUDIO_OpenDevice;
    impl->WaitDevice = DISKAUDIO_WaitDevice;
    impl->PlayDevice = DISKAUDIO_PlayDevice;
    impl->GetDeviceBuf = DISKAUDIO_GetDeviceBuf;
    impl->CaptureFromDevice = DISKAUDIO_CaptureFromDevice;
    impl->CloseDevice = DISKAUDIO_CloseDevice;
    impl->DetectDevices = DISKAUDIO_DetectDevices;
    impl->AllowsArbitraryDeviceNames = 1;
    impl->HasCaptureSupport = 1;
    return 1;
}

} // namespace

AudioBootStrap DISKAUDIO_bootstrap = {
    "disk", "direct-to-disk audio", DISKAUDIO_Init, 1,
};
