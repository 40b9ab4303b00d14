#pragma once
// What the player must be told about the save files: a file that could not be
// read and was copied aside (or had to be left alone), and a save that could
// not be written. Each file is told once per run; the game shows the notices
// as message boxes when it can, and asks whether a save is failing before it
// says that the progress is saved.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Kova {

/// One thing to tell about a save file.
struct SaveNotice {
    enum class Kind {
        Damaged,          // could not be read; copied aside, play goes on fresh
        Kept,             // damaged and could not be copied; left alone and not saved over
        Unreadable,       // there but could not be opened for reading; left alone and not saved over
        WriteFailed,      // a save of it could not be written
        Restored,         // a player file the list did not name is back in it
        Missing,          // a player the list records as saved has no file
        FolderUnreadable, // the save folder could not be read; nothing is saved
        Withheld,         // a save of a file left alone (Kept) was not written
        LinkKept,         // a link whose file holds no save; left alone and not saved over
        Unlocked,         // the save folder could not be locked against a second copy
    };
    Kind mKind = Kind::Damaged;
    std::string mFile;   // the file's (FolderUnreadable: the folder's) full path
    std::string mDetail; // Damaged: the copy's full path; WriteFailed, FolderUnreadable: the
                         // system's reason; Restored: the name it is listed under; Missing: the player's
                         // name; LinkKept: the file the link leads to
};

/// The run's notices about save files (one shared set: GetSaveNotices).
class SaveNotices {
public:
    /// A damaged file copied to copy (empty: the copy failed and the file is
    /// kept, which counts as a failing save from now on: nothing is saved in it).
    void Damaged(const std::string& file, const std::string& copy);
    /// A file that is there but could not be read at all (no permission, a
    /// lock, not a plain file): nothing says it is damaged, so it is told as
    /// unread, left alone and, like a kept file, never saved over in this run.
    void Unreadable(const std::string& file);
    /// The outcome of a save of file; error is the system's error number of a failure (0: unknown).
    void WriteResult(const std::string& file, bool ok, int error);
    /// A save of a file that is left alone (Kept or Unreadable)
    /// was not written: the latest progress is not saved, as after a failed write.
    void Withheld(const std::string& file);
    /// A player file that no listed player named, listed again as name.
    void Restored(const std::string& file, const std::string& name);
    /// The player's file, which the list records as saved, is not there.
    void Missing(const std::string& file, const std::string& name);
    /// The save folder exists but could not be read (error: the system's
    /// error number). From then on no save is written in this run, so nothing
    /// replaces the saves that could not be read; this notice comes first.
    void FolderUnreadable(const std::string& folder, int error);
    /// A save file that is a link to target, whose bytes are no save this
    /// game reads: target may be anything of the player's, so it is neither
    /// copied aside nor saved over in this run (a failing save, like Kept).
    void LinkKept(const std::string& file, const std::string& target);
    /// No lock could be made in the save folder: a second copy of the game on
    /// it would not be noticed. Not told while saves are locked (nothing is
    /// written then).
    void Unlocked(const std::string& folder);
    /// A save folder could not be read: saves are not written.
    bool AreSavesLocked() const { return mLocked; }
    /// Takes the oldest notice not yet shown; false when there is none.
    [[nodiscard]] bool TakeNext(SaveNotice& notice);
    /// A notice waits to be shown.
    bool HasPending() const { return !mPending.empty(); }
    /// The last save of some file failed or was withheld (and no later save of it worked).
    bool IsSaveFailing() const { return !mFailing.empty(); }
    /// Forgets everything (a new run in the same process).
    void Clear();

private:
    std::vector<SaveNotice> mPending;
    std::set<std::string> mTold;    // "kind:file" told or waiting this run
    std::set<std::string> mFailing; // files whose last save failed
    bool mLocked = false;           // a save folder could not be read
};

/// The run's save notices.
SaveNotices& GetSaveNotices();

/// The name under which a damaged file is copied aside: name + ".damaged", or
/// name + ".damaged2", ".damaged3", ... when the earlier ones exist; empty
/// when every number up to 99 is taken.
std::string FreeDamagedName(const std::string& name, const std::function<bool(const std::string&)>& exists);

/// Why a file could not be written there: the system's error number for the
/// first folder of its path that exists (not a folder, or not writable) or for
/// the file itself being a folder; 0 when nothing stands in the way.
int FileWriteProblem(const std::string& file);

/// FileWriteProblem, and for a file whose folder exists also whether a file
/// can be made there (a folder such as /proc refuses what its permissions
/// seem to allow): a probe file is made beside it and removed at once.
int FileCreateProblem(const std::string& file);

/// Notes the folder as unreadable when it exists but cannot be listed (any
/// reason but "not there"), unless it can still be searched: its files are
/// then reached by name. True when it was noted.
bool NoteIfFolderUnreadable(const std::string& folder);

/// When the save file path is a link (its bytes were read through it and are
/// no save this game reads), notes it as LinkKept and returns true: it is
/// then left alone. False for anything else, which may be copied aside.
bool KeepLinkedFile(const std::string& path);

/// Runs a save write and notes its outcome for the file, with the system's
/// error number of a failure. While saves are locked nothing is written: the
/// save counts as failed, untold (the unreadable folder was told).
[[nodiscard]] bool NoteSaveWrite(const std::string& file, const std::function<bool()>& write);

} // namespace Kova
