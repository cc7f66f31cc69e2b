/* temp_dir.h: a fresh directory per test for the file-stream tests, removed afterwards. */
#ifndef temp_dir_h_
#define temp_dir_h_

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

class TempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        /* The process id keeps concurrent runs of several builds apart. */
        std::string name = std::string("gux_file_") + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" +
                           info->name();
        for (char &c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        dir_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    /* UTF-8 path of a file in the directory. */
    std::string Path(const char *leaf) const
    {
        const auto s = (dir_ / leaf).u8string();
        return std::string(s.begin(), s.end());
    }
    void WriteFile(const char *leaf, const std::string &content) const
    {
        std::ofstream(dir_ / leaf, std::ios::binary) << content;
    }
    std::string ReadFile(const char *leaf) const
    {
        std::ifstream in(dir_ / leaf, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path dir_;
};

#endif /* temp_dir_h_ */
