#pragma once
// Identities of figure objects (artists, axes). An identity is given once, when the object
// is made, and never handed out again in the life of the process. Whoever keeps one across
// a redraw therefore finds nothing once the object is gone, where a kept address could
// name a different object that happens to live at the reused place.

#include <compare>
#include <cstdint>

namespace quorvex::figure {

// The next unused identity value (thread-safe; never 0).
std::uint64_t next_identity();

// A typed identity; the default value names nothing.
template <class Tag>
struct Id {
    std::uint64_t value = 0;

    explicit operator bool() const { return value != 0; }
    friend auto operator<=>(Id, Id) = default;
};

// The identity member of an object: a copy is another object and gets its own identity;
// assigning one object's values to another leaves the target's identity as it was.
template <class Tag>
class Identity {
public:
    Identity() : id_{next_identity()} {}
    Identity(const Identity&) : Identity() {}
    Identity& operator=(const Identity&) { return *this; }

    Id<Tag> get() const { return id_; }

private:
    Id<Tag> id_;
};

struct ArtistTag;
struct AxesTag;
using ArtistId = Id<ArtistTag>;
using AxesId = Id<AxesTag>;

}  // namespace quorvex::figure
