/* GUX_stdlib.cpp: integer and ASCII character-class functions that ignore the C locale. */
#include "GUX_internal.h"

int GUX_abs(int x)
{
    /* The negation happens in unsigned arithmetic, so the most negative int maps to itself
       instead of overflowing. */
    return x < 0 ? int(0u - unsigned(x)) : x;
}

int GUX_isdigit(int x)
{
    return x >= '0' && x <= '9';
}

int GUX_isspace(int x)
{
    return (x >= '\t' && x <= '\r') || x == ' ';
}

int GUX_toupper(int x)
{
    return (x >= 'a' && x <= 'z') ? x - ('a' - 'A') : x;
}

int GUX_tolower(int x)
{
    return (x >= 'A' && x <= 'Z') ? x + ('a' - 'A') : x;
}
