#pragma once
// The content of the per-user store: keys by full path (root name first), each with its values.
// Values keep their type number and raw bytes, so that kinds we never read survive a rewrite.
// Key paths and value names compare without regard to ASCII case, as the registry's do; both are
// indexed, so that building or searching a store of any size takes time in proportion to it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

inline constexpr std::uint32_t REG_NONE = 0;
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_EXPAND_SZ = 2;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;

bool sameRegistryName(std::string_view a, std::string_view b);

// Hash and equality of names without regard to ASCII case, for lookups by string_view.
struct RegistryNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const;
};
struct RegistryNameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return sameRegistryName(a, b); }
};
// Positions in a vector by name.
using RegistryNameIndex =
    std::unordered_map<std::string, std::size_t, RegistryNameHash, RegistryNameEqual>;

struct RegistryValue {
    std::string name;  // empty: the key's default value
    std::uint32_t type = REG_NONE;
    std::string data;  // bytes as a program reads them; text types hold 8-bit text and its NUL

    bool operator==(const RegistryValue&) const = default;
};

class RegistryKey {
public:
    explicit RegistryKey(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    const std::vector<RegistryValue>& values() const { return values_; }  // in file order

    const RegistryValue* findValue(std::string_view name) const;
    // Adds or replaces; false when the value already held exactly this.
    bool setValue(std::string_view name, std::uint32_t type, std::string data);

    bool operator==(const RegistryKey& other) const {
        return path_ == other.path_ && values_ == other.values_;
    }

private:
    std::string path_;  // e.g. HKEY_CURRENT_USER\Software\Pixane\Settings
    std::vector<RegistryValue> values_;
    RegistryNameIndex index_;
};

class RegistryDocument {
public:
    const std::vector<RegistryKey>& keys() const { return keys_; }  // in file order

    const RegistryKey* findKey(std::string_view path) const;
    RegistryKey* findKey(std::string_view path);
    // The key with this path, appended when missing. Adding a key may move the others.
    RegistryKey& addKey(std::string_view path);

    bool operator==(const RegistryDocument& other) const { return keys_ == other.keys_; }

private:
    std::vector<RegistryKey> keys_;
    RegistryNameIndex index_;
};
