/*
 * Keeps keys and values in vectors in the order they were added, with a hash index beside each
 * vector that maps a name to its position. Lookups go through the index, and an addition puts the
 * entry in both, so the two must change together. Positions stay right when a vector grows and
 * moves its elements; pointers from earlier lookups do not.
 */
#include "platform/registry/RegistryDocument.h"

#include <algorithm>
#include <utility>

namespace {
unsigned char lower(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
}
}  // namespace

bool sameRegistryName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

// Folds case exactly as sameRegistryName does: names that compare equal must hash equal, or the
// index would miss them.
std::size_t RegistryNameHash::operator()(std::string_view name) const {
    // FNV-1a over the lower-cased bytes.
    std::size_t hash = 14695981039346656037ull;
    for (char c : name) hash = (hash ^ lower(c)) * 1099511628211ull;
    return hash;
}

const RegistryValue* RegistryKey::findValue(std::string_view name) const {
    const auto found = index_.find(name);
    return found == index_.end() ? nullptr : &values_[found->second];
}

bool RegistryKey::setValue(std::string_view name, std::uint32_t type, std::string data) {
    const auto found = index_.find(name);
    if (found == index_.end()) {
        // The size before the append is the position the new value gets.
        index_.emplace(std::string(name), values_.size());
        values_.push_back({std::string(name), type, std::move(data)});
        return true;
    }
    // The stored spelling of the name stays, as the registry keeps it.
    RegistryValue& value = values_[found->second];
    if (value.type == type && value.data == data) return false;
    value.type = type;
    value.data = std::move(data);
    return true;
}

const RegistryKey* RegistryDocument::findKey(std::string_view path) const {
    const auto found = index_.find(path);
    return found == index_.end() ? nullptr : &keys_[found->second];
}

RegistryKey* RegistryDocument::findKey(std::string_view path) {
    return const_cast<RegistryKey*>(std::as_const(*this).findKey(path));
}

RegistryKey& RegistryDocument::addKey(std::string_view path) {
    // A path that differs only in case finds the present key, whose spelling stays.
    if (RegistryKey* key = findKey(path)) return *key;
    index_.emplace(std::string(path), keys_.size());
    return keys_.emplace_back(std::string(path));
}
