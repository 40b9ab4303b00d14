#include "KovaAppFramework/platform/Registry.h"

#include "KovaAppFramework/platform/SaveNotices.h"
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
    bool mKeepFile = false;   // a damaged file that could not be copied aside is never replaced
};

RegistryState& State()
{
    static RegistryState* state = new RegistryState();
    return *state;
}

// A map of named objects: int32 count, then (name, reference) pairs. Keys
// and values share one numbering of objects in the order they are met; a
// reference to an object read earlier shares it unless refusal names a
// reason (a key that would become its own ancestor). Writing gives each
// object its record once and refers back to it after that, so a tree read
// with shared objects is written as it was read (and a tree without any,
// as this program makes, holds only new objects).
template <class T, class SyncBody, class Refusal>
void SyncNamedObjects(std::map<std::string, RefHandle<T>, Kova::NoCaseLess>& objects, DataSync& sync, SyncBody syncBody,
                      Refusal refusal)
{
    int32_t count = static_cast<int32_t>(objects.size());
    sync.SyncInt32(count);
    if (!sync.IsReading()) {
        for (auto& [name, object] : objects) {
            std::string written = name;
            sync.SyncText(written);
            int32_t id = object ? sync.GetRefCountIdForWrite(object.Get()) : kNoObject;
            sync.SyncInt32(id);
            if (id == kNewObject)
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
        RefHandle<T> object;
        if (id == kNewObject) {
            object = new T();
            sync.AddRefCountForRead(object.Get()); // numbered before the objects inside it
            syncBody(*object);
        } else {
            object = dynamic_cast<T*>(sync.GetRefCountForRead(id));
            if (!object)
                Kova::ThrowOruException("registry: reference %d is of the wrong kind", id);
            if (const char* reason = refusal(*object))
                Kova::ThrowOruException("registry: reference %d %s", id, reason);
        }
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

// What reading a tree keeps track of: the keys whose records are open, and
// how far below each finished key its deepest subkey lies.
struct FRegKey::ReadState {
    std::vector<const FRegKey*> mOpen;
    std::map<const FRegKey*, int> mHeights;
};

void FRegKey::Sync(DataSync& sync)
{
    ReadState state;
    SyncAtDepth(sync, 0, sync.IsReading() ? &state : nullptr);
}

const char* FRegKey::RefusedReference(const FRegKey& key, int depth, const ReadState& state)
{
    if (std::find(state.mOpen.begin(), state.mOpen.end(), &key) != state.mOpen.end())
        return "would make a key its own ancestor";
    // Shared keys must not stack up a tree deeper than one read whole may be.
    const auto height = state.mHeights.find(&key);
    if (depth + 1 + (height == state.mHeights.end() ? 0 : height->second) > kMaxDepth)
        return "would nest keys too deeply";
    return nullptr;
}

void FRegKey::SyncAtDepth(DataSync& sync, int depth, ReadState* state)
{
    if (depth > kMaxDepth)
        Kova::ThrowOruException("registry: keys nested deeper than %d", kMaxDepth);
    bool hasSubKeys = !mSubKeys.empty();
    bool hasValues = !mValues.empty();
    sync.SyncFlag(hasSubKeys);
    sync.SyncFlag(hasValues);
    sync.AlignBits();
    if (state) {
        mSubKeys.clear();
        mValues.clear();
        state->mOpen.push_back(this);
    }
    if (hasSubKeys)
        SyncNamedObjects(
            mSubKeys, sync, [&](FRegKey& key) { key.SyncAtDepth(sync, depth + 1, state); },
            [&](const FRegKey& key) { return state ? RefusedReference(key, depth, *state) : nullptr; });
    if (hasValues)
        SyncNamedObjects(
            mValues, sync, [&](FRegVal& value) { value.Sync(sync); },
            [](const FRegVal&) -> const char* { return nullptr; });
    if (!state)
        return;
    state->mOpen.pop_back();
    int height = 0;
    for (const auto& entry : mSubKeys) {
        const auto child = state->mHeights.find(entry.second.Get());
        height = std::max(height, 1 + (child == state->mHeights.end() ? 0 : child->second));
    }
    state->mHeights[this] = height;
}

namespace Kova {

namespace {

// Runs an operation on the root under the registry's lock; false while no
// registry is loaded.
template <class Operation> bool WithRoot(Operation operation)
{
    std::lock_guard lock(State().mMutex);
    return State().mRoot && operation(*State().mRoot);
}

} // namespace

bool RegistrySetValue(const std::string& keyPath, const std::string& valueName, int type, const void* data, int length)
{
    return WithRoot([&](FRegKey& root) {
        // The key is the caller's concern here; a value refused by its own
        // rules (an integer of the wrong length) leaves the value as it was.
        FRegKey* key = root.GetKey(keyPath, true);
        if (key != nullptr)
            (void)key->SetValue(valueName, type, data, length);
        return key != nullptr;
    });
}

bool RegistryQueryValue(const std::string& keyPath, const std::string& valueName, int* type, void* data, int* length)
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

// The file body of one tree: the version and the root key. The file has only
// ever had version 1; another number is a file this program cannot know how
// to read, so it is treated as damaged (set aside, not read).
void SyncRegistryBody(FRegKey& root, DataSync& sync)
{
    int32_t version = kRegistryVersion;
    sync.SyncInt32(version);
    if (version != kRegistryVersion)
        Kova::ThrowOruException("registry: unknown version %d", version);
    root.Sync(sync);
}

// The tree in a file's bytes; null when they are damaged. An empty file is
// damaged too: the program never writes one, so the settings it held are lost.
RefHandle<FRegKey> DecodeRegistry(const std::vector<uint8_t>& bytes)
{
    RefHandle<FRegKey> root = new FRegKey();
    try {
        DataSync sync;
        sync.InitRead(bytes);
        SyncRegistryBody(*root, sync);
    } catch (const OruException&) {
        return nullptr;
    }
    return root;
}

// Copies a damaged file aside (under the first free ".damaged" name) before
// the next save may replace it, and tells the player; when the copy fails,
// or the file is a link (it may lead to anything of the player's), the file
// is left alone for the rest of the run.
void KeepDamagedRegistry(const std::string& path, const std::vector<uint8_t>& bytes)
{
    if (KeepLinkedFile(path)) {
        State().mKeepFile = true;
        return;
    }
    const std::string copy = FreeDamagedName(path, [](const std::string& name) { return FileExists(name); });
    const bool copied = !copy.empty() && WriteFileBytes(copy, bytes.data(), int64_t(bytes.size()));
    GetSaveNotices().Damaged(path, copied ? copy : std::string());
    State().mKeepFile = !copied;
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
    State().mPath = path;
    State().mKeepFile = false;
    if (!ReadFileRange(path, bytes, 0, 0, fileSize)) {
        // A file that is there but cannot be read may still hold the settings.
        if (FileExists(path)) {
            GetSaveNotices().Unreadable(path);
            State().mKeepFile = true;
        }
        State().mRoot = new FRegKey();
        return;
    }
    State().mRoot = DecodeRegistry(bytes);
    if (!State().mRoot) {
        KeepDamagedRegistry(path, bytes);
        State().mRoot = new FRegKey();
    }
}

bool SaveRegistryFile()
{
    std::lock_guard lock(State().mMutex);
    if (!State().mRoot)
        return false;
    if (State().mKeepFile) {
        GetSaveNotices().Withheld(State().mPath);
        return false;
    }
    DataSync sync;
    sync.InitWrite(1024);
    if (!SyncRegistry(sync))
        return false;
    const DataWriter& writer = *sync.GetWriter();
    return NoteSaveWrite(State().mPath,
                         [&] { return WriteFileBytes(State().mPath, writer.GetData(), writer.GetLength()); });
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
