/*
 * Reads the listed keys of one JSON object, first with a small scanner that handles only flat
 * objects of ASCII strings and numbers and, when it declines, with the nlohmann parser. Both paths
 * fill one fields vector indexed like keys and split numbers into signed, unsigned and float as
 * that parser does, so callers see the same fields either way. The vector is cleared before each
 * path, since a scan that declines midway may already have filled some fields.
 */
#include "cli/FlatJson.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace quorvex::cli {
namespace {

using nlohmann::ordered_json;

// The direct reader; false means "not this simple shape", never "not JSON".
class FlatReader {
public:
    // Holds a view of the text and a reference to fields, so both must outlive the reader.
    FlatReader(std::string_view text, std::span<const std::string_view> keys, std::vector<JsonField>& fields)
        : s_(text), keys_(keys), fields_(fields) {}

    // Succeeds only when nothing but whitespace follows the closing brace; "{}" succeeds with
    // every field Missing. A repeated key is written again, so its last value stays. Literals,
    // arrays and nested objects make value() fail and are left to the full parser.
    bool object() {
        skip_space();
        if (!take('{')) return false;
        skip_space();
        if (!take('}')) {
            for (;;) {
                std::string_view key;
                skip_space();
                if (!string(key)) return false;
                skip_space();
                if (!take(':')) return false;
                skip_space();
                if (!value(field_for(key))) return false;
                skip_space();
                if (take('}')) break;
                if (!take(',')) return false;
            }
        }
        skip_space();
        return pos_ == s_.size();
    }

private:
    // Keys not asked for still have their values scanned, into ignored_, so the whole object's
    // shape is checked.
    JsonField& field_for(std::string_view key) {
        for (std::size_t k = 0; k < keys_.size(); ++k)
            if (keys_[k] == key) return fields_[k];
        return ignored_;
    }
    bool take(char c) {
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    void skip_space() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
            ++pos_;
    }
    bool digit() const { return pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9'; }
    void digits() {
        while (digit()) ++pos_;
    }

    // Plain ASCII without escapes or control characters.
    bool string(std::string_view& out) {
        // The returned view is the raw text, so any backslash, control or non-ASCII byte declines
        // rather than give text that differs from the decoded string.
        if (!take('"')) return false;
        const std::size_t begin = pos_;
        while (pos_ < s_.size()) {
            const auto c = static_cast<unsigned char>(s_[pos_]);
            if (c == '"') {
                out = s_.substr(begin, pos_++ - begin);
                return true;
            }
            if (c == '\\' || c < 0x20 || c >= 0x80) return false;
            ++pos_;
        }
        return false;
    }

    bool value(JsonField& out) {
        if (pos_ < s_.size() && s_[pos_] == '"') {
            std::string_view text;
            if (!string(text)) return false;
            out.kind = JsonField::Kind::String;
            out.text.assign(text);
            return true;
        }
        return number(out);
    }

    // The JSON number grammar. Integers are stored as signed (with a minus) or unsigned
    // integers and other numbers as doubles, as the full parser stores them; what does not
    // fit (where the full parser falls back to a double) is left to it.
    bool number(JsonField& out) {
        const std::size_t begin = pos_;
        const bool negative = take('-');
        if (!digit()) return false;
        // A leading zero takes one digit only: in "012" the 1 then stands where ',' or '}' is due,
        // the scan declines, and the full parser rejects the line.
        if (s_[pos_] == '0')
            ++pos_;
        else
            digits();
        bool integral = true;
        if (take('.')) {
            if (!digit()) return false;
            digits();
            integral = false;
        }
        if (take('e') || take('E')) {
            if (!take('+')) take('-');
            if (!digit()) return false;
            digits();
            integral = false;
        }
        const char* first = s_.data() + begin;
        const char* last = s_.data() + pos_;
        if (integral && negative) {
            out.kind = JsonField::Kind::Signed;
            return std::from_chars(first, last, out.signed_value).ec == std::errc{};
        }
        if (integral) {
            out.kind = JsonField::Kind::Unsigned;
            // from_chars reports out of range for a value such as "18446744073709551616", and the
            // scan declines so the full parser stores it as a double.
            return std::from_chars(first, last, out.unsigned_value).ec == std::errc{};
        }
        out.kind = JsonField::Kind::Float;
        return std::from_chars(first, last, out.float_value).ec == std::errc{};
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    std::span<const std::string_view> keys_;
    std::vector<JsonField>& fields_;
    JsonField ignored_;
};

// Unsigned is tested before integer because nlohmann's is_number_integer is also true for unsigned
// values; booleans, null, arrays and objects become Other.
JsonField field_of(const ordered_json& v) {
    JsonField f;
    if (v.is_string()) {
        f.kind = JsonField::Kind::String;
        f.text = v.get<std::string>();
    } else if (v.is_number_unsigned()) {
        f.kind = JsonField::Kind::Unsigned;
        f.unsigned_value = v.get<std::uint64_t>();
    } else if (v.is_number_integer()) {
        f.kind = JsonField::Kind::Signed;
        f.signed_value = v.get<std::int64_t>();
    } else if (v.is_number_float()) {
        f.kind = JsonField::Kind::Float;
        f.float_value = v.get<double>();
    } else {
        f.kind = JsonField::Kind::Other;
    }
    return f;
}

}  // namespace

// Any kind besides the integers returns float_value, which stays 0.0 unless a Float was read;
// read_real checks is_number() first.
double JsonField::as_double() const {
    switch (kind) {
        case Kind::Signed:
            return static_cast<double>(signed_value);
        case Kind::Unsigned:
            return static_cast<double>(unsigned_value);
        default:
            return float_value;
    }
}

bool read_json_object_fields(std::string_view text, std::span<const std::string_view> keys,
                             std::vector<JsonField>& fields) {
    // Reset first, as callers may pass the same vector for every line.
    fields.assign(keys.size(), JsonField{});
    if (FlatReader(text, keys, fields).object()) return true;
    fields.assign(keys.size(), JsonField{});
    const ordered_json in = ordered_json::parse(text, nullptr, false);
    if (in.is_discarded() || !in.is_object()) return false;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const auto it = in.find(std::string(keys[k]));
        if (it != in.end()) fields[k] = field_of(*it);
    }
    return true;
}

}  // namespace quorvex::cli
