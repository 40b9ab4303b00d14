#include "KovaAppFramework/widgets/profiles/Profile.h"

#include <cstring>

#include "KovaAppFramework/platform/SaveNotices.h"
#include "KovaAppFramework/widgets/profiles/ProfileHost.h"
#include "OruLib/DataSync.h"
#include "OruLib/FileUtil.h"
#include "OruLib/Md5.h"
#include "OruLib/OruException.h"
#include "OruLib/TextUtil.h"

namespace Kova {

std::string gProfileFolder;

namespace {
constexpr int32_t kDigestSize = 16;
}

Profile* Profile::CreatePlain()
{
    return new Profile();
}

void Profile::SetProfileFolder(const std::string& path, bool playingDemo)
{
    gProfileFolder = PathWithSlash(path, false);
    if (playingDemo)
        return;
    CreateFolders(GetUserDataFolder() + gProfileFolder);
    (void)FolderCreatedHook(GetUserDataFolder() + gProfileFolder);
    if (!GetSaveNotices().AreSavesLocked()) // an unreadable user-data folder was told already
        (void)NoteIfFolderUnreadable(GetUserDataFolder() + gProfileFolder);
}

std::string Profile::GetFileName() const
{
    return FormatNarrow("%s%s%d.dat", gProfileFolder.c_str(), GetFilePrefix().c_str(), mId);
}

std::string Profile::GetDeletedFileName() const
{
    return GetFileName() + ".deleted";
}

bool Profile::DeleteFile()
{
    const std::string name = GetFileName();
    const bool gone = mHost && (mHost->DeleteUserFile(name) || !mHost->UserFileExists(name));
    Initialize();
    return gone;
}

// A file that exists but cannot be taken is copied aside first; the profile
// then plays on fresh and is dirty, so the next save writes a file this game
// reads in place of the damaged one. Only a file that could not be copied (or
// not even read) is kept from being saved over.
void Profile::Load()
{
    mLoadProblem = ProfileLoadProblem::None;
    mKeepFile = false;
    if (!mHost) {
        Reset();
        return;
    }
    const std::string name = GetFileName();
    std::vector<uint8_t> bytes;
    bool fromOlder = false;
    if (!mHost->ReadUserFile(name, bytes, fromOlder)) {
        Reset();
        // A missing file is a new player; one that exists but cannot be read is kept.
        if (mHost->UserFileExists(name)) {
            mLoadProblem = ProfileLoadProblem::Unreadable;
            mKeepFile = true;
            mHost->NoteUnreadable(name);
        }
        return;
    }
    try {
        ReadFileBytes(bytes);
    } catch (const OruException&) {
        Reset();
        mLoadProblem = ProfileLoadProblem::Damaged;
    }
    if (mLoadProblem == ProfileLoadProblem::None)
        return;
    mKeepFile = !mHost->SetAsideDamaged(name, bytes);
    mDirty = !mKeepFile;
}

void Profile::ReadFileBytes(const std::vector<uint8_t>& bytes)
{
    DataSync sync;
    sync.InitRead(bytes);
    int32_t version = 0;
    sync.SyncInt32(version);
    if (version > GetVersion()) {
        Reset();
        mLoadProblem = ProfileLoadProblem::Newer;
        return;
    }
    sync.mVersion = version;
    SyncData(sync);
    SyncDigest(sync);
}

bool Profile::Save()
{
    mDirty = false;
    if (mNoSave)
        return true;
    if (!mHost) {
        mDirty = true;
        return false;
    }
    if (mKeepFile) {
        mDirty = true;
        mHost->NoteWithheld(GetFileName());
        return false;
    }
    const std::vector<uint8_t> bytes = SaveBytes();
    const bool ok = mHost->WriteSaveFile(GetFileName(), bytes.data(), static_cast<int32_t>(bytes.size()));
    mDirty = !ok;
    mNeverSaved = mNeverSaved && !ok;
    return ok;
}

std::vector<uint8_t> Profile::SaveBytes()
{
    DataSync sync;
    sync.InitWrite(1024);
    int32_t version = GetVersion();
    sync.mVersion = version;
    sync.SyncInt32(version);
    SyncData(sync);
    SyncDigest(sync);
    const DataWriter* writer = sync.GetWriter();
    return std::vector<uint8_t>(writer->GetData(), writer->GetData() + writer->GetLength());
}

bool Profile::SaveIfDirty()
{
    return !mDirty || Save();
}

void Profile::SyncData(DataSync&)
{
    // The base profile stores nothing of its own.
}

void Profile::SyncIdAndName(DataSync& sync)
{
    sync.SyncInt32(mId);
    sync.SyncWideText(mName);
}

void Profile::SyncDigest(DataSync& sync)
{
    if (!mUseDigest)
        return;
    uint8_t digest[kDigestSize];
    if (!sync.IsReading()) {
        DataWriter* writer = sync.GetWriter();
        HmacMd5BuiltinKey(writer->GetData(), writer->GetLength(), digest);
        writer->WriteRaw(digest, kDigestSize);
        return;
    }
    // Checked on the whole block, whatever the reading position.
    const DataReader* reader = sync.GetReader();
    const int32_t length = reader->GetSize();
    if (length <= kDigestSize) {
        mUseDigest = false;
        return;
    }
    HmacMd5BuiltinKey(reader->GetData(), length - kDigestSize, digest);
    if (std::memcmp(digest, reader->GetData() + length - kDigestSize, kDigestSize) != 0)
        mUseDigest = false;
}

} // namespace Kova
