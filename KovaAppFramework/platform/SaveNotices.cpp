#include "KovaAppFramework/platform/SaveNotices.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "OruLib/FileUtil.h"
#include "OruLib/Trace.h"

namespace Kova {

namespace {
constexpr int kMaxDamagedCopies = 99;

std::string ToldKey(SaveNotice::Kind kind, const std::string& file)
{
    return std::to_string(static_cast<int>(kind)) + ':' + file;
}

// A save into a folder that could not be made fails at the file with "No
// such file or directory"; the reason the player can act on is why the folder
// could not be made there: its deepest existing ancestor cannot be written.
// 0 when that ancestor can be written.
int MissingFolderReason(const std::string& file)
{
    std::string folder = file;
    do {
        const size_t slash = folder.find_last_of("/\\");
        if (slash == std::string::npos || slash == 0)
            return 0;
        folder.erase(slash);
    } while (!FileExists(folder));
    return access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}
} // namespace

void SaveNotices::Damaged(const std::string& file, const std::string& copy)
{
    const SaveNotice::Kind kind = copy.empty() ? SaveNotice::Kind::Kept : SaveNotice::Kind::Damaged;
    if (copy.empty())
        LogText("%s could not be read nor copied aside; it is left as it is and not saved over", file.c_str());
    else
        LogText("%s could not be read; it was copied to %s and play goes on fresh", file.c_str(), copy.c_str());
    if (mTold.insert(ToldKey(kind, file)).second)
        mPending.push_back({kind, file, copy});
}

void SaveNotices::WriteResult(const std::string& file, bool ok, int error)
{
    if (ok) {
        mFailing.erase(file);
        return;
    }
    mFailing.insert(file);
    const std::string reason = error != 0 ? std::strerror(error) : "unknown error";
    LogText("%s could not be written: %s", file.c_str(), reason.c_str());
    if (mTold.insert(ToldKey(SaveNotice::Kind::WriteFailed, file)).second)
        mPending.push_back({SaveNotice::Kind::WriteFailed, file, reason});
}

bool SaveNotices::TakeNext(SaveNotice& notice)
{
    if (mPending.empty())
        return false;
    notice = mPending.front();
    mPending.erase(mPending.begin());
    return true;
}

void SaveNotices::Clear()
{
    mPending.clear();
    mTold.clear();
    mFailing.clear();
}

SaveNotices& GetSaveNotices()
{
    static SaveNotices notices;
    return notices;
}

std::string FreeDamagedName(const std::string& name, const std::function<bool(const std::string&)>& exists)
{
    for (int number = 1; number <= kMaxDamagedCopies; ++number) {
        const std::string copy = name + ".damaged" + (number == 1 ? std::string() : std::to_string(number));
        if (!exists(copy))
            return copy;
    }
    return std::string();
}

bool NoteSaveWrite(const std::string& file, const std::function<bool()>& write)
{
    errno = 0;
    const bool ok = write();
    int error = ok ? 0 : errno;
    if (error == ENOENT)
        if (const int reason = MissingFolderReason(file))
            error = reason;
    GetSaveNotices().WriteResult(file, ok, error);
    return ok;
}

} // namespace Kova
