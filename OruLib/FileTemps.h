#pragma once
// The temporaries that WriteFileBytes writes beside a file before renaming
// them over it: a writer killed mid-save leaves one behind.
#include <functional>
#include <string>

namespace Kova {

// Removes from the folder the temporaries that WriteFileBytes writers killed
// mid-save left behind: only regular files named base + ".tmp" + process id +
// "-" + counter, whose process is gone and whose base `owns` accepts. Returns
// how many were removed.
int RemoveStaleTempsIn(const std::string& folder, const std::function<bool(const std::string& base)>& owns);

} // namespace Kova
