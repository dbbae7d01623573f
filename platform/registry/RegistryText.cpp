/*
 * Turns the store's text into a document and back. Parsing splits the text into lines, then walks
 * them with the cursor next_, which hex data also advances when it runs over several lines; a
 * section line sets the key that the value lines after it fill. The first failure is kept and ends
 * the walk. Writing uses the quoted or dword form only for data those forms can carry unchanged,
 * and hex for the rest.
 */
#include "platform/registry/RegistryText.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A carriage return is dropped at the end only, which is how CR LF lines are accepted.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One to eight hex digits, the whole of s.
std::optional<std::uint32_t> parseHex32(std::string_view s) {
    // Eight digits fill 32 bits, so the shift below cannot push any out.
    if (s.empty() || s.size() > 8) return std::nullopt;
    std::uint32_t n = 0;
    for (char c : s) {
        const int d = hexDigit(c);
        if (d < 0) return std::nullopt;
        n = n << 4 | static_cast<std::uint32_t>(d);
    }
    return n;
}

// Takes the sequence length from the lead byte, gathers six bits from each continuation byte, then
// checks the resulting code point.
bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra;
        std::uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07;
        } else {
            return false;
        }
        // The lead byte itself counts: with three bytes left, a lead that wants three more fails,
        // as 3 <= 3.
        if (s.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = cp << 6 | (cc & 0x3F);
        }
        static constexpr std::uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms, surrogates and values past the Unicode range. C0 80, for
        // instance, decodes to 0, below the 0x80 that two bytes must at least reach.
        if (cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// Reads a quoted string at the front of s (which starts with '"'); s is left after it.
std::optional<std::string> takeQuoted(std::string_view& s) {
    std::string out;
    for (std::size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            s.remove_prefix(i + 1);
            return out;
        }
        if (c == '\\') {
            // A backslash may stand only before another backslash or a quote, so a single one in a
            // path fails instead of being guessed at.
            if (i + 1 >= s.size() || (s[i + 1] != '\\' && s[i + 1] != '"')) return std::nullopt;
            out += s[++i];
        } else {
            out += c;
        }
    }
    return std::nullopt;
}

// The lines are views into the caller's text, which must live until run() returns. As run() moves
// the result out, a parser serves for one call.
class Parser {
public:
    explicit Parser(std::string_view text) {
        if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            const std::size_t stop = end == std::string_view::npos ? text.size() : end;
            lines_.push_back(text.substr(start, stop - start));
            // After a final newline this equals the size, so no empty last line is added.
            start = stop + 1;
        }
    }

    RegistryParse run() {
        std::size_t first = 0;
        while (first < lines_.size() && trim(lines_[first]).empty()) ++first;
        if (first == lines_.size()) return std::move(result_);  // empty: an empty store
        // A failure here needs no return: the loop below tests ok() before it takes a line.
        if (trim(lines_[first]) != kRegistryTextHeader) fail(first, "no header line");
        for (next_ = first + 1; result_.ok() && next_ < lines_.size();) {
            // The cursor moves on before the line is handled, because hexBytes takes its
            // continuation lines from next_.
            const std::size_t at = next_++;
            const std::string_view line = trim(lines_[at]);
            if (line.empty() || line.front() == ';') continue;
            if (line.front() == '[') {
                section(at, line);
            } else if (line.front() == '"' || line.front() == '@') {
                value(at, line);
            } else {
                fail(at, "line not understood");
            }
        }
        return std::move(result_);
    }

private:
    // Records the first failure; returns false for the callers' convenience.
    bool fail(std::size_t at, const char* why) {
        if (result_.ok()) {
            result_.error = why;
            result_.line = static_cast<int>(at + 1);
        }
        return false;
    }

    void section(std::size_t at, std::string_view line) {
        const std::size_t close = line.rfind(']');
        // The last bracket must end the line, so a path may itself contain one. Without any, rfind
        // gives npos, which fails here too.
        if (close != line.size() - 1) return void(fail(at, "section without ']'"));
        const std::string_view path = line.substr(1, close - 1);
        // Besides an empty path, this refuses empty path components and a leading '-', which marks
        // a key for deletion in the export format.
        if (path.empty() || path.front() == '-' || path.front() == '\\' || path.back() == '\\' ||
            path.find("\\\\") != std::string_view::npos)
            return void(fail(at, "bad key path"));
        // A repeated section continues the key already there. The pointer stays good while values
        // are added, since keys are appended only here, where it is set anew.
        key_ = &result_.document.addKey(path);
    }

    void value(std::size_t at, std::string_view line) {
        if (!key_) return void(fail(at, "value outside a section"));
        std::string name;
        // '@' leaves the name empty, which stands for the key's default value.
        if (line.front() == '@') {
            line.remove_prefix(1);
        } else {
            std::optional<std::string> quoted = takeQuoted(line);
            if (!quoted) return void(fail(at, "bad value name"));
            name = std::move(*quoted);
        }
        line = trim(line);
        if (!line.starts_with('=')) return void(fail(at, "'=' expected"));
        line = trim(line.substr(1));

        std::uint32_t type;
        std::string data;
        if (line.starts_with('"')) {
            std::optional<std::string> text = takeQuoted(line);
            if (!text || !trim(line).empty()) return void(fail(at, "bad string"));
            type = REG_SZ;
            // The terminating NUL is part of the stored bytes; formatRegistryText takes it off
            // again.
            data = std::move(*text) + '\0';
        } else if (line.starts_with("dword:")) {
            const std::optional<std::uint32_t> n = parseHex32(line.substr(6));
            if (!n) return void(fail(at, "bad dword"));
            type = REG_DWORD;
            // Low byte first: 0000000a becomes the bytes 0a 00 00 00.
            for (int shift = 0; shift < 32; shift += 8) data += static_cast<char>(*n >> shift);
        } else if (line.starts_with("hex")) {
            line.remove_prefix(3);
            type = REG_BINARY;
            if (line.starts_with('(')) {
                const std::size_t close = line.find(')');
                if (close == std::string_view::npos) return void(fail(at, "bad hex type"));
                // An empty pair of brackets gives parseHex32 nothing to read and so fails.
                const std::optional<std::uint32_t> n = parseHex32(line.substr(1, close - 1));
                if (!n) return void(fail(at, "bad hex type"));
                type = *n;
                line.remove_prefix(close + 1);
            }
            if (!line.starts_with(':')) return void(fail(at, "':' expected"));
            if (!hexBytes(at, line.substr(1), data)) return;
        } else {
            return void(fail(at, "value not understood"));
        }
        // When a name occurs twice in a key, the later type and data win, in the place and
        // spelling of the first.
        key_->setValue(name, type, std::move(data));
    }

    // Comma-separated bytes, continued on the next line after a trailing backslash.
    bool hexBytes(std::size_t at, std::string_view line, std::string& data) {
        for (;;) {
            line = trim(line);
            // For "25,48,\" the backslash is cut off, the two bytes are read, and the comma at the
            // end leaves nothing, which is allowed because more is set.
            const bool more = line.ends_with('\\');
            if (more) line = trim(line.substr(0, line.size() - 1));
            while (!line.empty()) {
                const std::size_t comma = line.find(',');
                const std::string_view item = trim(line.substr(0, comma));
                const std::optional<std::uint32_t> byte = parseHex32(item);
                // parseHex32 takes up to eight digits, so the length test is what keeps an item
                // within one byte. An empty item, as between two commas, fails in parseHex32.
                if (!byte || item.size() > 2) return fail(at, "bad hex byte");
                data += static_cast<char>(*byte);
                if (comma == std::string_view::npos) break;
                line = line.substr(comma + 1);
                // A trailing comma is allowed only where the data continues on the next line.
                if (trim(line).empty() && !more) return fail(at, "bad hex byte");
            }
            if (!more) return true;
            if (next_ >= lines_.size()) return fail(at, "hex data cut short");
            // Moving at along makes a later error name the continuation line, not the line where
            // the value began.
            at = next_++;
            line = lines_[at];
        }
    }

    std::vector<std::string_view> lines_;
    std::size_t next_ = 0;
    RegistryParse result_;
    // Null until the first section, so that a value before it is refused.
    RegistryKey* key_ = nullptr;
};

void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    out += '"';
}

// Text that reads back the same from a quoted string: NUL-terminated, UTF-8, one line.
bool quotableText(std::string_view data) {
    if (data.empty() || data.back() != '\0') return false;
    const std::string_view text = data.substr(0, data.size() - 1);
    // The explicit length keeps the NUL in the set of characters searched for; taken as a plain C
    // string, the literal would end before its first character.
    return text.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos &&
           isValidUtf8(text);
}

void appendHex(std::string& out, std::uint32_t type, std::string_view data) {
    static constexpr char digits[] = "0123456789abcdef";
    if (type == REG_BINARY) {
        out += "hex:";
    } else {
        out += "hex(";
        std::string n;
        // Builds the type number from its lowest digit up, without leading zeros; the n.empty()
        // test makes type 0 come out as "0".
        for (std::uint32_t t = type; n.empty() || t; t >>= 4) n.insert(n.begin(), digits[t & 15]);
        out += n + "):";
    }
    // Counts what already stands on the line, so the name and the type prefix shorten the first
    // row of bytes.
    std::size_t column = out.size() - out.rfind('\n') - 1;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        out += digits[b >> 4];
        out += digits[b & 15];
        column += 2;
        // No comma may follow the last byte, as the parser refuses one that is not continued.
        if (i + 1 == data.size()) break;
        out += ',';
        // A continuation line starts at column 2 and takes 25 bytes of three characters each: 2 +
        // 75 = 77 passes the limit, and the backslash follows.
        if (++column > 76) {
            out += "\\\n  ";
            column = 2;
        }
    }
}

}  // namespace

RegistryParse parseRegistryText(std::string_view text) { return Parser(text).run(); }

std::string formatRegistryText(const RegistryDocument& document) {
    std::string out(kRegistryTextHeader);
    out += "\n\n";
    for (const RegistryKey& key : document.keys()) {
        out += '[' + key.path() + "]\n";
        for (const RegistryValue& value : key.values()) {
            if (value.name.empty()) {
                out += '@';
            } else {
                appendQuoted(out, value.name);
            }
            out += '=';
            // Text without its NUL, or with bytes a quoted string cannot carry, falls through to
            // hex, as does a REG_DWORD that is not four bytes long.
            if (value.type == REG_SZ && quotableText(value.data)) {
                appendQuoted(out, std::string_view(value.data).substr(0, value.data.size() - 1));
            } else if (value.type == REG_DWORD && value.data.size() == 4) {
                std::uint32_t n = 0;
                // Starts from the last byte, the highest: 0a 00 00 00 gives 10, written below as
                // 0000000a. The cast keeps bytes from 0x80 up from being sign-extended.
                for (int i = 3; i >= 0; --i) n = n << 8 | static_cast<unsigned char>(value.data[i]);
                static constexpr char digits[] = "0123456789abcdef";
                out += "dword:";
                for (int shift = 28; shift >= 0; shift -= 4) out += digits[n >> shift & 15];
            } else {
                appendHex(out, value.type, value.data);
            }
            out += '\n';
        }
        out += '\n';
    }
    return out;
}
