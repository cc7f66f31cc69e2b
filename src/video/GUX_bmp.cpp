/* GUX_bmp.cpp: reading and writing Windows BMP images through data streams. */
#include "GUX_internal.h"
#include "video/GUX_blit.h"

/* Compression codes of the info header. */
#define BI_RGB 0
#define BI_RLE8 1
#define BI_RLE4 2
#define BI_BITFIELDS 3

namespace {

/* Reads of the header: every count is checked, and the first short read leaves the read
   error set and makes every later read fail too, so a truncated file cannot pass. */
struct Reader
{
    GUX_RWops *src;
    bool ok = true;

    // A failed read zeroes the buffer, so callers that ignore the result get 0 instead of stale
    // stack bytes. Once ok is false this reader leaves the stream alone, which lets the header
    // code read many fields in a row and test ok once.
    bool Bytes(void *buf, size_t n)
    {
        if (ok && src->read(src, buf, 1, n) != n) {
            GUX_Error(GUX_EFREAD);
            ok = false;
        }
        if (!ok) {
            GUX_memset(buf, 0, n);
        }
        return ok;
    }
    Uint32 LE32()
    {
        Uint8 b[4];
        Bytes(b, 4);
        // The bytes are combined low first, whatever the byte order of the host: 28 00 00 00 gives
        // 40.
        return (Uint32)b[0] | ((Uint32)b[1] << 8) | ((Uint32)b[2] << 16) | ((Uint32)b[3] << 24);
    }
    Uint16 LE16()
    {
        Uint8 b[2];
        Bytes(b, 2);
        return (Uint16)(b[0] | (b[1] << 8));
    }
};

inline void PutLE16(Uint8 *p, Uint16 v)
{
    p[0] = (Uint8)v;
    p[1] = (Uint8)(v >> 8);
}

inline void PutLE32(Uint8 *p, Uint32 v)
{
    p[0] = (Uint8)v;
    p[1] = (Uint8)(v >> 8);
    p[2] = (Uint8)(v >> 16);
    p[3] = (Uint8)(v >> 24);
}

/* Sets every alpha byte to 255 when all of them are 0: such a file carried no alpha. */
void CorrectAlphaChannel(GUX_Surface *surface)
{
    bool has_alpha = false;
    for (int y = 0; y < surface->h && !has_alpha; ++y) {
        // Alpha is taken as the fourth byte in memory, so the surface must have 4-byte pixels. One
        // nonzero alpha byte ends the scan and leaves the image untouched.
        const Uint8 *p = (const Uint8 *)surface->pixels + (ptrdiff_t)y * surface->pitch + 3;
        for (int x = 0; x < surface->w; ++x, p += 4) {
            if (*p) {
                has_alpha = true;
                break;
            }
        }
    }
    if (has_alpha) {
        return;
    }
    for (int y = 0; y < surface->h; ++y) {
        Uint8 *p = (Uint8 *)surface->pixels + (ptrdiff_t)y * surface->pitch + 3;
        for (int x = 0; x < surface->w; ++x, p += 4) {
            *p = 0xFF;
        }
    }
}

/* Loader and saver judge success by whether a message was set on the way. */
bool ErrorIsSet()
{
    const char *message = GUX_GetError();
    // A null or empty message counts as no error. Messages outlive the call that set them, so the
    // loader and saver clear them before their header work.
    return message && message[0];
}

} // namespace

// Returns a new surface owned by the caller, or null. Failures jump to done, which puts the stream
// back where it started and drops the partly built surface. With freesrc set, a non-null stream is
// closed on success and failure alike.
GUX_Surface *GUX_LoadBMP_RW(GUX_RWops *src, int freesrc)
{
    if (!src) {
        return nullptr;
    }
    GUX_Surface *surface = nullptr;
    bool was_error = true;
    Reader rd{ src };
    // The image may begin in the middle of a stream, so the offsets stored in the file are added
    // to this position before seeking.
    const Sint64 fp_offset = src->seek(src, 0, GUX_SEEK_FROM_CURRENT);
    GUX_ClearError();

    // These are declared before the first goto because C++ forbids jumping forward past an
    // initialised variable in the same scope. Later locals sit in their own braces for the same
    // reason.
    Uint32 biSize = 0, biCompression = BI_RGB, biClrUsed = 0;
    Sint32 biWidth = 0, biHeight = 0;
    Uint16 biBitCount = 0;
    Uint32 Rmask = 0, Gmask = 0, Bmask = 0, Amask = 0;
    int ExpandBMP = 0;
    bool topDown = false, haveRGBMasks = false, haveAlphaMask = false, correctAlpha = false;
    Uint32 bfOffBits = 0;
    Sint64 pos = 0;

    char magic[2];
    if (!rd.Bytes(magic, 2)) {
        goto done;
    }
    if (magic[0] != 'B' || magic[1] != 'M') {
        GUX_SetError("File is not a Windows BMP file");
        goto done;
    }
    // Fields that are not needed must still be read, since the stream position decides what the
    // next read returns.
    rd.LE32(); /* file size */
    rd.LE16(); /* reserved */
    rd.LE16();
    bfOffBits = rd.LE32();
    biSize = rd.LE32();
    if (!rd.ok) {
        goto done;
    }
    if (biSize < 12) {
        GUX_SetError("BMP header size %u is too small", (unsigned)biSize);
        goto done;
    }
    if (biSize == 12) {
        // The 12-byte header holds unsigned 16-bit sizes, so its height cannot be negative and its
        // rows run bottom-up. It has no colour count, so biClrUsed stays 0 and a full palette is
        // read.
        biWidth = rd.LE16();
        biHeight = rd.LE16();
        rd.LE16(); /* planes */
        biBitCount = rd.LE16();
        biCompression = BI_RGB;
    } else if (biSize >= 40) {
        biWidth = (Sint32)rd.LE32();
        biHeight = (Sint32)rd.LE32();
        rd.LE16(); /* planes */
        biBitCount = rd.LE16();
        biCompression = rd.LE32();
        rd.LE32(); /* image size */
        rd.LE32(); /* x pixels per metre */
        rd.LE32(); /* y pixels per metre */
        biClrUsed = rd.LE32();
        rd.LE32(); /* colours important */
        if (biSize == 64) {
            /* OS/2 2.x: compression 3 means Huffman coding there. */
            if (biCompression == BI_BITFIELDS) {
                GUX_SetError("Compressed BMP files not supported");
                goto done;
            }
        } else if (biCompression == BI_BITFIELDS) {
            haveRGBMasks = true;
            // The masks sit right after the first 40 header bytes, whether biSize counts them or
            // not. Only sizes from 56 up carry an alpha mask as well.
            Rmask = rd.LE32();
            Gmask = rd.LE32();
            Bmask = rd.LE32();
            if (biSize >= 56) {
                haveAlphaMask = true;
                Amask = rd.LE32();
            }
        } else {
            if (biSize >= 52) {
                // These headers have mask fields too, but without bit fields their values are not
                // used and the default masks below apply.
                rd.LE32();
                rd.LE32();
                rd.LE32();
            }
            if (biSize >= 56) {
                rd.LE32();
            }
        }
        if (!rd.ok) {
            goto done;
        }
        /* Skip the rest of a larger header (V4, V5). */
        const Sint64 header_end = fp_offset + 14 + (Sint64)biSize;
        pos = src->seek(src, 0, GUX_SEEK_FROM_CURRENT);
        // Only forward seeks are made. A 40-byte header with bit fields ends at offset 54, but its
        // masks have already taken the position to 66, and going back would read the masks as
        // palette. A 124-byte header is skipped to offset 138.
        if (pos >= 0 && pos < header_end && src->seek(src, header_end, GUX_SEEK_FROM_START) < 0) {
            GUX_Error(GUX_EFSEEK);
            goto done;
        }
    }
    /* Header sizes 13 to 39 name no known layout; the zero size below refuses them. */
    if (!rd.ok || ErrorIsSet()) {
        goto done;
    }

    if (biHeight < 0) {
        // The smallest Sint32 has no positive counterpart, so the negation below would overflow.
        if (biHeight == GUX_MIN_SINT32) {
            GUX_SetError("BMP file has an invalid height");
            goto done;
        }
        topDown = true;
        biHeight = -biHeight;
    }
    if (biSize >= 13 && biSize < 40) {
        GUX_SetError("Unknown pixel format");
        goto done;
    }
    if (biWidth <= 0) {
        GUX_SetError("BMP file has an invalid width");
        goto done;
    }
    if (biHeight == 0) {
        GUX_SetError("BMP file has an invalid height");
        goto done;
    }

    if (biBitCount == 1 || biBitCount == 4) {
        // ExpandBMP keeps the file's depth for row lengths, palette size and unpacking, while
        // biBitCount becomes the depth of the surface, one index per byte.
        ExpandBMP = biBitCount;
        biBitCount = 8;
    }
    if (biCompression != BI_RGB && biCompression != BI_BITFIELDS) {
        GUX_SetError("Compressed BMP files not supported");
        goto done;
    }
    if (!haveRGBMasks) {
        switch (biBitCount) {
        case 15:
        case 16:
            // 15 and 16 bits share the 5-5-5 layout: red in bits 10 to 14, green in 5 to 9, blue
            // in 0 to 4.
            Rmask = 0x7C00;
            Gmask = 0x03E0;
            Bmask = 0x001F;
            break;
        case 24:
            Rmask = 0x00FF0000;
            Gmask = 0x0000FF00;
            Bmask = 0x000000FF;
            break;
        case 32:
            if (!haveAlphaMask) {
                Amask = 0xFF000000;
                // The fourth byte of such a pixel may be alpha or mere filler. It is read as alpha
                // first, and the check after the rows are loaded decides whether to make the image
                // opaque.
                correctAlpha = (biCompression == BI_RGB);
            }
            Rmask = 0x00FF0000;
            Gmask = 0x0000FF00;
            Bmask = 0x000000FF;
            break;
        default:
            break;
        }
    }

    /* A few header bytes may claim gigabytes of pixels: when the stream knows its size,
       refuse rows that are not there before allocating the surface for them. */
    {
        const Sint64 bits_per_pixel = ExpandBMP ? ExpandBMP : (biBitCount == 15 ? 16 : biBitCount);
        // File rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 *
        // 4 gives 16 bytes.
        const Sint64 row_bytes = (((Sint64)biWidth * bits_per_pixel + 31) / 32) * 4;
        // A stream with no size hook, or one that reports a negative size, skips this check.
        // Missing rows then show up as short reads later.
        const Sint64 stream_size = src->size ? src->size(src) : -1;
        /* Sizes past INT_MAX are left to the surface, which refuses them as out of memory;
           below that the product stays far inside 64 bits. */
        const Sint64 needed = row_bytes <= GUX_MAX_SINT32 ? row_bytes * biHeight : (Sint64)GUX_MAX_SINT32 + 1;
        if (stream_size >= 0 && needed <= GUX_MAX_SINT32 && needed > stream_size - (fp_offset + (Sint64)bfOffBits)) {
            GUX_Error(GUX_EFREAD);
            goto done;
        }
    }

    surface = GUX_CreateRGBSurface(0, biWidth, biHeight, biBitCount, Rmask, Gmask, Bmask, Amask);
    if (!surface) {
        goto done;
    }
    /* The rows are read a whole pitch at a time, so the surface's pixel size must be the
       file's (24-bit bit fields naming a 32-bit format, say, would overrun the file rows). */
    if (!ExpandBMP && surface->format->BytesPerPixel * 8 != (biBitCount == 15 ? 16 : biBitCount)) {
        GUX_SetError("%d-bit BMP pixels do not match their bit fields", (int)biBitCount);
        goto done;
    }

    if (surface->format->palette) {
        GUX_Palette *palette = surface->format->palette;
        // The limit follows the file's depth, not the surface's: 2 colours for 1 bit, 16 for 4
        // bits, 256 for 8 bits.
        const Uint32 limit = 1u << (ExpandBMP ? ExpandBMP : biBitCount);
        if (biClrUsed > limit) {
            GUX_SetError("BMP file has an invalid number of colors");
            goto done;
        }
        // A count of 0 in the header stands for the full palette of that depth.
        const int ncolors = biClrUsed ? (int)biClrUsed : (int)limit;
        if (ncolors > palette->ncolors) {
            // The result goes into a local first, so when realloc fails the palette still holds
            // its old array and the surface can be freed as usual.
            GUX_Color *colors = (GUX_Color *)GUX_realloc(palette->colors, (size_t)ncolors * sizeof(GUX_Color));
            if (!colors) {
                GUX_OutOfMemory();
                goto done;
            }
            palette->colors = colors;
        }
        palette->ncolors = ncolors;
        for (int i = 0; i < ncolors; ++i) {
            Uint8 entry[4];
            // Entries are stored blue, green, red. The 12-byte header uses 3 bytes each; otherwise
            // a fourth byte is read to stay in step, then ignored, and alpha is set to 255.
            if (!rd.Bytes(entry, biSize == 12 ? 3 : 4)) {
                goto done;
            }
            palette->colors[i].b = entry[0];
            palette->colors[i].g = entry[1];
            palette->colors[i].r = entry[2];
            palette->colors[i].a = 255;
        }
    }

    // Pixels start where the file header says, which need not be right after the palette.
    if (src->seek(src, fp_offset + bfOffBits, GUX_SEEK_FROM_START) < 0) {
        GUX_Error(GUX_EFSEEK);
        goto done;
    }

    {
        int bmpPitch, pad;
        switch (ExpandBMP) {
        case 1:
            // Packed rows round up to whole bytes: 10 pixels of 1 bit take 2 bytes and 2 of
            // padding, 5 pixels of 4 bits take 3 bytes and 1 of padding.
            bmpPitch = (biWidth + 7) >> 3;
            break;
        case 4:
            bmpPitch = (biWidth + 1) >> 1;
            break;
        default:
            bmpPitch = surface->pitch;
            break;
        }
        pad = (bmpPitch % 4) ? (4 - (bmpPitch % 4)) : 0;
        if (!ExpandBMP) {
            pad = 0; /* the surface pitch is already a multiple of 4 */
        }

        for (int i = 0; i < surface->h; ++i) {
            // File rows are read in stream order, and the first one is the bottom row unless the
            // height was negative.
            const int row = topDown ? i : surface->h - 1 - i;
            Uint8 *bits = (Uint8 *)surface->pixels + (ptrdiff_t)row * surface->pitch;
            if (ExpandBMP) {
                Uint8 pixel = 0;
                const int shift = 8 - ExpandBMP;
                const int per_byte = 8 / ExpandBMP;
                for (int x = 0; x < surface->w; ++x) {
                    if (x % per_byte == 0) {
                        if (src->read(src, &pixel, 1, 1) != 1) {
                            GUX_SetError("Error reading from BMP");
                            goto done;
                        }
                    }
                    // The next index is in the top bits, and the shift below brings up the one
                    // after it. For 4 bits, 0x3A yields 3, becomes 0xA0, then yields 10.
                    bits[x] = (Uint8)(pixel >> shift);
                    pixel = (Uint8)(pixel << ExpandBMP);
                }
            } else if (!rd.Bytes(bits, (size_t)surface->pitch)) {
                goto done;
            }
            for (int p = 0; p < pad; ++p) {
                Uint8 padbyte;
                if (src->read(src, &padbyte, 1, 1) != 1) {
                    GUX_Error(GUX_EFREAD);
                    goto done;
                }
            }
        }
    }
    if (correctAlpha) {
        CorrectAlphaChannel(surface);
    }
    was_error = false;

done:
    if (was_error) {
        // A negative offset means the starting position could not be found, so there is nowhere to
        // return to.
        if (fp_offset >= 0) {
            src->seek(src, fp_offset, GUX_SEEK_FROM_START);
        }
        GUX_FreeSurface(surface);
        surface = nullptr;
    }
    if (freesrc) {
        src->close(src);
    }
    return surface;
}

// Writes saveme directly when its layout already fits the file, otherwise a converted copy that is
// freed here. The header goes out with its size and offset fields at 0, and both are filled in
// once the positions are known. The result is -1 if an error message is set at the end.
int GUX_SaveBMP_RW(GUX_Surface *saveme, GUX_RWops *dst, int freedst)
{
    if (!dst) {
        return -1;
    }
    if (!saveme) {
        GUX_InvalidParamError("surface");
        if (freedst) {
            dst->close(dst);
        }
        return -1;
    }

    GUX_Surface *surface = nullptr;
    bool save32bit = false;
    bool saveLegacyBMP = false;
    const GUX_PixelFormat *fmt = saveme->format;

    // The colour key counts as transparency, so even an 8-bit palette surface is saved as 32-bit
    // when it has a key.
    if (fmt->BitsPerPixel >= 8 && (fmt->Amask || (saveme->map->info.flags & GUX_BLITFLAG_COLORKEY))) {
        save32bit = true;
    } else if (fmt->palette) {
        if (fmt->BitsPerPixel == 8) {
            surface = saveme;
        } else {
            // surface stays null here and the palette rules out conversion below, so nothing is
            // written. The function falls through to the close and returns -1.
            GUX_SetError("%d bpp BMP files not supported", fmt->BitsPerPixel);
        }
    } else if (fmt->BitsPerPixel == 24 && fmt->BytesPerPixel == 3 && fmt->Rmask == 0x00FF0000 &&
               fmt->Gmask == 0x0000FF00 && fmt->Bmask == 0x000000FF) {
        surface = saveme;
    }
    if (!surface && (save32bit || !fmt->palette)) {
        const Uint32 target = save32bit ? GUX_PIXELFORMAT_ARGB8888 : GUX_PIXELFORMAT_BGR24;
        if (save32bit) {
            // The legacy form keeps the 32-bit pixels but uses the 40-byte header, which has no
            // masks and so does not declare the alpha channel.
            saveLegacyBMP = GUX_GetHintBoolean(GUX_HINT_BMP_SAVE_LEGACY_FORMAT, GUX_FALSE);
        }
        surface = GUX_ConvertSurfaceFormat(saveme, target, 0);
        if (!surface) {
            GUX_SetError("Couldn't convert image to %d bpp", save32bit ? 32 : 24);
        }
    }

    if (surface && GUX_LockSurface(surface) == 0) {
        const int bw = surface->w * surface->format->BytesPerPixel;
        // With 5 pixels of 3 bytes, bw is 15 and pad is 1. Surface pitch plays no part, so spare
        // bytes at the end of a surface row stay out of the file.
        const int pad = (bw % 4) ? (4 - (bw % 4)) : 0;
        const bool v4 = save32bit && !saveLegacyBMP;
        const Uint32 biSize = v4 ? 108 : 40;
        const GUX_Palette *palette = surface->format->palette;

        const Sint64 fp_offset = dst->seek(dst, 0, GUX_SEEK_FROM_CURRENT);
        GUX_ClearError();

        // The buffer fits the larger header, and only 14 + biSize bytes of it are written. Zeroing
        // covers the reserved fields and the two that are patched later.
        Uint8 header[14 + 108];
        GUX_memset(header, 0, sizeof(header));
        header[0] = 'B';
        header[1] = 'M';
        Uint8 *info = header + 14;
        PutLE32(info + 0, biSize);
        PutLE32(info + 4, (Uint32)surface->w);
        // A positive height declares bottom-up rows, which must agree with the order of the row
        // loop below.
        PutLE32(info + 8, (Uint32)surface->h);
        PutLE16(info + 12, 1);
        PutLE16(info + 14, (Uint16)(surface->format->BitsPerPixel));
        PutLE32(info + 16, v4 ? BI_BITFIELDS : BI_RGB);
        PutLE32(info + 20, (Uint32)((Sint64)surface->h * surface->pitch));
        PutLE32(info + 32, palette ? (Uint32)palette->ncolors : 0);
        if (v4) {
            PutLE32(info + 40, 0x00FF0000);
            PutLE32(info + 44, 0x0000FF00);
            PutLE32(info + 48, 0x000000FF);
            PutLE32(info + 52, 0xFF000000);
            PutLE32(info + 56, 0x57696E20); /* colour space "Win " */
            /* End points and gamma stay 0. */
        }
        const size_t header_len = 14 + biSize;
        if (dst->write(dst, header, 1, header_len) != header_len) {
            GUX_Error(GUX_EFWRITE);
        }

        if (palette) {
            for (int i = 0; i < palette->ncolors; ++i) {
                const Uint8 entry[4] = { palette->colors[i].b, palette->colors[i].g, palette->colors[i].r,
                                         palette->colors[i].a };
                if (dst->write(dst, entry, 1, 4) != 4) {
                    GUX_Error(GUX_EFWRITE);
                    break;
                }
            }
        }

        // The position after header and palette is where pixels begin: with a 40-byte header and
        // 256 colours, 54 + 1024 = 1078. It goes into the field at offset 10.
        Sint64 bfOffBits = dst->seek(dst, 0, GUX_SEEK_FROM_CURRENT) - fp_offset;
        Uint8 field[4];
        PutLE32(field, (Uint32)bfOffBits);
        if (dst->seek(dst, fp_offset + 10, GUX_SEEK_FROM_START) < 0) {
            GUX_Error(GUX_EFSEEK);
        } else {
            dst->write(dst, field, 1, 4);
        }
        // Patching moved the stream back into the header, so it must return here before the rows
        // are written or they would overwrite the header and palette.
        dst->seek(dst, fp_offset + bfOffBits, GUX_SEEK_FROM_START);

        static const Uint8 zeros[4] = { 0, 0, 0, 0 };
        for (int row = surface->h - 1; row >= 0; --row) {
            const Uint8 *bits = (const Uint8 *)surface->pixels + (ptrdiff_t)row * surface->pitch;
            if (dst->write(dst, bits, 1, (size_t)bw) != (size_t)bw) {
                GUX_Error(GUX_EFWRITE);
                // The error set here makes the function return -1, though the size is still
                // patched and the surface still unlocked.
                break;
            }
            if (pad && dst->write(dst, zeros, 1, (size_t)pad) != (size_t)pad) {
                GUX_Error(GUX_EFWRITE);
                break;
            }
        }

        const Sint64 bfSize = dst->seek(dst, 0, GUX_SEEK_FROM_CURRENT) - fp_offset;
        PutLE32(field, (Uint32)bfSize);
        if (dst->seek(dst, fp_offset + 2, GUX_SEEK_FROM_START) < 0) {
            GUX_Error(GUX_EFSEEK);
        } else {
            dst->write(dst, field, 1, 4);
        }
        // The stream is left just past the image, so a caller that keeps it open can append more
        // data.
        dst->seek(dst, fp_offset + bfSize, GUX_SEEK_FROM_START);

        // The unlock must come before the free, as a converted copy is gone after that.
        GUX_UnlockSurface(surface);
        if (surface != saveme) {
            GUX_FreeSurface(surface);
        }
    }

    if (freedst) {
        dst->close(dst);
    }
    // The check comes after the close, so a message set while closing also counts as failure.
    return ErrorIsSet() ? -1 : 0;
}
