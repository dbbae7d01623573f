#include "platform/registry/TRegistry.h"

#include "base/Exceptions.h"
#include "base/Messages.h"

namespace {

constexpr std::chrono::milliseconds kCreateLockWait{250};

const char* rootName(TRootKey root) {
    switch (root) {
        case TRootKey::CurrentUser:
            return "HKEY_CURRENT_USER";
    }
    return "HKEY_CURRENT_USER";
}

// Joins base and a relative path; empty when the result is not a valid key path.
std::string joinKeyPath(std::string base, std::string_view relative) {
    while (!relative.empty() && relative.back() == '\\') relative.remove_suffix(1);
    if (relative.empty()) return base;
    if (relative.front() == '\\' || relative.find("\\\\") != std::string_view::npos) return {};
    return base + '\\' + std::string(relative);
}

}  // namespace

TRegistry::TRegistry() = default;

TRegistry::~TRegistry() { CloseKey(); }

void TRegistry::SetRootKey(TRootKey root) {
    CloseKey();
    root_ = root;
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    std::string_view relative = key;
    std::string base = rootName(root_);
    if (relative.starts_with('\\')) {
        relative.remove_prefix(1);
    } else if (current_) {
        base = *current_;
    }
    const std::string path = joinKeyPath(base, relative);
    if (path.empty()) return false;

    bool exists = StoreFile().read()->findKey(path) != nullptr;
    if (!exists && canCreate) {
        // Start-up creates the key before the window shows; a store locked by another process
        // must not hold that up for long. Reading a missing key gives what an empty one does.
        const StoreChange change = StoreFile().update(
            [&](RegistryDocument& document) {
                if (document.findKey(path)) return false;
                document.addKey(path);
                return true;
            },
            kCreateLockWait);
        lastFailure_ = change.failure;
        exists = change.done();
    }
    if (!exists) return false;
    current_ = path;
    return true;
}

void TRegistry::CloseKey() { current_.reset(); }

std::optional<RegistryValue> TRegistry::value(const std::string& name) const {
    if (!current_) return std::nullopt;
    const std::shared_ptr<const RegistryDocument> document = StoreFile().read();
    const RegistryKey* key = document->findKey(*current_);
    if (!key) return std::nullopt;
    const RegistryValue* found = key->findValue(name);
    if (!found) return std::nullopt;
    return *found;
}

std::string TRegistry::ReadString(const std::string& name) const {
    const std::optional<RegistryValue> found = value(name);
    if (!found || found->data.empty()) return {};
    if (found->type != REG_SZ && found->type != REG_EXPAND_SZ)
        throw ERegistryException(formatMessage(msg::kRegInvalidType, name));
    return found->data.substr(0, found->data.find('\0'));
}

std::int32_t TRegistry::ReadInteger(const std::string& name) const {
    const std::optional<RegistryValue> found = value(name);
    if (!found || found->data.size() > 4)
        throw ERegistryException(formatMessage(msg::kRegGetFailed, name));
    if (found->type != REG_DWORD)
        throw ERegistryException(formatMessage(msg::kRegInvalidType, name));
    std::uint32_t n = 0;  // shorter data fills the low bytes
    for (std::size_t i = found->data.size(); i-- > 0;)
        n = n << 8 | static_cast<unsigned char>(found->data[i]);
    return static_cast<std::int32_t>(n);
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
    write(name, REG_SZ, value + '\0');
}

void TRegistry::WriteInteger(const std::string& name, std::int32_t value) {
    std::string data;
    const auto n = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) data += static_cast<char>(n >> shift);
    write(name, REG_DWORD, std::move(data));
}

void TRegistry::write(const std::string& name, std::uint32_t type, std::string data) {
    if (!current_) throw ERegistryException(formatMessage(msg::kRegSetFailed, name));
    const StoreChange change = StoreFile().update([&](RegistryDocument& document) {
        // The key may have been set aside with a bad file since it was opened: it comes back.
        return document.addKey(*current_).setValue(name, type, data);
    });
    lastFailure_ = change.failure;
    if (!change.done()) throw ERegistryException(formatMessage(msg::kRegSetFailed, name));
}
