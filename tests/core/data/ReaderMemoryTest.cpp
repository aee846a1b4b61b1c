// Running out of memory while reading is a read failure like any other. This executable
// replaces the global allocation function so that a test can make large requests fail.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

#include "core/base/Error.h"
#include "core/data/Reader.h"

namespace {

std::atomic<std::size_t> g_largest_allowed{SIZE_MAX};

}  // namespace

// These replace the global functions, so malloc and free are the matching pair here; GCC's
// check does not see that at some optimisation levels.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    if (n > g_largest_allowed.load(std::memory_order_relaxed)) throw std::bad_alloc();
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace quorvex {
namespace {

TEST(ReaderMemory, AllocationFailureIsAReadFailure) {
    const auto path = std::filesystem::temp_directory_path() / ("quorvex-reader-oom-" + std::to_string(::getpid()));
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 50000; ++i) out << "1\n";  // 100 kB of text, 50,000 rows
    }
    for (const std::size_t largest : {std::size_t{300'000}, std::size_t{50'000}}) {  // while parsing / reading
        std::string message = "(no error)";
        g_largest_allowed = largest;
        try {
            load_single_file(path.string(), "utf-8", "auto", 0);
        } catch (const Error& e) {
            message = e.what();
        } catch (const std::bad_alloc&) {
            message = "std::bad_alloc escaped";
        }
        g_largest_allowed = SIZE_MAX;
        EXPECT_EQ(message, "読み込み失敗: out of memory") << largest;
    }
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace quorvex
