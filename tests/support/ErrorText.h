#pragma once
// The user-visible text of the failure a call raises, for tests that compare messages.

#include <string>
#include <utility>

#include "core/base/Error.h"

namespace quorvex::testing {

inline constexpr const char* kNoError = "(no error)";

// e.what() of the quorvex::Error that f() throws, kNoError when it returns normally; any other
// exception propagates and fails the test on its own.
template <typename F>
std::string error_text(F&& f) {
    try {
        std::forward<F>(f)();
    } catch (const Error& e) {
        return e.what();
    }
    return kNoError;
}

}  // namespace quorvex::testing
