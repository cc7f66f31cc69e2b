/* GUX_wave.h: the RIFF/WAVE file layout read by the WAV loader: chunk tags, encodings and format-chunk offsets. */
#ifndef GUX_wave_h_
#define GUX_wave_h_

#include "GUX_internal.h"

/* Chunk tags, as read little-endian. */
#define RIFF 0x46464952 /* "RIFF" */
#define WAVE 0x45564157 /* "WAVE" */
#define FACT 0x74636166 /* "fact" */
#define LIST 0x5453494c /* "LIST" */
#define BEXT 0x74786562 /* "bext" */
#define JUNK 0x4B4E554A /* "JUNK" */
#define FMT 0x20746D66  /* "fmt " */
#define DATA 0x61746164 /* "data" */

/* Encodings of the format chunk. */
#define PCM_CODE 0x0001
#define MS_ADPCM_CODE 0x0002
#define IEEE_FLOAT_CODE 0x0003
#define IMA_ADPCM_CODE 0x0011
#define MP3_CODE 0x0055
#define EXTENSIBLE_CODE 0xFFFE

/* The fixed part of the format chunk (16 bytes), as decoded from the file. */
struct WaveFMT
{
    Uint16 encoding;
    Uint16 channels;
    Uint32 frequency;
    Uint32 byterate;
    Uint16 blockalign;
    Uint16 bitspersample;
};

/* Bytes of the format chunk each encoding reads. */
enum {
    WAVE_FMT_SIZE = 16,
    WAVE_ADPCM_FMT_SIZE = 20,  /* + extension size, samples per block */
    WAVE_MSADPCM_FMT_SIZE = 50, /* + coefficient count and 7 pairs */
    WAVE_EXTENSIBLE_FMT_SIZE = 40 /* + valid bits, channel mask, sub-format */
};

#endif /* GUX_wave_h_ */
