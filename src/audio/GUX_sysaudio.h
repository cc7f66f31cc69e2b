/* GUX_sysaudio.h: the audio driver interface: the open-device record, the back-end operation table and the driver list. */
#ifndef GUX_sysaudio_h_
#define GUX_sysaudio_h_

#include "GUX_internal.h"
#include "GUX_dataqueue.h"

#include <atomic>

/* The names a default-only back end answers to. */
#define DEFAULT_OUTPUT_DEVNAME "System audio output device"
#define DEFAULT_INPUT_DEVNAME "System audio capture device"

/* One open device. spec is what the back end works in, callbackspec what the application
   works in; stream converts between the two and is null when they agree. */
struct GUX_AudioDevice {
    GUX_AudioDeviceID id;
    GUX_AudioSpec spec;
    GUX_AudioSpec callbackspec;
    GUX_AudioStream *stream;

    /* Read by the audio thread without a lock; pause and close change them under the
       device lock. */
    GUX_atomic_t shutdown; /* set once: the audio thread ends */
    GUX_atomic_t enabled;  /* 0 once the device is lost or closing; never 1 again */
    GUX_atomic_t paused;
    GUX_bool iscapture;

    Uint8 *work_buffer;
    Uint32 work_buffer_len;

    GUX_mutex *mixer_lock; /* held around every callback; null when the back end skips it */
    GUX_Thread *thread;
    std::atomic<GUX_threadID> threadid; /* written by the audio thread as it starts */

    GUX_DataQueue *buffer_queue; /* queue mode only */

    void *hidden; /* the back end's own record: set by its open, null until that succeeds */
    void *handle;                 /* the device list's handle, or null for the default device */
};

/* The back-end operations. The core fills every empty slot with its default when the driver
   is chosen, so only the flags may be tested afterwards. */
struct GUX_AudioDriverImpl {
    void (*DetectDevices)(void);
    int (*OpenDevice)(GUX_AudioDevice *device, void *handle, const char *devname, int iscapture);
    void (*ThreadInit)(GUX_AudioDevice *device);   /* on the audio thread, as it starts */
    void (*ThreadDeinit)(GUX_AudioDevice *device); /* on the audio thread, as it ends */
    void (*BeginLoopIteration)(GUX_AudioDevice *device);
    void (*WaitDevice)(GUX_AudioDevice *device);
    void (*PlayDevice)(GUX_AudioDevice *device);
    int (*GetPendingBytes)(GUX_AudioDevice *device);
    Uint8 *(*GetDeviceBuf)(GUX_AudioDevice *device);
    int (*CaptureFromDevice)(GUX_AudioDevice *device, void *buffer, int buflen);
    void (*FlushCapture)(GUX_AudioDevice *device);
    void (*PrepareToClose)(GUX_AudioDevice *device);
    void (*CloseDevice)(GUX_AudioDevice *device);
    void (*LockDevice)(GUX_AudioDevice *device);
    void (*UnlockDevice)(GUX_AudioDevice *device);
    void (*FreeDeviceHandle)(void *handle);
    void (*Deinitialize)(void);

    int ProvidesOwnCallbackThread;
    int SkipMixerLock;
    int HasCaptureSupport;
    int OnlyHasDefaultOutputDevice;
    int OnlyHasDefaultCaptureDevice;
    int AllowsArbitraryDeviceNames;
};

/* One entry of a device list; lists are kept newest first. */
struct GUX_AudioDeviceItem {
    void *handle;        /* null once the device is gone */
    char *name;          /* display name: "Speakers", "Speakers (2)", ... */
    char *original_name; /* as the back end reported it */
    int dupenum;
    GUX_AudioDeviceItem *next;
};

struct GUX_AudioDriver {
    const char *name; /* null while audio is not initialised */
    const char *desc;
    GUX_AudioDriverImpl impl;
    GUX_mutex *detectionLock; /* guards both lists, their counts and open_devices' slots */
    GUX_bool captureDevicesRemoved;
    GUX_bool outputDevicesRemoved;
    int outputDeviceCount;
    int inputDeviceCount;
    GUX_AudioDeviceItem *outputDevices;
    GUX_AudioDeviceItem *inputDevices;
};

struct AudioBootStrap {
    const char *name;
    const char *desc;
    int (*init)(GUX_AudioDriverImpl *impl); /* fills the table; non-zero on success */
    int demand_only;                        /* used only when asked for by name */
};

extern AudioBootStrap DISKAUDIO_bootstrap;
extern AudioBootStrap DUMMYAUDIO_bootstrap;

/* The running driver (name null when audio is not initialised). Back ends and tests may
   replace operations after GUX_AudioInit, before any device is opened. */
GUX_AudioDriver *GUX_GetAudioDriverState(void);

/* The open device with this id, or null (no error set). */
GUX_AudioDevice *GUX_GetOpenAudioDevice(GUX_AudioDeviceID devid);

#endif /* GUX_sysaudio_h_ */
