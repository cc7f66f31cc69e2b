// qsort_test.cpp: the portable sort against std::sort, on every element-size variant and on hostile input.
#include <gtest/gtest.h>

#include "GUX.h"

#include <math.h>
#include <string.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

template <size_t N>
struct Record {
    unsigned char bytes[N];
    /* The key is the first byte pair; the rest tags the record so lost ones show. */
    int key() const { return bytes[0] << 8 | bytes[1]; }
};

template <size_t N>
int GUXCALL CompareRecords(const void *a, const void *b)
{
    int ka = static_cast<const Record<N> *>(a)->key();
    int kb = static_cast<const Record<N> *>(b)->key();
    return (ka > kb) - (ka < kb);
}

int GUXCALL CompareInts(const void *a, const void *b)
{
    int x, y;
    memcpy(&x, a, sizeof(x));
    memcpy(&y, b, sizeof(y));
    return (x > y) - (x < y);
}

/* Sorts n records of N bytes placed at byte offset `offset` of a buffer, and compares the
   keys with std::sort and the multiset of records with the input. */
template <size_t N>
void CheckRecords(size_t n, size_t offset, unsigned seed, int key_range)
{
    std::mt19937 rng(seed);
    std::vector<Record<N>> input(n);
    for (size_t i = 0; i < n; ++i) {
        int key = int(rng() % unsigned(key_range));
        input[i].bytes[0] = static_cast<unsigned char>(key >> 8);
        input[i].bytes[1] = static_cast<unsigned char>(key);
        for (size_t j = 2; j < N; ++j) {
            input[i].bytes[j] = static_cast<unsigned char>(rng());
        }
    }
    std::vector<unsigned char> buffer(n * N + offset + 16, 0xEE);
    if (n > 0) {
        memcpy(buffer.data() + offset, input.data(), n * N);
    }
    GUX_qsort(buffer.data() + offset, n, N, CompareRecords<N>);

    std::vector<Record<N>> sorted(n);
    if (n > 0) {
        memcpy(sorted.data(), buffer.data() + offset, n * N);
    }
    for (size_t i = 0; i < offset; ++i) {
        ASSERT_EQ(buffer[i], 0xEE) << "write below the array";
    }
    for (size_t i = offset + n * N; i < buffer.size(); ++i) {
        ASSERT_EQ(buffer[i], 0xEE) << "write past the array";
    }
    auto by_key = [](const Record<N> &a, const Record<N> &b) { return a.key() < b.key(); };
    ASSERT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), by_key)) << "n=" << n << " size=" << N;
    auto bytewise = [](const Record<N> &a, const Record<N> &b) { return memcmp(a.bytes, b.bytes, N) < 0; };
    std::sort(input.begin(), input.end(), bytewise);
    std::sort(sorted.begin(), sorted.end(), bytewise);
    ASSERT_TRUE(n == 0 || memcmp(input.data(), sorted.data(), n * N) == 0) << "records lost or duplicated";
}

struct SortCase {
    size_t count;
    int key_range; /* small ranges give many equal keys */
};
const SortCase kSortCases[] = {
    { 0, 10 }, { 1, 10 }, { 2, 10 }, { 12, 1000 }, { 13, 1000 }, { 13, 1 }, { 41, 1000 }, { 42, 3 },
    { 1000, 65536 }, { 1000, 2 }, { 20000, 65536 }, { 20000, 50 },
};

TEST(QsortTest, FourByteRecordsMatchStdSort)
{
    for (const SortCase &k : kSortCases) {
        CheckRecords<4>(k.count, 0, 1, k.key_range);
    }
}

TEST(QsortTest, TwelveByteRecordsMatchStdSort)
{
    for (const SortCase &k : kSortCases) {
        CheckRecords<12>(k.count, 0, 2, k.key_range);
    }
}

TEST(QsortTest, FiveByteRecordsAtAnOddAddressMatchStdSort)
{
    for (const SortCase &k : kSortCases) {
        CheckRecords<5>(k.count, 1, 3, k.key_range);
        CheckRecords<5>(k.count, 0, 3, k.key_range);
    }
}

TEST(QsortTest, FourByteRecordsAtAnOddAddressUseByteCopies)
{
    CheckRecords<4>(5000, 3, 4, 100);
    CheckRecords<12>(5000, 2, 4, 100);
}

TEST(QsortTest, LargeRecordsUseAHeapTemporary)
{
    CheckRecords<300>(500, 0, 5, 40);
}

TEST(QsortTest, PresortedAndAdversarialOrders)
{
    const size_t n = 50000;
    std::vector<int> orders[4];
    for (size_t i = 0; i < n; ++i) {
        orders[0].push_back(int(i));                       /* ascending */
        orders[1].push_back(int(n - i));                   /* descending */
        orders[2].push_back(int(i % 2 ? i : n - i));       /* organ pipe */
        orders[3].push_back(7);                            /* all equal */
    }
    for (std::vector<int> &v : orders) {
        std::vector<int> expect = v;
        std::sort(expect.begin(), expect.end());
        GUX_qsort(v.data(), v.size(), sizeof(int), CompareInts);
        EXPECT_EQ(v, expect);
    }
}

/* NaN compares neither below nor above anything: a comparator built on < is inconsistent. */
int GUXCALL CompareFloatsNaively(const void *a, const void *b)
{
    float x = *static_cast<const float *>(a);
    float y = *static_cast<const float *>(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

/* Claims every pair is out of order both ways. */
int GUXCALL CompareAlwaysLess(const void *, const void *)
{
    return -1;
}

TEST(QsortTest, InconsistentComparatorsStayInsideTheArray)
{
    std::mt19937 rng(6);
    for (size_t n : { 5, 13, 40, 41, 1000, 30000 }) {
        /* Exact-size heap blocks, so that ASan sees any access outside them. */
        std::vector<float> values(n);
        for (size_t i = 0; i < n; ++i) {
            values[i] = (rng() % 3 == 0) ? NAN : float(int(rng() % 1000) - 500);
        }
        std::vector<float> sorted = values;
        GUX_qsort(sorted.data(), n, sizeof(float), CompareFloatsNaively);
        std::vector<float> before = values, after = sorted;
        auto total = [](const std::vector<float> &v) {
            double s = 0;
            size_t nans = 0;
            for (float f : v) {
                isnan(f) ? ++nans : (s += f, 0);
            }
            return std::make_pair(s, nans);
        };
        EXPECT_EQ(total(before), total(after)) << "elements lost, n=" << n;

        if (n > 1000) {
            continue; /* the final insertion sort is quadratic on such a comparator */
        }
        std::vector<int> junk(n, 1);
        GUX_qsort(junk.data(), n, sizeof(int), CompareAlwaysLess);
        EXPECT_EQ(std::count(junk.begin(), junk.end(), 1), std::ptrdiff_t(n));
    }
}

int GUXCALL CompareIntsWithoutMemory(const void *a, const void *b)
{
    return CompareRecords<300>(a, b);
}

void *GUXCALL FailingMalloc(size_t)
{
    return nullptr;
}

TEST(QsortTest, SortsEvenWhenNoTemporaryCanBeAllocated)
{
    GUX_malloc_func m;
    GUX_calloc_func c;
    GUX_realloc_func r;
    GUX_free_func f;
    GUX_GetMemoryFunctions(&m, &c, &r, &f);
    ASSERT_EQ(GUX_SetMemoryFunctions(FailingMalloc, c, r, f), 0);
    std::mt19937 rng(7);
    std::vector<Record<300>> v(300);
    for (Record<300> &rec : v) {
        rec.bytes[0] = static_cast<unsigned char>(rng());
        rec.bytes[1] = static_cast<unsigned char>(rng());
    }
    GUX_qsort(v.data(), v.size(), sizeof(Record<300>), CompareIntsWithoutMemory);
    EXPECT_EQ(GUX_SetMemoryFunctions(m, c, r, f), 0);
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end(), [](const Record<300> &a, const Record<300> &b) { return a.key() < b.key(); }));
}

TEST(QsortTest, NullArgumentsDoNothing)
{
    int v[3] = { 3, 2, 1 };
    GUX_qsort(nullptr, 3, sizeof(int), CompareInts);
    GUX_qsort(v, 3, sizeof(int), nullptr);
    GUX_qsort(v, 3, 0, CompareInts);
    EXPECT_EQ(v[0], 3);
}

} // namespace
