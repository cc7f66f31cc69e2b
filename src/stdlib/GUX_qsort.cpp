/* GUX_qsort.cpp: the portable in-place sort: quicksort down to short ranges, then one insertion sort. */
#include "GUX_internal.h"

#include <string.h>

namespace {

/* Ranges of this many elements or fewer are left to the final insertion sort. */
constexpr size_t kShortRange = 12;
/* Up to this distance between the ends the pivot is a plain median of three. */
constexpr size_t kNintherDistance = 40;
/* Pivot and insertion temporaries up to this size live on the stack. */
constexpr size_t kStackElement = 256;

/* How elements are moved: one 4-byte word, a run of 4-byte words, or bytes. The word forms
   are used only on a 4-byte aligned base; memcpy keeps them free of aliasing assumptions. */
struct Word {
    size_t size;
    void copy(char *d, const char *s) const { memcpy(d, s, 4); }
    void swap(char *a, char *b) const
    {
        Uint32 t;
        memcpy(&t, a, 4);
        memcpy(a, b, 4);
        memcpy(b, &t, 4);
    }
};

struct Words {
    size_t size;
    void copy(char *d, const char *s) const
    {
        for (size_t i = 0; i < size; i += 4) {
            memcpy(d + i, s + i, 4);
        }
    }
    void swap(char *a, char *b) const
    {
        for (size_t i = 0; i < size; i += 4) {
            Uint32 t;
            memcpy(&t, a + i, 4);
            memcpy(a + i, b + i, 4);
            memcpy(b + i, &t, 4);
        }
    }
};

struct Bytes {
    size_t size;
    void copy(char *d, const char *s) const
    {
        for (size_t i = 0; i < size; ++i) {
            d[i] = s[i];
        }
    }
    void swap(char *a, char *b) const
    {
        for (size_t i = 0; i < size; ++i) {
            char t = a[i];
            a[i] = b[i];
            b[i] = t;
        }
    }
};

template <class Mover>
struct Sorter {
    char *base;
    Mover m;
    GUX_CompareCallback compare;

    char *at(size_t i) const { return base + i * m.size; }
    bool less(size_t i, size_t j) const { return compare(at(i), at(j)) < 0; }

    /* Puts elements i <= j <= k in order and leaves the median at j. */
    void order3(size_t i, size_t j, size_t k) const
    {
        if (less(j, i)) {
            m.swap(at(i), at(j));
        }
        if (less(k, j)) {
            m.swap(at(j), at(k));
            if (less(j, i)) {
                m.swap(at(i), at(j));
            }
        }
    }

    /* Chooses the pivot of [lo, hi] and returns its index. */
    size_t pivot(size_t lo, size_t hi) const
    {
        size_t span = hi - lo;
        size_t mid = lo + span / 2;
        if (span <= kNintherDistance) {
            order3(lo, mid, hi);
        } else {
            size_t d = span / 8;
            order3(lo, lo + d, lo + 2 * d);
            order3(mid - d, mid, mid + d);
            order3(hi - 2 * d, hi - d, hi);
            order3(lo + d, mid, hi - d);
        }
        return mid;
    }

    /* Splits [lo, hi] into [lo, result] and [result + 1, hi], both non-empty, the first
       holding no element above the pivot and the second none below. The scans are bounded
       by the range, not by sentinels, so that a comparator that contradicts itself can
       only misorder, never run outside the array. */
    size_t partition(size_t lo, size_t hi, char *pivot_value) const
    {
        m.copy(pivot_value, at(pivot(lo, hi)));
        size_t i = lo;
        size_t j = hi;
        for (;;) {
            while (i < hi && compare(at(i), pivot_value) < 0) {
                ++i;
            }
            while (j > lo && compare(pivot_value, at(j)) < 0) {
                --j;
            }
            if (i >= j) {
                break;
            }
            m.swap(at(i), at(j));
            ++i;
            --j;
        }
        /* With a consistent comparator j < hi already; this keeps both sides non-empty. */
        return j < hi ? j : hi - 1;
    }

    void quicksort(size_t n, char *pivot_value) const
    {
        struct Range {
            size_t lo, hi;
        };
        /* The larger side is the one pushed, so each pending range is at most half of the
           one below it: one entry per bit of size_t is enough for any input. */
        Range stack[sizeof(size_t) * 8];
        size_t depth = 0;
        size_t lo = 0;
        size_t hi = n - 1;
        for (;;) {
            size_t split = partition(lo, hi, pivot_value);
            size_t left = split - lo + 1;
            size_t right = hi - split;
            bool left_long = left > kShortRange;
            bool right_long = right > kShortRange;
            if (left_long && right_long) {
                if (left >= right) {
                    stack[depth++] = { lo, split };
                    lo = split + 1;
                } else {
                    stack[depth++] = { split + 1, hi };
                    hi = split;
                }
            } else if (left_long) {
                hi = split;
            } else if (right_long) {
                lo = split + 1;
            } else if (depth > 0) {
                --depth;
                lo = stack[depth].lo;
                hi = stack[depth].hi;
            } else {
                return;
            }
        }
    }

    void insertion_sort(size_t n, char *tmp) const
    {
        /* The smallest of the first few goes to the front: after the quicksort phase it is
           the smallest of all, and the inner loop below rarely reaches index 0. */
        size_t limit = n < kShortRange ? n : kShortRange;
        size_t smallest = 0;
        for (size_t i = 1; i < limit; ++i) {
            if (less(i, smallest)) {
                smallest = i;
            }
        }
        if (smallest != 0) {
            m.swap(at(0), at(smallest));
        }
        for (size_t i = 1; i < n; ++i) {
            if (!less(i, i - 1)) {
                continue;
            }
            m.copy(tmp, at(i));
            size_t j = i;
            do {
                m.copy(at(j), at(j - 1));
                --j;
            } while (j > 0 && compare(tmp, at(j - 1)) < 0);
            m.copy(at(j), tmp);
        }
    }

    /* Used only when no temporary element can be had: in place, swaps only. */
    void heapsort(size_t n) const
    {
        auto sift = [this](size_t root, size_t end) {
            for (;;) {
                size_t child = 2 * root + 1;
                if (child >= end) {
                    return;
                }
                if (child + 1 < end && less(child, child + 1)) {
                    ++child;
                }
                if (!less(root, child)) {
                    return;
                }
                m.swap(at(root), at(child));
                root = child;
            }
        };
        for (size_t i = n / 2; i-- > 0;) {
            sift(i, n);
        }
        for (size_t end = n; end-- > 1;) {
            m.swap(at(0), at(end));
            sift(0, end);
        }
    }

    void sort(size_t n) const
    {
        char stack_tmp[kStackElement];
        char *tmp = stack_tmp;
        if (m.size > sizeof(stack_tmp)) {
            tmp = static_cast<char *>(GUX_malloc(m.size));
            if (!tmp) {
                heapsort(n);
                return;
            }
        }
        if (n > kShortRange) {
            quicksort(n, tmp);
        }
        insertion_sort(n, tmp);
        if (tmp != stack_tmp) {
            GUX_free(tmp);
        }
    }
};

template <class Mover>
void Sort(void *base, size_t nmemb, size_t size, GUX_CompareCallback compare)
{
    Sorter<Mover>{ static_cast<char *>(base), Mover{ size }, compare }.sort(nmemb);
}

} // namespace

void GUX_qsort(void *base, size_t nmemb, size_t size, GUX_CompareCallback compare)
{
    if (nmemb < 2 || size == 0 || !base || !compare) {
        return;
    }
    bool aligned = (reinterpret_cast<uintptr_t>(base) & 3) == 0;
    if (aligned && size == 4) {
        Sort<Word>(base, nmemb, size, compare);
    } else if (aligned && (size & 3) == 0) {
        Sort<Words>(base, nmemb, size, compare);
    } else {
        Sort<Bytes>(base, nmemb, size, compare);
    }
}
