/* GUX_dummyaudio.cpp: the dummy audio driver: output goes nowhere at the real-time pace, capture returns silence. */
#include "GUX_internal.h"
#include "audio/GUX_sysaudio.h"

namespace {

int DUMMYAUDIO_OpenDevice(GUX_AudioDevice *, void *, const char *, int)
{
    return 0; /* any spec will do */
}

int DUMMYAUDIO_CaptureFromDevice(GUX_AudioDevice *device, void *buffer, int buflen)
{
    /* One buffer's time, as a real device would take to fill it. */
    if (device->spec.freq > 0) {
        GUX_Delay(static_cast<Uint32>((static_cast<Sint64>(device->spec.samples) * 1000) / device->spec.freq));
    }
    GUX_memset(buffer, device->spec.silence, static_cast<size_t>(buflen));
    return buflen;
}

int DUMMYAUDIO_Init(GUX_AudioDriverImpl *impl)
{
    /* Every other operation keeps the core's default: the output thread paces itself. */
    impl->OpenDevice = DUMMYAUDIO_OpenDevice;
    impl->CaptureFromDevice = DUMMYAUDIO_CaptureFromDevice;
    impl->OnlyHasDefaultOutputDevice = 1;
    impl->OnlyHasDefaultCaptureDevice = 1;
    impl->HasCaptureSupport = 1;
    return 1;
}

} // namespace

AudioBootStrap DUMMYAUDIO_bootstrap = {
    "dummy", "GUX dummy audio driver", DUMMYAUDIO_Init, 1,
};
