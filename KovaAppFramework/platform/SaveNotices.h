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
        Damaged,     // could not be read; copied aside, play goes on fresh
        Kept,        // could not be read nor copied; left alone and not saved over
        WriteFailed, // a save of it could not be written
    };
    Kind mKind = Kind::Damaged;
    std::string mFile;   // the file's full path
    std::string mDetail; // Damaged: the copy's full path; WriteFailed: the system's reason
};

/// The run's notices about save files (one shared set: GetSaveNotices).
class SaveNotices {
public:
    /// A damaged file copied to copy (empty: the copy failed and the file is kept).
    void Damaged(const std::string& file, const std::string& copy);
    /// The outcome of a save of file; error is the system's error number of a failure (0: unknown).
    void WriteResult(const std::string& file, bool ok, int error);
    /// Takes the oldest notice not yet shown; false when there is none.
    [[nodiscard]] bool TakeNext(SaveNotice& notice);
    /// A notice waits to be shown.
    bool HasPending() const { return !mPending.empty(); }
    /// The last save of some file failed (and no later save of it worked).
    bool IsSaveFailing() const { return !mFailing.empty(); }
    /// Forgets everything (a new run in the same process).
    void Clear();

private:
    std::vector<SaveNotice> mPending;
    std::set<std::string> mTold;    // "kind:file" told or waiting this run
    std::set<std::string> mFailing; // files whose last save failed
};

/// The run's save notices.
SaveNotices& GetSaveNotices();

/// The name under which a damaged file is copied aside: name + ".damaged", or
/// name + ".damaged2", ".damaged3", ... when the earlier ones exist; empty
/// when every number up to 99 is taken.
std::string FreeDamagedName(const std::string& name, const std::function<bool(const std::string&)>& exists);

/// Runs a save write and notes its outcome for the file, with the system's
/// error number of a failure.
[[nodiscard]] bool NoteSaveWrite(const std::string& file, const std::function<bool()>& write);

} // namespace Kova
