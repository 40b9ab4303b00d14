#pragma once
// What the screen tests share: the length of a screen transition in updates,
// where the screens' golden pictures live, and a software screenshot of the
// whole game held against one of them.

#include "KovaAppFramework/app/KovaAppBase.h"
#include "tests/game/app/MenuTestSupport.h"
#include "tests/kova/graphics/GoldenPicture.h"

#include <string>

namespace KovaTest {

/// Updates a transition runs from request to its end.
constexpr int kTransition = 50;

/// A highest level in stage 5 (levels 60..74): mode levels 0..3 open.
constexpr int kStageFiveLevel = 65;

/// The committed golden picture of a screen, by name.
inline std::string ScreenGolden(const std::string& name)
{
    return std::string(KOVA_TEST_DIR) + "/game/screens/golden/" + name + ".png";
}

/// The whole game drawn in software, compared exactly with a screen golden.
inline void ExpectScreenMatchesGolden(Kova::KovaAppBase& app, const std::string& name)
{
    auto shot = Screenshot(app);
    ExpectMatchesGoldenPng(shot->GetBits(), shot->mWidth, shot->mHeight, ScreenGolden(name));
}

} // namespace KovaTest
