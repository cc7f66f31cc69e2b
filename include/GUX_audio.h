/* GUX_audio.h: audio devices, sample formats, format conversion, audio streams, mixing and WAV loading. */
#ifndef GUX_audio_h_
#define GUX_audio_h_

#include "GUX_stdinc.h"
#include "GUX_rwops.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Sample format: bits 0-7 the sample size in bits, then one flag bit each for
   floating point, big-endian byte order and signed samples. */
typedef Uint16 GUX_AudioFormat;

#define GUX_AUDIO_MASK_BITSIZE  (0xFF)
#define GUX_AUDIO_MASK_DATATYPE (1 << 8)
#define GUX_AUDIO_MASK_ENDIAN   (1 << 12)
#define GUX_AUDIO_MASK_SIGNED   (1 << 15)
#define GUX_AUDIO_BITSIZE(x)        ((x) & GUX_AUDIO_MASK_BITSIZE)
#define GUX_AUDIO_ISFLOAT(x)        ((x) & GUX_AUDIO_MASK_DATATYPE)
#define GUX_AUDIO_ISBIGENDIAN(x)    ((x) & GUX_AUDIO_MASK_ENDIAN)
#define GUX_AUDIO_ISSIGNED(x)       ((x) & GUX_AUDIO_MASK_SIGNED)
#define GUX_AUDIO_ISINT(x)          (!GUX_AUDIO_ISFLOAT(x))
#define GUX_AUDIO_ISLITTLEENDIAN(x) (!GUX_AUDIO_ISBIGENDIAN(x))
#define GUX_AUDIO_ISUNSIGNED(x)     (!GUX_AUDIO_ISSIGNED(x))

#define AUDIO_U8     0x0008
#define AUDIO_S8     0x8008
#define AUDIO_U16LSB 0x0010
#define AUDIO_S16LSB 0x8010
#define AUDIO_U16MSB 0x1010
#define AUDIO_S16MSB 0x9010
#define AUDIO_U16    AUDIO_U16LSB
#define AUDIO_S16    AUDIO_S16LSB
#define AUDIO_S32LSB 0x8020
#define AUDIO_S32MSB 0x9020
#define AUDIO_S32    AUDIO_S32LSB
#define AUDIO_F32LSB 0x8120
#define AUDIO_F32MSB 0x9120
#define AUDIO_F32    AUDIO_F32LSB

/* Native byte order forms. */
#if defined(__BYTE_ORDER__) && defined(__ORDER_BIG_ENDIAN__) && (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__)
#define AUDIO_U16SYS AUDIO_U16MSB
#define AUDIO_S16SYS AUDIO_S16MSB
#define AUDIO_S32SYS AUDIO_S32MSB
#define AUDIO_F32SYS AUDIO_F32MSB
#else
#define AUDIO_U16SYS AUDIO_U16LSB
#define AUDIO_S16SYS AUDIO_S16LSB
#define AUDIO_S32SYS AUDIO_S32LSB
#define AUDIO_F32SYS AUDIO_F32LSB
#endif

/* allowed_changes bits of GUX_OpenAudioDevice: a set bit lets the obtained spec take the
   device's value; a clear bit keeps the caller's value and the library converts. */
#define GUX_AUDIO_ALLOW_FREQUENCY_CHANGE 0x00000001
#define GUX_AUDIO_ALLOW_FORMAT_CHANGE    0x00000002
#define GUX_AUDIO_ALLOW_CHANNELS_CHANGE  0x00000004
#define GUX_AUDIO_ALLOW_SAMPLES_CHANGE   0x00000008
#define GUX_AUDIO_ALLOW_ANY_CHANGE       (GUX_AUDIO_ALLOW_FREQUENCY_CHANGE | GUX_AUDIO_ALLOW_FORMAT_CHANGE | \
                                          GUX_AUDIO_ALLOW_CHANNELS_CHANGE | GUX_AUDIO_ALLOW_SAMPLES_CHANGE)

/* Runs on the device's audio thread with the device lock held; len is in bytes. */
typedef void (GUXCALL *GUX_AudioCallback)(void *userdata, Uint8 *stream, int len);

typedef struct GUX_AudioSpec
{
    int freq;                   /* sample frames per second */
    GUX_AudioFormat format;
    Uint8 channels;             /* 1, 2, 4, 6 (5.1) or 8 (7.1) */
    Uint8 silence;              /* computed */
    Uint16 samples;             /* buffer size in sample frames */
    Uint16 padding;
    Uint32 size;                /* buffer size in bytes, computed */
    GUX_AudioCallback callback; /* null selects the queue interface */
    void *userdata;
} GUX_AudioSpec;

struct GUX_AudioCVT;
typedef void (GUXCALL *GUX_AudioFilter)(struct GUX_AudioCVT *cvt, GUX_AudioFormat format);

/* At most this many filters; one more slot ends the chain. */
#define GUX_AUDIOCVT_MAX_FILTERS 9

/* The record is packed: its layout is shared by every build and compiler, so it may not
   depend on a compiler's alignment rules. */
#pragma pack(push, 1)
typedef struct GUX_AudioCVT
{
    int needed;
    GUX_AudioFormat src_format;
    GUX_AudioFormat dst_format;
    double rate_incr;
    Uint8 *buf;         /* owned by the caller; must hold len * len_mult bytes */
    int len;
    int len_cvt;
    int len_mult;
    double len_ratio;
    GUX_AudioFilter filters[GUX_AUDIOCVT_MAX_FILTERS + 1];
    int filter_index;
} GUX_AudioCVT;
#pragma pack(pop)

/* 1 to 16; 0 means failure. */
typedef Uint32 GUX_AudioDeviceID;

typedef enum
{
    GUX_AUDIO_STOPPED = 0,
    GUX_AUDIO_PLAYING = 1,
    GUX_AUDIO_PAUSED = 2
} GUX_AudioStatus;

typedef struct _GUX_AudioStream GUX_AudioStream;

/* Full volume for GUX_MixAudio and GUX_MixAudioFormat; larger values amplify. */
#define GUX_MIX_MAXVOLUME 128

extern GUX_DECLSPEC int GUXCALL GUX_GetNumAudioDrivers(void);
extern GUX_DECLSPEC const char *GUXCALL GUX_GetAudioDriver(int index);
extern GUX_DECLSPEC int GUXCALL GUX_AudioInit(const char *driver_name);
extern GUX_DECLSPEC void GUXCALL GUX_AudioQuit(void);
extern GUX_DECLSPEC const char *GUXCALL GUX_GetCurrentAudioDriver(void);
extern GUX_DECLSPEC int GUXCALL GUX_OpenAudio(GUX_AudioSpec *desired, GUX_AudioSpec *obtained);
extern GUX_DECLSPEC int GUXCALL GUX_GetNumAudioDevices(int iscapture);
/* The name stays owned by the device list. */
extern GUX_DECLSPEC const char *GUXCALL GUX_GetAudioDeviceName(int index, int iscapture);
extern GUX_DECLSPEC GUX_AudioDeviceID GUXCALL GUX_OpenAudioDevice(const char *device, int iscapture, const GUX_AudioSpec *desired, GUX_AudioSpec *obtained, int allowed_changes);
extern GUX_DECLSPEC GUX_AudioStatus GUXCALL GUX_GetAudioStatus(void);
extern GUX_DECLSPEC GUX_AudioStatus GUXCALL GUX_GetAudioDeviceStatus(GUX_AudioDeviceID devid);
extern GUX_DECLSPEC void GUXCALL GUX_PauseAudio(int pause_on);
extern GUX_DECLSPEC void GUXCALL GUX_PauseAudioDevice(GUX_AudioDeviceID devid, int pause_on);
/* *audio_buf is allocated by the library; release it with GUX_FreeWAV. */
extern GUX_DECLSPEC GUX_AudioSpec *GUXCALL GUX_LoadWAV_RW(GUX_RWops *src, int freesrc, GUX_AudioSpec *spec, Uint8 **audio_buf, Uint32 *audio_len);
extern GUX_DECLSPEC void GUXCALL GUX_FreeWAV(Uint8 *audio_buf);
extern GUX_DECLSPEC int GUXCALL GUX_BuildAudioCVT(GUX_AudioCVT *cvt, GUX_AudioFormat src_fmt, Uint8 src_channels, int src_rate, GUX_AudioFormat dst_fmt, Uint8 dst_channels, int dst_rate);
extern GUX_DECLSPEC int GUXCALL GUX_ConvertAudio(GUX_AudioCVT *cvt);
extern GUX_DECLSPEC void GUXCALL GUX_MixAudio(Uint8 *dst, const Uint8 *src, Uint32 len, int volume);
extern GUX_DECLSPEC void GUXCALL GUX_MixAudioFormat(Uint8 *dst, const Uint8 *src, GUX_AudioFormat format, Uint32 len, int volume);
extern GUX_DECLSPEC void GUXCALL GUX_LockAudio(void);
extern GUX_DECLSPEC void GUXCALL GUX_LockAudioDevice(GUX_AudioDeviceID devid);
extern GUX_DECLSPEC void GUXCALL GUX_UnlockAudio(void);
extern GUX_DECLSPEC void GUXCALL GUX_UnlockAudioDevice(GUX_AudioDeviceID devid);
extern GUX_DECLSPEC void GUXCALL GUX_CloseAudio(void);
extern GUX_DECLSPEC void GUXCALL GUX_CloseAudioDevice(GUX_AudioDeviceID devid);
extern GUX_DECLSPEC int GUXCALL GUX_QueueAudio(GUX_AudioDeviceID devid, const void *data, Uint32 len);
extern GUX_DECLSPEC Uint32 GUXCALL GUX_GetQueuedAudioSize(GUX_AudioDeviceID devid);
extern GUX_DECLSPEC void GUXCALL GUX_ClearQueuedAudio(GUX_AudioDeviceID devid);
extern GUX_DECLSPEC Uint32 GUXCALL GUX_DequeueAudio(GUX_AudioDeviceID devid, void *data, Uint32 len);
extern GUX_DECLSPEC GUX_AudioStream *GUXCALL GUX_NewAudioStream(const GUX_AudioFormat src_format, const Uint8 src_channels, const int src_rate, const GUX_AudioFormat dst_format, const Uint8 dst_channels, const int dst_rate);
extern GUX_DECLSPEC int GUXCALL GUX_AudioStreamPut(GUX_AudioStream *stream, const void *buf, int len);
extern GUX_DECLSPEC int GUXCALL GUX_AudioStreamGet(GUX_AudioStream *stream, void *buf, int len);
extern GUX_DECLSPEC void GUXCALL GUX_AudioStreamClear(GUX_AudioStream *stream);
extern GUX_DECLSPEC int GUXCALL GUX_AudioStreamAvailable(GUX_AudioStream *stream);
extern GUX_DECLSPEC void GUXCALL GUX_FreeAudioStream(GUX_AudioStream *stream);
extern GUX_DECLSPEC int GUXCALL GUX_AudioStreamFlush(GUX_AudioStream *stream);

#ifdef __cplusplus
}
#endif

#endif /* GUX_audio_h_ */
