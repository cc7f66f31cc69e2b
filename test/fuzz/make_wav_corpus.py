#!/usr/bin/env python3
"""Writes the seed files of fuzz_wav and fuzz_audiocvt: one tiny file per encoding and header
form the WAV loader reads, and a few conversion settings."""
import os
import struct
import sys

here = os.path.dirname(os.path.abspath(__file__))


def riff(chunks, trailer=b""):
    body = b"WAVE" + b"".join(tag + struct.pack("<I", len(data)) + data for tag, data in chunks) + trailer
    return b"RIFF" + struct.pack("<I", len(body)) + body


def fmt(encoding, channels, freq, blockalign, bits, ext=b""):
    return struct.pack("<HHIIHH", encoding, channels, freq, freq * blockalign, blockalign, bits) + ext


GUID_TAIL = bytes([0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71])


def extensible(first, validbits):
    return struct.pack("<HHI", 22, validbits, 3) + bytes([first, 0]) + GUID_TAIL


MS_COEFFS = [(256, 0), (512, -256), (0, 0), (192, 64), (240, 0), (460, -208), (392, -232)]


def ms_ext(spb):
    return struct.pack("<HHH", 32, spb, 7) + b"".join(struct.pack("<hh", a, b) for a, b in MS_COEFFS)


pcm = bytes(range(0, 256, 7))
ms_mono = bytes([0, 16, 0, 100, 0, 50, 0, 0x12, 0xF8])
ms_stereo = bytes([2, 0, 20, 0, 16, 0, 0xE8, 0x03, 0x9C, 0xFF, 0x84, 0x03, 0xCE, 0xFF, 0x3F, 0x71])
ima_mono = bytes([0, 0, 0, 0, 0x21, 0x4C, 0x07, 0x88])
ima_stereo = bytes([0, 0, 0, 0, 100, 0, 0, 0, 0x21, 0x4C, 0x07, 0x88, 0, 0, 0, 0])

wav = {
    "pcm8.wav": riff([(b"fmt ", fmt(1, 1, 8000, 1, 8)), (b"data", pcm)]),
    "pcm16.wav": riff([(b"fmt ", fmt(1, 2, 44100, 4, 16)), (b"data", pcm[:36])]),
    "pcm24.wav": riff([(b"fmt ", fmt(1, 1, 96000, 3, 24)), (b"data", pcm[:36])]),
    "pcm32.wav": riff([(b"fmt ", fmt(1, 1, 48000, 4, 32)), (b"data", pcm[:36])]),
    "float.wav": riff([(b"fmt ", fmt(3, 2, 48000, 8, 32)), (b"data", struct.pack("<4f", 0.5, -0.5, 1.0, 0.0))]),
    "ext_pcm.wav": riff([(b"fmt ", fmt(0xFFFE, 2, 44100, 4, 16, extensible(1, 16))), (b"data", pcm[:36])]),
    "ext_float.wav": riff([(b"fmt ", fmt(0xFFFE, 1, 48000, 4, 32, extensible(3, 32))), (b"data", struct.pack("<2f", 0.25, -1.0))]),
    "msadpcm.wav": riff([(b"fmt ", fmt(2, 1, 8000, 9, 4, ms_ext(6))), (b"data", ms_mono * 2)]),
    "msadpcm_st.wav": riff([(b"fmt ", fmt(2, 2, 8000, 16, 4, ms_ext(4))), (b"data", ms_stereo)]),
    "imaadpcm.wav": riff([(b"fmt ", fmt(0x11, 1, 8000, 8, 4, struct.pack("<HH", 2, 9))), (b"data", ima_mono)]),
    "imaadpcm_st.wav": riff([(b"fmt ", fmt(0x11, 2, 8000, 16, 4, struct.pack("<HH", 2, 9))), (b"data", ima_stereo)]),
    "chunks.wav": riff([(b"LIST", b"INFO"), (b"JUNK", b"\0\0"), (b"fmt ", fmt(1, 1, 8000, 1, 8)),
                        (b"fact", b"\4\0\0\0"), (b"data", pcm[:4])], b"LIST\2\0\0\0ab"),
}

cvt = {
    "s16_44k_to_f32_48k": bytes([3, 8, 1, 1, 3 | (4 << 3), 3, 1, 7, 200]) + pcm,
    "u8_mono_to_71": bytes([0, 0, 0, 4, 2 | (3 << 3), 1, 5]) + pcm,
    "f32msb_51_down": bytes([9, 5, 3, 2, 5 | (0 << 3), 2, 3, 9]) + pcm,
}

for sub, files in (("wav", wav), ("audiocvt", cvt)):
    d = os.path.join(here, "corpus", sub)
    os.makedirs(d, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(d, name), "wb") as f:
            f.write(data)
sys.exit(0)
