/*
 * Implements the user files for a single user-data folder: the file operations put that folder
 * before a relative name and call a file helper, and the notice methods pass the full path to the
 * shared save notices. SetAsideDamaged and WriteSaveFile write through the virtual WriteUserFile,
 * so an override of it also changes where copies and saves go.
 */
#include "KovaAppFramework/widgets/profiles/ProfileHost.h"

#include "KovaAppFramework/platform/SaveNotices.h"
#include "OruLib/Buffer.h"
#include "OruLib/FileUtil.h"

namespace Kova {

bool ProfileHost::ReadUserFile(const std::string& name, std::vector<uint8_t>& bytes, bool& fromOlder)
{
    // With one location nothing comes from an older one, so ProfileMgr::ReadUsersFile does not
    // migrate after this read.
    fromOlder = false;
    Buffer buffer;
    // On failure bytes is left as the caller passed it.
    if (!ReadFileToBuffer(GetUserDataFolder() + name, buffer))
        return false;
    const uint8_t* data = buffer.GetDataStart();
    bytes.assign(data, data + buffer.ByteSize());
    return true;
}

bool ProfileHost::WriteUserFile(const std::string& name, const uint8_t* data, int32_t size)
{
    return WriteFileBytes(GetUserDataFolder() + name, data, size);
}

bool ProfileHost::DeleteUserFile(const std::string& name)
{
    return RemoveFile(GetUserDataFolder() + name);
}

bool ProfileHost::RenameUserFile(const std::string& from, const std::string& to)
{
    return RenameFile(GetUserDataFolder() + from, GetUserDataFolder() + to);
}

bool ProfileHost::UserFileExists(const std::string& name)
{
    return FileExists(GetUserDataFolder() + name);
}

void ProfileHost::CopyToMirror(const std::string&)
{
    // A single user-data location has no older copy to bring over.
}

std::vector<std::string> ProfileHost::ListUserFolder(const std::string& folder)
{
    std::vector<std::string> names;
    ListFolderNames(GetUserDataFolder() + folder, names);
    return names;
}

bool ProfileHost::SetAsideDamaged(const std::string& name, const std::vector<uint8_t>& bytes)
{
    // Profile::Load takes this false as a reason to keep the file, so later saves do not replace
    // it.
    if (KeepLinkedFile(GetUserDataFolder() + name))
        return false;
    // Names are tested through UserFileExists, so an override is asked about the same files it
    // would write.
    const std::string copy = FreeDamagedName(name, [this](const std::string& path) { return UserFileExists(path); });
    const bool ok = !copy.empty() && WriteUserFile(copy, bytes.data(), static_cast<int32_t>(bytes.size()));
    // An empty second path stands for a copy that was not made. The damaged file itself stays in
    // place until a later save replaces it.
    GetSaveNotices().Damaged(GetUserDataFolder() + name, ok ? GetUserDataFolder() + copy : std::string());
    return ok;
}

void ProfileHost::NoteUnreadable(const std::string& name)
{
    GetSaveNotices().Unreadable(GetUserDataFolder() + name);
}

void ProfileHost::NoteWithheld(const std::string& name)
{
    GetSaveNotices().Withheld(GetUserDataFolder() + name);
}

void ProfileHost::NoteRestored(const std::string& name, const DualString& listedAs)
{
    GetSaveNotices().Restored(GetUserDataFolder() + name, listedAs.ToUtf8());
}

void ProfileHost::NoteMissing(const std::string& name, const DualString& player)
{
    GetSaveNotices().Missing(GetUserDataFolder() + name, player.ToUtf8());
}

bool ProfileHost::WriteSaveFile(const std::string& name, const uint8_t* data, int32_t size)
{
    // The notice gets the full path, but WriteUserFile gets the relative name because it adds the
    // folder itself.
    return NoteSaveWrite(GetUserDataFolder() + name, [&] { return WriteUserFile(name, data, size); });
}

} // namespace Kova
