/* bench_rwops.cpp: small reads through a file stream against C stdio, and the data queue
   against a plain memcpy ring buffer. */
#include "GUX.h"
#include "GUX_dataqueue.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Each read benchmark walks one generated file over and over, through a GUX_RWops or a FILE, and
// goes back to the start when the data runs out, so any iteration count works. TestFile writes
// that file on its first call, before a timed loop begins, and later calls only return its path.
// The queue benchmark and its Ring rival both store three chunks first, then write one and read
// one per iteration, so the backlog swings between three and four chunks.
constexpr size_t kFileSize = 1 << 20;

const std::string &TestFile()
{
    static const std::string path = [] {
        std::string p = "/tmp/gux_bench_rwops_" + std::to_string(getpid()) + ".bin";
        FILE *f = std::fopen(p.c_str(), "wb");
        std::vector<unsigned char> bytes(kFileSize);
        for (size_t i = 0; i < kFileSize; ++i) {
            // The cast keeps the low 8 bits: i = 9 gives 279, which is stored as 23.
            bytes[i] = (unsigned char)(i * 31);
        }
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return p;
    }();
    return path;
}

struct RemoveTestFile {
    ~RemoveTestFile() { std::remove(TestFile().c_str()); }
} remove_test_file;

void GUX_ReadU8_File(benchmark::State &state)
{
    GUX_RWops *rw = GUX_RWFromFile(TestFile().c_str(), "rb");
    size_t pos = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GUX_ReadU8(rw));
        // Counting the reads finds the end without testing the returned byte: the seek comes right
        // after read number 1,048,576, so no read starts past the data.
        if (++pos == kFileSize) {
            rw->seek(rw, 0, GUX_SEEK_FROM_START);
            pos = 0;
        }
    }
    rw->close(rw);
    state.SetBytesProcessed(state.iterations());
}
BENCHMARK(GUX_ReadU8_File);

void Stdio_fgetc(benchmark::State &state)
{
    FILE *f = std::fopen(TestFile().c_str(), "rb");
    size_t pos = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::fgetc(f));
        if (++pos == kFileSize) {
            std::fseek(f, 0, SEEK_SET);
            pos = 0;
        }
    }
    std::fclose(f);
    state.SetBytesProcessed(state.iterations());
}
BENCHMARK(Stdio_fgetc);

void GUX_RWread_File(benchmark::State &state)
{
    const size_t n = (size_t)state.range(0);
    GUX_RWops *rw = GUX_RWFromFile(TestFile().c_str(), "rb");
    unsigned char buf[8];
    for (auto _ : state) {
        // One item of n bytes is asked for, so a partial item counts as a failure. With n = 3 the
        // file holds 349,525 whole items and one spare byte; the read after those fails, and that
        // iteration rewinds instead of delivering data.
        if (rw->read(rw, buf, n, 1) != 1) {
            rw->seek(rw, 0, GUX_SEEK_FROM_START);
        }
        benchmark::DoNotOptimize(buf);
    }
    rw->close(rw);
    state.SetBytesProcessed(state.iterations() * (int64_t)n);
}
BENCHMARK(GUX_RWread_File)->DenseRange(1, 4);

void Stdio_fread(benchmark::State &state)
{
    const size_t n = (size_t)state.range(0);
    FILE *f = std::fopen(TestFile().c_str(), "rb");
    unsigned char buf[8];
    for (auto _ : state) {
        if (std::fread(buf, n, 1, f) != 1) {
            // fseek also clears the end-of-file state left by the failed fread.
            std::fseek(f, 0, SEEK_SET);
        }
        benchmark::DoNotOptimize(buf);
    }
    std::fclose(f);
    state.SetBytesProcessed(state.iterations() * (int64_t)n);
}
BENCHMARK(Stdio_fread)->DenseRange(1, 4);

/* A fixed ring of bytes: the least a FIFO can cost. */
class Ring {
public:
    explicit Ring(size_t capacity) : data_(capacity) {}
    void Write(const unsigned char *src, size_t len)
    {
        // The copy is split where the storage ends. With 10 bytes of storage, tail_ at 8 and len
        // 5, first is 2, the other 3 bytes go to the front, and tail_ becomes 3. When nothing
        // wraps, the second memcpy copies 0 bytes.
        const size_t first = std::min(len, data_.size() - tail_);
        std::memcpy(data_.data() + tail_, src, first);
        std::memcpy(data_.data(), src + first, len - first);
        tail_ = (tail_ + len) % data_.size();
    }
    void Read(unsigned char *dst, size_t len)
    {
        const size_t first = std::min(len, data_.size() - head_);
        std::memcpy(dst, data_.data() + head_, first);
        std::memcpy(dst + first, data_.data(), len - first);
        head_ = (head_ + len) % data_.size();
    }

private:
    std::vector<unsigned char> data_;
    // Both offsets stay below data_.size(). They are equal when the ring is empty and also when it
    // is full, so callers must keep count and never store more than the capacity or read more than
    // was written.
    size_t head_ = 0, tail_ = 0;
};

/* Each iteration queues one chunk and takes one chunk out, with a standing backlog of a few
   chunks, as the audio callback does. */
void GUX_DataQueue_WriteRead(benchmark::State &state)
{
    const size_t chunk = (size_t)state.range(0);
    std::vector<unsigned char> in(chunk, 0x5A), out(chunk);
    GUX_DataQueue *q = GUX_NewDataQueue(8192, 8192 * 4);
    for (int i = 0; i < 3; ++i) {
        GUX_WriteToDataQueue(q, in.data(), chunk);
    }
    for (auto _ : state) {
        GUX_WriteToDataQueue(q, in.data(), chunk);
        GUX_ReadFromDataQueue(q, out.data(), chunk);
        benchmark::DoNotOptimize(out.data());
    }
    GUX_FreeDataQueue(q);
    state.SetBytesProcessed(state.iterations() * (int64_t)chunk);
}
BENCHMARK(GUX_DataQueue_WriteRead)->Arg(64)->Arg(1024)->Arg(4096)->Arg(16384);

void MemcpyRing_WriteRead(benchmark::State &state)
{
    const size_t chunk = (size_t)state.range(0);
    std::vector<unsigned char> in(chunk, 0x5A), out(chunk);
    // 65,536 bytes is exactly the peak backlog of the largest run: four chunks of 16,384.
    Ring ring(8192 * 8);
    for (int i = 0; i < 3; ++i) {
        ring.Write(in.data(), chunk);
    }
    for (auto _ : state) {
        ring.Write(in.data(), chunk);
        ring.Read(out.data(), chunk);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)chunk);
}
BENCHMARK(MemcpyRing_WriteRead)->Arg(64)->Arg(1024)->Arg(4096)->Arg(16384);

} // namespace

BENCHMARK_MAIN();
