/* GUX_error_c.h: the per-thread error record and the formatting of a stored error. */
#ifndef GUX_error_c_h_
#define GUX_error_c_h_

#include "GUX_internal.h"

enum {
    GUX_ERRBUFSIZE = 1024, /* retrieval buffer of GUX_GetError, per thread */
    GUX_ERROR_KEYSIZE = 128, /* key and string arguments keep at most 127 characters */
    GUX_ERROR_MAXARGS = 5
};

/* The record holds the format and its converted arguments; the text is built when read. */
struct GUX_error {
    int error; /* 1 while an error is set */
    char key[GUX_ERROR_KEYSIZE];
    int argc;
    union {
        void *value_ptr;
        int value_i;
        long value_l;
        long long value_ll; /* "%ll" conversions: stored whole so later arguments stay aligned */
        double value_f;
        char buf[GUX_ERROR_KEYSIZE];
    } args[GUX_ERROR_MAXARGS];
};

/* Formats the calling thread's error into errstr (always terminated when maxlen > 0);
   an empty string when no error is set. Returns errstr. */
char *GUX_GetErrorMsg(char *errstr, int maxlen);

#endif /* GUX_error_c_h_ */
