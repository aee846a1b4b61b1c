#include "core/base/TextCodec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/base/Error.h"

namespace quorvex {
namespace {

enum class Kind { Utf8, Utf8Sig, Iconv };

struct Codec {
    Kind kind;
    std::string iconv_name;
};

std::string loose_name(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c == '_' || c == ' ') c = '-';
        out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return out;
}

// The C library's iconv silently drops every character of a name other than ASCII letters,
// digits and "-_.,:", starts conversion options at "/" or ",", and takes an empty name as the
// locale's charset. A name with anything but letters, digits and "-.:" ("!!!", "*", ",",
// full-width letters, "utf-8//IGNORE") would reach another converter than the one it seems
// to name, so it is refused.
bool plain_converter_name(std::string_view n) {
    const auto is_alnum = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    const auto is_kept = [&](char c) { return is_alnum(c) || c == '-' || c == '.' || c == ':'; };
    return std::any_of(n.begin(), n.end(), is_alnum) && std::all_of(n.begin(), n.end(), is_kept);
}

Codec codec_for(std::string_view name) {
    const std::string n = loose_name(name);
    if (n == "utf-8" || n == "utf8" || n == "u8" || n == "utf") return {Kind::Utf8, {}};
    if (n == "utf-8-sig" || n == "utf8-sig") return {Kind::Utf8Sig, {}};
    if (n == "cp932" || n == "ms932" || n == "mskanji" || n == "ms-kanji" || n == "windows-31j" || n == "shift-jis" ||
        n == "shiftjis" || n == "sjis" || n == "s-jis" || n == "csshiftjis")
        return {Kind::Iconv, "CP932"};
    if (n == "euc-jp" || n == "eucjp" || n == "ujis" || n == "u-jis") return {Kind::Iconv, "EUC-JP"};
    if (n == "latin-1" || n == "latin1" || n == "l1" || n == "iso-8859-1" || n == "iso8859-1")
        return {Kind::Iconv, "ISO-8859-1"};
    if (n == "ascii" || n == "us-ascii") return {Kind::Iconv, "ASCII"};
    if (!plain_converter_name(n)) throw Error("unknown encoding: " + std::string(name));
    // iconv knows most other names in upper case with hyphens (cp1252 -> CP1252, ...).
    std::string upper = n;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return {Kind::Iconv, upper};
}

struct IconvHandle {
    iconv_t cd;
    IconvHandle(const std::string& to, const std::string& from, std::string_view shown_name)
        : cd(iconv_open(to.c_str(), from.c_str())) {
        if (cd == reinterpret_cast<iconv_t>(-1)) throw Error("unknown encoding: " + std::string(shown_name));
    }
    ~IconvHandle() { iconv_close(cd); }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
};

// Length of the valid UTF-8 sequence at s[i], or 0 when the byte there starts none.
std::size_t utf8_sequence_length(const std::string& s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    const std::size_t n = s.size() - i;
    if (c < 0x80) return 1;
    const auto cont = [&](std::size_t k) { return (b(k) & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF) return n >= 2 && cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (n < 3 || !cont(i + 1) || !cont(i + 2)) return 0;
        if (c == 0xE0 && b(i + 1) < 0xA0) return 0;   // overlong
        if (c == 0xED && b(i + 1) >= 0xA0) return 0;  // surrogates
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (n < 4 || !cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
        if (c == 0xF0 && b(i + 1) < 0x90) return 0;
        if (c == 0xF4 && b(i + 1) >= 0x90) return 0;
        return 4;
    }
    return 0;
}

// Length of the leading part of s that is valid UTF-8. Plain ASCII, by far the most common
// text, is checked eight bytes at a time.
std::size_t valid_utf8_prefix(const std::string& s) {
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        while (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, s.data() + i, 8);
            if (word & 0x8080808080808080ULL) break;
            i += 8;
        }
        if (i >= n) break;
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t len = utf8_sequence_length(s, i);
        if (len == 0) return i;
        i += len;
    }
    return n;
}

// Drops every byte that does not begin a valid sequence, compacting in place from the first
// invalid byte on; returns how many bytes went.
std::size_t drop_invalid_utf8(std::string& s) {
    std::size_t w = valid_utf8_prefix(s), r = w;
    if (r == s.size()) return 0;
    while (r < s.size()) {
        if (static_cast<unsigned char>(s[r]) < 0x80) {
            s[w++] = s[r++];
            continue;
        }
        const std::size_t len = utf8_sequence_length(s, r);
        if (len == 0) {
            ++r;
            continue;
        }
        for (std::size_t k = 0; k < len; ++k) s[w++] = s[r++];
    }
    const std::size_t dropped = s.size() - w;
    s.resize(w);
    return dropped;
}

// What to do when iconv meets input it cannot convert.
enum class OnBadInput { Drop, Fail };

// Converts with iconv, growing the output as needed. Dropping skips one byte at a time and
// also drops an incomplete sequence at the end, adding the bytes skipped to `dropped`;
// failing throws with the position.
std::string iconv_convert(std::string_view input, const std::string& to, const std::string& from,
                          std::string_view shown_name, OnBadInput on_bad, std::size_t* dropped = nullptr) {
    IconvHandle h(to, from, shown_name);
    std::string out(input.size() * 3 / 2 + 16, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t in_left = input.size();
    std::size_t used = 0;
    while (in_left > 0) {
        char* dst = out.data() + used;
        std::size_t dst_left = out.size() - used;
        const std::size_t rc = iconv(h.cd, &in, &in_left, &dst, &dst_left);
        used = out.size() - dst_left;
        if (rc != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        if (on_bad == OnBadInput::Fail)
            throw Error("'" + std::string(shown_name) + "' codec can't encode the text at position " +
                        std::to_string(input.size() - in_left));
        if (errno != EILSEQ) {  // EINVAL: an incomplete sequence at the end
            if (dropped) *dropped += in_left;
            break;
        }
        if (dropped) ++*dropped;
        ++in;
        --in_left;
        iconv(h.cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(used);
    return out;
}

}  // namespace

std::size_t decode_text_in_place(std::string& bytes, std::string_view encoding, std::size_t* dropped) {
    const Codec codec = codec_for(encoding);
    std::size_t count = 0, offset = 0;
    switch (codec.kind) {
        case Kind::Utf8:
            count = drop_invalid_utf8(bytes);
            break;
        case Kind::Utf8Sig:
            count = drop_invalid_utf8(bytes);
            if (bytes.starts_with("\xEF\xBB\xBF")) offset = 3;
            break;
        case Kind::Iconv: {
            bytes = iconv_convert(bytes, "UTF-8", codec.iconv_name, encoding, OnBadInput::Drop, &count);
            // A converter's own output is valid UTF-8; anything it let through that is not
            // counts as dropped input.
            count += drop_invalid_utf8(bytes);
            break;
        }
    }
    if (dropped) *dropped = count;
    return offset;
}

std::string decode_text(std::string bytes, std::string_view encoding, std::size_t* dropped) {
    const std::size_t offset = decode_text_in_place(bytes, encoding, dropped);
    bytes.erase(0, offset);
    return bytes;
}

std::string encode_text(std::string_view utf8, std::string_view encoding) {
    const Codec codec = codec_for(encoding);
    if (codec.kind == Kind::Utf8) return std::string(utf8);
    if (codec.kind == Kind::Utf8Sig) return "\xEF\xBB\xBF" + std::string(utf8);
    return iconv_convert(utf8, codec.iconv_name, "UTF-8", encoding, OnBadInput::Fail);
}

void normalize_newlines(std::string& text) {
    const std::size_t first = text.find('\r');
    if (first == std::string::npos) return;
    std::size_t w = first;
    for (std::size_t r = first; r < text.size(); ++r) {
        if (text[r] == '\r') {
            text[w++] = '\n';
            if (r + 1 < text.size() && text[r + 1] == '\n') ++r;
        } else {
            text[w++] = text[r];
        }
    }
    text.resize(w);
}

}  // namespace quorvex
