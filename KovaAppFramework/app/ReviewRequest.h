#pragma once
// The publisher's review request and its placeholder landing page. Nothing in
// the game calls any of it: it is kept dormant, in working order. Opening the
// review page goes through LaunchBrowser, which never starts a shell and is
// inert on this platform.

#include <functional>
#include <string>

#include "KovaAppFramework/widgets/Widget.h"
#include "KovaAppFramework/widgets/dialogs/DialogListener.h"
#include "OruLib/DualString.h"

namespace Kova {

class KovaAppBase;

/// The feature's state, kept in the "Q7_" settings values.
struct Q7Settings {
    bool mAskForReview = true;
    bool mDisabled = false;
    bool mIsFreemium = false;
    int mLaunchCount = 0;
    int mReviewDialogShowCount = 0;
    int mReviewLevelsPlayed = 0;
};

/// Where the settings values are read and written (the application's settings).
class Q7SettingsStore {
public:
    virtual ~Q7SettingsStore() = default;
    /// False (value untouched) when the value is missing.
    [[nodiscard]] virtual bool ReadBool(const std::string& name, bool& value) = 0;
    [[nodiscard]] virtual bool ReadInt(const std::string& name, int& value) = 0;
    virtual void WriteBool(const std::string& name, bool value) = 0;
    virtual void WriteInt(const std::string& name, int value) = 0;
};

/// The store over the application's settings.
class Q7AppSettingsStore : public Q7SettingsStore {
public:
    explicit Q7AppSettingsStore(KovaAppBase& app) : mApp(app) {}
    /// A boolean is kept as an integer value 0 or 1; any value but 0 reads as true.
    [[nodiscard]] bool ReadBool(const std::string& name, bool& value) override;
    [[nodiscard]] bool ReadInt(const std::string& name, int& value) override;
    void WriteBool(const std::string& name, bool value) override;
    void WriteInt(const std::string& name, int value) override;

private:
    KovaAppBase& mApp;
};

/// Looks up a text by string index (the localizer).
using Q7StringLookup = std::function<DualString(int)>;

/// The one state of the feature.
extern Q7Settings gQ7Settings;
/// The review page's address; empty in this game.
extern std::string gQ7ReviewUrl;

constexpr int kQ7ReviewDialogId = 666;
constexpr int kQ7MaxReviewRequests = 8;
constexpr int kQ7LevelsBeforeRequest = 10;
/// Application event sent when the landing page closes.
constexpr int kQ7LandingClosedEvent = 18;
/// Event type of a native dialog's answer.
constexpr int kQ7NativeDialogEvent = 25;

/// Reads the six values (a missing one keeps its value), then counts a launch.
void Q7LoadSettings(Q7SettingsStore& store);
/// Writes the six values.
void Q7SaveSettings(Q7SettingsStore& store);
/// Asking is still on, fewer than 8 requests were shown and 10 levels were played.
bool Q7ShouldAskForReview();
/// Shows the request when it is due.
void Q7MaybeAskForReview(KovaAppBase* app, const Q7StringLookup& strings, int firstString);
/// Shows the request: texts first..first+3; the native dialog when there is one, else dialog 666.
void Q7ShowReviewDialog(KovaAppBase* app, const Q7StringLookup& strings, int firstString);
/// Applies an answer: 1001 asks again after more levels, 1000 stops asking and opens the page.
void Q7ApplyReviewAnswer(int buttonId);
/// A native dialog's answer: data holds the dialog id (mType) and the button id (mParam).
void Q7OnNativeDialogResult(int eventType, const AppEvent* data);
/// Deletes the shared listener of dialog 666.
void Q7ReleaseReviewListener();
/// Remembers the application's size as the reference size.
void Q7CaptureReferenceSize(KovaAppBase* app);
/// Scales a point from the application's size to the reference size.
void Q7ScalePoint(KovaAppBase* app, int& x, int& y);

/// Closes dialog 666 and applies the answer.
class Q7ReviewDialogListener : public DialogListener {
public:
    explicit Q7ReviewDialogListener(KovaAppBase* app) : mApp(app) {}
    void DialogButtonActivated(int dialogId, int buttonId) override;

    KovaAppBase* mApp;
};

/// The shared listener, made on first use.
Q7ReviewDialogListener* Q7GetReviewListener(KovaAppBase* app);

/// A full-screen placeholder page closed by a click.
class Q7LandingPageWidget : public Widget {
public:
    static constexpr int kStateShowing = 100;

    Q7LandingPageWidget(KovaAppBase* app, int first, int second);

    void Draw(Graphics* g) override;
    using Widget::MouseDown;
    void MouseDown(int x, int y, int clickCount) override;
    /// Once shown and clicked: leaves the manager, is queued for deletion, sends event 18.
    void Update() override;

    /// The running count of closed landing pages.
    static int sClosedCount;

    KovaAppBase* mApp;
    int mFirst;
    int mSecond;
    int mState = kStateShowing;
    bool mShown = false;
};

} // namespace Kova
