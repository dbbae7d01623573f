#include "platform/registry/RegistryDocument.h"

#include <algorithm>
#include <utility>

bool SameRegistryName(std::string_view a, std::string_view b) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
           });
}

const RegistryValue* RegistryKey::FindValue(std::string_view name) const {
    for (const RegistryValue& value : values)
        if (SameRegistryName(value.name, name)) return &value;
    return nullptr;
}

bool RegistryKey::SetValue(std::string_view name, std::uint32_t type, std::string data) {
    for (RegistryValue& value : values) {
        if (!SameRegistryName(value.name, name)) continue;
        // The stored spelling of the name stays, as the registry keeps it.
        if (value.type == type && value.data == data) return false;
        value.type = type;
        value.data = std::move(data);
        return true;
    }
    values.push_back({std::string(name), type, std::move(data)});
    return true;
}

const RegistryKey* RegistryDocument::FindKey(std::string_view path) const {
    for (const RegistryKey& key : keys)
        if (SameRegistryName(key.path, path)) return &key;
    return nullptr;
}

RegistryKey* RegistryDocument::FindKey(std::string_view path) {
    return const_cast<RegistryKey*>(std::as_const(*this).FindKey(path));
}

RegistryKey& RegistryDocument::AddKey(std::string_view path) {
    if (RegistryKey* key = FindKey(path)) return *key;
    keys.push_back({std::string(path), {}});
    return keys.back();
}
