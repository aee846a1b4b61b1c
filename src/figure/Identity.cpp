#include "figure/Identity.h"

#include <atomic>

namespace quorvex::figure {

std::uint64_t next_identity() {
    // 64 bits at one id per nanosecond would last centuries: no wrap-around to handle.
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace quorvex::figure
