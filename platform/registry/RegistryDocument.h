#pragma once
// The content of the per-user store: keys by full path (root name first), each with its values.
// Values keep their type number and raw bytes, so that kinds we never read survive a rewrite.
// Key paths and value names compare without regard to ASCII case, as the registry's do.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::uint32_t REG_NONE = 0;
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_EXPAND_SZ = 2;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;

struct RegistryValue {
    std::string name;  // empty: the key's default value
    std::uint32_t type = REG_NONE;
    std::string data;  // bytes as a program reads them; text types hold 8-bit text and its NUL

    bool operator==(const RegistryValue&) const = default;
};

struct RegistryKey {
    std::string path;  // e.g. HKEY_CURRENT_USER\Software\Pixane\Settings
    std::vector<RegistryValue> values;

    const RegistryValue* FindValue(std::string_view name) const;
    // Adds or replaces; false when the value already held exactly this.
    bool SetValue(std::string_view name, std::uint32_t type, std::string data);

    bool operator==(const RegistryKey&) const = default;
};

class RegistryDocument {
public:
    std::vector<RegistryKey> keys;  // in file order

    const RegistryKey* FindKey(std::string_view path) const;
    RegistryKey* FindKey(std::string_view path);
    // The key with this path, appended when missing.
    RegistryKey& AddKey(std::string_view path);

    bool operator==(const RegistryDocument&) const = default;
};

bool SameRegistryName(std::string_view a, std::string_view b);
