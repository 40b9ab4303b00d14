#pragma once
// In the clang build, precompiled once per test program (tests/CMakeLists.txt)
// and so seen by every test source first: the headers nearly all of them
// include, whose parsing took about half of each test batch's compile. A
// header listed here still belongs in each source that uses it, which must
// compile without it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
