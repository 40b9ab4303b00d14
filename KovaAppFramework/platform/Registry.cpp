#include "KovaAppFramework/platform/Registry.h"

#include "OruLib/DataSync.h"
#include "OruLib/FileUtil.h"
#include "OruLib/OruException.h"

#include <algorithm>
#include <cstring>
#include <mutex>

using Kova::DataSync;
using Kova::RefHandle;

namespace {

constexpr int32_t kRegistryVersion = 1;
constexpr int32_t kNewObject = -1;
constexpr int32_t kNoObject = -2;

// The registry's globals. Made once and never destroyed, so no exit-time
// destruction order can release the tree after the reference-count lock is gone.
struct RegistryState {
    std::recursive_mutex mMutex;
    RefHandle<FRegKey> mRoot; // null until a file was loaded
    std::string mPath;        // where SaveRegistryFile writes
};

RegistryState& State()
{
    static RegistryState* state = new RegistryState();
    return *state;
}

// A map of named objects: int32 count, then (name, reference) pairs. The
// program writes each object once, so only "new" (-1) and "none" (-2) are
// valid references: a back-reference in a file is damage (it could make a
// key its own child), and a "none" entry is dropped.
template <class T, class SyncBody>
void SyncNamedObjects(std::map<std::string, RefHandle<T>, Kova::NoCaseLess>& objects,
                      DataSync& sync, SyncBody syncBody)
{
    int32_t count = static_cast<int32_t>(objects.size());
    sync.SyncInt32(count);
    if (!sync.IsReading()) {
        for (auto& [name, object] : objects) {
            std::string written = name;
            sync.SyncText(written);
            int32_t id = object ? kNewObject : kNoObject;
            sync.SyncInt32(id);
            if (object)
                syncBody(*object);
        }
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        std::string name;
        sync.SyncText(name);
        int32_t id = 0;
        sync.SyncInt32(id);
        if (id == kNoObject)
            continue;
        if (id != kNewObject)
            Kova::ThrowOruException("registry: shared reference %d refused", id);
        RefHandle<T> object = new T();
        syncBody(*object);
        objects[name] = object; // a repeated name reuses the entry read before
    }
}

} // namespace

// --- FRegVal ---------------------------------------------------------------

bool FRegVal::Set(int type, const void* data, int length)
{
    if (length < 0 || (length > 0 && data == nullptr))
        return false;
    if (type == kText || type == kBytes) {
        mData.assign(static_cast<const char*>(data), size_t(length));
        mIntValue = 0;
    } else if (type == kInt32 && length == 4) {
        std::memcpy(&mIntValue, data, 4);
        mData.clear();
    } else {
        return false;
    }
    mType = type;
    return true;
}

bool FRegVal::Get(int* type, void* data, int* length) const
{
    if (type != nullptr)
        *type = mType;
    if (mType == kNone || length == nullptr)
        return false;
    int needed = 0;
    if (mType == kText)
        needed = int(mData.size()) + 1;
    else if (mType == kBytes)
        needed = int(mData.size());
    else if (mType == kInt32)
        needed = 4;
    const int capacity = *length;
    *length = needed;
    if (data == nullptr)
        return true;
    const int copied = std::max(0, std::min(capacity, needed));
    if (mType == kInt32)
        std::memcpy(data, &mIntValue, size_t(copied));
    else // text: its bytes and then the zero, which lies just past mData's bytes
        std::memcpy(data, mData.c_str(), size_t(copied));
    return capacity >= needed;
}

void FRegVal::Sync(DataSync& sync)
{
    if (sync.IsReading()) {
        mIntValue = 0;
        mData.clear();
    }
    sync.SyncUInt8(mType);
    if (mType == kText || mType == kBytes)
        sync.SyncText(mData);
    else if (mType == kInt32)
        sync.SyncInt32(mIntValue);
}

// --- FRegKey ---------------------------------------------------------------

FRegKey* FRegKey::GetSubKey(const std::string& name, bool create)
{
    const auto found = mSubKeys.find(name);
    if (found != mSubKeys.end())
        return found->second.Get();
    if (!create)
        return nullptr;
    FRegKey* key = new FRegKey();
    mSubKeys[name] = key;
    return key;
}

FRegKey* FRegKey::GetKey(const std::string& path, bool create)
{
    FRegKey* key = this;
    size_t start = 0;
    for (;;) {
        const size_t end = path.find('\\', start);
        key = key->GetSubKey(path.substr(start, end - start), create);
        if (key == nullptr || end == std::string::npos)
            return key;
        start = end + 1;
    }
}

bool FRegKey::DeleteKey(const std::string& path)
{
    const size_t last = path.rfind('\\');
    FRegKey* parent = last == std::string::npos ? this : GetKey(path.substr(0, last), false);
    if (parent == nullptr)
        return false;
    return parent->mSubKeys.erase(path.substr(last == std::string::npos ? 0 : last + 1)) > 0;
}

bool FRegKey::SetValue(const std::string& name, int type, const void* data, int length)
{
    RefHandle<FRegVal>& value = mValues[name];
    if (!value)
        value = new FRegVal();
    return value->Set(type, data, length);
}

bool FRegKey::GetValue(const std::string& name, int* type, void* data, int* length) const
{
    const auto found = mValues.find(name);
    return found != mValues.end() && found->second->Get(type, data, length);
}

bool FRegKey::DeleteValue(const std::string& name)
{
    return mValues.erase(name) > 0;
}

void FRegKey::EnumKeys(std::vector<std::string>& names) const
{
    for (const auto& entry : mSubKeys)
        names.push_back(entry.first);
}

void FRegKey::Sync(DataSync& sync)
{
    SyncAtDepth(sync, 0);
}

void FRegKey::SyncAtDepth(DataSync& sync, int depth)
{
    if (depth > kMaxDepth)
        Kova::ThrowOruException("registry: keys nested deeper than %d", kMaxDepth);
    bool hasSubKeys = !mSubKeys.empty();
    bool hasValues = !mValues.empty();
    sync.SyncFlag(hasSubKeys);
    sync.SyncFlag(hasValues);
    sync.AlignBits();
    if (sync.IsReading()) {
        mSubKeys.clear();
        mValues.clear();
    }
    if (hasSubKeys)
        SyncNamedObjects(mSubKeys, sync, [&](FRegKey& key) { key.SyncAtDepth(sync, depth + 1); });
    if (hasValues)
        SyncNamedObjects(mValues, sync, [&](FRegVal& value) { value.Sync(sync); });
}

namespace Kova {

namespace {

// Runs an operation on the root under the registry's lock; false while no
// registry is loaded.
template <class Operation>
bool WithRoot(Operation operation)
{
    std::lock_guard lock(State().mMutex);
    return State().mRoot && operation(*State().mRoot);
}

} // namespace

bool RegistrySetValue(const std::string& keyPath, const std::string& valueName, int type,
                      const void* data, int length)
{
    return WithRoot([&](FRegKey& root) {
        FRegKey* key = root.GetKey(keyPath, true);
        return key != nullptr && key->SetValue(valueName, type, data, length);
    });
}

bool RegistryQueryValue(const std::string& keyPath, const std::string& valueName, int* type,
                        void* data, int* length)
{
    return WithRoot([&](FRegKey& root) {
        const FRegKey* key = root.GetKey(keyPath, false);
        return key != nullptr && key->GetValue(valueName, type, data, length);
    });
}

bool RegistryDeleteKey(const std::string& path)
{
    return WithRoot([&](FRegKey& root) { return root.DeleteKey(path); });
}

bool RegistryDeleteValue(const std::string& keyPath, const std::string& valueName)
{
    return WithRoot([&](FRegKey& root) {
        FRegKey* key = root.GetKey(keyPath, false);
        return key != nullptr && key->DeleteValue(valueName);
    });
}

bool RegistryEnumKeys(const std::string& keyPath, std::vector<std::string>& names)
{
    names.clear();
    return WithRoot([&](FRegKey& root) {
        const FRegKey* key = root.GetKey(keyPath, false);
        if (key != nullptr)
            key->EnumKeys(names);
        return key != nullptr;
    });
}

namespace {

// The file body of one tree: the version (any is accepted) and the root key.
void SyncRegistryBody(FRegKey& root, DataSync& sync)
{
    int32_t version = kRegistryVersion;
    sync.SyncInt32(version);
    root.Sync(sync);
}

// The tree in a file's bytes; an empty key when they are damaged.
RefHandle<FRegKey> DecodeRegistry(const std::vector<uint8_t>& bytes)
{
    RefHandle<FRegKey> root = new FRegKey();
    if (bytes.empty())
        return root;
    try {
        DataSync sync;
        sync.InitRead(bytes);
        SyncRegistryBody(*root, sync);
    } catch (const OruException&) {
        root = new FRegKey();
    }
    return root;
}

} // namespace

bool SyncRegistry(DataSync& sync)
{
    return WithRoot([&](FRegKey& root) {
        SyncRegistryBody(root, sync);
        return true;
    });
}

void LoadRegistryFile(const std::string& path)
{
    std::lock_guard lock(State().mMutex);
    if (State().mRoot)
        return;
    std::vector<uint8_t> bytes;
    int64_t fileSize = 0;
    if (!ReadFileRange(path, bytes, 0, 0, fileSize))
        bytes.clear();
    State().mRoot = DecodeRegistry(bytes);
    State().mPath = path;
}

bool SaveRegistryFile()
{
    std::lock_guard lock(State().mMutex);
    if (!State().mRoot)
        return false;
    DataSync sync;
    sync.InitWrite(1024);
    if (!SyncRegistry(sync))
        return false;
    const DataWriter& writer = *sync.GetWriter();
    return WriteFileBytes(State().mPath, writer.GetData(), writer.GetLength());
}

bool SaveRegistry()
{
    return SaveRegistryFile();
}

void UnloadRegistry()
{
    std::lock_guard lock(State().mMutex);
    State().mRoot.Reset();
    State().mPath.clear();
}

// --- Value shortcuts -------------------------------------------------------

bool RegistryReadInt(const std::string& keyPath, const std::string& name, int32_t& value)
{
    int type = 0;
    int32_t read = 0;
    int length = 4;
    if (!RegistryQueryValue(keyPath, name, &type, &read, &length) || type != FRegVal::kInt32)
        return false;
    value = read;
    return true;
}

bool RegistryReadBool(const std::string& keyPath, const std::string& name, bool& flag)
{
    int32_t value = 0;
    if (!RegistryReadInt(keyPath, name, value))
        return false;
    flag = value != 0;
    return true;
}

bool RegistryReadString(const std::string& keyPath, const std::string& name, std::string& text)
{
    char buffer[1024];
    int type = 0;
    int length = 1023;
    if (!RegistryQueryValue(keyPath, name, &type, buffer, &length) || type != FRegVal::kText)
        return false;
    text.assign(buffer, size_t(length - 1)); // the needed size counts the zero
    return true;
}

bool RegistryWriteInt(const std::string& keyPath, const std::string& name, int32_t value)
{
    return RegistrySetValue(keyPath, name, FRegVal::kInt32, &value, 4);
}

bool RegistryWriteBool(const std::string& keyPath, const std::string& name, bool flag)
{
    return RegistryWriteInt(keyPath, name, flag ? 1 : 0);
}

bool RegistryWriteString(const std::string& keyPath, const std::string& name, const std::string& text)
{
    return RegistrySetValue(keyPath, name, FRegVal::kText, text.data(), int(text.size()));
}

} // namespace Kova
