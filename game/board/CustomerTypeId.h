#pragma once
// The customer kinds by the names the level and customer files use.

#include <string>

namespace Kova {

/// The customer type (0..20) of a name, compared without regard to case; -1
/// for any other name.
int GetCustomerTypeId(const std::string& name);

} // namespace Kova
