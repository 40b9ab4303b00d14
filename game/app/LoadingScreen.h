#pragma once
// The first screen: a black start delay, the partner pictures of the
// parameters (one may be the maker's animated logo), then the loading
// picture with its bar while the loading thread runs, and the hand-over.

#include "KovaAppFramework/widgets/Widget.h"

#include <memory>
#include <string>

namespace Kova {

class Image;
class MemoryImage;
class MyApp;

class LoadingScreen : public Widget
{
public:
    /// Loading-phase update at which the loading thread starts.
    static constexpr int kThreadStartUpdate = 40;
    /// Updates between the thread's end and the hand-over.
    static constexpr int kHandOverUpdates = 10;
    /// Length of a partner picture without a usable count of updates.
    static constexpr int kDefaultSplashFrames = 200;

    explicit LoadingScreen(MyApp* app);
    ~LoadingScreen() override;

    void Update() override;
    void Draw(Graphics* g) override;
    /// Keys do nothing here.
    void KeyChar(uint16_t /*ch*/) override {}
    /// Clicks are swallowed.
    void MouseDown(int /*x*/, int /*y*/, int /*clickCount*/) override {}
    void MouseDown(int /*x*/, int /*y*/, int /*button*/, int /*clickCount*/) override {}

    /// Moves to the next partner picture; false when there is none.
    bool LoadNextSplash();
    /// LoadNextSplash; with no picture left the music starts.
    bool AdvanceSplash();

    /// A partner-picture property split into its picture name and its
    /// length in updates. A name that could leave the properties folder
    /// (absolute, or with a ".." part) gives an empty name.
    static void ParsePartnerImage(const std::string& text, std::string& name, int& frames);

    MyApp* mApp;
    std::unique_ptr<MemoryImage> mBackgroundCache; ///< the veiled background for software drawing
    int mStartDelay = 0;
    int mLoadCount = 0;
    bool mIsLogo = false;
    std::unique_ptr<Image> mPartnerImage;
    int mSplashCount = 0;
    int mSplashIndex = 0;
    int mSplashFrames = 0;
    int mDoneCount = 0;

private:
    bool mDecodeWidened = false;

    void UpdateLogo();
    void UpdatePartnerImage();
    void UpdateLoading();
    void DrawLogo(Graphics* g);
    void DrawPartnerImage(Graphics* g);
    void DrawLoading(Graphics* g);
    void DrawBackground(Graphics* g);
    bool LoadingThreadDone() const;
};

} // namespace Kova
