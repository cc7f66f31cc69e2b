/* GUX_error.cpp: storing a failure's message in the calling thread's error record, and
   formatting it when the application asks. */
#include "GUX_internal.h"
#include "GUX_error_c.h"
#include "thread/GUX_thread_c.h"

#include <stdarg.h>

namespace {

enum class ArgType { None, Int, Long, LongLong, Double, Pointer, String, Percent, Unknown, End };

/* One conversion of a key: where it ends and which argument it takes. Storing and formatting
   read the key through this same function, so both agree on which stored argument goes with
   which conversion. */
struct Conversion {
    ArgType type;
    const char *next; /* the character after the conversion */
    char spec[40];    /* "%", flags, width and precision (at most 29), "ll", conversion, NUL */
};

bool IsFlagOrWidth(char c)
{
    return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == ' ' || c == '#';
}

/* p points just past a '%'. */
Conversion ParseConversion(const char *p)
{
    Conversion conv;
    size_t n = 0;
    conv.spec[n++] = '%';
    while (IsFlagOrWidth(*p)) {
        if (n < 30) {
            conv.spec[n++] = *p;
        }
        ++p;
    }
    int longs = 0;
    while (*p == 'l' && longs < 2) {
        conv.spec[n++] = 'l';
        ++longs;
        ++p;
    }
    char c = *p;
    conv.type = ArgType::Unknown;
    switch (c) {
    case '\0':
        conv.type = ArgType::End;
        break;
    case 'c':
        conv.type = longs ? ArgType::Unknown : ArgType::Int;
        break;
    case 'd': case 'i': case 'o': case 'u': case 'x': case 'X':
        conv.type = longs == 0 ? ArgType::Int : longs == 1 ? ArgType::Long : ArgType::LongLong;
        break;
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
        conv.type = longs ? ArgType::Unknown : ArgType::Double;
        break;
    case 'p':
        conv.type = longs ? ArgType::Unknown : ArgType::Pointer;
        break;
    case 's':
        conv.type = longs ? ArgType::Unknown : ArgType::String;
        break;
    case '%':
        conv.type = longs ? ArgType::Unknown : ArgType::Percent;
        break;
    default:
        /* No length modifier: an unknown conversion character that takes nothing. With one
           (or with 'h', 'z', '*' and the like, which land here too) the argument's type is
           unknown. */
        conv.type = (longs || c == 'h' || c == 'z' || c == 'j' || c == 't' || c == 'L' || c == 'q' || c == '*')
                        ? ArgType::Unknown
                        : ArgType::None;
        if (conv.type == ArgType::None) {
            conv.next = p + 1;
            conv.spec[n] = '\0';
            return conv;
        }
        break;
    }
    if (conv.type == ArgType::Unknown) {
        /* Drop the whole conversion: its length modifiers, and the conversion character. */
        while (*p && (*p == 'h' || *p == 'l' || *p == 'z' || *p == 'j' || *p == 't' || *p == 'L' || *p == 'q' ||
                      *p == '*' || IsFlagOrWidth(*p))) {
            ++p;
        }
        if (*p) {
            ++p;
        }
    } else if (conv.type != ArgType::End) {
        conv.spec[n++] = c;
        ++p;
    }
    conv.spec[n] = '\0';
    conv.next = p;
    return conv;
}

void CopyBounded(char *dst, const char *src, size_t size)
{
    size_t i = 0;
    for (; i + 1 < size && src[i]; ++i) {
        dst[i] = src[i];
    }
    dst[i] = '\0';
}

/* The log call and the priority query can themselves report errors; those must not come back
   here to log again. */
thread_local bool in_error_log = false;

} // namespace

int GUX_SetError(const char *fmt, ...)
{
    if (!fmt || GUX_ErrBufBeingCreated()) {
        return -1;
    }

    /* Asked before the record is written: whatever this query may report cannot overwrite
       the message being stored. */
    bool log_it = false;
    if (!in_error_log) {
        in_error_log = true;
        log_it = GUX_LogGetPriority(GUX_LOG_CATEGORY_ERROR) <= GUX_LOG_PRIORITY_DEBUG;
        in_error_log = false;
    }

    GUX_error *error = GUX_GetErrBuf();
    error->error = 1;
    CopyBounded(error->key, fmt, sizeof(error->key));
    error->argc = 0;

    va_list ap;
    va_start(ap, fmt);
    const char *p = fmt;
    while (*p && error->argc < GUX_ERROR_MAXARGS) {
        if (*p++ != '%') {
            continue;
        }
        Conversion conv = ParseConversion(p);
        p = conv.next;
        auto &arg = error->args[error->argc];
        switch (conv.type) {
        case ArgType::Int:
            arg.value_i = va_arg(ap, int);
            break;
        case ArgType::Long:
            arg.value_l = va_arg(ap, long);
            break;
        case ArgType::LongLong:
            arg.value_ll = va_arg(ap, long long);
            break;
        case ArgType::Double:
            arg.value_f = va_arg(ap, double);
            break;
        case ArgType::Pointer:
            arg.value_ptr = va_arg(ap, void *);
            break;
        case ArgType::String: {
            const char *str = va_arg(ap, const char *);
            CopyBounded(arg.buf, str ? str : "(null)", sizeof(arg.buf));
            break;
        }
        case ArgType::None:
        case ArgType::Percent:
            continue;
        case ArgType::End:
        case ArgType::Unknown:
            /* The type of this argument is unknown, so it cannot be skipped; taking any
               later one would read the wrong type (a crash for a string). Stop here. */
            goto done;
        }
        ++error->argc;
    }
done:
    va_end(ap);

    if (log_it) {
        char text[GUX_ERRBUFSIZE];
        in_error_log = true;
        GUX_GetErrorMsg(text, sizeof(text));
        GUX_LogDebug(GUX_LOG_CATEGORY_ERROR, "%s", text);
        in_error_log = false;
    }
    return -1;
}

char *GUX_GetErrorMsg(char *errstr, int maxlen)
{
    if (!errstr || maxlen <= 0) {
        return errstr;
    }
    *errstr = '\0';
    const GUX_error *error = GUX_GetErrBuf();
    if (!error->error) {
        return errstr;
    }

    char *msg = errstr;
    char *end = errstr + maxlen - 1; /* the terminator's place */
    int argi = 0;
    const char *p = error->key;
    while (*p && msg < end) {
        if (*p != '%') {
            *msg++ = *p++;
            continue;
        }
        Conversion conv = ParseConversion(p + 1);
        p = conv.next;
        if (conv.type == ArgType::End) {
            break;
        }
        if (conv.type == ArgType::Percent) {
            *msg++ = '%';
            continue;
        }
        if (conv.type == ArgType::None || conv.type == ArgType::Unknown || argi >= error->argc) {
            continue; /* nothing stored for it: it prints nothing */
        }
        const auto &arg = error->args[argi++];
        size_t space = (size_t)(end - msg) + 1;
        int len = 0;
        switch (conv.type) {
        case ArgType::Int:
            len = GUX_snprintf(msg, space, conv.spec, arg.value_i);
            break;
        case ArgType::Long:
            len = GUX_snprintf(msg, space, conv.spec, arg.value_l);
            break;
        case ArgType::LongLong:
            len = GUX_snprintf(msg, space, conv.spec, arg.value_ll);
            break;
        case ArgType::Double:
            len = GUX_snprintf(msg, space, conv.spec, arg.value_f);
            break;
        case ArgType::Pointer:
            len = GUX_snprintf(msg, space, conv.spec, arg.value_ptr);
            break;
        case ArgType::String:
            len = GUX_snprintf(msg, space, conv.spec, arg.buf);
            break;
        default:
            break;
        }
        if (len > 0) {
            /* An overrun leaves the cursor on the last byte the formatter could write. */
            msg = (size_t)len < space ? msg + len : end;
        }
    }
    *msg = '\0';
    return errstr;
}

/* One buffer per thread: the text of one thread's error never shows through another's. */
const char *GUX_GetError(void)
{
    static thread_local char errmsg[GUX_ERRBUFSIZE];
    return GUX_GetErrorMsg(errmsg, sizeof(errmsg));
}

void GUX_ClearError(void)
{
    GUX_GetErrBuf()->error = 0;
}

int GUX_Error(GUX_errorcode code)
{
    switch (code) {
    case GUX_ENOMEM:
        return GUX_SetError("Out of memory");
    case GUX_EFREAD:
        return GUX_SetError("Error reading from datastream");
    case GUX_EFWRITE:
        return GUX_SetError("Error writing to datastream");
    case GUX_EFSEEK:
        return GUX_SetError("Error seeking in datastream");
    case GUX_UNSUPPORTED:
        return GUX_SetError("That operation is not supported");
    default:
        return GUX_SetError("Unknown GUX error");
    }
}
