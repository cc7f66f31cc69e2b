// bench_qsort.cpp: GUX_qsort against the C library's qsort and std::sort on ints and 32-byte records.
#include <benchmark/benchmark.h>

#include "GUX.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

struct Record {
    Uint32 key;
    char payload[28];
};
// The benchmark names and the comparison function chosen in Sort rely on this size, so unexpected
// padding must stop the build.
static_assert(sizeof(Record) == 32, "32-byte records");

int GUXCALL CompareInt(const void *a, const void *b)
{
    int x = *static_cast<const int *>(a), y = *static_cast<const int *>(b);
    // Gives -1, 0 or 1 without subtracting: x - y would overflow for values such as 2000000000 and
    // -2000000000.
    return (x > y) - (x < y);
}

int GUXCALL CompareRecord(const void *a, const void *b)
{
    Uint32 x = static_cast<const Record *>(a)->key, y = static_cast<const Record *>(b)->key;
    // Keys are unsigned, so a plain difference would wrap: 1 - 2 becomes a huge positive number
    // instead of a negative one.
    return (x > y) - (x < y);
}

// Declared without a general body, so an element type with no specialisation fails at link time.
template <class T>
std::vector<T> RandomInput(size_t n);

template <>
std::vector<int> RandomInput<int>(size_t n)
{
    // The fixed seed gives each sorter the same input order, so their times are comparable.
    std::mt19937 rng(42);
    std::vector<int> v(n);
    for (int &x : v) {
        x = int(rng());
    }
    return v;
}

template <>
std::vector<Record> RandomInput<Record>(size_t n)
{
    std::mt19937 rng(42);
    std::vector<Record> v(n);
    for (Record &r : v) {
        r.key = rng();
        // The payload is derived from the key's low byte, so a record's bytes stay recognisably
        // tied to its key.
        memset(r.payload, int(r.key & 0xFF), sizeof(r.payload));
    }
    return v;
}

// These overloads let the one lambda given to std::sort serve both element types.
inline int Key(const int &x) { return x; }
inline Uint32 Key(const Record &r) { return r.key; }

enum Sorter { kGUX, kLibc, kStd };

template <class T, Sorter S>
void Sort(benchmark::State &state)
{
    const std::vector<T> input = RandomInput<T>(size_t(state.range(0)));
    std::vector<T> work(input.size());
    // Chosen by size alone: 4-byte elements get CompareInt and the 32-byte ones CompareRecord. A
    // further element type would need its own case.
    int (*compare)(const void *, const void *) = sizeof(T) == sizeof(int) ? CompareInt : CompareRecord;
    for (auto _ : state) {
        state.PauseTiming();
        // Restores the unsorted order, since otherwise later passes would sort sorted data. The
        // sizes match, so the copy reuses the storage, and it runs with the timer paused.
        work = input;
        state.ResumeTiming();
        // The choice is made at compile time, so no branch on S is left in the timed loop.
        if constexpr (S == kGUX) {
            GUX_qsort(work.data(), work.size(), sizeof(T), compare);
        } else if constexpr (S == kLibc) {
            qsort(work.data(), work.size(), sizeof(T), compare);
        } else {
            std::sort(work.begin(), work.end(), [](const T &a, const T &b) { return Key(a) < Key(b); });
        }
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK_TEMPLATE(Sort, int, kGUX)->Name("ints/GUX_qsort")->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Sort, int, kLibc)->Name("ints/glibc_qsort")->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Sort, int, kStd)->Name("ints/std_sort")->Arg(1000000)->Unit(benchmark::kMillisecond);
// A tenth as many records as ints, so the data comes to 3.2 MB against 4 MB.
BENCHMARK_TEMPLATE(Sort, Record, kGUX)->Name("records32/GUX_qsort")->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Sort, Record, kLibc)->Name("records32/glibc_qsort")->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Sort, Record, kStd)->Name("records32/std_sort")->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
