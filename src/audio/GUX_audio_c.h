/* GUX_audio_c.h: the audio core's entry points for the init code and for the audio back ends. */
#ifndef GUX_audio_c_h_
#define GUX_audio_c_h_

#include "GUX_internal.h"

struct GUX_AudioDevice;

/* The subsystem's start as the init code runs it: GUX_AudioInit with the driver named by the
   environment, if any. 0, or -1 with the error set. Stopped with GUX_AudioQuit. */
int GUX_AudioInitSubsystem(void);

/* Format search for back ends: the formats to try, best first, when the one asked for is
   not available. First returns format itself (0 for a format the library does not know,
   which ends the search); each Next returns the following candidate, 0 after the last. */
GUX_AudioFormat GUX_FirstAudioFormat(GUX_AudioFormat format);
GUX_AudioFormat GUX_NextAudioFormat(void);

/* Recomputes spec->silence and spec->size from format, channels and samples. */
void GUX_CalculateAudioSpec(GUX_AudioSpec *spec);

/* Hot-plug, callable from any thread. The name is copied. Removing a device that is open
   reports it lost; the back end's FreeDeviceHandle then gets the handle. */
void GUX_AddAudioDevice(const int iscapture, const char *name, void *handle);
void GUX_RemoveAudioDevice(const int iscapture, void *handle);
/* An open device stopped working: it stays open, silent, until the application closes it. */
void GUX_OpenedAudioDeviceDisconnected(GUX_AudioDevice *device);

/* The sample value of silence for a format: 0x80 for U8, 0 for every other. */
constexpr Uint8 GUX_SilenceValueForFormat(GUX_AudioFormat format)
{
    return format == AUDIO_U8 ? 0x80 : 0x00;
}

#endif /* GUX_audio_c_h_ */
