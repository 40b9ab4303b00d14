#pragma once
// The sound report and listening reel: for the person who judges the sounds.

#include <string>

#include "tools/datatable/ResourceTable.h"

namespace DataCheck {

// Writes a table of each sound's length, peak, DC offset and end samples to
// reportPath, and reelPath: every sound in id order, 0.5 s of silence apart,
// as one Ogg Vorbis file. False with the reason.
[[nodiscard]] bool WriteSoundReport(const DataTable::ResourceTable& table, const std::string& dataFolder,
                                    const std::string& reportPath, const std::string& reelPath, std::string& error);

} // namespace DataCheck
