/* GUX_audiocvt_c.h: internals of audio conversion: the sample-type converter table, the
   channel converters, the resampler kernel and the lifetime of its filter table. */
#ifndef GUX_audiocvt_c_h_
#define GUX_audiocvt_c_h_

#include "GUX_internal.h"

/* The vector converters exist wherever SSE2 can be compiled; only x86-64 installs them. */
#if defined(__SSE2__) || defined(__x86_64__) || defined(_M_X64)
#define GUX_AUDIOCVT_HAVE_SSE2 1
#endif
#if defined(__x86_64__) || defined(_M_X64)
#define GUX_AUDIOCVT_HAVE_SSE3 1
#endif

/* Sample-type converters, installed once by GUX_ChooseAudioConverters. Each is a chain filter:
   it converts buf/len_cvt in place and calls the next filter. */
extern GUX_AudioFilter GUX_Convert_S8_to_F32;
extern GUX_AudioFilter GUX_Convert_U8_to_F32;
extern GUX_AudioFilter GUX_Convert_S16_to_F32;
extern GUX_AudioFilter GUX_Convert_U16_to_F32;
extern GUX_AudioFilter GUX_Convert_S32_to_F32;
extern GUX_AudioFilter GUX_Convert_F32_to_S8;
extern GUX_AudioFilter GUX_Convert_F32_to_U8;
extern GUX_AudioFilter GUX_Convert_F32_to_S16;
extern GUX_AudioFilter GUX_Convert_F32_to_U16;
extern GUX_AudioFilter GUX_Convert_F32_to_S32;
void GUX_ChooseAudioConverters(void);

/* Both variants of every converter, so each can be checked against the other. */
#define GUX_AUDIO_CONVERTERS(X) \
    X(S8_to_F32) X(U8_to_F32) X(S16_to_F32) X(U16_to_F32) X(S32_to_F32) \
    X(F32_to_S8) X(F32_to_U8) X(F32_to_S16) X(F32_to_U16) X(F32_to_S32)
#define GUX_AUDIO_DECLARE_SCALAR(name) void GUXCALL GUX_Convert_##name##_Scalar(GUX_AudioCVT *cvt, GUX_AudioFormat format);
GUX_AUDIO_CONVERTERS(GUX_AUDIO_DECLARE_SCALAR)
#ifdef GUX_AUDIOCVT_HAVE_SSE2
#define GUX_AUDIO_DECLARE_SSE2(name) void GUXCALL GUX_Convert_##name##_SSE2(GUX_AudioCVT *cvt, GUX_AudioFormat format);
GUX_AUDIO_CONVERTERS(GUX_AUDIO_DECLARE_SSE2)
#endif

/* Float to a 16- or 32-bit type and straight on to the opposite byte order, as one filter; the
   planner uses it where a chain that resamples would otherwise overrun the filter slots. */
void GUXCALL GUX_Convert_F32_to_S16_Swapped(GUX_AudioCVT *cvt, GUX_AudioFormat format);
void GUXCALL GUX_Convert_F32_to_U16_Swapped(GUX_AudioCVT *cvt, GUX_AudioFormat format);
void GUXCALL GUX_Convert_F32_to_S32_Swapped(GUX_AudioCVT *cvt, GUX_AudioFormat format);

void GUXCALL GUX_Convert_Byteswap(GUX_AudioCVT *cvt, GUX_AudioFormat format);
void GUXCALL GUX_ConvertStereoToMono(GUX_AudioCVT *cvt, GUX_AudioFormat format);
#ifdef GUX_AUDIOCVT_HAVE_SSE3
void GUXCALL GUX_ConvertStereoToMono_SSE3(GUX_AudioCVT *cvt, GUX_AudioFormat format);
#endif

/* Hands the converted block on to the next filter of the chain, if there is one. */
inline void GUX_NextAudioFilter(GUX_AudioCVT *cvt, GUX_AudioFormat format)
{
    const int next = ++cvt->filter_index;
    if (next <= GUX_AUDIOCVT_MAX_FILTERS && cvt->filters[next]) {
        cvt->filters[next](cvt, format);
    }
}

/* The resampler's filter table: built once (0, or -1 with "Out of memory"), freed at audio
   shutdown. */
int GUX_PrepareResampleFilter(void);
void GUX_FreeResampleFilter(void);
enum { GUX_RESAMPLER_FILTER_SIZE = 512 * 5 + 1 };
extern const float *GUX_ResamplerFilterTable(void);           /* null until prepared */
extern const float *GUX_ResamplerFilterDifferenceTable(void); /* null until prepared */

/* Frames of look-ahead and history a resampler keeps between blocks: 0 for equal rates, 512
   when upsampling, ceil(512 * inrate / outrate) when downsampling. */
Sint64 GUX_ResamplerPaddingFrames(int inrate, int outrate);

/* The windowed-sinc kernel over chans interleaved float channels. *position is where the next
   output frame lies, in 1/outrate input frames from inbuf's first frame; each output frame
   advances it by inrate. Frames before inbuf come from lpad (lpadframes frames, the last one
   just before inbuf), frames at and after inframes from rpad; both need at least 6 frames.
   Writes output frames while their position lies inside the block, at most outframes of them,
   leaves *position relative to the frame after the block, and returns the frames written. */
int GUX_ResampleAudio(int chans, int inrate, int outrate, const float *lpad, int lpadframes,
                      const float *inbuf, int inframes, const float *rpad, float *outbuf,
                      int outframes, Sint64 *position);

#endif /* GUX_audiocvt_c_h_ */
