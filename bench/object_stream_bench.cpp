// Writing and reading a million 32-bit values (one by one and as one vector) and a hundred thousand
// short strings through object streams over the memory buffer and over a file, beside memcpy and
// fwrite/fread of the same bytes, and a plain loop of the same values.
#include "base/io/ifstream.h"
#include "base/io/istream.h"
#include "base/io/mem_buf.h"
#include "base/io/ofstream.h"
#include "base/io/stream_values.h"
#include "base/io/value_containers.h"
#include "base/log/log_settings.h"
#include "base/log/log_stream.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t value_count = 1'000'000;
constexpr std::size_t string_count = 100'000;

const std::vector<std::string>& short_strings()
{
    static const std::vector<std::string> strings = [] {
        std::vector<std::string> result;
        for (std::size_t i = 0; i < string_count; ++i)
            result.push_back("object_" + std::to_string(i));
        return result;
    }();
    return strings;
}

std::string temp_path(const char* name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/kovra-bench-" + std::to_string(::getpid()) + "-" + name;
}

// The file rows open two files per iteration: the streams' "file opened" records (info, level
// 5, into the log file in the current folder) stay out while they run.
class QuietFileOpenings {
public:
    QuietFileOpenings()
    {
        const std::lock_guard lock(kovra::log_lock());
        kovra::LogChannelSettings& io = kovra::log_settings("kovra.io");
        m_saved = io;
        io.lower(4, 5);
    }
    ~QuietFileOpenings()
    {
        const std::lock_guard lock(kovra::log_lock());
        kovra::log_settings("kovra.io") = m_saved;
    }
    QuietFileOpenings(const QuietFileOpenings&) = delete;
    QuietFileOpenings& operator=(const QuietFileOpenings&) = delete;

private:
    kovra::LogChannelSettings m_saved;
};

void write_values(kovra::io::OStream& out)
{
    for (std::uint32_t i = 0; i < value_count; ++i)
        kovra::io::write_u32(out, i);
}

void read_values(kovra::io::IStream& in)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < value_count; ++i)
        kovra::io::read_u32(in, value);
    benchmark::DoNotOptimize(value);
}

void write_strings(kovra::io::OStream& out)
{
    for (const auto& text : short_strings())
        kovra::io::write_string(out, text);
}

void read_strings(kovra::io::IStream& in)
{
    std::string text;
    for (std::size_t i = 0; i < string_count; ++i)
        kovra::io::read_string(in, text);
    benchmark::DoNotOptimize(text);
}

void BM_MemBufValues(benchmark::State& state)
{
    for (auto _ : state) {
        kovra::io::MemBuf buffer;
        kovra::io::OStream out(&buffer);
        write_values(out);
        kovra::io::IStream in(&buffer);
        read_values(in);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * value_count * 4 * 2));
}

// The same values as one vector, written and read as a u32 container (count, then the values).
void BM_MemBufValueVector(benchmark::State& state)
{
    std::vector<std::uint32_t> values(value_count);
    for (std::uint32_t i = 0; i < value_count; ++i)
        values[i] = i;
    std::vector<std::uint32_t> back;
    for (auto _ : state) {
        kovra::io::MemBuf buffer;
        kovra::io::OStream out(&buffer);
        kovra::io::write_u32_container(out, values);
        kovra::io::IStream in(&buffer);
        kovra::io::read_u32_container(in, back);
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * value_count * 4 * 2));
}

void BM_MemBufStrings(benchmark::State& state)
{
    for (auto _ : state) {
        kovra::io::MemBuf buffer;
        kovra::io::OStream out(&buffer);
        write_strings(out);
        kovra::io::IStream in(&buffer);
        read_strings(in);
    }
}

void BM_MemcpyValues(benchmark::State& state)
{
    std::vector<std::uint32_t> source(value_count);
    for (std::uint32_t i = 0; i < value_count; ++i)
        source[i] = i;
    std::vector<char> target(value_count * 4);
    std::vector<std::uint32_t> back(value_count);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), target.size());
        std::memcpy(back.data(), target.data(), target.size());
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * value_count * 4 * 2));
}

// The floor of any value-at-a-time copy: the same values one by one through a plain loop that keeps
// its position in a local pointer and checks the room left before each value, as the streams do;
// the call for a full buffer (never taken here) keeps the compiler from turning it into one copy.
[[gnu::noinline]] bool plain_loop_full(std::vector<char>& target)
{
    benchmark::DoNotOptimize(target.data());
    return false;
}

void BM_PlainValueLoop(benchmark::State& state)
{
    std::vector<char> target(value_count * 4);
    for (auto _ : state) {
        char* next = target.data();
        char* const end = next + target.size();
        for (std::uint32_t i = 0; i < value_count; ++i) {
            if (end - next < 4 && !plain_loop_full(target))
                break;
            std::memcpy(next, &i, 4);
            next += 4;
        }
        const char* from = target.data();
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < value_count; ++i) {
            if (end - from < 4 && !plain_loop_full(target))
                break;
            std::memcpy(&value, from, 4);
            from += 4;
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * value_count * 4 * 2));
}

void BM_FileStreamValues(benchmark::State& state)
{
    const QuietFileOpenings quiet;
    const std::string path = temp_path("values.dat");
    for (auto _ : state) {
        {
            kovra::io::OFStream out(path.c_str());
            write_values(out);
        }
        kovra::io::IFStream in(path.c_str());
        read_values(in);
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * value_count * 4 * 2));
}

void BM_FileStreamStrings(benchmark::State& state)
{
    const QuietFileOpenings quiet;
    const std::string path = temp_path("strings.dat");
    for (auto _ : state) {
        {
            kovra::io::OFStream out(path.c_str());
            write_strings(out);
        }
        kovra::io::IFStream in(path.c_str());
        read_strings(in);
    }
    std::remove(path.c_str());
}

// The same bytes through stdio, one value or string at a time as the streams do.
void BM_StdioValues(benchmark::State& state)
{
    const std::string path = temp_path("stdio-values.dat");
    for (auto _ : state) {
        std::FILE* out = std::fopen(path.c_str(), "wb");
        for (std::uint32_t i = 0; i < value_count; ++i)
            std::fwrite(&i, 4, 1, out);
        std::fclose(out);
        std::FILE* in = std::fopen(path.c_str(), "rb");
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < value_count; ++i)
            if (std::fread(&value, 4, 1, in) != 1)
                break;
        std::fclose(in);
        benchmark::DoNotOptimize(value);
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * value_count * 4 * 2));
}

void BM_StdioStrings(benchmark::State& state)
{
    const std::string path = temp_path("stdio-strings.dat");
    for (auto _ : state) {
        std::FILE* out = std::fopen(path.c_str(), "wb");
        for (const auto& text : short_strings()) {
            const auto length = static_cast<std::uint32_t>(text.size());
            std::fwrite(&length, 4, 1, out);
            std::fwrite(text.data(), 1, length, out);
        }
        std::fclose(out);
        std::FILE* in = std::fopen(path.c_str(), "rb");
        std::string text;
        for (std::size_t i = 0; i < string_count; ++i) {
            std::uint32_t length = 0;
            if (std::fread(&length, 4, 1, in) != 1 || length > 64)
                break;
            text.resize(length);
            if (std::fread(text.data(), 1, length, in) != length)
                break;
        }
        std::fclose(in);
        benchmark::DoNotOptimize(text);
    }
    std::remove(path.c_str());
}

}  // namespace

BENCHMARK(BM_MemBufValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemBufValueVector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainValueLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileStreamValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdioValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemBufStrings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileStreamStrings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdioStrings)->Unit(benchmark::kMillisecond);
