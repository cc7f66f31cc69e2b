/* GUX_wave.cpp: loading RIFF/WAVE files (integer and float PCM, MS and IMA ADPCM, extensible headers) from data streams. */
#include "GUX_internal.h"
#include "audio/GUX_wave.h"

namespace {

// Turns a RIFF/WAVE stream into one block of samples and a GUX_AudioSpec that describes it.
// GUX_LoadWAV_RW checks the arguments and deals with closing the stream, while LoadWAV reads the
// header, walks the chunks through ReadChunk and picks the output format. ADPCM block sizes are
// checked before the decoders run, because the decoders rely on them. ADPCM comes out as 16-bit
// samples and 24-bit PCM as 32-bit; other data is returned as read. A Chunk owns its bytes until
// Release, after which LoadWAV frees them on failure or hands them to the caller.
inline Uint16 LE16(const Uint8 *p) { return (Uint16)(p[0] | (p[1] << 8)); }
// Widening to Uint32 before the shift keeps a top byte of 0x80 or more out of the sign bit of an
// int. Bytes 01 02 00 00 give 513.
inline Uint32 LE32(const Uint8 *p) { return (Uint32)p[0] | ((Uint32)p[1] << 8) | ((Uint32)p[2] << 16) | ((Uint32)p[3] << 24); }

// Owns data and frees it on destruction, so the early returns in LoadWAV need no cleanup. It must
// not be copied, as both copies would free the same block.
struct Chunk
{
    Uint32 magic = 0;
    Uint32 length = 0;
    Uint8 *data = nullptr;

    ~Chunk() { GUX_free(data); }
    // Passes ownership to the caller. length keeps its value, and LoadWAV still reads it
    // afterwards.
    Uint8 *Release()
    {
        Uint8 *d = data;
        data = nullptr;
        return d;
    }
};

// A short read yields 0 as well as false. Callers here ignore the result and rely on the zero,
// which matches no expected tag and makes ReadChunk fail on the length.
bool ReadLE32(GUX_RWops *src, Uint32 *value)
{
    Uint8 b[4];
    if (src->read(src, b, 1, 4) != 4) {
        *value = 0;
        return false;
    }
    *value = LE32(b);
    return true;
}

/* Reads one chunk whole. A length the stream cannot hold fails before anything is
   allocated, so a forged length does not ask for gigabytes. */
int ReadChunk(GUX_RWops *src, Chunk *chunk)
{
    // LoadWAV reuses one Chunk in its loops, so the previous contents go first. Clearing the
    // pointer keeps the destructor from freeing them again if this read fails.
    GUX_free(chunk->data);
    chunk->data = nullptr;
    ReadLE32(src, &chunk->magic);
    ReadLE32(src, &chunk->length);
    // Covers both the end of the stream and a chunk that is really empty; either one stops the
    // load.
    if (chunk->length == 0) {
        return GUX_Error(GUX_EFREAD);
    }
    // A stream that cannot tell its size or position gives -1 and skips the check below. A length
    // that is too large then shows up as a failed read.
    const Sint64 size = src->size ? src->size(src) : -1;
    const Sint64 here = src->seek ? src->seek(src, 0, GUX_SEEK_FROM_CURRENT) : -1;
    if (size >= 0 && here >= 0 && (Sint64)chunk->length > size - here) {
        return GUX_Error(GUX_EFREAD);
    }
    chunk->data = (Uint8 *)GUX_malloc(chunk->length);
    if (!chunk->data) {
        return GUX_OutOfMemory();
    }
    // Asks for one object of the full length, so a partial read counts as failure.
    if (src->read(src, chunk->data, chunk->length, 1) != 1) {
        GUX_free(chunk->data);
        chunk->data = nullptr;
        return GUX_Error(GUX_EFREAD);
    }
    return (int)chunk->length;
}

/* ---- Microsoft ADPCM ---- */

struct MS_ADPCM_decodestate
{
    // Row of aCoeff used for the whole block; it must stay below 7.
    Uint8 hPredictor;
    Uint16 iDelta;
    Sint16 iSamp1;
    Sint16 iSamp2;
};

struct MS_ADPCM_decoder
{
    WaveFMT wavefmt;
    Uint16 wSamplesPerBlock;
    Uint16 wNumCoef;
    Sint16 aCoeff[7][2];
};

// Step multipliers in 1/256, indexed by the raw nybble. Small codes shrink the step and large ones
// grow it: from a step of 100, nybble 0 gives 89 and nybble 8 gives 300.
constexpr Sint32 MS_ADPCM_adaptive[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                          768, 614, 512, 409, 307, 230, 230, 230};

// Predicts from the two previous samples, adds the signed nybble times the step, then adapts the
// step. With coefficients 256 and 0, iSamp1 = 1000, iDelta = 16 and nybble 15 (-1), the sample is
// 984 and the step works out at 14, raised to 16.
Sint16 MS_ADPCM_nibble(MS_ADPCM_decodestate *state, Uint8 nybble, const Sint16 *coeff)
{
    const Sint32 signed_nybble = (nybble & 0x08) ? (Sint32)nybble - 0x10 : (Sint32)nybble;
    /* 64-bit: two products of extreme samples and coefficients overflow 32 bits */
    const Sint64 prediction = ((Sint64)state->iSamp1 * coeff[0] + (Sint64)state->iSamp2 * coeff[1]) / 256;
    Sint64 sample = prediction + (Sint64)state->iDelta * signed_nybble;
    if (sample > 32767) {
        sample = 32767;
    } else if (sample < -32768) {
        sample = -32768;
    }
    Sint32 delta = ((Sint32)state->iDelta * MS_ADPCM_adaptive[nybble]) / 256;
    // The floor keeps the step from shrinking to zero, where multiplying could never raise it
    // again.
    if (delta < 16) {
        delta = 16;
    }
    state->iDelta = (Uint16)delta;
    // The order matters: the older slot takes the previous sample before that is overwritten.
    state->iSamp2 = state->iSamp1;
    state->iSamp1 = (Sint16)sample;
    return (Sint16)sample;
}

// Writes low byte first on any host, to match AUDIO_S16LSB, and advances the caller's pointer.
inline void PutS16(Uint8 *&out, Sint16 v)
{
    out[0] = (Uint8)(v & 0xFF);
    out[1] = (Uint8)((Uint16)v >> 8);
    out += 2;
}

/* Each block is checked against blockalign before it is decoded (see the caller), so neither
   pointer can leave its buffer. */
int MS_ADPCM_decode(const MS_ADPCM_decoder *dec, const Uint8 *encoded, Uint32 encoded_len, Uint8 *decoded, size_t decoded_len)
{
    const int channels = dec->wavefmt.channels;
    const bool stereo = (channels == 2);
    const int nstates = stereo ? 2 : 1;
    const Uint32 blockalign = dec->wavefmt.blockalign;
    // The block header already carries two frames per channel, so only the remaining ones are
    // coded as nibbles.
    const Sint64 nibbles = (Sint64)(dec->wSamplesPerBlock - 2) * channels;
    Uint8 *out = decoded;
    Uint8 *const out_end = decoded + decoded_len;

    // A trailing partial block is ignored, just as the output size computed in LoadWAV leaves it
    // out. blockalign must not be zero, or the loop would not end.
    while (encoded_len >= blockalign) {
        const Uint8 *in = encoded;
        MS_ADPCM_decodestate state[2];
        for (int c = 0; c < nstates; c++) {
            state[c].hPredictor = *in++;
            if (state[c].hPredictor >= 7) {
                return GUX_SetError("Invalid MS ADPCM predictor index");
            }
        }
        // The header is grouped by field, not by channel: the predictors, then the steps, then the
        // newer samples, then the older ones. That makes 7 bytes per state, 14 for stereo.
        for (int c = 0; c < nstates; c++, in += 2) {
            state[c].iDelta = LE16(in);
        }
        for (int c = 0; c < nstates; c++, in += 2) {
            state[c].iSamp1 = (Sint16)LE16(in);
        }
        for (int c = 0; c < nstates; c++, in += 2) {
            state[c].iSamp2 = (Sint16)LE16(in);
        }
        // iSamp2 is the older of the two, so it is written first.
        for (int c = 0; c < nstates; c++) {
            PutS16(out, state[c].iSamp2);
        }
        for (int c = 0; c < nstates; c++) {
            PutS16(out, state[c].iSamp1);
        }

        /* An odd count leaves the last byte's low nibble unused. */
        for (Sint64 done = 0; done < nibbles && out + 2 <= out_end; in++) {
            const Uint8 byte = *in;
            MS_ADPCM_decodestate *first = &state[0];
            MS_ADPCM_decodestate *second = &state[stereo ? 1 : 0];
            // The high nibble comes first. In stereo it belongs to the left state and the low
            // nibble to the other; in mono both go through the same state.
            PutS16(out, MS_ADPCM_nibble(first, (Uint8)(byte >> 4), dec->aCoeff[first->hPredictor]));
            if (++done < nibbles && out + 2 <= out_end) {
                PutS16(out, MS_ADPCM_nibble(second, (Uint8)(byte & 0x0F), dec->aCoeff[second->hPredictor]));
                ++done;
            }
        }
        // Steps by the declared block size rather than from where in stopped, so padding at the
        // end of a block is skipped.
        encoded += blockalign;
        encoded_len -= blockalign;
    }
    return 0;
}

/* ---- IMA ADPCM ---- */

struct IMA_ADPCM_decodestate
{
    // Wider than the output so that a step can overshoot 16 bits before it is clamped.
    Sint32 sample;
    // May lie outside 0 to 88 between calls, either from the block header or after an update;
    // IMA_ADPCM_nibble clamps it before use.
    Sint8 index;
};

struct IMA_ADPCM_decoder
{
    WaveFMT wavefmt;
    Uint16 wSamplesPerBlock;
};

constexpr Uint16 IMA_step_table[89] = {
    7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80,
    88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544,
    598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749,
    3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// The two halves are equal because bit 3 of the nybble is only the sign and does not affect the
// step.
constexpr Sint8 IMA_index_table[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

Sint16 IMA_ADPCM_nibble(IMA_ADPCM_decodestate *state, Uint8 nybble)
{
    if (state->index > 88) {
        state->index = 88;
    } else if (state->index < 0) {
        state->index = 0;
    }
    const Sint32 step = IMA_step_table[state->index];
    // Builds about (code + 0.5) * step / 4 from shifts, code being the low three bits. With step
    // 16 and nybble 5 this is 2 + 16 + 4 = 22; nybble 13 gives -22.
    Sint32 delta = step >> 3;
    if (nybble & 0x04) delta += step;
    if (nybble & 0x02) delta += (step >> 1);
    if (nybble & 0x01) delta += (step >> 2);
    if (nybble & 0x08) delta = -delta;
    state->sample += delta;
    if (state->sample > 32767) {
        state->sample = 32767;
    } else if (state->sample < -32768) {
        state->sample = -32768;
    }
    state->index = (Sint8)(state->index + IMA_index_table[nybble]);
    return (Sint16)state->sample;
}

int IMA_ADPCM_decode(const IMA_ADPCM_decoder *dec, const Uint8 *encoded, Uint32 encoded_len, Uint8 *decoded)
{
    const int channels = dec->wavefmt.channels;
    const Uint32 blockalign = dec->wavefmt.blockalign;
    const int spb = dec->wSamplesPerBlock;
    // Frame 0 comes from the block header and the rest in groups of 8 per channel, rounded up: 505
    // samples per block need 63 groups.
    const int groups = (spb - 1 + 7) / 8;
    Uint8 *block_out = decoded;

    while (encoded_len >= blockalign) {
        const Uint8 *in = encoded;
        IMA_ADPCM_decodestate state[2];
        Uint8 *out = block_out;
        // Each channel has a 4-byte header: the first sample, which is also output as frame 0, the
        // step index, and a byte that is skipped.
        for (int c = 0; c < channels; c++, in += 4) {
            state[c].sample = (Sint16)LE16(in);
            state[c].index = (Sint8)in[2];
            PutS16(out, (Sint16)state[c].sample);
        }
        /* Group g of channel c holds frames 1 + 8g ... 1 + 8g + 7 of that channel; frames past
           the block's sample count are decoded (they move the state) but not stored. */
        for (int g = 0; g < groups; g++) {
            for (int c = 0; c < channels; c++) {
                for (int b = 0; b < 4; b++) {
                    const Uint8 byte = *in++;
                    for (int half = 0; half < 2; half++) {
                        // The low nibble comes first here, the reverse of the MS decoder.
                        const Sint16 v = IMA_ADPCM_nibble(&state[c], half ? (Uint8)(byte >> 4) : (Uint8)(byte & 0x0F));
                        // A group holds one channel's frames in a row, so the output position is
                        // computed to interleave them. In stereo, g = 1, c = 1, b = 2, half = 1 is
                        // frame 14, at byte (14 * 2 + 1) * 2 = 58 of the block.
                        const int frame = 1 + g * 8 + b * 2 + half;
                        if (frame < spb) {
                            Uint8 *p = block_out + ((size_t)frame * channels + c) * 2;
                            PutS16(p, v);
                        }
                    }
                }
            }
        }
        block_out += (size_t)spb * channels * 2;
        encoded += blockalign;
        encoded_len -= blockalign;
    }
    return 0;
}

/* 24-bit samples become 32-bit ones, from the end backwards so the widening runs in place. */
int Widen24Bit(Uint8 **data, Uint32 *len)
{
    const Uint32 samples = *len / 3;
    if ((Uint64)samples * 4 > 0xFFFFFFFFu) {
        return GUX_OutOfMemory();
    }
    // On failure the old block and *data stay as they were, and the caller still has to free them.
    // The size is never 0, for which realloc might return null without an error.
    Uint8 *buf = (Uint8 *)GUX_realloc(*data, samples ? (size_t)samples * 4 : 1);
    if (!buf) {
        return GUX_OutOfMemory();
    }
    for (Uint32 i = samples; i-- > 0;) {
        const Uint8 *s = buf + (size_t)i * 3;
        Sint32 v = (Sint32)((Uint32)s[0] | ((Uint32)s[1] << 8) | ((Uint32)s[2] << 16));
        // Extends the sign of the 24-bit value: 0xFFFFFF is 16777215, and subtracting 16777216
        // gives -1.
        if (v & 0x800000) {
            v -= 0x1000000;
        }
        // Scales by way of double instead of shifting, so the lowest input, -8388608, becomes
        // -2147483647.
        const Sint32 w = (Sint32)(((double)v * (1.0 / 8388608.0)) * 2147483647.0);
        Uint8 *d = buf + (size_t)i * 4;
        d[0] = (Uint8)w;
        d[1] = (Uint8)((Uint32)w >> 8);
        d[2] = (Uint8)((Uint32)w >> 16);
        d[3] = (Uint8)((Uint32)w >> 24);
    }
    *data = buf;
    *len = samples * 4;
    return 0;
}

/* The PCM sub-format differs only in its first byte (01); it and every other sub-format read
   as PCM. */
const Uint8 extensible_ieee_guid[16] = {0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

/* The work of the loader; the caller closes the stream. */
GUX_AudioSpec *LoadWAV(GUX_RWops *src, int freesrc, GUX_AudioSpec *spec, Uint8 **audio_buf, Uint32 *audio_len)
{
    Uint32 first, second;
    Uint32 RIFFchunk;
    ReadLE32(src, &first);
    ReadLE32(src, &second);
    if (second == WAVE) {
        RIFFchunk = first; /* the stream stood after the "RIFF" tag */
    } else {
        Uint32 third;
        ReadLE32(src, &third);
        if (first != RIFF || third != WAVE) {
            GUX_SetError("Unrecognized file type (not WAVE)");
            return nullptr;
        }
        RIFFchunk = second;
    }
    // Counts the bytes consumed since the RIFF length field, the span that this length covers; the
    // final seek needs it.
    Sint64 headerDiff = 4; /* "WAVE" */

    Chunk fmtchunk;
    for (;;) {
        if (ReadChunk(src, &fmtchunk) < 0) {
            return nullptr;
        }
        // The 8 bytes are the chunk's own tag and length.
        headerDiff += 8 + (Sint64)fmtchunk.length;
        const Uint32 m = fmtchunk.magic;
        if (m != FACT && m != LIST && m != BEXT && m != JUNK) {
            break;
        }
    }
    if (fmtchunk.magic != FMT) {
        GUX_SetError("Complex WAVE files not supported");
        return nullptr;
    }

    const Uint8 *f = fmtchunk.data;
    const Uint32 fmtlen = fmtchunk.length;
    if (fmtlen < WAVE_FMT_SIZE) {
        GUX_SetError("WAVE format chunk is too short");
        return nullptr;
    }
    WaveFMT format;
    format.encoding = LE16(f);
    format.channels = LE16(f + 2);
    format.frequency = LE32(f + 4);
    format.byterate = LE32(f + 8);
    format.blockalign = LE16(f + 12);
    format.bitspersample = LE16(f + 14);

    if (format.encoding == EXTENSIBLE_CODE) {
        // The checks go from shallow to deep, so that no field is read before the chunk is known
        // to reach it: first the extension size at offset 16, then the sub-format at 24.
        if (fmtlen < WAVE_FMT_SIZE + 2) {
            GUX_SetError("WAVE format chunk is too short");
            return nullptr;
        }
        if (LE16(f + 16) < 22) {
            GUX_SetError("bogus extended .wav header");
            return nullptr;
        }
        if (fmtlen < WAVE_EXTENSIBLE_FMT_SIZE) {
            GUX_SetError("WAVE format chunk is too short");
            return nullptr;
        }
        format.encoding = (GUX_memcmp(f + 24, extensible_ieee_guid, 16) == 0) ? IEEE_FLOAT_CODE : PCM_CODE;
    }

    /* A frame of no channels, or more than GUX_AudioSpec can name, has no size to round to. */
    if (format.channels == 0 || format.channels > 255) {
        GUX_SetError("Invalid number of WAVE channels: %d", (int)format.channels);
        return nullptr;
    }

    MS_ADPCM_decoder msdec{};
    IMA_ADPCM_decoder imadec{};
    GUX_AudioFormat outformat = 0;
    bool is24 = false;
    switch (format.encoding) {
    case PCM_CODE:
        switch (format.bitspersample) {
        case 8: outformat = AUDIO_U8; break;
        case 16: outformat = AUDIO_S16LSB; break;
        case 24: is24 = true; outformat = AUDIO_S32LSB; break;
        case 32: outformat = AUDIO_S32LSB; break;
        default:
            GUX_SetError("Unknown %d-bit PCM data format", (int)format.bitspersample);
            return nullptr;
        }
        break;
    case IEEE_FLOAT_CODE:
        if (format.bitspersample != 32) {
            GUX_SetError("Unknown %d-bit PCM data format", (int)format.bitspersample);
            return nullptr;
        }
        outformat = AUDIO_F32LSB;
        break;
    case MS_ADPCM_CODE:
    case IMA_ADPCM_CODE: {
        const bool ms = (format.encoding == MS_ADPCM_CODE);
        // The MS form needs two more bytes because its coefficient count is read at offset 20,
        // before the full-length check further down.
        if (fmtlen < (Uint32)(ms ? WAVE_ADPCM_FMT_SIZE + 2 : WAVE_ADPCM_FMT_SIZE)) {
            GUX_SetError("WAVE format chunk is too short");
            return nullptr;
        }
        if (ms) {
            msdec.wavefmt = format;
            msdec.wSamplesPerBlock = LE16(f + 18);
            msdec.wNumCoef = LE16(f + 20);
            // aCoeff has room for exactly 7 pairs, and the decoder accepts predictor indexes up to
            // 6.
            if (msdec.wNumCoef != 7) {
                GUX_SetError("Unknown set of MS_ADPCM coefficients");
                return nullptr;
            }
            if (fmtlen < WAVE_MSADPCM_FMT_SIZE) {
                GUX_SetError("WAVE format chunk is too short");
                return nullptr;
            }
            for (int i = 0; i < 7; i++) {
                msdec.aCoeff[i][0] = (Sint16)LE16(f + 22 + i * 4);
                msdec.aCoeff[i][1] = (Sint16)LE16(f + 24 + i * 4);
            }
        } else {
            imadec.wavefmt = format;
            imadec.wSamplesPerBlock = LE16(f + 18);
        }
        switch (format.bitspersample) {
        case 4: case 8: case 16: case 24: case 32:
            /* the decoders always produce 16-bit samples, whatever the header claims */
            outformat = AUDIO_S16LSB;
            break;
        default:
            GUX_SetError("Unknown %d-bit PCM data format", (int)format.bitspersample);
            return nullptr;
        }
        break;
    }
    case MP3_CODE:
        GUX_SetError("MPEG Layer 3 data not supported");
        return nullptr;
    default:
        GUX_SetError("Unknown WAVE data format: 0x%.4x", (unsigned int)format.encoding);
        return nullptr;
    }

    /* The block geometry is checked before any data is read, so that the decoders can trust it. */
    if (format.encoding == MS_ADPCM_CODE) {
        const Sint64 nstates = (format.channels == 2) ? 2 : 1;
        const Sint64 nibbles = ((Sint64)msdec.wSamplesPerBlock - 2) * format.channels;
        // A block needs 7 header bytes per state plus the nibbles at two to a byte, rounded up.
        // Stereo with 500 samples takes 14 + 498 = 512 bytes, so a blockalign of 511 is refused.
        if (msdec.wSamplesPerBlock < 2 || format.blockalign == 0 || 7 * nstates + (nibbles + 1) / 2 > format.blockalign) {
            GUX_SetError("Invalid MS ADPCM block size");
            return nullptr;
        }
    } else if (format.encoding == IMA_ADPCM_CODE) {
        // IMA_ADPCM_decode keeps one state per channel in an array of two.
        if (format.channels > 2) {
            GUX_SetError("IMA ADPCM decoder can only handle %u channels", 2u);
            return nullptr;
        }
        const Sint64 groups = ((Sint64)imadec.wSamplesPerBlock - 1 + 7) / 8;
        // Counts 4 header bytes and 4 bytes per group for each channel: mono with 505 samples
        // needs 4 * (1 + 63) = 256 bytes.
        if (imadec.wSamplesPerBlock < 1 || format.blockalign == 0 || 4 * format.channels * (1 + groups) > format.blockalign) {
            GUX_SetError("Invalid IMA ADPCM block size");
            return nullptr;
        }
    }

    Chunk datachunk;
    // Unlike the search for the format chunk, this skips chunks of any kind until the data chunk;
    // each read frees the one before.
    do {
        if (ReadChunk(src, &datachunk) < 0) {
            return nullptr;
        }
        headerDiff += 8 + (Sint64)datachunk.length;
    } while (datachunk.magic != DATA);
    headerDiff -= (Sint64)datachunk.length; /* only the data chunk's own header counts */

    // From here on the buffer no longer belongs to the Chunk, so the failure paths below free it
    // themselves.
    Uint8 *data = datachunk.Release();
    Uint32 datalen = datachunk.length;

    if (format.encoding == MS_ADPCM_CODE || format.encoding == IMA_ADPCM_CODE) {
        const Uint16 spb = (format.encoding == MS_ADPCM_CODE) ? msdec.wSamplesPerBlock : imadec.wSamplesPerBlock;
        // Only whole blocks count, and the product is formed in 64 bits so that the limit can be
        // tested. 1024 bytes of mono with blockalign 256 and 505 samples give 4 * 505 * 2 = 4040
        // bytes.
        const Uint64 outlen = (Uint64)(datalen / format.blockalign) * spb * format.channels * 2;
        if (outlen > 0xFFFFFFFFu) {
            GUX_free(data);
            GUX_OutOfMemory();
            return nullptr;
        }
        // At least one byte is requested, so null means failure even when the data is shorter than
        // one block.
        Uint8 *decoded = (Uint8 *)GUX_calloc(outlen ? (size_t)outlen : 1, 1);
        if (!decoded) {
            GUX_free(data);
            GUX_OutOfMemory();
            return nullptr;
        }
        const int rc = (format.encoding == MS_ADPCM_CODE) ? MS_ADPCM_decode(&msdec, data, datalen, decoded, (size_t)outlen)
                                                          : IMA_ADPCM_decode(&imadec, data, datalen, decoded);
        GUX_free(data);
        if (rc < 0) {
            GUX_free(decoded);
            return nullptr;
        }
        data = decoded;
        datalen = (Uint32)outlen;
    } else if (is24) {
        if (Widen24Bit(&data, &datalen) < 0) {
            GUX_free(data);
            return nullptr;
        }
    }

    GUX_memset(spec, 0, sizeof(*spec));
    spec->freq = (int)format.frequency;
    spec->format = outformat;
    spec->channels = (Uint8)format.channels;
    spec->samples = 4096;

    const Uint32 framesize = (GUX_AUDIO_BITSIZE(outformat) / 8) * spec->channels;
    // Drops a trailing partial frame: 16-bit stereo has 4-byte frames, so 1023 bytes become 1020.
    // framesize is not zero, because the channel count was checked to be 1 to 255.
    datalen -= datalen % framesize;

    *audio_buf = data;
    *audio_len = datalen;

    // Only a stream the caller keeps is moved. It now stands just after the data chunk: with a
    // RIFF length of 100, headerDiff of 36 and 40 data bytes, it moves 24 further.
    if (!freesrc && src->seek) {
        /* Leave the stream at the end of the RIFF data. */
        src->seek(src, (Sint64)RIFFchunk - (Sint64)datachunk.length - headerDiff, GUX_SEEK_FROM_CURRENT);
    }
    return spec;
}

} /* namespace */

// Returns spec on success and null on failure, in which case the two outputs are left unwritten. A
// null src returns null with no error set here.
GUX_AudioSpec *GUX_LoadWAV_RW(GUX_RWops *src, int freesrc, GUX_AudioSpec *spec, Uint8 **audio_buf, Uint32 *audio_len)
{
    if (!src) {
        return nullptr;
    }
    GUX_AudioSpec *result = nullptr;
    if (!spec) {
        GUX_InvalidParamError("spec");
    } else if (!audio_buf) {
        GUX_InvalidParamError("audio_buf");
    } else if (!audio_len) {
        GUX_InvalidParamError("audio_len");
    } else {
        result = LoadWAV(src, freesrc, spec, audio_buf, audio_len);
    }
    // Runs for bad arguments and failed loads as well, so a caller who passes freesrc must not
    // close the stream again.
    if (freesrc) {
        src->close(src);
    }
    return result;
}

// Releases the buffer with the counterpart of the GUX allocators that produced it.
void GUX_FreeWAV(Uint8 *audio_buf)
{
    GUX_free(audio_buf);
}
