#pragma once
// The settings store: an in-memory tree of named keys holding named values
// (text, raw bytes, 32-bit integer), addressed by backslash-separated paths
// and persisted as one file, "registry.bin", in the user-data folder.

#include "KovaAppFramework/platform/FileTable.h"
#include "OruLib/RefCount.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Kova {
class DataSync;
}

// One value: type 0 none, 1 text, 3 raw bytes, 4 32-bit integer.
class FRegVal : public Kova::RefCount {
public:
    static constexpr int kNone = 0;
    static constexpr int kText = 1;
    static constexpr int kBytes = 3;
    static constexpr int kInt32 = 4;

    // Stores length bytes of data as type 1 or 3, or a 4-byte native int32 as
    // type 4. Any other type or an integer of another length is refused and
    // leaves the value unchanged.
    [[nodiscard]] bool Set(int type, const void* data, int length);
    // Copies the value into data (capacity in length) and writes the needed
    // size back into length (text counts its terminating zero). Data null is
    // a size query. False for type 0 or a buffer too small for all of it.
    [[nodiscard]] bool Get(int* type, void* data, int* length) const;
    // The value record of registry.bin.
    void Sync(Kova::DataSync& sync);

    int mType = kNone;
    int32_t mIntValue = 0; // type 4
    std::string mData;     // types 1 and 3 (text without its zero)
};

// One key: subkeys and values by case-insensitive name.
class FRegKey : public Kova::RefCount {
public:
    // The direct subkey; with create, a missing one is made.
    FRegKey* GetSubKey(const std::string& name, bool create);
    // The key at a backslash path below this one; null when missing (without create).
    FRegKey* GetKey(const std::string& path, bool create);
    // Removes the key at path with its subtree; true when it existed.
    bool DeleteKey(const std::string& path);
    // Finds or makes the value and sets it (FRegVal::Set).
    [[nodiscard]] bool SetValue(const std::string& name, int type, const void* data, int length);
    // FRegVal::Get of the named value; false when absent.
    [[nodiscard]] bool GetValue(const std::string& name, int* type, void* data, int* length) const;
    // Removes a value; true when it existed.
    bool DeleteValue(const std::string& name);
    // Appends the subkeys' names in case-insensitive order.
    void EnumKeys(std::vector<std::string>& names) const;
    // The key record of registry.bin, subkeys depth first.
    void Sync(Kova::DataSync& sync);

    // Deepest key nesting a registry.bin may hold; deeper files are damaged.
    static constexpr int kMaxDepth = 64;

    std::map<std::string, Kova::RefHandle<FRegKey>, Kova::NoCaseLess> mSubKeys;
    std::map<std::string, Kova::RefHandle<FRegVal>, Kova::NoCaseLess> mValues;

private:
    struct ReadState;
    // state: what reading keeps track of; null while writing.
    void SyncAtDepth(Kova::DataSync& sync, int depth, ReadState* state);
    // Why a reference to key from a key at depth cannot be taken; null when it can.
    static const char* RefusedReference(const FRegKey& key, int depth, const ReadState& state);
};

namespace Kova {

// Sets a value, creating every missing key on the path; true when the key
// exists afterwards. False while no registry is loaded.
bool RegistrySetValue(const std::string& keyPath, const std::string& valueName, int type, const void* data, int length);
// Reads a value (FRegVal::Get); false when the key or value is missing.
[[nodiscard]] bool RegistryQueryValue(const std::string& keyPath, const std::string& valueName, int* type, void* data,
                                      int* length);
// Removes a key and its subtree; true when it existed.
bool RegistryDeleteKey(const std::string& path);
// Removes a value; true when it existed.
bool RegistryDeleteValue(const std::string& keyPath, const std::string& valueName);
// Replaces names with the key's subkey names; false when the key is missing.
[[nodiscard]] bool RegistryEnumKeys(const std::string& keyPath, std::vector<std::string>& names);

// Loads the registry from path (once per run); a missing, empty or damaged
// file, or one of another version, gives an empty registry. A file that was
// there (empty, damaged, another version) is copied to the first free name of
// path + ".damaged", ".damaged2", ... and the player told (SaveNotices); when
// that copy fails, SaveRegistryFile leaves the file alone. Remembers path for
// saving.
void LoadRegistryFile(const std::string& path);
// Writes the registry back to its path, replacing the old file only once the
// new one is complete; false when nothing was loaded, the damaged file read
// is kept, or it cannot be written (the player is told).
bool SaveRegistryFile();
// The platform's entry at exit: SaveRegistryFile.
bool SaveRegistry();
// The file body in either direction: version 1 (another throws) and the root key.
[[nodiscard]] bool SyncRegistry(DataSync& sync);
// Forgets the loaded registry, so a later LoadRegistryFile reads again.
void UnloadRegistry();

// Reads a type 4 value; false when missing or of another type.
[[nodiscard]] bool RegistryReadInt(const std::string& keyPath, const std::string& name, int32_t& value);
// RegistryReadInt as a flag (not 0).
[[nodiscard]] bool RegistryReadBool(const std::string& keyPath, const std::string& name, bool& flag);
// Reads a type 1 value of at most 1023 bytes; false when missing or of another type.
[[nodiscard]] bool RegistryReadString(const std::string& keyPath, const std::string& name, std::string& text);
// Stores a type 4 value.
bool RegistryWriteInt(const std::string& keyPath, const std::string& name, int32_t value);
// Stores a flag as the type 4 value 0 or 1.
bool RegistryWriteBool(const std::string& keyPath, const std::string& name, bool flag);
// Stores a type 1 value (the bytes, no terminator).
bool RegistryWriteString(const std::string& keyPath, const std::string& name, const std::string& text);

} // namespace Kova
