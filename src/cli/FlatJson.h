#pragma once
// Reading the few fields a line-oriented command wants from one JSON object per line. Lines
// come by the hundred thousand and are nearly always one flat object of plain strings and
// numbers; those are read directly, everything else (escapes, nesting, literals, non-ASCII,
// malformed text) through the full JSON parser, with the same result either way.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::cli {

// One value of the object as the full parser would store it.
struct JsonField {
    enum class Kind { Missing, String, Signed, Unsigned, Float, Other };
    Kind kind = Kind::Missing;
    std::string text;  // String
    std::int64_t signed_value = 0;
    std::uint64_t unsigned_value = 0;
    double float_value = 0.0;

    bool is_number() const { return kind == Kind::Signed || kind == Kind::Unsigned || kind == Kind::Float; }
    double as_double() const;
};

// Fills fields[k] with the value of keys[k] (a repeated key keeps its last value); false when
// the text is not a JSON object.
bool read_json_object_fields(std::string_view text, std::span<const std::string_view> keys,
                             std::vector<JsonField>& fields);

}  // namespace quorvex::cli
