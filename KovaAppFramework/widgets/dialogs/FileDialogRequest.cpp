/*
 * Gathers the settings of a chooser request in plain fields and reports a cancelled choice. The
 * setters only store values, and Show leaves mResults alone, so GetFirstResult gives an empty
 * string unless other code has filled that public list.
 */
#include "KovaAppFramework/widgets/dialogs/FileDialogRequest.h"

namespace Kova {

// The default option starts on for an open request and off for a save; its setter, unlike the two
// below, ignores the request's kind.
FileDialogRequest::FileDialogRequest(bool isSave) : mIsSave(isSave), mOpenDefaultOption(!isSave) {}

void FileDialogRequest::SetFoldersOnly(bool foldersOnly)
{
    mFoldersOnly = foldersOnly;
    AddFilter("*.*", "Directories");
}

void FileDialogRequest::AddFilter(const std::string& pattern, const std::string& description)
{
    mFilters.emplace_back(pattern, description);
}

void FileDialogRequest::SetInitialName(const std::string& name, bool fixed)
{
    mInitialName = name;
    mInitialNameFixed = fixed;
}

void FileDialogRequest::SetInitialFolder(const std::string& folder, bool fixed)
{
    mInitialFolder = folder;
    mInitialFolderFixed = fixed;
}

void FileDialogRequest::SetOpenOption(bool on)
{
    if (!mIsSave)
        mOpenOption = on;
}

void FileDialogRequest::SetSaveOption(bool on)
{
    if (mIsSave)
        mSaveOption = on;
}

void FileDialogRequest::SetKeys(const std::string& folderKey, const std::string& nameKey)
{
    mDirKey = folderKey;
    mNameKey = nameKey;
}

void FileDialogRequest::SetKeyBase(const std::string& key)
{
    SetKeys(key + "_Dir", key + "_Name");
}

std::string FileDialogRequest::GetFirstResult() const
{
    // front() is undefined on an empty vector, so that case is answered first.
    return mResults.empty() ? std::string() : mResults.front();
}

bool FileDialogRequest::Show()
{
    // No system file chooser on this platform: the choice counts as cancelled.
    return false;
}

std::string FileDialogRequest::GetResultPath() const
{
    return std::string();
}

} // namespace Kova
