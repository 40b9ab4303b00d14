#pragma once
// The list of player profiles, kept in "users.dat", and the current player,
// remembered in the settings values "UserProfile" and "UserProfileInt".
//
// users.dat, little-endian: int32 format 2, int32 last id handed out, int32
// count, per profile int32 id and the name (uint16 length and 8-bit
// characters, or 0xFFFF, uint16 count and 16-bit characters), then from
// format 2 on an int32 data version and SyncExtraData's bytes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "KovaAppFramework/widgets/dialogs/DialogListener.h"
#include "KovaAppFramework/widgets/profiles/Profile.h"
#include "OruLib/DualString.h"
#include "OruLib/RefCount.h"

namespace Kova {

class DataSync;
class Dialog;
class KovaAppBase;
class ProfileHost;
class ProfileListener;
class ProfileNameDialog;
class ProfileUserDialog;
class Widget;

/// Dialog ids of the profile dialogs in the application's dialog map.
enum ProfileDialogId : int {
    ProfileDialogUsers = 0,
    ProfileDialogNewName = 1,
    ProfileDialogRename = 2,
    ProfileDialogConfirmDelete = 3,
    ProfileDialogMessage = 4
};

class ProfileMgr : public RefCount, public DialogListener {
public:
    using Factory = std::function<Profile*()>;
    using ProfileRef = RefHandle<Profile>;
    static constexpr int32_t kStringCount = 13;
    static constexpr int32_t kUsersFormat = 2;

    // An empty list; without a factory plain Profile objects are made.
    explicit ProfileMgr(ProfileHost* host, Factory factory = nullptr);
    ~ProfileMgr() override;

    // Text before the settings value names and the users file name; empty here.
    virtual std::string GetKeyPrefix() const { return ""; }
    // Version word of users.dat.
    virtual int32_t GetDataVersion() const { return 1; }
    // Hook for extra data at the end of users.dat; nothing here.
    virtual void SyncExtraData(DataSync&) {}
    // The delete confirmation for the profile (a plain dialog from the application).
    virtual Dialog* MakeConfirmDialog(Profile* profile);
    // The name dialog for a new player or a rename.
    virtual ProfileNameDialog* MakeNameDialog(bool rename);
    // The player list.
    virtual ProfileUserDialog* MakeUserDialog();
    // Answers of the profile dialogs, by dialog id (ProfileDialogId).
    void DialogButtonActivated(int dialogId, int buttonId) override;
    // Text of the profile interface table; empty outside 0..12.
    virtual DualString GetString(int32_t index) const;
    // Reads the list and chooses the current profile (see the source). Player
    // files that read cleanly but that no listed player names join the list
    // ("Player <id>"; told unless the list itself was lost and told), and a
    // listed player whose file is gone is told; false when the file could
    // not be read and neither that nor a default name gives a profile.
    [[nodiscard]] virtual bool LoadUsers(const DualString& defaultName);
    // Creates (or removes) the twenty developer profiles "DebugProfile00"...
    virtual void DebugProfiles(bool create);
    // After a LoadUsers that chose no player because users.dat was not
    // there: when the settings still name a player, the players' folder was
    // lost and the progress with it. That player is told, starts afresh
    // under the same name and becomes current; true then. A start calls it
    // unless a demo is recorded or played (it reads settings a first start
    // does not).
    bool RecreateLostPlayer();
    // Removes the files of deleted players left aside by a game that stopped
    // between writing the list without them and removing them (they are
    // never read); a start calls it after LoadUsers, unless a demo is played.
    void RemoveLeftoverDeletedFiles();
    // Writes the current player into the settings values "UserProfile" and
    // "UserProfileInt" (nothing without one).
    void WriteCurrentChoice();
    // Writes the settings values, the dirty current profile and, when changed,
    // users.dat. False when a write failed; what failed stays dirty.
    [[nodiscard]] virtual bool SaveUsers();

    // A new profile appended to the list (not made current), or the existing
    // one of that name (none when failIfExists). Its id is the first above
    // mNextId whose player file does not exist. Its file is written with the
    // list that names it.
    Profile* AddProfile(const DualString& name, bool failIfExists);
    // First profile of that name ignoring letter case, loaded when asked.
    Profile* FindProfile(const DualString& name, bool load);
    // The profile of that id, loaded when asked.
    Profile* FindProfileById(int32_t id, bool load);
    // The last profile of the list, loaded, or none.
    Profile* GetLastProfile();
    // Renames without loading anything; false when another profile has the
    // name (ignoring letter case). The file keeps its id-based name.
    [[nodiscard]] bool RenameProfile(Profile* profile, const DualString& newName);
    // Releases it as current and takes it out of the list; its file is set
    // aside before a list without it is written and removed after (at once
    // when the list is saved automatically).
    void DeleteProfile(Profile* profile);
    // Saves the outgoing current profile when dirty, then replaces it.
    void SetCurrentProfile(Profile* profile);
    // Saves the current profile when dirty; false when that failed.
    [[nodiscard]] bool SaveCurrentIfDirty();
    // Releases both handles, empties the list, next id 0, list dirty.
    void ClearProfiles();
    // GetKeyPrefix followed by the text.
    std::string MakeKeyName(const std::string& text) const;
    // Path of users.dat relative to the user-data folder.
    std::string GetUsersFileName() const;

    // --- Profile dialogs (need mApp) ---
    // Opens the player list.
    void ShowUserDialog(ProfileListener* listener);
    // Opens the name dialog for a new player or for renaming mPendingProfile.
    void ShowNameDialog(bool rename, const DualString& name, ProfileListener* listener);
    // Opens the rename dialog for the profile of that name (nothing when none).
    void ShowRenameDialog(const DualString& name, ProfileListener* listener);
    // Opens the delete confirmation for the profile of that name (nothing when none).
    void ConfirmDelete(const DualString& name);
    // Message dialog 4 with one OK button.
    void ShowError(const DualString& title, const DualString& text);
    void ShowEmptyNameError();
    void ShowNameConflict();
    // Closes a profile dialog and gives the focus to what is beneath it.
    void CloseProfileDialog(int dialogId);

    // The manager's GetString, or the shared table when no manager is given.
    static DualString GetProfileString(const ProfileMgr* mgr, int32_t index);
    // Replaces entries 0, 1, ... by lookup(first), lookup(first + 1), ... up
    // to last, at most 13 entries.
    static void LoadProfileStrings(const std::function<DualString(int32_t)>& lookup, int32_t first, int32_t last);

    ProfileHost* mHost;                // user files and settings values
    ProfileRef mCurrentProfile;        // the current player
    ProfileRef mPendingProfile;        // what the rename or delete dialog works on
    std::vector<ProfileRef> mProfiles; // in file order
    std::vector<ProfileRef> mDeleted;  // deleted players whose files wait for a list without them
    int32_t mNextId = 0;               // the last id handed out
    bool mUsersDirty = true;           // users.dat must be rewritten
    bool mUsersKept = false;           // users.dat could not be read and is not replaced
    bool mUsersMissing = false;        // users.dat was not there at the last LoadUsers
    Factory mFactory;                  // makes each profile
    bool mRequireProfile = true;       // the dialogs insist on a profile
    bool mAutoSaveUsers = true;        // AddProfile saves the list
    KovaAppBase* mApp = nullptr;       // opens the dialogs; none: no dialogs
    int mDialogY = 100;                // top of the name dialogs
    Widget* mSavedFocus = nullptr;     // focus before the first profile dialog opened
    ProfileListener* mNameListener = nullptr;
    ProfileListener* mUserListener = nullptr;

    // Name of a profile brought back from its player file when the list was
    // lost: "Player <id>", made unique in the list.
    virtual DualString GetRebuiltName(const Profile& profile) const;

protected:
    // Reads or writes the users.dat records; a format other than 1 or 2 throws.
    void SyncUsers(DataSync& sync);

private:
    void SaveFocus();
    // Places the newest dialog over the one opened before it.
    void StackDialog();
    void ShowMessage(const DualString& title, const DualString& text);
    void OnUserDialogButton(bool ok);
    void OnNewNameButton(bool ok);
    void AddNamedProfile(const DualString& name);
    void OnRenameButton(bool ok);
    void OnDeleteButton(bool ok);
    void ChooseAfterDelete();
    ProfileUserDialog* OpenUserDialog();
    Profile* MakeProfile();
    [[nodiscard]] bool ReadUsersFile();
    [[nodiscard]] bool ParseUsers(const std::vector<uint8_t>& bytes);
    // The ids whose player files are on the disk, from the names in the
    // players' folder, in order.
    std::vector<int32_t> FindPlayerFileIds();
    void RebuildFromPlayerFiles(bool tell);
    [[nodiscard]] bool NoteMissingPlayerFiles();
    void RaiseNextIdAboveList();
    bool PlayerFileExists(int32_t id);
    // True when the profile's saved bytes are a new player's.
    bool IsUnplayed(Profile& profile);
    const Profile* FindNamed(const DualString& name) const;
    [[nodiscard]] bool WriteUsersFile();
    void RemoveDeletedFiles();
    // Writes a change the player made in the profile dialogs at once: the
    // list and the settings that name the current player.
    void SavePlayerChange();
    void MigrateFiles();
    Profile* Loaded(Profile* profile);
    Profile* ChooseCurrent(const DualString& defaultName);
};

} // namespace Kova
