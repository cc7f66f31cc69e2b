/* GUX_audiocvt.cpp: conversion planning, channel converters, the windowed-sinc resampler and audio streams. */
#include "GUX_internal.h"
#include "GUX_dataqueue.h"
#include "audio/GUX_audiocvt_c.h"
#include "cpuinfo/GUX_cpuinfo_c.h"

#include <stdint.h>

#ifdef GUX_AUDIOCVT_HAVE_SSE3
#include <pmmintrin.h>
#endif

/* ---- the resampler's filter table ---- */

namespace {

// The resampler walks the table 512 entries per input frame, so a tap one frame further out reads
// an entry 512 places later, and the table's size decides how many taps each side of an output
// position gets.
constexpr int RESAMPLER_ZERO_CROSSINGS = 5;
constexpr int RESAMPLER_SAMPLES_PER_ZERO_CROSSING = 512;
constexpr int RESAMPLER_FILTER_SIZE = GUX_RESAMPLER_FILTER_SIZE;
// Padding for upsampling is 512 frames, far more than the 6 that KERNEL_REACH allows the kernel to
// touch. Streams hold back this many frames, and their staging buffer is sized by it too.
constexpr int PADDING_FRAMES_UPSAMPLING = RESAMPLER_SAMPLES_PER_ZERO_CROSSING;
/* The kernel reaches at most this many frames into either padding. */
constexpr int KERNEL_REACH = RESAMPLER_ZERO_CROSSINGS + 1;

// The lock covers building and freeing the two tables, which exist or are null together. The
// resampler and the two accessors read the pointers without taking it, so
// GUX_PrepareResampleFilter must have succeeded first and GUX_FreeResampleFilter must not run
// meanwhile.
GUX_SpinLock ResampleFilterSpinlock = 0;
float *ResamplerFilter = nullptr;
float *ResamplerFilterDifference = nullptr;

/* The zeroth-order modified Bessel function of the first kind, by its power series. */
double BesselI0(double x)
{
    // The sum ends when a term falls below this bound. Since the divisor n keeps growing, the
    // terms shrink to it for a finite x. For x = 0 the first term is already 0 and the result is
    // 1.
    const double epsilon = (double)1e-21f;
    double sum = 1.0;
    double i2 = 1.0;
    double u = 1.0;
    double n = 1.0;
    const double halfx = x / 2.0;
    for (;;) {
        // Each term is the one before times (halfx / n) squared, which avoids computing factorials
        // and powers. For x = 2 the terms are 1, 1, 0.25, 0.0278 and so on, adding up to about
        // 2.28.
        i2 = (halfx / n);
        u *= i2 * i2;
        if (u < epsilon) {
            break;
        }
        sum += u;
        n += 1.0;
    }
    return sum;
}

// Fills one wing of a symmetric filter: entry 0 is the centre and later entries lie further out.
// The first loop writes the window, the second multiplies the sinc into it and stores the step
// from each entry to the next. Both arrays must hold tablelen floats.
void KaiserAndSinc(float *table, float *diffs, int tablelen, double beta)
{
    const int lenm1 = tablelen - 1;
    const int lenm1div2 = lenm1 / 2;
    const double bessel_beta = BesselI0(beta);

    // The sinc is 0/0 at the centre, so its limit of 1 is stored directly and both loops start at
    // 1.
    table[0] = 1.0f;
    for (int i = 1; i < tablelen; i++) {
        // The index runs backwards against the table. At i = 1 the squared ratio is close to 1, so
        // the window is near its smallest value and goes into the last entry; at i = tablelen - 1
        // the ratio is 0, the quotient is 1, and that goes into entry 1.
        const double kaiser = BesselI0(beta * GUX_sqrt(1.0 - GUX_pow(((i - lenm1) / 2.0) / lenm1div2, 2.0))) / bessel_beta;
        table[tablelen - i] = (float)kaiser;
    }
    for (int i = 1; i < tablelen; i++) {
        // x is the distance from the centre in input frames times pi, so entry 512 gives pi, where
        // the sine crosses zero. This is why a position that falls exactly on an input frame takes
        // practically nothing from its neighbours.
        const float x = (((float)i) / ((float)RESAMPLER_SAMPLES_PER_ZERO_CROSSING)) * ((float)M_PI);
        table[i] *= (float)(GUX_sin((double)x) / (double)x);
        // Going upwards matters here: table[i - 1] already holds its final product, while table[i
        // + 1] is still the bare window.
        diffs[i - 1] = table[i] - table[i - 1];
    }
    // The last entry has no successor, so its step is 0 and interpolating there gives the entry
    // itself.
    diffs[lenm1] = 0.0f;
}

} /* namespace */

// Builds the tables on first use and returns 0 at once if they exist, so it can be called before
// each resampling. Failure returns -1 and leaves both pointers null, so a later call tries again.
int GUX_PrepareResampleFilter(void)
{
    GUX_AtomicLock(&ResampleFilterSpinlock);
    if (!ResamplerFilter) {
        /* Kaiser window for 80 dB of stop-band attenuation: beta = 0.1102 * (A - 8.7). */
        const double dB = 80.0;
        // With 80 dB this gives 0.1102 * 71.3, or about 7.857.
        const double beta = 0.1102 * (dB - 8.7);
        const size_t alloclen = RESAMPLER_FILTER_SIZE * sizeof(float);
        float *filter = (float *)GUX_malloc(alloclen);
        float *diffs = (float *)GUX_malloc(alloclen);
        if (!filter || !diffs) {
            GUX_free(filter);
            GUX_free(diffs);
            GUX_AtomicUnlock(&ResampleFilterSpinlock);
            return GUX_OutOfMemory();
        }
        // The tables are filled through local pointers and stored only when complete, so a reader
        // outside the lock does not find a half-built table through the globals.
        KaiserAndSinc(filter, diffs, RESAMPLER_FILTER_SIZE, beta);
        ResamplerFilterDifference = diffs;
        ResamplerFilter = filter;
    }
    GUX_AtomicUnlock(&ResampleFilterSpinlock);
    return 0;
}

// Sets both pointers back to null, which lets GUX_PrepareResampleFilter build the tables again for
// conversion records and streams that outlive this call.
void GUX_FreeResampleFilter(void)
{
    GUX_AtomicLock(&ResampleFilterSpinlock);
    GUX_free(ResamplerFilter);
    GUX_free(ResamplerFilterDifference);
    ResamplerFilter = nullptr;
    ResamplerFilterDifference = nullptr;
    GUX_AtomicUnlock(&ResampleFilterSpinlock);
}

const float *GUX_ResamplerFilterTable(void) { return ResamplerFilter; }
const float *GUX_ResamplerFilterDifferenceTable(void) { return ResamplerFilterDifference; }

// Gives the number of input frames a stream keeps back as look-ahead. Equal rates need none.
// Downsampling scales 512 by the rate ratio and rounds up: 48000 to 44100 gives 557.28, so 558,
// and 44100 to 22050 gives 1024.
Sint64 GUX_ResamplerPaddingFrames(int inrate, int outrate)
{
    if (inrate == outrate) {
        return 0;
    }
    if (inrate < outrate) {
        return PADDING_FRAMES_UPSAMPLING;
    }
    return (Sint64)GUX_ceilf(((float)RESAMPLER_SAMPLES_PER_ZERO_CROSSING * (float)inrate) / ((float)outrate));
}

/* The output position is kept as an exact fraction (whole input frames plus a remainder in
   1/outrate), so long blocks do not drift and a block cut in two resamples exactly like the
   whole. */
int GUX_ResampleAudio(int chans, int inrate, int outrate, const float *lpad, int lpadframes,
                      const float *inbuf, int inframes, const float *rpad, float *outbuf,
                      int outframes, Sint64 *position)
{
    // The tables must exist at this point, as they are used without a check. Both callers in this
    // file run GUX_PrepareResampleFilter just before.
    const float *filter = ResamplerFilter;
    const float *diffs = ResamplerFilterDifference;
    // One output frame advances the input by inrate / outrate, split into whole frames and a
    // remainder. From 48000 to 44100 that is 1 frame and 3900/44100; from 44100 to 48000 it is 0
    // frames and 44100/48000.
    const Sint64 step_frames = inrate / outrate;
    const Sint64 step_rem = inrate % outrate;
    Sint64 srcindex = *position / outrate;
    Sint64 rem = *position % outrate;
    float *dst = outbuf;
    int produced = 0;

    // The loop ends when the output is full or the position has passed the block. Callers that
    // carry the position on must give enough output room for the second case, as only then is the
    // stored position known not to be negative.
    while (produced < outframes && srcindex < inframes) {
        // The position between two input frames picks the table entries for both wings. Halfway,
        // both fractions are 0.5 and both wings start at entry 256; exactly on a frame, the left
        // wing starts at 0 and the right one at 512.
        const float interpolation1 = (float)((double)rem / (double)outrate);
        const int filterindex1 = (int)(interpolation1 * RESAMPLER_SAMPLES_PER_ZERO_CROSSING);
        const float interpolation2 = 1.0f - interpolation1;
        const int filterindex2 = (int)(interpolation2 * RESAMPLER_SAMPLES_PER_ZERO_CROSSING);
        const int center = (int)srcindex;

        /* Away from the block's edges every tap reads the block itself. */
        const bool interior = center >= KERNEL_REACH && center + KERNEL_REACH < inframes;
        for (int chan = 0; chan < chans; chan++) {
            float outsample = 0.0f;
            // The frame at the centre for this channel. The pointer lets the interior case step by
            // whole frames without the range checks that the edges need.
            const float *here = inbuf + (center * chans) + chan;

            /* The left wing: this frame and the ones before it. */
            for (int j = 0; (filterindex1 + (j * RESAMPLER_SAMPLES_PER_ZERO_CROSSING)) < RESAMPLER_FILTER_SIZE; j++) {
                const int srcframe = center - j;
                // Frames before the block come from the end of lpad, so frame -1 is its last one
                // and the padding must directly precede the block in time. lpad therefore has to
                // hold at least as many frames as the kernel reaches back.
                const float insample = interior ? here[-j * chans]
                                       : (srcframe < 0) ? lpad[((lpadframes + srcframe) * chans) + chan] : inbuf[(srcframe * chans) + chan];
                const int fi = filterindex1 + (j * RESAMPLER_SAMPLES_PER_ZERO_CROSSING);
                outsample += (float)((double)insample * (double)(filter[fi] + (interpolation1 * diffs[fi])));
            }

            /* The right wing: the frames after it. */
            for (int j = 0; (filterindex2 + (j * RESAMPLER_SAMPLES_PER_ZERO_CROSSING)) < RESAMPLER_FILTER_SIZE; j++) {
                const int srcframe = center + 1 + j;
                // Frames beyond the block come from the start of rpad, with srcframe equal to
                // inframes reading its first frame. A stream passes the samples right behind the
                // block here, which are its held-back tail.
                const float insample = interior ? here[(1 + j) * chans]
                                       : (srcframe >= inframes) ? rpad[((srcframe - inframes) * chans) + chan] : inbuf[(srcframe * chans) + chan];
                const int fi = filterindex2 + (j * RESAMPLER_SAMPLES_PER_ZERO_CROSSING);
                outsample += (float)((double)insample * (double)(filter[fi] + (interpolation2 * diffs[fi])));
            }

            *(dst++) = outsample;
        }

        produced++;
        srcindex += step_frames;
        rem += step_rem;
        // Both remainders are below outrate, so one subtraction is enough to bring the sum back
        // into range. From 44100 to 48000 the remainder goes 0, 44100, then 88200 - 48000 = 40200
        // with the index moving to 1.
        if (rem >= outrate) {
            rem -= outrate;
            srcindex++;
        }
    }

    *position = (srcindex - inframes) * outrate + rem;
    // The position stored above is relative to the frame after this block, so the caller can pass
    // it unchanged with the next one. When a large step jumps past the end, the excess is kept in
    // it.
    return produced;
}

/* ---- channel converters (float, interleaved) ---- */

void GUXCALL GUX_ConvertStereoToMono(GUX_AudioCVT *cvt, GUX_AudioFormat format)
{
    // Works in place: the output is half as long and the write pointer does not overtake the read
    // pointer. A stereo frame is two 4-byte floats, hence the 8.
    float *dst = (float *)cvt->buf;
    const float *src = dst;
    const int frames = cvt->len_cvt / 8;
    for (int i = 0; i < frames; i++, src += 2) {
        *(dst++) = (src[0] + src[1]) * 0.5f;
    }
    // The length must be updated before the next filter is called, because that filter takes its
    // frame count from len_cvt. The other channel converters end the same way.
    cvt->len_cvt /= 2;
    GUX_NextAudioFilter(cvt, format);
}

#ifdef GUX_AUDIOCVT_HAVE_SSE3
// The attribute lets this one function use SSE3 instructions, so it may only be called on a
// processor that has them; GUX_BuildAudioCVT tests for that before choosing it.
__attribute__((target("sse3"))) void GUXCALL GUX_ConvertStereoToMono_SSE3(GUX_AudioCVT *cvt, GUX_AudioFormat format)
{
    float *dst = (float *)cvt->buf;
    const float *src = dst;
    int i = cvt->len_cvt / 8;

    /* One frame at a time until both pointers sit on 16 bytes (in place they do from the
       start of an aligned buffer), then 4 output frames per block. */
    while (i && ((((uintptr_t)dst) & 15) || (((uintptr_t)src) & 15))) {
        *(dst++) = (src[0] + src[1]) * 0.5f;
        // The output moves 4 bytes per frame and the input 8, so some starting offsets never line
        // up both pointers. This loop then handles the whole buffer, which is slower but gives the
        // same samples.
        src += 2;
        i--;
    }
    const __m128 divby2 = _mm_set1_ps(0.5f);
    while (i >= 4) {
        // The horizontal add sums neighbouring pairs, turning eight input floats into four mono
        // sums in order. Both loads are done before the store, so the overlap of input and output
        // in place does no harm. The aligned load and store fault on addresses not divisible by
        // 16.
        _mm_store_ps(dst, _mm_mul_ps(_mm_hadd_ps(_mm_load_ps(src), _mm_load_ps(src + 4)), divby2));
        i -= 4;
        src += 8;
        dst += 4;
    }
    while (i) {
        *(dst++) = (src[0] + src[1]) * 0.5f;
        src += 2;
        i--;
    }
    cvt->len_cvt /= 2;
    GUX_NextAudioFilter(cvt, format);
}
#endif

namespace {

// Each side takes its front, its back and half of the centre; channel 3 is dropped. The weights 1
// + 1 + 0.5 make up the divisor 2.5, so input within -1 to 1 stays there.
void GUXCALL GUX_Convert51ToStereo(GUX_AudioCVT *cvt, GUX_AudioFormat format)
{
    float *dst = (float *)cvt->buf;
    const float *src = dst;
    for (int i = cvt->len_cvt / (sizeof(float) * 6); i; --i, src += 6, dst += 2) {
        // Computed once before writing, as both outputs need it. In the first frame the output
        // lies on top of the input, so values used after a write that covers them have to be
        // saved.
        const float front_center_distributed = src[2] * 0.5f;
        dst[0] = (src[0] + front_center_distributed + src[4]) / 2.5f;
        dst[1] = (front_center_distributed + src[1] + src[5]) / 2.5f;
    }
    cvt->len_cvt /= 3;
    GUX_NextAudioFilter(cvt, format);
}

// Averages front and back on each side. Output 0 overwrites input 0 in the first frame, which is
// harmless since output 1 reads only inputs 1 and 3.
void GUXCALL GUX_ConvertQuadToStereo(GUX_AudioCVT *cvt, GUX_AudioFormat format)
{
    float *dst = (float *)cvt->buf;
    const float *src = dst;
    for (int i = cvt->len_cvt / (sizeof(float) * 4); i; --i, src += 4, dst += 2) {
        dst[0] = (src[0] + src[2]) * 0.5f;
        dst[1] = (src[1] + src[3]) * 0.5f;
    }
    cvt->len_cvt /= 2;
    GUX_NextAudioFilter(cvt, format);
}

// Channels 6 and 7 are split in half between the front and back of their side. Those sums weigh
// 1.5 in total, and channels 2 and 3 are divided by 1.5 as well so that the balance between
// channels is kept.
void GUXCALL GUX_Convert71To51(GUX_AudioCVT *cvt, GUX_AudioFormat format)
{
    float *dst = (float *)cvt->buf;
    const float *src = dst;
    for (int i = cvt->len_cvt / (sizeof(float) * 8); i; --i, src += 8, dst += 6) {
        const float surround_left_distributed = src[6] * 0.5f;
        const float surround_right_distributed = src[7] * 0.5f;
        dst[0] = (src[0] + surround_left_distributed) / 1.5f;
        dst[1] = (src[1] + surround_right_distributed) / 1.5f;
        dst[2] = src[2] / 1.5f;
        dst[3] = src[3] / 1.5f;
        dst[4] = (surround_left_distributed + src[4]) / 1.5f;
        dst[5] = (surround_right_distributed + src[5]) / 1.5f;
    }
    // Dividing first is exact for whole frames and keeps the intermediate value small; multiplying
    // first could overflow with a large buffer.
    cvt->len_cvt /= 8;
    cvt->len_cvt *= 6;
    GUX_NextAudioFilter(cvt, format);
}

// Half of the centre goes to each front and channel 3 is dropped. The backs receive nothing extra
// but are still divided by 1.5, so they keep their level relative to the fronts.
void GUXCALL GUX_Convert51ToQuad(GUX_AudioCVT *cvt, GUX_AudioFormat format)
{
    float *dst = (float *)cvt->buf;
    const float *src = dst;
    for (int i = cvt->len_cvt / (sizeof(float) * 6); i; --i, src += 6, dst += 4) {
        const float front_center_distributed = src[2] * 0.5f;
        dst[0] = (src[0] + front_center_distributed) / 1.5f;
        dst[1] = (front_center_distributed + src[1]) / 1.5f;
        dst[2] = src[4] / 1.5f;
        dst[3] = src[5] / 1.5f;
    }
    cvt->len_cvt /= 6;
    cvt->len_cvt *= 4;
    GUX_NextAudioFilter(cvt, format);
}

/* The growing converters run from the last frame backwards so they can work in place. */
void GUXCALL GUX_ConvertMonoToStereo(GUX_AudioCVT *cvt, GUX_AudioFormat format)
{
    // The buffer must have room for the grown output, which is what len_mult in the plan provides
    // for. Going backwards, frame k is written at 2k and 2k + 1, so the unread frames before k are
    // left intact.
    const int frames = cvt->len_cvt / (int)sizeof(float);
    const float *src = (const float *)cvt->buf + frames;
    float *dst = (float *)cvt->buf + frames * 2;
    for (int i = frames; i; --i) {
        src--;
        dst -= 2;
        // Read before writing, because for frame 0 the source and the first output are the same
        // float.
        const float v = *src;
        dst[0] = v;
        dst[1] = v;
    }
    cvt->len_cvt *= 2;
    GUX_NextAudioFilter(cvt, format);
}

void GUXCALL GUX_ConvertStereoTo51(GUX_AudioCVT *cvt, GUX_AudioFormat format)
{
    const int frames = cvt->len_cvt / (int)(sizeof(float) * 2);
    const float *src = (const float *)cvt->buf + frames * 2;
    float *dst = (float *)cvt->buf + frames * 6;
    for (int i = frames; i; --i) {
        src -= 2;
        dst -= 6;
        // All inputs of a frame are copied to locals first, since for the earliest frames the
        // output covers them.
        const float lf = src[0], rf = src[1];
        const float ce = (lf + rf) * 0.5f;
        /* the centre takes the common part; the fronts keep the difference on their side */
        dst[0] = lf + (lf - ce);
        // With 0.8 left and 0.4 right the centre is 0.6 and the fronts become 1.0 and 0.2. The
        // results can leave the range -1 to 1: 1.0 and 0.0 give fronts of 1.5 and -0.5.
        dst[1] = rf + (rf - ce);
        dst[2] = ce;
        dst[3] = 0.0f;
        dst[4] = lf;
        dst[5] = rf;
    }
    cvt->len_cvt *= 3;
    GUX_NextAudioFilter(cvt, format);
}

// Derives the centre and fronts as the stereo converter does, but passes on the real back channels
// instead of copying the fronts. Channel 3 is set to silence.
void GUXCALL GUX_ConvertQuadTo51(GUX_AudioCVT *cvt, GUX_AudioFormat format)
{
    const int frames = cvt->len_cvt / (int)(sizeof(float) * 4);
    const float *src = (const float *)cvt->buf + frames * 4;
    float *dst = (float *)cvt->buf + frames * 6;
    for (int i = frames; i; --i) {
        src -= 4;
        dst -= 6;
        const float lf = src[0], rf = src[1], lb = src[2], rb = src[3];
        const float ce = (lf + rf) * 0.5f;
        dst[0] = lf + (lf - ce);
        dst[1] = rf + (rf - ce);
        dst[2] = ce;
        dst[3] = 0.0f;
        dst[4] = lb;
        dst[5] = rb;
    }
    cvt->len_cvt /= 4;
    cvt->len_cvt *= 6;
    GUX_NextAudioFilter(cvt, format);
}

// Repeats the front pair as the back pair, without scaling.
void GUXCALL GUX_ConvertStereoToQuad(GUX_AudioCVT *cvt, GUX_AudioFormat format)
{
    const int frames = cvt->len_cvt / (int)(sizeof(float) * 2);
    const float *src = (const float *)cvt->buf + frames * 2;
    float *dst = (float *)cvt->buf + frames * 4;
    for (int i = frames; i; --i) {
        src -= 2;
        dst -= 4;
        const float lf = src[0], rf = src[1];
        dst[0] = lf;
        dst[1] = rf;
        dst[2] = lf;
        dst[3] = rf;
    }
    cvt->len_cvt *= 2;
    GUX_NextAudioFilter(cvt, format);
}

void GUXCALL GUX_Convert51To71(GUX_AudioCVT *cvt, GUX_AudioFormat format)
{
    const int frames = cvt->len_cvt / (int)(sizeof(float) * 6);
    const float *src = (const float *)cvt->buf + frames * 6;
    float *dst = (float *)cvt->buf + frames * 8;
    for (int i = frames; i; --i) {
        src -= 6;
        dst -= 8;
        const float lf = src[0], rf = src[1], ce = src[2], lfe = src[3], lb = src[4], rb = src[5];
        // Each new side channel is the average of front and back, and both of these then keep only
        // their difference from it. A front of 0.6 and a back of 0.2 give 0.4 for the side, 0.8
        // for the front and 0.0 for the back.
        const float ls = (lf + lb) * 0.5f;
        const float rs = (rf + rb) * 0.5f;
        dst[0] = lf + (lf - ls);
        dst[1] = rf + (rf - rs);
        dst[2] = ce;
        dst[3] = lfe;
        dst[4] = lb + (lb - ls);
        dst[5] = rb + (rb - rs);
        dst[6] = ls;
        dst[7] = rs;
    }
    cvt->len_cvt /= 6;
    cvt->len_cvt *= 8;
    GUX_NextAudioFilter(cvt, format);
}

/* ---- resampling inside a conversion record ---- */

/* The rates ride in the last two filter slots, which a chain that resamples never reaches. */
inline int CVTRate(const GUX_AudioCVT *cvt, int slot)
{
    // BuildAudioResampleCVT stores the rates as integers cast to the filter type. They are turned
    // back into integers here and must not be called.
    return (int)(intptr_t)cvt->filters[slot];
}

// The channel count is a template argument because a filter receives just the record and the
// format. BuildAudioResampleCVT picks the instance that matches the channel count at this point of
// the chain.
template <int chans>
void GUXCALL GUX_ResampleCVT(GUX_AudioCVT *cvt, GUX_AudioFormat format)
{
    const int srcrate = CVTRate(cvt, GUX_AUDIOCVT_MAX_FILTERS - 1);
    const int dstrate = CVTRate(cvt, GUX_AUDIOCVT_MAX_FILTERS);
    const int framelen = (int)sizeof(float) * chans;
    /* The block stands in silence; the kernel never looks further out than this. */
    float padding[KERNEL_REACH * 8 * 2] = {};
    // The padding above holds 12 frames of 8 channels, so the one silent array serves both sides
    // for each instantiated channel count.
    const int inframes = cvt->len_cvt / framelen;
    // The output is written behind the input, so only the room after len_cvt counts. The size is
    // computed in 64 bits because len times len_mult may exceed an int.
    const int capacity = (int)(((Sint64)cvt->len * cvt->len_mult - cvt->len_cvt) / framelen);
    Sint64 wanted = ((Sint64)inframes * dstrate) / srcrate;
    if (wanted > capacity) {
        // The output is limited by the buffer as well as by the rates. With enough room, 441
        // frames from 44100 to 48000 give 480.
        wanted = capacity;
    }
    if (wanted < 0) {
        wanted = 0;
    }
    /* Audio shutdown frees the table; a record planned before it may still be run. */
    if (GUX_PrepareResampleFilter() < 0) {
        return; /* the chain stops with "Out of memory" set */
    }
    const float *src = (const float *)cvt->buf;
    float *dst = (float *)(cvt->buf + cvt->len_cvt);
    Sint64 position = 0;
    const int outframes = GUX_ResampleAudio(chans, srcrate, dstrate, padding, KERNEL_REACH * 2, src, inframes,
                                            padding, dst, (int)wanted, &position);
    const int outbytes = outframes * framelen;
    // Later filters expect their data at the start of the buffer. The result can be longer than
    // the input it sat behind, so the ranges may overlap and a plain copy would not do.
    GUX_memmove(cvt->buf, dst, outbytes);
    cvt->len_cvt = outbytes;
    GUX_NextAudioFilter(cvt, format);
}

// Appends a filter and keeps the list ended by a null entry. The last allowed filter puts that
// null at index GUX_AUDIOCVT_MAX_FILTERS, so the array needs one element more than the maximum.
int AddAudioCVTFilter(GUX_AudioCVT *cvt, GUX_AudioFilter filter)
{
    if (cvt->filter_index >= GUX_AUDIOCVT_MAX_FILTERS) {
        return GUX_SetError("Too many filters needed for conversion, exceeded maximum of %d", GUX_AUDIOCVT_MAX_FILTERS);
    }
    if (!filter) {
        return GUX_SetError("Audio filter pointer is NULL");
    }
    cvt->filters[cvt->filter_index++] = filter;
    cvt->filters[cvt->filter_index] = nullptr;
    return 0;
}

// Later code reads sample size, signedness and byte order from the bits of the format, so values
// outside this list have to be refused before that.
bool IsSupportedAudioFormat(GUX_AudioFormat fmt)
{
    switch (fmt) {
    case AUDIO_U8:
    case AUDIO_S8:
    case AUDIO_U16LSB:
    case AUDIO_S16LSB:
    case AUDIO_U16MSB:
    case AUDIO_S16MSB:
    case AUDIO_S32LSB:
    case AUDIO_S32MSB:
    case AUDIO_F32LSB:
    case AUDIO_F32MSB:
        return true;
    default:
        return false;
    }
}

// These are the counts that the channel converters and the resampler instances cover; 3, 5 and 7
// are refused.
bool IsSupportedChannelCount(int channels)
{
    return channels == 1 || channels == 2 || channels == 4 || channels == 6 || channels == 8;
}

/* The checks planning makes before anything else, in their order; a stream makes them too
   before it sizes its buffers. */
int ValidateConversion(GUX_AudioFormat src_fmt, Uint8 src_channels, int src_rate,
                       GUX_AudioFormat dst_fmt, Uint8 dst_channels, int dst_rate)
{
    if (!IsSupportedAudioFormat(src_fmt)) {
        return GUX_SetError("Invalid source format");
    }
    if (!IsSupportedAudioFormat(dst_fmt)) {
        return GUX_SetError("Invalid destination format");
    }
    if (!IsSupportedChannelCount(src_channels)) {
        return GUX_SetError("Invalid source channels");
    }
    if (!IsSupportedChannelCount(dst_channels)) {
        return GUX_SetError("Invalid destination channels");
    }
    // Rates are used as divisors in planning and in sizing the stream's padding, so zero has to be
    // caught here.
    if (src_rate == 0) {
        return GUX_SetError("Source rate is zero");
    }
    if (dst_rate == 0) {
        return GUX_SetError("Destination rate is zero");
    }
    /* A negative rate would turn every size and position below into nonsense. */
    if (src_rate < 0) {
        return GUX_SetError("Invalid source rate");
    }
    if (dst_rate < 0) {
        return GUX_SetError("Invalid destination rate");
    }
    return 0;
}

// Adds the filters that turn the source samples into native floats. Returns 1 if it added
// something, 0 if the source already fits and -1 on error.
int BuildAudioTypeCVTToFloat(GUX_AudioCVT *cvt, GUX_AudioFormat src_fmt)
{
    int retval = 0;
    // The swap must come before the sample conversion, which reads the values in native order.
    // Afterwards the byte order no longer matters, which is why the switch masks it out.
    if (GUX_AUDIO_ISBIGENDIAN(src_fmt)) {
        if (AddAudioCVTFilter(cvt, GUX_Convert_Byteswap) < 0) {
            return -1;
        }
        retval = 1;
    }
    if (!GUX_AUDIO_ISFLOAT(src_fmt)) {
        const Uint16 dst_bitsize = 32;
        const Uint16 src_bitsize = GUX_AUDIO_BITSIZE(src_fmt);
        GUX_AudioFilter filter = nullptr;
        switch (src_fmt & ~GUX_AUDIO_MASK_ENDIAN) {
        case AUDIO_S8: filter = GUX_Convert_S8_to_F32; break;
        case AUDIO_U8: filter = GUX_Convert_U8_to_F32; break;
        case AUDIO_S16: filter = GUX_Convert_S16_to_F32; break;
        case AUDIO_U16: filter = GUX_Convert_U16_to_F32; break;
        case AUDIO_S32: filter = GUX_Convert_S32_to_F32; break;
        default: break;
        }
        if (!filter) {
            return GUX_SetError("No conversion from source format to float available");
        }
        if (AddAudioCVTFilter(cvt, filter) < 0) {
            return -1;
        }
        // Narrow samples grow into 32-bit floats: 16-bit ones double the space needed and 8-bit
        // ones take four times as much. 32-bit integers keep their size.
        if (src_bitsize < dst_bitsize) {
            const int mult = dst_bitsize / src_bitsize;
            cvt->len_mult *= mult;
            cvt->len_ratio *= mult;
        }
        retval = 1;
    }
    return retval;
}

/* resampled: the chain resamples, so it must leave the last two slots to the rates. */
int BuildAudioTypeCVTFromFloat(GUX_AudioCVT *cvt, GUX_AudioFormat dst_fmt, bool resampled)
{
    int retval = 0;
    if (!GUX_AUDIO_ISFLOAT(dst_fmt)) {
        const Uint16 dst_bitsize = GUX_AUDIO_BITSIZE(dst_fmt);
        const Uint16 src_bitsize = 32;
        GUX_AudioFilter filter = nullptr;
        GUX_AudioFilter swapped = nullptr;
        switch (dst_fmt & ~GUX_AUDIO_MASK_ENDIAN) {
        case AUDIO_S8: filter = GUX_Convert_F32_to_S8; break;
        case AUDIO_U8: filter = GUX_Convert_F32_to_U8; break;
        case AUDIO_S16: filter = GUX_Convert_F32_to_S16; swapped = GUX_Convert_F32_to_S16_Swapped; break;
        case AUDIO_U16: filter = GUX_Convert_F32_to_U16; swapped = GUX_Convert_F32_to_U16_Swapped; break;
        case AUDIO_S32: filter = GUX_Convert_F32_to_S32; swapped = GUX_Convert_F32_to_S32_Swapped; break;
        default: break;
        }
        if (!filter) {
            return GUX_SetError("No conversion from float to destination format available");
        }
        // Only the length ratio shrinks. len_mult stays as it is, because the buffer still has to
        // hold the wider floats before this step.
        if (src_bitsize > dst_bitsize) {
            cvt->len_ratio /= (src_bitsize / dst_bitsize);
        }
        /* Two more filters would end the chain in the slot that holds the source rate: convert
           and swap in one filter instead. */
        if (resampled && GUX_AUDIO_ISBIGENDIAN(dst_fmt) && swapped && cvt->filter_index + 2 > GUX_AUDIOCVT_MAX_FILTERS - 2) {
            // BuildAudioResampleCVT leaves filter_index at GUX_AUDIOCVT_MAX_FILTERS - 3 at most.
            // From there a separate swap would put the closing null into the source rate's slot,
            // whereas a single filter puts it just before.
            return (AddAudioCVTFilter(cvt, swapped) < 0) ? -1 : 1;
        }
        if (AddAudioCVTFilter(cvt, filter) < 0) {
            return -1;
        }
        retval = 1;
    }
    // Swapping comes last here, since the converters above produce native order. Float
    // destinations of the other byte order need this step alone.
    if (GUX_AUDIO_ISBIGENDIAN(dst_fmt)) {
        if (AddAudioCVTFilter(cvt, GUX_Convert_Byteswap) < 0) {
            return -1;
        }
        retval = 1;
    }
    return retval;
}

int BuildAudioResampleCVT(GUX_AudioCVT *cvt, int dst_channels, int src_rate, int dst_rate)
{
    GUX_AudioFilter filter = nullptr;
    switch (dst_channels) {
    case 1: filter = GUX_ResampleCVT<1>; break;
    case 2: filter = GUX_ResampleCVT<2>; break;
    case 4: filter = GUX_ResampleCVT<4>; break;
    case 6: filter = GUX_ResampleCVT<6>; break;
    case 8: filter = GUX_ResampleCVT<8>; break;
    default: break;
    }
    if (!filter) {
        return GUX_SetError("No conversion available for these rates");
    }
    if (GUX_PrepareResampleFilter() < 0) {
        return -1;
    }
    if (AddAudioCVTFilter(cvt, filter) < 0) {
        return -1;
    }
    // Checked after the filter was added, so that its closing null lies below both rate slots and
    // at least one more filter can follow without touching them.
    if (cvt->filter_index >= GUX_AUDIOCVT_MAX_FILTERS - 2) {
        return GUX_SetError("Too many filters needed for conversion, exceeded maximum of %d", GUX_AUDIOCVT_MAX_FILTERS - 2);
    }
    cvt->filters[GUX_AUDIOCVT_MAX_FILTERS - 1] = reinterpret_cast<GUX_AudioFilter>((intptr_t)src_rate);
    cvt->filters[GUX_AUDIOCVT_MAX_FILTERS] = reinterpret_cast<GUX_AudioFilter>((intptr_t)dst_rate);

    /* The resampler writes its output behind its input, hence the doubling. */
    Sint64 mult = cvt->len_mult;
    // The growth is rounded up to a whole factor, while len_ratio keeps the exact value. From
    // 44100 to 48000 the factor is 92099 / 44100 = 2, doubled to 4 below. Downsampling needs no
    // growth, just the doubling.
    if (src_rate < dst_rate) {
        mult *= ((Sint64)dst_rate + src_rate - 1) / src_rate;
        cvt->len_ratio *= (double)dst_rate / (double)src_rate;
    } else {
        cvt->len_ratio /= (double)src_rate / (double)dst_rate;
    }
    mult *= 2;
    // len_mult is an int, so the product is built in 64 bits and refused here instead of being cut
    // off.
    if (mult > 0x7FFFFFFF) {
        return GUX_SetError("Rate conversion ratio is too large");
    }
    cvt->len_mult = (int)mult;
    return 1;
}

} /* namespace */

// Plans a conversion without touching audio data: to float, then channels, then rate, then to the
// destination format. Returns 1 if there is work to do, 0 if the formats already match and -1 on
// error. After a 1, the caller supplies a buffer of len * len_mult bytes and runs
// GUX_ConvertAudio.
int GUX_BuildAudioCVT(GUX_AudioCVT *cvt, GUX_AudioFormat src_fmt, Uint8 src_channels, int src_rate,
                      GUX_AudioFormat dst_fmt, Uint8 dst_channels, int dst_rate)
{
    if (!cvt) {
        return GUX_InvalidParamError("cvt");
    }
    // Clearing first means that a plan refused by the checks has needed at 0 and no filters.
    GUX_memset(cvt, 0, sizeof(*cvt));

    if (ValidateConversion(src_fmt, src_channels, src_rate, dst_fmt, dst_channels, dst_rate) < 0) {
        return -1;
    }

    cvt->src_format = src_fmt;
    cvt->dst_format = dst_fmt;
    cvt->needed = 0;
    cvt->filter_index = 0;
    cvt->len_mult = 1;
    cvt->len_ratio = 1.0;
    cvt->rate_incr = ((double)dst_rate) / ((double)src_rate);

    // Comes before the sample converters are put into the chain, so the choice applies to this
    // plan.
    GUX_ChooseAudioConverters();

    if (src_rate == dst_rate && src_channels == dst_channels) {
        if (src_fmt == dst_fmt) {
            return 0;
        }
        // When just the byte order differs, a single swap does the job and the detour through
        // float is avoided, so the sample values are unchanged.
        if ((src_fmt & ~GUX_AUDIO_MASK_ENDIAN) == (dst_fmt & ~GUX_AUDIO_MASK_ENDIAN)) {
            if (AddAudioCVTFilter(cvt, GUX_Convert_Byteswap) < 0) {
                return -1;
            }
            cvt->needed = 1;
            return 1;
        }
    }

    if (BuildAudioTypeCVTToFloat(cvt, src_fmt) < 0) {
        return -1;
    }

    /* Channels, in float. Each step may lead to another. */
    int channels = src_channels;
    while (channels != dst_channels) {
        // Each round adds one step towards the wanted count. Mono to 8 channels goes 1, 2, 6, 8,
        // and 8 channels to mono goes back 8, 6, 2, 1. The supported counts guarantee that the
        // loop ends.
        GUX_AudioFilter filter = nullptr;
        if (channels == 1) {
            filter = GUX_ConvertMonoToStereo;
            cvt->len_mult *= 2;
            cvt->len_ratio *= 2;
            channels = 2;
        } else if (channels == 2 && dst_channels == 1) {
#ifdef GUX_AUDIOCVT_HAVE_SSE3
            filter = (GUX_GetCPUFeatures() & GUX_CPU_HAS_SSE3) ? GUX_ConvertStereoToMono_SSE3 : GUX_ConvertStereoToMono;
#else
            filter = GUX_ConvertStereoToMono;
#endif
            cvt->len_ratio *= 0.5;
            channels = 1;
        } else if (channels == 2 && dst_channels == 4) {
            filter = GUX_ConvertStereoToQuad;
            cvt->len_mult *= 2;
            cvt->len_ratio *= 2;
            channels = 4;
        } else if (channels == 2) { /* to 6 or 8 */
            filter = GUX_ConvertStereoTo51;
            cvt->len_mult *= 3;
            cvt->len_ratio *= 3;
            channels = 6;
        } else if (channels == 4 && dst_channels > 4) {
            filter = GUX_ConvertQuadTo51;
            // len_mult is a whole number, so growth by 3/2 is rounded up: 1 becomes 2, 2 becomes 3
            // and 4 becomes 6. Rounding down would make the buffer too small.
            cvt->len_mult = (cvt->len_mult * 3 + 1) / 2;
            cvt->len_ratio *= 1.5;
            channels = 6;
        } else if (channels == 4) { /* to 2 or 1 */
            filter = GUX_ConvertQuadToStereo;
            cvt->len_ratio *= 0.5;
            channels = 2;
        } else if (channels == 6 && dst_channels == 8) {
            filter = GUX_Convert51To71;
            // Growth by 4/3, again rounded up: after mono to 5.1 the value is 6 and becomes 26 / 3
            // = 8, while 1 becomes 2.
            cvt->len_mult = (cvt->len_mult * 4 + 2) / 3;
            cvt->len_ratio = cvt->len_ratio * 4 / 3;
            channels = 8;
        } else if (channels == 6 && dst_channels == 4) {
            filter = GUX_Convert51ToQuad;
            cvt->len_ratio = cvt->len_ratio * 2 / 3;
            channels = 4;
        } else if (channels == 6) { /* to 2 or 1 */
            filter = GUX_Convert51ToStereo;
            cvt->len_ratio /= 3;
            channels = 2;
        } else if (channels == 8) {
            filter = GUX_Convert71To51;
            cvt->len_ratio *= 0.75;
            channels = 6;
        } else {
            break;
        }
        if (AddAudioCVTFilter(cvt, filter) < 0) {
            return -1;
        }
    }
    if (channels != dst_channels) {
        return GUX_SetError("Invalid channel combination");
    }

    // Resampling follows the channel steps, so its filter is chosen by the destination's channel
    // count, and it runs while the samples are still floats.
    const bool resampled = src_rate != dst_rate;
    if (resampled && BuildAudioResampleCVT(cvt, dst_channels, src_rate, dst_rate) < 0) {
        return -1;
    }

    if (BuildAudioTypeCVTFromFloat(cvt, dst_fmt, resampled) < 0) {
        return -1;
    }

    cvt->needed = (cvt->filter_index != 0);
    return cvt->needed;
}

// Runs the whole chain in place: the first filter is called here and each converter calls the next
// when it is done. The result is len_cvt bytes at the start of buf. len itself is not changed, so
// a record can be used again.
int GUX_ConvertAudio(GUX_AudioCVT *cvt)
{
    /* Make sure there's data to convert */
    if (!cvt || !cvt->buf) {
        return GUX_SetError("No buffer allocated for conversion");
    }
    cvt->len_cvt = cvt->len;
    // A plan with no filters leaves the data as it is, with len_cvt equal to len.
    if (cvt->filters[0]) {
        cvt->filter_index = 0;
        cvt->filters[0](cvt, cvt->src_format);
    }
    return 0;
}

/* ---- audio streams ---- */

struct _GUX_AudioStream
{
    // With a rate change, the first record turns source samples into floats and reduces the
    // channels if needed, and the second raises the channels and produces the destination format.
    // With equal rates the second does the whole conversion.
    GUX_AudioCVT cvt_before_resampling;
    GUX_AudioCVT cvt_after_resampling;
    GUX_DataQueue *queue;
    // True until the first pass, and again after a flush or clear. It marks that no tail is held
    // back, so resampler_padding must not be read as earlier input.
    GUX_bool first_run;
    // Gathers small puts in the source format. Its size is one padding length, or 0 when the rates
    // are equal, in which case it is not allocated.
    Uint8 *staging_buffer;
    int staging_buffer_size;
    int staging_buffer_filled;
    Uint8 *work_buffer_base; /* maybe unaligned pointer from GUX_realloc(). */
    // The usable size as it was requested, without the 32 spare bytes that leave room for
    // alignment.
    int work_buffer_len;
    int src_sample_frame_size;
    GUX_AudioFormat src_format;
    Uint8 src_channels;
    int src_rate;
    int dst_sample_frame_size;
    GUX_AudioFormat dst_format;
    Uint8 dst_channels;
    int dst_rate;
    double rate_incr;
    // The smaller of the two channel counts, so that the resampler has the least to do.
    Uint8 pre_resample_channels;
    int packetlen;
    // Counts floats, not frames: padding frames times pre_resample_channels.
    int resampler_padding_samples;
    // The newest input, held back because the frames just before it need it as look-ahead.
    // resampler_state in turn holds the input that was already consumed and serves as history.
    float *resampler_padding;
    void *resampler_state;
    int (*resampler_func)(GUX_AudioStream *stream, const void *inbuf, int inbuflen, void *outbuf, int outbuflen);
    void (*reset_resampler_func)(GUX_AudioStream *stream);
    void (*cleanup_resampler_func)(GUX_AudioStream *stream);
    /* Where the next output frame lies, in 1/dst_rate source frames from the start of the next
       block the resampler sees (the held-back tail). */
    Sint64 resampler_position;
};

namespace {

constexpr int STREAM_PACKET_LEN = 4096;
/* A put is cut into passes of at most about this many source frames (fewer when upsampling by
   more than 4), which bounds the work buffer; the resampler carries its exact position, so
   the cuts change nothing. */
constexpr int STREAM_MAX_PASS_FRAMES = 65536;

// Resamples one block with resampler_state as left padding. inbuf must be followed in memory by
// one more padding length of valid samples, which are read as look-ahead but not consumed. Returns
// the number of bytes written or -1.
int ResampleAudioStream(GUX_AudioStream *stream, const void *_inbuf, int inbuflen, void *_outbuf, int outbuflen)
{
    const int chans = stream->pre_resample_channels;
    const int framelen = chans * (int)sizeof(float);
    const int paddingframes = stream->resampler_padding_samples / chans;
    const int paddingbytes = stream->resampler_padding_samples * (int)sizeof(float);
    const float *inbuf = (const float *)_inbuf;
    const int inframes = inbuflen / framelen;
    float *state = (float *)stream->resampler_state;

    /* Audio shutdown frees the table; a stream made before it may still be used. */
    if (GUX_PrepareResampleFilter() < 0) {
        return -1;
    }
    const int outframes = GUX_ResampleAudio(chans, stream->src_rate, stream->dst_rate, state, paddingframes,
                                            inbuf, inframes, inbuf + inframes * chans, (float *)_outbuf,
                                            outbuflen / framelen, &stream->resampler_position);

    /* The end of what was consumed is the next block's history. */
    const int consumed = inframes * framelen;
    // A first pass may consume less than one padding length. Then the older history moves to the
    // front and the new samples go to the end: with 4096 padding bytes and 1024 consumed, the last
    // 3072 bytes are kept.
    if (consumed >= paddingbytes) {
        GUX_memcpy(state, (const Uint8 *)_inbuf + consumed - paddingbytes, paddingbytes);
    } else if (consumed > 0) {
        GUX_memmove(state, (Uint8 *)state + consumed, paddingbytes - consumed);
        GUX_memcpy((Uint8 *)state + paddingbytes - consumed, _inbuf, consumed);
    }
    return outframes * framelen;
}

void ResetAudioStreamResampler(GUX_AudioStream *stream)
{
    GUX_memset(stream->resampler_state, 0, stream->resampler_padding_samples * sizeof(float));
    stream->resampler_position = 0;
}

void CleanupAudioStreamResampler(GUX_AudioStream *stream)
{
    GUX_free(stream->resampler_state);
    stream->resampler_state = nullptr;
}

inline Sint64 Align16(Sint64 v) { return (v + 15) & ~(Sint64)15; }

// Returns a 16-byte aligned pointer to at least newlen bytes. It stays valid only until the next
// call that has to grow the buffer. The unaligned base is kept separately because that is the
// address to reallocate and free.
Uint8 *EnsureStreamBufferSize(GUX_AudioStream *stream, Sint64 newlen)
{
    // Keeps newlen plus the spare bytes within an int. Callers rely on this when they cast parts
    // of the computed size back to int.
    if (newlen > 0x7FFFFFFF - 32) {
        GUX_OutOfMemory();
        return nullptr;
    }
    Uint8 *ptr;
    if (stream->work_buffer_len >= newlen) {
        ptr = stream->work_buffer_base;
    } else {
        ptr = (Uint8 *)GUX_realloc(stream->work_buffer_base, (size_t)newlen + 32);
        // A failed reallocation leaves the old block in place, so base and length are unchanged
        // and the stream still owns it.
        if (!ptr) {
            GUX_OutOfMemory();
            return nullptr;
        }
        stream->work_buffer_base = ptr;
        stream->work_buffer_len = (int)newlen;
    }
    const size_t offset = ((size_t)ptr) & 15;
    return offset ? ptr + (16 - offset) : ptr;
}

/* One conversion pass over len source bytes; with maxputbytes, at most that many converted
   bytes are queued and the limit is lowered by them. */
int AudioStreamPutInternal(GUX_AudioStream *stream, const void *buf, int len, int *maxputbytes)
{
    const bool resampling = stream->src_rate != stream->dst_rate;
    const int chans = stream->pre_resample_channels;
    const int framelen_f = chans * (int)sizeof(float);
    const int neededpadding = stream->resampler_padding_samples * (int)sizeof(float);
    const int paddingbytes = stream->first_run ? 0 : neededpadding;
    // With no tail from earlier, the first output frame falls exactly on the first input frame.
    if (stream->first_run) {
        stream->resampler_position = 0;
    }
    stream->first_run = GUX_FALSE;

    /* How much room the pass needs: the converted input behind the held-back tail, then,
       16-byte aligned, the resampled output grown by the second stage. */
    const Sint64 stage1 = (Sint64)len * (stream->cvt_before_resampling.needed ? stream->cvt_before_resampling.len_mult : 1);
    const Sint64 after_mult = stream->cvt_after_resampling.needed ? stream->cvt_after_resampling.len_mult : 1;
    Sint64 workbuflen;
    Sint64 outoffset = 0;
    Sint64 outroom = 0;
    if (resampling) {
        const Sint64 inframes = paddingbytes / framelen_f + len / stream->src_sample_frame_size;
        // The 2 extra frames cover the rounding and the carried position. 1024 frames from 44100
        // to 48000 give 1114 + 2. With too little room the resampler would stop before the end of
        // its input.
        const Sint64 maxout = (inframes * stream->dst_rate) / stream->src_rate + 2;
        outroom = maxout * framelen_f;
        outoffset = Align16(paddingbytes + GUX_max(stage1, inframes * framelen_f));
        workbuflen = outoffset + outroom * after_mult;
    } else {
        workbuflen = stage1 * after_mult;
    }

    Uint8 *workbuf = EnsureStreamBufferSize(stream, workbuflen);
    if (!workbuf) {
        return -1;
    }

    // Leaves a gap of one padding length in front, so the held-back tail can be put before the new
    // samples without moving them. On a first run the gap is empty.
    Uint8 *resamplebuf = workbuf + paddingbytes;
    GUX_memcpy(resamplebuf, buf, len);
    int buflen = len;

    if (stream->cvt_before_resampling.needed) {
        stream->cvt_before_resampling.buf = resamplebuf;
        stream->cvt_before_resampling.len = buflen;
        if (GUX_ConvertAudio(&stream->cvt_before_resampling) == -1) {
            return -1;
        }
        buflen = stream->cvt_before_resampling.len_cvt;
    }

    Uint8 *result = workbuf;
    if (resampling) {
        /* The tail held back last time goes first; this block's own tail is held back as the
           look-ahead for its last frames. */
        if (paddingbytes) {
            // The old tail has to be copied out before the new one is saved, because both use
            // resampler_padding.
            GUX_memcpy(workbuf, stream->resampler_padding, paddingbytes);
            buflen += paddingbytes;
        }
        if (buflen >= neededpadding) {
            GUX_memcpy(stream->resampler_padding, workbuf + buflen - neededpadding, neededpadding);
        } else {
            /* (not reached: every pass brings at least one padding length) */
            GUX_memmove(stream->resampler_padding, (Uint8 *)stream->resampler_padding + buflen, neededpadding - buflen);
            GUX_memcpy((Uint8 *)stream->resampler_padding + neededpadding - buflen, workbuf, buflen);
        }

        // A first pass of exactly one padding length ends here: its samples are all held back and
        // nothing can be produced yet.
        if (buflen <= neededpadding) {
            return 0;
        }
        result = workbuf + outoffset;
        // The last padding length is left out of the block but still lies behind it in the work
        // buffer, where the resampler reads it as look-ahead.
        buflen = stream->resampler_func(stream, workbuf, buflen - neededpadding, result, (int)outroom);
        if (buflen < 0) {
            return -1;
        }
    }

    if (stream->cvt_after_resampling.needed && buflen > 0) {
        stream->cvt_after_resampling.buf = result;
        stream->cvt_after_resampling.len = buflen;
        if (GUX_ConvertAudio(&stream->cvt_after_resampling) == -1) {
            return -1;
        }
        buflen = stream->cvt_after_resampling.len_cvt;
    }

    // GUX_AudioStreamFlush uses the limit to cut off the silence it appends. Lowering it lets two
    // passes share one budget.
    if (maxputbytes) {
        const int maxbytes = *maxputbytes;
        if (buflen > maxbytes) {
            buflen = maxbytes;
        }
        *maxputbytes -= buflen;
    }

    return (buflen > 0) ? GUX_WriteToDataQueue(stream->queue, result, (size_t)buflen) : 0;
}

/* Fills with the source format's silence (0x80 for U8, 0x8000 for U16 in its byte order). */
void FillSilence(const GUX_AudioStream *stream, Uint8 *buf, int len)
{
    const GUX_AudioFormat fmt = stream->src_format;
    if (fmt == AUDIO_U8) {
        GUX_memset(buf, 0x80, len);
    } else if (fmt == AUDIO_U16LSB || fmt == AUDIO_U16MSB) {
        // Silence for unsigned 16-bit samples is the midpoint 0x8000, so the two bytes differ and
        // are written in the order of the format.
        const Uint8 lo = (fmt == AUDIO_U16LSB) ? 0x00 : 0x80;
        const Uint8 hi = (fmt == AUDIO_U16LSB) ? 0x80 : 0x00;
        for (int i = 0; i + 1 < len; i += 2) {
            buf[i] = lo;
            buf[i + 1] = hi;
        }
    } else {
        GUX_memset(buf, 0, len);
    }
}

} /* namespace */

// Builds a stream or returns null with everything allocated so far released. The structure starts
// zeroed, so the later error paths can hand a partly built stream to GUX_FreeAudioStream.
GUX_AudioStream *GUX_NewAudioStream(const GUX_AudioFormat src_format, const Uint8 src_channels, const int src_rate,
                                    const GUX_AudioFormat dst_format, const Uint8 dst_channels, const int dst_rate)
{
    GUX_AudioStream *retval = (GUX_AudioStream *)GUX_calloc(1, sizeof(GUX_AudioStream));
    if (!retval) {
        GUX_OutOfMemory();
        return nullptr;
    }

    /* The checks come first so that the sizes below are computed from sane values. */
    if (ValidateConversion(src_format, src_channels, src_rate, dst_format, dst_channels, dst_rate) < 0) {
        GUX_free(retval);
        return nullptr;
    }

    const Uint8 pre_resample_channels = GUX_min(src_channels, dst_channels);
    const Sint64 paddingframes = GUX_ResamplerPaddingFrames(src_rate, dst_rate);
    const Sint64 src_frame = (GUX_AUDIO_BITSIZE(src_format) / 8) * src_channels;

    retval->first_run = GUX_TRUE;
    retval->src_sample_frame_size = (int)src_frame;
    retval->src_format = src_format;
    retval->src_channels = src_channels;
    retval->src_rate = src_rate;
    retval->dst_sample_frame_size = (GUX_AUDIO_BITSIZE(dst_format) / 8) * dst_channels;
    retval->dst_format = dst_format;
    retval->dst_channels = dst_channels;
    retval->dst_rate = dst_rate;
    retval->pre_resample_channels = pre_resample_channels;
    retval->packetlen = STREAM_PACKET_LEN;
    retval->rate_incr = ((double)dst_rate) / ((double)src_rate);

    /* An absurd rate ratio asks for more held-back audio than anything can hold. */
    if (paddingframes * pre_resample_channels * (Sint64)sizeof(float) > 0x3FFFFFFF ||
        paddingframes * src_frame > 0x3FFFFFFF) {
        GUX_free(retval);
        GUX_OutOfMemory();
        return nullptr;
    }
    retval->resampler_padding_samples = (int)(paddingframes * pre_resample_channels);
    // With equal rates no padding is needed, but one element is still requested, so that a null
    // result means failure and not an empty allocation.
    retval->resampler_padding = (float *)GUX_calloc(retval->resampler_padding_samples ? retval->resampler_padding_samples : 1, sizeof(float));
    if (!retval->resampler_padding) {
        GUX_FreeAudioStream(retval);
        GUX_OutOfMemory();
        return nullptr;
    }

    retval->staging_buffer_size = (int)(paddingframes * src_frame);
    if (retval->staging_buffer_size > 0) {
        retval->staging_buffer = (Uint8 *)GUX_malloc(retval->staging_buffer_size);
        if (!retval->staging_buffer) {
            GUX_FreeAudioStream(retval);
            GUX_OutOfMemory();
            return nullptr;
        }
    }

    if (src_rate == dst_rate) {
        // The first record stays unused, and the second does formats and channels in one go.
        // Passing the same rate twice keeps the resampling filter out of it.
        retval->cvt_before_resampling.needed = GUX_FALSE;
        if (GUX_BuildAudioCVT(&retval->cvt_after_resampling, src_format, src_channels, dst_rate, dst_format, dst_channels, dst_rate) < 0) {
            GUX_FreeAudioStream(retval);
            return nullptr;
        }
    } else {
        // Stops at native floats with the smaller channel count. Stereo to mono is thus mixed down
        // before resampling, while mono to stereo is resampled as mono and spread by the second
        // record.
        if (GUX_BuildAudioCVT(&retval->cvt_before_resampling, src_format, src_channels, src_rate, AUDIO_F32SYS, pre_resample_channels, src_rate) < 0) {
            GUX_FreeAudioStream(retval);
            return nullptr;
        }
        retval->resampler_state = GUX_calloc(retval->resampler_padding_samples, sizeof(float));
        if (!retval->resampler_state) {
            GUX_FreeAudioStream(retval);
            GUX_OutOfMemory();
            return nullptr;
        }
        if (GUX_PrepareResampleFilter() < 0) {
            GUX_free(retval->resampler_state);
            // Cleared because GUX_FreeAudioStream frees this field as well.
            retval->resampler_state = nullptr;
            GUX_FreeAudioStream(retval);
            return nullptr;
        }
        retval->resampler_func = ResampleAudioStream;
        retval->reset_resampler_func = ResetAudioStreamResampler;
        retval->cleanup_resampler_func = CleanupAudioStreamResampler;

        if (GUX_BuildAudioCVT(&retval->cvt_after_resampling, AUDIO_F32SYS, pre_resample_channels, dst_rate, dst_format, dst_channels, dst_rate) < 0) {
            GUX_FreeAudioStream(retval);
            return nullptr;
        }
    }

    retval->queue = GUX_NewDataQueue(STREAM_PACKET_LEN, (size_t)STREAM_PACKET_LEN * 2);
    if (!retval->queue) {
        GUX_FreeAudioStream(retval);
        return nullptr;
    }

    return retval;
}

// Takes whole source frames, converts them at once or stages them, and returns 0 or -1. With a
// rate change the newest frames stay inside the stream, so the output becomes complete only after
// GUX_AudioStreamFlush.
int GUX_AudioStreamPut(GUX_AudioStream *stream, const void *buf, int len)
{
    if (!stream) {
        return GUX_InvalidParamError("stream");
    }
    if (!buf) {
        return GUX_InvalidParamError("buf");
    }
    if (len == 0) {
        return 0;
    }
    if (len < 0 || (len % stream->src_sample_frame_size) != 0) {
        return GUX_SetError("Can't add partial sample frames");
    }

    if (!stream->cvt_before_resampling.needed &&
        (stream->dst_rate == stream->src_rate) &&
        !stream->cvt_after_resampling.needed) {
        // With nothing to convert, the bytes go straight to the queue.
        return GUX_WriteToDataQueue(stream->queue, buf, (size_t)len);
    }

    const Uint8 *src = (const Uint8 *)buf;
    /* Upsampling by a large factor gets shorter passes, so the output of one stays bounded. */
    const int growth = (int)GUX_min((Sint64)STREAM_MAX_PASS_FRAMES, ((Sint64)stream->dst_rate + stream->src_rate - 1) / stream->src_rate);
    // Counted in bytes of whole frames. From 8000 to 48000 the growth is 6, so a pass takes 262144
    // / 6 = 43690 frames; from 44100 to 48000 it is 2, so 131072 frames. The limit is at least one
    // staging length, since the pass needs that much input.
    const int maxpass = GUX_max(stream->staging_buffer_size, (STREAM_MAX_PASS_FRAMES * 4 / growth) * stream->src_sample_frame_size);
    while (len > 0) {
        /* Whole passes straight from the caller's buffer when nothing is staged. */
        if (stream->staging_buffer_filled == 0 && len >= stream->staging_buffer_size) {
            const int take = GUX_min(len, maxpass);
            if (AudioStreamPutInternal(stream, src, take, nullptr) < 0) {
                return -1;
            }
            src += take;
            len -= take;
            continue;
        }

        /* Small puts are gathered until one padding length is there. */
        if (stream->staging_buffer_filled + len < stream->staging_buffer_size) {
            GUX_memcpy(stream->staging_buffer + stream->staging_buffer_filled, src, len);
            stream->staging_buffer_filled += len;
            return 0;
        }

        // Takes just enough to complete one padding length. With 2048 bytes of staging, 1500
        // filled and 1000 new ones, 548 are taken and the remaining 452 go round the loop and are
        // staged again.
        const int amount = stream->staging_buffer_size - stream->staging_buffer_filled;
        GUX_memcpy(stream->staging_buffer + stream->staging_buffer_filled, src, amount);
        stream->staging_buffer_filled = 0;
        if (AudioStreamPutInternal(stream, stream->staging_buffer, stream->staging_buffer_size, nullptr) < 0) {
            return -1;
        }
        src += amount;
        len -= amount;
    }
    return 0;
}

// Pushes out what the stream still keeps inside, then sets it up to begin afresh. With equal rates
// nothing is kept, so it only resets the state.
int GUX_AudioStreamFlush(GUX_AudioStream *stream)
{
    if (!stream) {
        return GUX_InvalidParamError("stream");
    }

    /* Whatever is staged, and the tail held back as look-ahead, goes through the resampler
       followed by silence; the output is cut where the real input ends. */
    if (stream->staging_buffer_size > 0) {
        const Sint64 staged_frames = stream->staging_buffer_filled / stream->src_sample_frame_size;
        const Sint64 held_frames = stream->first_run ? 0 : stream->resampler_padding_samples / stream->pre_resample_channels;
        const Sint64 position = stream->first_run ? 0 : stream->resampler_position;
        // The input still to be played, in units of 1/dst_rate source frames, less the position
        // already reached.
        const Sint64 span = (staged_frames + held_frames) * stream->dst_rate - position;
        if (staged_frames + held_frames > 0 && span > 0) {
            // Rounded up, since an output frame belongs to the real input if it starts before its
            // end. With 100 staged and 512 held frames from 44100 to 48000 and position 0, 612 *
            // 48000 / 44100 is 666.1, so 667 frames.
            const Sint64 outframes = (span + stream->src_rate - 1) / stream->src_rate;
            const Sint64 expected = outframes * stream->dst_sample_frame_size;
            int maxputbytes = (expected > 0x7FFFFFFF) ? 0x7FFFFFFF : (int)expected;
            const int filled = stream->staging_buffer_filled;
            FillSilence(stream, stream->staging_buffer + filled, stream->staging_buffer_size - filled);
            stream->staging_buffer_filled = 0;
            // This pass resamples the held-back tail and holds back the staged frames with their
            // silence. If nothing was put through before, it produces no output.
            if (AudioStreamPutInternal(stream, stream->staging_buffer, stream->staging_buffer_size, &maxputbytes) < 0) {
                return -1;
            }
            FillSilence(stream, stream->staging_buffer, stream->staging_buffer_size);
            // The second pass of pure silence gives the staged frames their look-ahead and so
            // brings them out. The first pass has lowered the limit, so what lies beyond the real
            // input is dropped.
            if (AudioStreamPutInternal(stream, stream->staging_buffer, stream->staging_buffer_size, &maxputbytes) < 0) {
                return -1;
            }
        }
    }

    stream->staging_buffer_filled = 0;
    stream->first_run = GUX_TRUE;
    return 0;
}

// Copies up to len converted bytes out of the queue and returns how many there were, which may be
// fewer than asked for or 0. A length that splits a destination frame is refused, because the next
// read would start in the middle of a sample frame.
int GUX_AudioStreamGet(GUX_AudioStream *stream, void *buf, int len)
{
    if (!stream) {
        return GUX_InvalidParamError("stream");
    }
    if (!buf) {
        return GUX_InvalidParamError("buf");
    }
    if (len <= 0) {
        return 0;
    }
    if ((len % stream->dst_sample_frame_size) != 0) {
        return GUX_SetError("Can't request partial sample frames");
    }
    return (int)GUX_ReadFromDataQueue(stream->queue, buf, (size_t)len);
}

// Counts just the bytes ready in the queue; staged and held-back input is not included. A null
// stream counts as 0.
int GUX_AudioStreamAvailable(GUX_AudioStream *stream)
{
    return stream ? (int)GUX_CountDataQueue(stream->queue) : 0;
}

// Drops queued output and staged input and returns the stream to its starting state, keeping its
// formats and buffers.
void GUX_AudioStreamClear(GUX_AudioStream *stream)
{
    if (!stream) {
        GUX_InvalidParamError("stream");
        return;
    }
    GUX_ClearDataQueue(stream->queue, (size_t)stream->packetlen * 2);
    if (stream->reset_resampler_func) {
        stream->reset_resampler_func(stream);
    }
    stream->resampler_position = 0;
    // The held-back tail need not be wiped, because this flag makes the next pass ignore it and
    // overwrite it.
    stream->first_run = GUX_TRUE;
    stream->staging_buffer_filled = 0;
}

// Releases the stream and all it owns. It also serves streams whose creation failed halfway, so
// fields may still be null.
void GUX_FreeAudioStream(GUX_AudioStream *stream)
{
    if (stream) {
        if (stream->cleanup_resampler_func) {
            stream->cleanup_resampler_func(stream);
        }
        // The cleanup function has set this pointer to null if it ran, so the state is not freed
        // twice.
        GUX_free(stream->resampler_state);
        GUX_FreeDataQueue(stream->queue);
        GUX_free(stream->staging_buffer);
        GUX_free(stream->work_buffer_base);
        GUX_free(stream->resampler_padding);
        GUX_free(stream);
    }
}
