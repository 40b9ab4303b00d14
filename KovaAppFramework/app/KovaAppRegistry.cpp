// The application's registry access under its own key. Every operation but
// RegistryEraseValue goes through the demo: recorded while recording, and
// answered from the stream while playing (the registry is then not touched).

#include <cstring>
#include <vector>

#include "KovaAppFramework/app/DemoPlayback.h"
#include "KovaAppFramework/app/DemoStream.h"
#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/platform/Registry.h"

namespace Kova {

namespace {
constexpr int kStringCapacity = 1023;
// Even, so wide text of two-byte units fills it exactly: 1023 units. The buffers are one byte
// longer than these capacities.
constexpr int kTextCapacity = 2046;
} // namespace

std::string KovaAppBase::RegistryKeyPath() const
{
    std::string path = "SOFTWARE\\" + mRegKey;
    // Drops one trailing separator, so that joining a subkey does not double it.
    if (!mRegKey.empty() && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

// Splits at the last backslash: under the key Kova, Options\Sound\Volume gives the path
// SOFTWARE\Kova\Options\Sound and the value Volume, while plain Volume lies in SOFTWARE\Kova
// itself. Without an application key it fails and leaves the outputs alone.
bool KovaAppBase::SplitRegistryName(const std::string& name, std::string& keyPath, std::string& valueName) const
{
    if (mRegKey.empty())
        return false;
    keyPath = RegistryKeyPath();
    size_t slash = name.rfind('\\');
    if (slash == std::string::npos) {
        valueName = name;
        return true;
    }
    keyPath += "\\" + name.substr(0, slash);
    valueName = name.substr(slash + 1);
    return true;
}

bool KovaAppBase::RegistryWrite(const std::string& name, int type, const void* data, int length)
{
    std::string keyPath;
    std::string valueName;
    if (!SplitRegistryName(name, keyPath, valueName))
        return false;
    // Tested after the name is split, so a call that fails for want of a key takes no command from
    // the stream, just as it recorded none.
    if (mPlayingDemo)
        return ReplayDemoBit(DemoCmd_RegistryWrite);
    bool ok = RegistrySetValue(keyPath, valueName, type, data, length);
    RecordDemoBit(DemoCmd_RegistryWrite, ok);
    return ok;
}

// On entry *length is the capacity of data, on success the size of the value. A null data asks for
// the size only.
bool KovaAppBase::RegistryRead(const std::string& name, int* type, void* data, int* length)
{
    std::string keyPath;
    std::string valueName;
    if (!SplitRegistryName(name, keyPath, valueName))
        return false;
    if (mPlayingDemo) {
        if (!DemoAnswersIO() || !TakeDemoCommand(DemoCmd_RegistryRead))
            return false;
        bool ok = false;
        int recordedType = 0;
        std::vector<uint8_t> bytes;
        // A missing command above merely fails the read; a command whose data cannot be read ends
        // the playback with an error.
        if (!ReadDemoData(mDemoBuffer, true, ok, recordedType, bytes)) {
            FailDemoPlayback(*this, DemoEndsText(*this));
            return false;
        }
        // The caller's capacity may be smaller than the recorded value: then the read fails.
        if (!ok || !length || (data && int64_t(bytes.size()) > *length))
            return false;
        // The outputs are written only after all checks have passed, so a failed replay leaves
        // type, length and data unchanged.
        if (type)
            *type = recordedType;
        *length = int(bytes.size());
        if (data && !bytes.empty())
            std::memcpy(data, bytes.data(), bytes.size());
        return true;
    }
    bool ok = RegistryQueryValue(keyPath, valueName, type, data, length);
    if (mRecordingDemo) {
        BeginDemoCommand(DemoCmd_RegistryRead);
        // Failures are recorded too, as a lone 0 bit. On success the type, the size and the bytes
        // follow, in the order ReadDemoData has to take them.
        mDemoBuffer.WriteBits(ok ? 1 : 0, 1);
        if (ok) {
            // A caller that passes no type records 0, so playback can only report 0 there.
            mDemoBuffer.WriteInt32(type ? *type : 0);
            mDemoBuffer.WriteInt32(*length);
            // A size query (no data) records the size with zero bytes in place of the value.
            std::vector<uint8_t> zeros(data ? 0 : size_t(*length));
            mDemoBuffer.WriteRaw(data ? data : zeros.data(), *length);
        }
    }
    return ok;
}

// Deletes a key below the application's own, not a single value; RegistryEraseValue does that.
bool KovaAppBase::RegistryErase(const DualString& name)
{
    if (mRegKey.empty())
        return false;
    if (mPlayingDemo)
        return ReplayDemoBit(DemoCmd_RegistryErase);
    bool ok = RegistryDeleteKey(RegistryKeyPath() + "\\" + name.ToNarrow());
    RecordDemoBit(DemoCmd_RegistryErase, ok);
    return ok;
}

bool KovaAppBase::RegistryEraseValue(const std::string& name)
{
    std::string keyPath;
    std::string valueName;
    return SplitRegistryName(name, keyPath, valueName) && RegistryDeleteValue(keyPath, valueName);
}

// The list is emptied first, so old names never survive a failed call.
bool KovaAppBase::RegistryEnumerate(const std::string& keyName, std::vector<std::string>& names)
{
    names.clear();
    if (mRegKey.empty())
        return false;
    if (mPlayingDemo) {
        // With no recorded answer to give, this reports success with an empty list, unlike
        // RegistryRead, which reports failure.
        if (!DemoAnswersIO())
            return true;
        bool ok = false;
        if (!TakeDemoCommand(DemoCmd_RegistryEnum))
            return false;
        if (!ReadDemoNames(mDemoBuffer, ok, names)) {
            FailDemoPlayback(*this, DemoEndsText(*this));
            return false;
        }
        return ok;
    }
    std::string path = RegistryKeyPath() + "\\" + keyName;
    // An empty keyName leaves a trailing backslash; dropping it enumerates the application's own
    // key.
    if (path.back() == '/' || path.back() == '\\')
        path.pop_back();
    bool ok = RegistryEnumKeys(path, names);
    if (mRecordingDemo) {
        BeginDemoCommand(DemoCmd_RegistryEnum);
        mDemoBuffer.WriteBits(ok ? 1 : 0, 1);
        if (ok) {
            // The count goes before the names so that the reader knows how many to take.
            mDemoBuffer.WriteInt32(int32_t(names.size()));
            for (const std::string& n : names)
                mDemoBuffer.WriteText(n);
        }
    }
    return ok;
}

// --- Typed values ---

bool KovaAppBase::WriteRegistryString(const std::string& name, const std::string& text)
{
    // The size leaves out a terminating zero, which is why the readers bound the text by the
    // length as well.
    return RegistryWrite(name, 1, text.data(), int(text.size()));
}

bool KovaAppBase::WriteRegistryText(const std::string& name, const DualString& text)
{
    // The type tells ReadRegistryText which form to rebuild: 3 for wide, 1 for narrow. Empty wide
    // text is stored as type 1 and so comes back narrow.
    if (text.IsWide() && !text.IsEmpty())
        return RegistryWrite(name, 3, text.RawData(), text.ByteCount());
    return RegistryWrite(name, 1, text.RawData(), text.ByteCount());
}

bool KovaAppBase::WriteRegistryInt(const std::string& name, int value)
{
    // Copied to a fixed 32-bit variable, as exactly four bytes are written and ReadRegistryInt
    // accepts no other size.
    int32_t stored = value;
    return RegistryWrite(name, 4, &stored, 4);
}

bool KovaAppBase::WriteRegistryBool(const std::string& name, bool value)
{
    return WriteRegistryInt(name, value ? 1 : 0);
}

bool KovaAppBase::WriteRegistryData(const std::string& name, const void* data, int length)
{
    return RegistryWrite(name, 3, data, length);
}

bool KovaAppBase::ReadRegistryString(const std::string& name, std::string& text)
{
    char buffer[kStringCapacity + 1] = {};
    int type = 0;
    int length = kStringCapacity;
    if (!RegistryRead(name, &type, buffer, &length) || type != 1)
        return false;
    // Stops at the first zero byte or at the reported length, whichever comes first, so both
    // terminated and unterminated values read correctly.
    text.assign(buffer, strnlen(buffer, size_t(length)));
    return true;
}

bool KovaAppBase::ReadRegistryText(const std::string& name, DualString& text)
{
    char buffer[kTextCapacity + 1] = {};
    int type = 0;
    int length = kTextCapacity;
    if (!RegistryRead(name, &type, buffer, &length))
        return false;
    if (type == 1) {
        text = DualString(std::string(buffer, strnlen(buffer, size_t(length))));
        return true;
    }
    if (type == 3) {
        // An odd last byte cannot form a two-byte unit and is cut off: a length of 7 becomes 6,
        // three units.
        text = DualString(buffer, length & ~1, 1);
        return true;
    }
    return false;
}

// Leaves value untouched on failure, so a caller can set a default beforehand.
bool KovaAppBase::ReadRegistryInt(const std::string& name, int& value)
{
    int32_t stored = 0;
    int type = 0;
    int length = 4;
    if (!RegistryRead(name, &type, &stored, &length) || type != 4 || length != 4)
        return false;
    value = stored;
    return true;
}

bool KovaAppBase::ReadRegistryBool(const std::string& name, bool& value)
{
    int stored = 0;
    if (!ReadRegistryInt(name, stored))
        return false;
    // Any nonzero number counts as true, not just the 1 that WriteRegistryBool stores.
    value = stored != 0;
    return true;
}

// length is the capacity on entry and the size on success. When the type is wrong it keeps its old
// value, but data may already have been overwritten.
bool KovaAppBase::ReadRegistryData(const std::string& name, void* data, int& length)
{
    int type = 0;
    int size = length;
    if (!RegistryRead(name, &type, data, &size) || type != 3)
        return false;
    length = size;
    return true;
}

} // namespace Kova
