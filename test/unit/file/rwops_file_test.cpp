/* rwops_file_test.cpp: file streams: opening modes, the read-ahead buffer against seeks and
   writes, error messages, and agreement with a memory stream over random operations. */
#include "GUX.h"
#include "file/rwops_lockstep.h"
#include "file/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

using FileStream = TempDir;

/* Bytes whose value tells their offset apart well beyond the read-ahead size. */
std::string Pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) {
        s[i] = (char)((i * 7 + i / 251) & 0xFF);
    }
    return s;
}

TEST_F(FileStream, MissingNameOrModeIsRefused)
{
    const std::string file = Path("x");
    const struct {
        const char *file;
        const char *mode;
    } cases[] = {{nullptr, "rb"}, {"", "rb"}, {file.c_str(), nullptr}, {file.c_str(), ""}};
    for (const auto &c : cases) {
        GUX_ClearError();
        EXPECT_EQ(GUX_RWFromFile(c.file, c.mode), nullptr);
        EXPECT_STREQ(GUX_GetError(), "GUX_RWFromFile(): No file or no mode specified");
    }
}

TEST_F(FileStream, ModeWithoutAccessFailsSilently)
{
    WriteFile("f", "hello");
    GUX_ClearError();
    EXPECT_EQ(GUX_RWFromFile(Path("f").c_str(), "q"), nullptr);
    EXPECT_STREQ(GUX_GetError(), "");
}

/* For each mode: open, read up to 5 bytes, write "XY", close; then the file's content. Every
   mode is tried on an existing file holding "hello" and on a missing one. */
TEST_F(FileStream, ModesGiveTheirAccessAndDisposition)
{
    const struct {
        const char *mode;
        bool opens_existing;
        size_t read_existing; /* bytes read from "hello" */
        size_t writes;        /* objects the write reports */
        const char *after_existing;
        bool opens_missing;
        const char *after_missing;
    } cases[] = {
        {"rb", true, 5, 0, "hello", false, nullptr},
        {"r+", true, 5, 1, "helloXY", false, nullptr},
        {"rw", true, 5, 1, "helloXY", false, nullptr}, /* r's disposition with both rights */
        {"wb", true, 0, 1, "XY", true, "XY"},
        {"w+", true, 0, 1, "XY", true, "XY"},
        {"a", true, 0, 1, "helloXY", true, "XY"},
        {"a+", true, 5, 1, "helloXY", true, "XY"},
        {"ra", false, 0, 0, "hello", false, nullptr}, /* contradictory dispositions */
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        for (const bool existing : {true, false}) {
            std::filesystem::remove(dir_ / "f");
            if (existing) {
                WriteFile("f", "hello");
            }
            GUX_ClearError();
            GUX_RWops *rw = GUX_RWFromFile(Path("f").c_str(), c.mode);
            if (!(existing ? c.opens_existing : c.opens_missing)) {
                EXPECT_EQ(rw, nullptr);
                EXPECT_EQ(std::string(GUX_GetError()), "Couldn't open " + Path("f"));
                continue;
            }
            ASSERT_NE(rw, nullptr) << GUX_GetError();
            EXPECT_EQ(rw->type, GUX_RWOPS_WINFILE);
            char buf[8] = {};
            EXPECT_EQ(rw->read(rw, buf, 1, 5), existing ? c.read_existing : 0u);
            EXPECT_EQ(rw->write(rw, "XY", 2, 1), c.writes);
            EXPECT_EQ(rw->close(rw), 0);
            EXPECT_EQ(ReadFile("f"), existing ? c.after_existing : c.after_missing);
        }
    }
}

TEST_F(FileStream, TellAccountsForTheReadAhead)
{
    WriteFile("f", Pattern(3000));
    GUX_RWops *rw = GUX_RWFromFile(Path("f").c_str(), "rb");
    ASSERT_NE(rw, nullptr);
    char buf[4];
    ASSERT_EQ(rw->read(rw, buf, 1, 3), 3u);
    EXPECT_EQ(rw->seek(rw, 0, GUX_SEEK_FROM_CURRENT), 3);
    ASSERT_EQ(rw->read(rw, buf, 1, 2), 2u);
    EXPECT_EQ(std::string(buf, 2), Pattern(5).substr(3));
    EXPECT_EQ(rw->seek(rw, -2, GUX_SEEK_FROM_CURRENT), 3);
    EXPECT_EQ(rw->size(rw), 3000);
    rw->close(rw);
}

/* A refused or failed seek must leave the buffered bytes as the next ones to read. */
TEST_F(FileStream, FailedSeekKeepsTheReadAhead)
{
    WriteFile("f", Pattern(3000));
    const struct {
        Sint64 offset;
        int whence;
        const char *error_prefix;
    } cases[] = {
        {0, 3, "windows_file_seek: Unknown value for 'whence'"},
        {0, -1, "windows_file_seek: Unknown value for 'whence'"},
        {-100, GUX_SEEK_FROM_START, "windows_file_seek: "},
        {-100, GUX_SEEK_FROM_CURRENT, "windows_file_seek: "},
        {GUX_MIN_SINT64, GUX_SEEK_FROM_CURRENT, "windows_file_seek: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " whence " << c.whence);
        GUX_RWops *rw = GUX_RWFromFile(Path("f").c_str(), "rb");
        ASSERT_NE(rw, nullptr);
        char buf[4];
        ASSERT_EQ(rw->read(rw, buf, 1, 3), 3u);
        EXPECT_EQ(rw->seek(rw, c.offset, c.whence), -1);
        EXPECT_EQ(std::string(GUX_GetError()).rfind(c.error_prefix, 0), 0u) << GUX_GetError();
        ASSERT_EQ(rw->read(rw, buf, 1, 2), 2u);
        EXPECT_EQ(std::string(buf, 2), Pattern(5).substr(3));
        EXPECT_EQ(rw->seek(rw, 0, GUX_SEEK_FROM_CURRENT), 5);
        rw->close(rw);
    }
}

TEST_F(FileStream, WriteAfterReadLandsAtTheReader)
{
    WriteFile("f", "abcdefghij");
    GUX_RWops *rw = GUX_RWFromFile(Path("f").c_str(), "r+");
    ASSERT_NE(rw, nullptr);
    char buf[8] = {};
    ASSERT_EQ(rw->read(rw, buf, 1, 3), 3u);
    EXPECT_EQ(rw->write(rw, "XY", 1, 2), 2u);
    ASSERT_EQ(rw->read(rw, buf, 1, 2), 2u);
    EXPECT_EQ(std::string(buf, 2), "fg");
    rw->close(rw);
    EXPECT_EQ(ReadFile("f"), "abcXYfghij");
}

TEST_F(FileStream, AppendWritesAtTheEndAfterReading)
{
    WriteFile("f", "abcdefghij");
    GUX_RWops *rw = GUX_RWFromFile(Path("f").c_str(), "a+");
    ASSERT_NE(rw, nullptr);
    char buf[4];
    ASSERT_EQ(rw->read(rw, buf, 1, 3), 3u);
    EXPECT_EQ(rw->write(rw, "Z", 1, 1), 1u);
    EXPECT_EQ(rw->seek(rw, 2, GUX_SEEK_FROM_START), 2);
    EXPECT_EQ(rw->write(rw, "W", 1, 1), 1u);
    rw->close(rw);
    EXPECT_EQ(ReadFile("f"), "abcdefghijZW");
}

/* Requests that straddle the buffered bytes and the file, below and above the read-ahead
   size, and a trailing partial object at the end. */
TEST_F(FileStream, ReadsMixBufferedAndDirectBytes)
{
    const std::string content = Pattern(3000);
    WriteFile("f", content);
    const struct {
        size_t first;       /* bytes read first, leaving read-ahead behind */
        size_t size, count; /* then this request */
        size_t objects;     /* objects it returns */
        Sint64 position;    /* where it leaves the stream */
    } cases[] = {
        {1, 1, 2000, 2000, 2001}, /* mostly direct */
        {1, 1, 1023, 1023, 1024}, /* buffered remainder exactly */
        {1, 1, 1024, 1024, 1025}, /* remainder plus a new buffer */
        {10, 100, 5, 5, 510},
        {2990, 3, 4, 3, 3000}, /* 10 bytes left: 3 whole objects, the partial one consumed */
        {3000, 1, 5, 0, 3000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.size << " x " << c.count);
        GUX_RWops *rw = GUX_RWFromFile(Path("f").c_str(), "rb");
        ASSERT_NE(rw, nullptr);
        std::string head(c.first, '\0');
        ASSERT_EQ(rw->read(rw, head.data(), 1, c.first), c.first);
        std::string buf(c.size * c.count, '\0');
        EXPECT_EQ(rw->read(rw, buf.data(), c.size, c.count), c.objects);
        EXPECT_EQ(buf.substr(0, c.objects * c.size), content.substr(c.first, c.objects * c.size));
        EXPECT_EQ(rw->seek(rw, 0, GUX_SEEK_FROM_CURRENT), c.position);
        rw->close(rw);
    }
}

TEST_F(FileStream, RefusedRequestsMoveNothing)
{
    WriteFile("f", "abcdef");
    GUX_RWops *rw = GUX_RWFromFile(Path("f").c_str(), "r+");
    ASSERT_NE(rw, nullptr);
    char buf[8];
    const size_t half = SIZE_MAX / 2 + 1; /* half * 2 wraps to 0 */
    EXPECT_EQ(rw->read(rw, buf, half, 2), 0u);
    EXPECT_EQ(rw->write(rw, buf, half, 2), 0u);
    EXPECT_EQ(rw->read(rw, buf, 0, 4), 0u);
    EXPECT_EQ(rw->write(rw, buf, 0, 4), 0u);
    EXPECT_EQ(rw->write(rw, buf, 4, 0), 0u);
    EXPECT_EQ(rw->seek(rw, 0, GUX_SEEK_FROM_CURRENT), 0);
    rw->close(rw);
    EXPECT_EQ(ReadFile("f"), "abcdef");
}

TEST_F(FileStream, OperationsOnNoStream)
{
    WriteFile("f", "abc");
    GUX_RWops *rw = GUX_RWFromFile(Path("f").c_str(), "rb");
    ASSERT_NE(rw, nullptr);
    char buf[4];
    EXPECT_EQ(rw->seek(nullptr, 0, GUX_SEEK_FROM_START), -1);
    EXPECT_STREQ(GUX_GetError(), "windows_file_seek: invalid context/file not opened");
    EXPECT_EQ(rw->size(nullptr), -1);
    EXPECT_STREQ(GUX_GetError(), "windows_file_size: invalid context/file not opened");
    EXPECT_EQ(rw->read(nullptr, buf, 1, 1), 0u);
    EXPECT_EQ(rw->write(nullptr, buf, 1, 1), 0u);
    EXPECT_EQ(rw->close(nullptr), 0);
    rw->close(rw);
}

/* The read-ahead buffer must be invisible: a file stream and a memory stream over the same
   bytes give the same results for any sequence of operations. */
TEST_F(FileStream, AgreesWithMemoryStream)
{
    for (const size_t memsize : {1u, 100u, 1023u, 1024u, 1025u, 5000u}) {
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(testing::Message() << "size " << memsize << " seed " << seed);
            std::mt19937 rng(seed * 7919 + (uint32_t)memsize);
            std::string block(memsize, '\0');
            for (char &c : block) {
                c = (char)rng();
            }
            WriteFile("f", block);
            GUX_RWops *file = GUX_RWFromFile(Path("f").c_str(), "r+");
            ASSERT_NE(file, nullptr);
            GUX_RWops *mem = GUX_RWFromMem(block.data(), (int)memsize);
            ASSERT_NE(mem, nullptr);
            char why[256] = {};
            auto next = [&rng] { return (uint32_t)rng(); };
            EXPECT_TRUE(rwops_lockstep::Run(file, mem, memsize, next, 400, why, sizeof(why))) << why;
            EXPECT_TRUE(rwops_lockstep::SameContent(file, reinterpret_cast<const Uint8 *>(block.data()), memsize,
                                                    why, sizeof(why)))
                << why;
            file->close(file);
            mem->close(mem);
        }
    }
}

} // namespace
