/* GUX_stdinc.h: the basic types and macros every other public header builds on, and the
   library's own C run-time functions (memory, strings, formatting, character sets, math). */
#ifndef GUX_stdinc_h_
#define GUX_stdinc_h_

#include <stddef.h>
#include <stdarg.h>
#include <stdint.h>

/* Public functions are exported from every binary the library is built into (the DLL, the
   shared object and the programs that carry the static library), so another build can find
   them by name. Consumers see plain declarations. */
#if defined(GUX_DECLSPEC)
   /* given by the includer */
#elif defined(GUX_BUILDING_LIBRARY)
#  if defined(_WIN32)
#    define GUX_DECLSPEC __declspec(dllexport)
#  elif defined(__GNUC__)
#    define GUX_DECLSPEC __attribute__((visibility("default")))
#  else
#    define GUX_DECLSPEC
#  endif
#else
#  define GUX_DECLSPEC
#endif

/* Calling convention of the public functions: the C default on every target. */
#if defined(_WIN32) && !defined(_WIN64) && defined(__GNUC__)
#  define GUXCALL __cdecl
#elif defined(_WIN32) && !defined(_WIN64)
#  define GUXCALL __cdecl
#else
#  define GUXCALL
#endif

#if defined(__GNUC__)
#  define GUX_PRINTF_FORMAT_STRING
#  define GUX_SCANF_FORMAT_STRING
#  define GUX_PRINTF_VARARG_FUNC(fmtargnumber) __attribute__((format(__printf__, fmtargnumber, fmtargnumber + 1)))
#  define GUX_SCANF_VARARG_FUNC(fmtargnumber) __attribute__((format(__scanf__, fmtargnumber, fmtargnumber + 1)))
#else
#  define GUX_PRINTF_FORMAT_STRING
#  define GUX_SCANF_FORMAT_STRING
#  define GUX_PRINTF_VARARG_FUNC(fmtargnumber)
#  define GUX_SCANF_VARARG_FUNC(fmtargnumber)
#endif

#if defined(__cplusplus)
#  define GUX_INLINE inline
#else
#  define GUX_INLINE static __inline__
#endif

typedef int GUX_bool;
#define GUX_FALSE 0
#define GUX_TRUE 1

typedef int8_t Sint8;
typedef uint8_t Uint8;
typedef int16_t Sint16;
typedef uint16_t Uint16;
typedef int32_t Sint32;
typedef uint32_t Uint32;
typedef int64_t Sint64;
typedef uint64_t Uint64;

#define GUX_MAX_SINT8 ((Sint8)0x7F)
#define GUX_MIN_SINT8 ((Sint8)(~0x7F))
#define GUX_MAX_UINT8 ((Uint8)0xFF)
#define GUX_MIN_UINT8 ((Uint8)0x00)
#define GUX_MAX_SINT16 ((Sint16)0x7FFF)
#define GUX_MIN_SINT16 ((Sint16)(~0x7FFF))
#define GUX_MAX_UINT16 ((Uint16)0xFFFF)
#define GUX_MIN_UINT16 ((Uint16)0x0000)
#define GUX_MAX_SINT32 ((Sint32)0x7FFFFFFF)
#define GUX_MIN_SINT32 ((Sint32)(~0x7FFFFFFF))
#define GUX_MAX_UINT32 ((Uint32)0xFFFFFFFFu)
#define GUX_MIN_UINT32 ((Uint32)0x00000000)
#define GUX_MAX_SINT64 ((Sint64)0x7FFFFFFFFFFFFFFFll)
#define GUX_MIN_SINT64 ((Sint64)(~0x7FFFFFFFFFFFFFFFll))
#define GUX_MAX_UINT64 ((Uint64)0xFFFFFFFFFFFFFFFFull)
#define GUX_MIN_UINT64 ((Uint64)(0x0000000000000000ull))

#define GUX_arraysize(array) (sizeof(array) / sizeof(array[0]))
#define GUX_TABLESIZE(table) GUX_arraysize(table)
#define GUX_min(x, y) (((x) < (y)) ? (x) : (y))
#define GUX_max(x, y) (((x) > (y)) ? (x) : (y))
#define GUX_FOURCC(A, B, C, D) \
    ((((Uint32)(Uint8)(A)) << 0) | (((Uint32)(Uint8)(B)) << 8) | \
     (((Uint32)(Uint8)(C)) << 16) | (((Uint32)(Uint8)(D)) << 24))

#ifdef __cplusplus
extern "C" {
#endif

/* ---- declarations of the run-time functions follow ---- */

/* Memory. Every block the library hands out comes from these four; the application may swap
   them for its own allocator. A block must be freed by the functions that allocated it. */
typedef void *(GUXCALL *GUX_malloc_func)(size_t size);
typedef void *(GUXCALL *GUX_calloc_func)(size_t nmemb, size_t size);
typedef void *(GUXCALL *GUX_realloc_func)(void *mem, size_t size);
typedef void (GUXCALL *GUX_free_func)(void *mem);

extern GUX_DECLSPEC void * GUXCALL GUX_malloc(size_t size);
extern GUX_DECLSPEC void * GUXCALL GUX_calloc(size_t nmemb, size_t size);
extern GUX_DECLSPEC void * GUXCALL GUX_realloc(void *mem, size_t size);
extern GUX_DECLSPEC void GUXCALL GUX_free(void *mem);
/* Any of the four pointers may be null; only the non-null ones are written. */
extern GUX_DECLSPEC void GUXCALL GUX_GetMemoryFunctions(GUX_malloc_func *malloc_func, GUX_calloc_func *calloc_func, GUX_realloc_func *realloc_func, GUX_free_func *free_func);
/* All four are required; returns 0, or -1 and leaves the current table in place. */
extern GUX_DECLSPEC int GUXCALL GUX_SetMemoryFunctions(GUX_malloc_func malloc_func, GUX_calloc_func calloc_func, GUX_realloc_func realloc_func, GUX_free_func free_func);
/* Blocks handed out and not yet freed: a non-zero value at shutdown means a leak. */
extern GUX_DECLSPEC int GUXCALL GUX_GetNumAllocations(void);

/* Environment. The returned value lives in one process-wide buffer that the next call
   overwrites; do not call from two threads at once. */
extern GUX_DECLSPEC char * GUXCALL GUX_getenv(const char *name);
extern GUX_DECLSPEC int GUXCALL GUX_setenv(const char *name, const char *value, int overwrite);

/* Sorting (not stable). */
typedef int (GUXCALL *GUX_CompareCallback)(const void *a, const void *b);
extern GUX_DECLSPEC void GUXCALL GUX_qsort(void *base, size_t nmemb, size_t size, GUX_CompareCallback compare);

/* Character classes and case: ASCII only, whatever the locale. */
extern GUX_DECLSPEC int GUXCALL GUX_abs(int x);
extern GUX_DECLSPEC int GUXCALL GUX_isdigit(int x);
extern GUX_DECLSPEC int GUXCALL GUX_isspace(int x);
extern GUX_DECLSPEC int GUXCALL GUX_toupper(int x);
extern GUX_DECLSPEC int GUXCALL GUX_tolower(int x);

extern GUX_DECLSPEC void * GUXCALL GUX_memset(void *dst, int c, size_t len);
extern GUX_DECLSPEC void * GUXCALL GUX_memcpy(void *dst, const void *src, size_t len);
extern GUX_DECLSPEC void * GUXCALL GUX_memmove(void *dst, const void *src, size_t len);
extern GUX_DECLSPEC int GUXCALL GUX_memcmp(const void *s1, const void *s2, size_t len);

/* Wide strings: wchar_t is 16 bits on Windows and 32 bits elsewhere; lengths count units.
   GUX_wcsdup's result is freed with GUX_free. */
extern GUX_DECLSPEC size_t GUXCALL GUX_wcslen(const wchar_t *wstr);
extern GUX_DECLSPEC size_t GUXCALL GUX_wcslcpy(wchar_t *dst, const wchar_t *src, size_t maxlen);
extern GUX_DECLSPEC size_t GUXCALL GUX_wcslcat(wchar_t *dst, const wchar_t *src, size_t maxlen);
extern GUX_DECLSPEC wchar_t * GUXCALL GUX_wcsdup(const wchar_t *wstr);
extern GUX_DECLSPEC int GUXCALL GUX_wcscmp(const wchar_t *str1, const wchar_t *str2);

/* Byte strings. GUX_strdup's result is freed with GUX_free; strrev, strupr and strlwr work
   in place and return their argument. */
extern GUX_DECLSPEC size_t GUXCALL GUX_strlen(const char *str);
extern GUX_DECLSPEC size_t GUXCALL GUX_strlcpy(char *dst, const char *src, size_t maxlen);
extern GUX_DECLSPEC size_t GUXCALL GUX_strlcat(char *dst, const char *src, size_t maxlen);
extern GUX_DECLSPEC char * GUXCALL GUX_strdup(const char *str);
extern GUX_DECLSPEC char * GUXCALL GUX_strrev(char *str);
extern GUX_DECLSPEC char * GUXCALL GUX_strupr(char *str);
extern GUX_DECLSPEC char * GUXCALL GUX_strlwr(char *str);
extern GUX_DECLSPEC char * GUXCALL GUX_strchr(const char *str, int c);
extern GUX_DECLSPEC char * GUXCALL GUX_strrchr(const char *str, int c);
extern GUX_DECLSPEC char * GUXCALL GUX_strstr(const char *haystack, const char *needle);
extern GUX_DECLSPEC int GUXCALL GUX_strcmp(const char *str1, const char *str2);
extern GUX_DECLSPEC int GUXCALL GUX_strncmp(const char *str1, const char *str2, size_t maxlen);
extern GUX_DECLSPEC int GUXCALL GUX_strcasecmp(const char *str1, const char *str2);
extern GUX_DECLSPEC int GUXCALL GUX_strncasecmp(const char *str1, const char *str2, size_t len);

/* UTF-8: the length counts characters, not bytes; the copy never splits a character, always
   terminates dst (when dst_bytes > 0) and returns the bytes copied. */
extern GUX_DECLSPEC size_t GUXCALL GUX_utf8strlen(const char *str);
extern GUX_DECLSPEC size_t GUXCALL GUX_utf8strlcpy(char *dst, const char *src, size_t dst_bytes);

/* Number to text in radix 2..36; str must hold the digits, a sign and the terminator
   (66 bytes are enough for every type, even in radix 2). Returns str. */
extern GUX_DECLSPEC char * GUXCALL GUX_itoa(int value, char *str, int radix);
extern GUX_DECLSPEC char * GUXCALL GUX_uitoa(unsigned int value, char *str, int radix);
extern GUX_DECLSPEC char * GUXCALL GUX_ltoa(long value, char *str, int radix);
extern GUX_DECLSPEC char * GUXCALL GUX_ultoa(unsigned long value, char *str, int radix);
extern GUX_DECLSPEC char * GUXCALL GUX_lltoa(Sint64 value, char *str, int radix);
extern GUX_DECLSPEC char * GUXCALL GUX_ulltoa(Uint64 value, char *str, int radix);

/* Text to number. No leading white space or "+" is accepted, and floats take no exponent. */
extern GUX_DECLSPEC int GUXCALL GUX_atoi(const char *str);
extern GUX_DECLSPEC double GUXCALL GUX_atof(const char *str);
extern GUX_DECLSPEC long GUXCALL GUX_strtol(const char *str, char **endp, int base);
extern GUX_DECLSPEC unsigned long GUXCALL GUX_strtoul(const char *str, char **endp, int base);
extern GUX_DECLSPEC Sint64 GUXCALL GUX_strtoll(const char *str, char **endp, int base);
extern GUX_DECLSPEC Uint64 GUXCALL GUX_strtoull(const char *str, char **endp, int base);
extern GUX_DECLSPEC double GUXCALL GUX_strtod(const char *str, char **endp);

/* Formatting: the result is the number of bytes actually stored (without the terminator),
   not the length the whole output would have needed. */
extern GUX_DECLSPEC int GUXCALL GUX_snprintf(char *text, size_t maxlen, GUX_PRINTF_FORMAT_STRING const char *fmt, ...) GUX_PRINTF_VARARG_FUNC(3);
extern GUX_DECLSPEC int GUXCALL GUX_vsnprintf(char *text, size_t maxlen, GUX_PRINTF_FORMAT_STRING const char *fmt, va_list ap);
/* Scanning: the number of values assigned, or -1 for a null or empty text. */
extern GUX_DECLSPEC int GUXCALL GUX_sscanf(const char *text, GUX_SCANF_FORMAT_STRING const char *fmt, ...) GUX_SCANF_VARARG_FUNC(2);
extern GUX_DECLSPEC int GUXCALL GUX_vsscanf(const char *text, GUX_SCANF_FORMAT_STRING const char *fmt, va_list ap);

/* Math. The float forms compute in double and round the result. */
#ifndef M_PI
#define M_PI 3.14159265358979323846
#endif

extern GUX_DECLSPEC double GUXCALL GUX_acos(double x);
extern GUX_DECLSPEC float GUXCALL GUX_acosf(float x);
extern GUX_DECLSPEC double GUXCALL GUX_asin(double x);
extern GUX_DECLSPEC float GUXCALL GUX_asinf(float x);
extern GUX_DECLSPEC double GUXCALL GUX_atan(double x);
extern GUX_DECLSPEC float GUXCALL GUX_atanf(float x);
extern GUX_DECLSPEC double GUXCALL GUX_atan2(double y, double x);
extern GUX_DECLSPEC float GUXCALL GUX_atan2f(float y, float x);
extern GUX_DECLSPEC double GUXCALL GUX_ceil(double x);
extern GUX_DECLSPEC float GUXCALL GUX_ceilf(float x);
extern GUX_DECLSPEC double GUXCALL GUX_copysign(double x, double y);
extern GUX_DECLSPEC float GUXCALL GUX_copysignf(float x, float y);
extern GUX_DECLSPEC double GUXCALL GUX_cos(double x);
extern GUX_DECLSPEC float GUXCALL GUX_cosf(float x);
extern GUX_DECLSPEC double GUXCALL GUX_exp(double x);
extern GUX_DECLSPEC float GUXCALL GUX_expf(float x);
extern GUX_DECLSPEC double GUXCALL GUX_fabs(double x);
extern GUX_DECLSPEC float GUXCALL GUX_fabsf(float x);
extern GUX_DECLSPEC double GUXCALL GUX_floor(double x);
extern GUX_DECLSPEC float GUXCALL GUX_floorf(float x);
extern GUX_DECLSPEC double GUXCALL GUX_fmod(double x, double y);
extern GUX_DECLSPEC float GUXCALL GUX_fmodf(float x, float y);
extern GUX_DECLSPEC double GUXCALL GUX_log(double x);
extern GUX_DECLSPEC float GUXCALL GUX_logf(float x);
extern GUX_DECLSPEC double GUXCALL GUX_log10(double x);
extern GUX_DECLSPEC float GUXCALL GUX_log10f(float x);
extern GUX_DECLSPEC double GUXCALL GUX_pow(double x, double y);
extern GUX_DECLSPEC float GUXCALL GUX_powf(float x, float y);
/* x times 2 to the power n. */
extern GUX_DECLSPEC double GUXCALL GUX_scalbn(double x, int n);
extern GUX_DECLSPEC float GUXCALL GUX_scalbnf(float x, int n);
extern GUX_DECLSPEC double GUXCALL GUX_sin(double x);
extern GUX_DECLSPEC float GUXCALL GUX_sinf(float x);
extern GUX_DECLSPEC double GUXCALL GUX_sqrt(double x);
extern GUX_DECLSPEC float GUXCALL GUX_sqrtf(float x);
extern GUX_DECLSPEC double GUXCALL GUX_tan(double x);
extern GUX_DECLSPEC float GUXCALL GUX_tanf(float x);

/* Character-set conversion. Encoding names are matched without regard to case; a null or
   empty name means the locale's encoding. */
typedef struct GUX_iconv_data *GUX_iconv_t;

/* What GUX_iconv_open returns for an unknown encoding name. */
#define GUX_ICONV_INVALID ((GUX_iconv_t)-1)

/* GUX_iconv results other than a character count. */
#define GUX_ICONV_ERROR ((size_t)-1)
#define GUX_ICONV_E2BIG ((size_t)-2)  /* the output is full */
#define GUX_ICONV_EILSEQ ((size_t)-3) /* illegal sequence; bad input becomes U+FFFD instead */
#define GUX_ICONV_EINVAL ((size_t)-4) /* the input ends inside a character */

extern GUX_DECLSPEC GUX_iconv_t GUXCALL GUX_iconv_open(const char *tocode, const char *fromcode);
extern GUX_DECLSPEC int GUXCALL GUX_iconv_close(GUX_iconv_t cd);
/* On GUX_ICONV_E2BIG or GUX_ICONV_EINVAL the positions and counts stand after the last whole
   character, so the caller can continue from there. */
extern GUX_DECLSPEC size_t GUXCALL GUX_iconv(GUX_iconv_t cd, const char **inbuf, size_t *inbytesleft, char **outbuf, size_t *outbytesleft);
/* Returns a new buffer (free with GUX_free) or null. The result always ends in four zero
   bytes (a terminator in any encoding), even when the input has none or stops inside a
   character. */
extern GUX_DECLSPEC char * GUXCALL GUX_iconv_string(const char *tocode, const char *fromcode, const char *inbuf, size_t inbytesleft);

#ifdef __cplusplus
}
#endif

#endif /* GUX_stdinc_h_ */
