#pragma once
// The sound report and listening reel: for the person who judges the sounds.

#include <string>
#include <vector>

#include "tools/datatable/ResourceTable.h"

namespace DataCheck {

// Writes a table of each song's and sound's length, loudness, peak, first
// sound, stereo correlation and (songs) sections, with the ten loudest and
// quietest sounds, to reportPath; and to reelPath each song's first 12 and
// last 6 seconds, then every sound in id order, 0.5 s of silence apart, as
// one Ogg Vorbis file. Song paths are below the data folder. False with the reason.
[[nodiscard]] bool WriteSoundReport(const DataTable::ResourceTable& table, const std::string& dataFolder,
                                    const std::vector<std::string>& songs, const std::string& reportPath,
                                    const std::string& reelPath, std::string& error);

} // namespace DataCheck
