#pragma once
// The game tests' precompiled headers: the common ones, and the board, the
// menus and the test harnesses most of the tests include (see TestsPch.h).

#include "tests/pch/TestsPch.h"

#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "tests/game/app/MenuTestSupport.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/harness/BoardHarness.h"
