#pragma once
// A request for the system's file chooser: open or save, filters, title, a
// starting folder and name, and the names of the settings values that would
// remember the chosen folder and name. No chooser exists on this platform:
// Show answers false at once, which callers take as a cancelled choice.

#include <string>
#include <utility>
#include <vector>

namespace Kova {

/// What to ask a file chooser, and what it chose.
class FileDialogRequest {
public:
    /// An open request (false) or a save request (true).
    explicit FileDialogRequest(bool isSave);

    /// The chooser picks folders; appends the ("*.*", "Directories") filter each time.
    void SetFoldersOnly(bool foldersOnly);
    void AddFilter(const std::string& pattern, const std::string& description);
    void SetTitle(const std::string& title) { mTitle = title; }
    void SetText(const std::string& text) { mText = text; }
    void SetInitialName(const std::string& name, bool fixed);
    void SetInitialFolder(const std::string& folder, bool fixed);
    /// Taken only by an open request.
    void SetOpenOption(bool on);
    /// Taken only by a save request.
    void SetSaveOption(bool on);
    void SetOpenDefaultOption(bool on) { mOpenDefaultOption = on; }
    void SetExtraOption(bool on) { mExtraOption = on; }
    /// Names of the settings values of the chosen folder and name.
    void SetKeys(const std::string& folderKey, const std::string& nameKey);
    /// key + "_Dir" and key + "_Name".
    void SetKeyBase(const std::string& key);

    const std::vector<std::string>& GetResults() const { return mResults; }
    /// The first chosen path; empty when nothing was chosen.
    std::string GetFirstResult() const;
    /// Shows the chooser and fills the results; false (nothing chosen) on this platform.
    [[nodiscard]] bool Show();
    /// The chosen folder joined with the chosen name; empty on this platform.
    std::string GetResultPath() const;

    bool mIsSave;
    bool mFoldersOnly = false;
    bool mOpenOption = false;
    bool mSaveOption = false;
    bool mOpenDefaultOption;
    bool mExtraOption = false;
    std::vector<std::pair<std::string, std::string>> mFilters; ///< (pattern, description)
    std::vector<std::string> mResults;
    std::string mTitle;
    std::string mText;
    std::string mInitialName;
    bool mInitialNameFixed = false;
    std::string mInitialFolder;
    bool mInitialFolderFixed = false;
    std::string mDirKey;
    std::string mNameKey;
};

} // namespace Kova
