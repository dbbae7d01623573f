#pragma once
// Access to one key of the per-user registry store, the way the program uses it: open a key
// (creating it when missing), read and write text, integers and booleans, close. Each object is
// made for one task and released at its end. Reads look at the store afresh each time (an
// unchanged file is not parsed again); each write replaces the store file at once, and fails
// when another process holds the store's lock for longer than a few seconds (see StoreFile).

#include <cstdint>
#include <optional>
#include <string>

#include "platform/registry/RegistryDocument.h"
#include "platform/registry/StoreFile.h"

enum class TRootKey { CurrentUser };
inline constexpr TRootKey HKEY_CURRENT_USER = TRootKey::CurrentUser;

class TRegistry {
public:
    TRegistry();  // root: HKEY_CURRENT_USER
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    void SetRootKey(TRootKey root);
    TRootKey RootKey() const { return root_; }

    // A path starting with "\" is taken from the root, any other from the open key (or the root).
    // Creates the key when missing and canCreate is set. Raises nothing: false when the key does
    // not exist and cannot be created, and then no key is open.
    bool OpenKey(const std::string& key, bool canCreate);
    void CloseKey();
    bool hasCurrentKey() const { return current_.has_value(); }

    // Missing value, no open key or empty data: "". Text ends at its first NUL. REG_SZ and
    // REG_EXPAND_SZ (taken literally) are accepted; any other type raises ERegistryException.
    std::string ReadString(const std::string& name) const;
    // REG_DWORD of at most 4 bytes; missing or longer: "Failed to get data", other type: "Invalid
    // data type" (ERegistryException).
    std::int32_t ReadInteger(const std::string& name) const;
    bool ReadBool(const std::string& name) const { return ReadInteger(name) != 0; }

    // Each raises ERegistryException "Failed to set data for '<name>'" when the value cannot be
    // stored (no open key, store not writable).
    void WriteString(const std::string& name, const std::string& value);
    void WriteInteger(const std::string& name, std::int32_t value);
    void WriteBool(const std::string& name, bool value) { WriteInteger(name, value ? 1 : 0); }

    // Why the last change of the store made here (a key created, a value written) failed; none
    // after one that was done.
    const std::optional<StoreFailure>& lastFailure() const { return lastFailure_; }

private:
    std::optional<RegistryValue> value(const std::string& name) const;
    void write(const std::string& name, std::uint32_t type, std::string data);

    TRootKey root_ = HKEY_CURRENT_USER;
    std::optional<std::string> current_;  // full path of the open key
    std::optional<StoreFailure> lastFailure_;
};
