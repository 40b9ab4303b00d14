/*
 * Decides when to ask the player for a review, shows the question and applies the answer, with its
 * counters in gQ7Settings. The settings come in and go out through a Q7SettingsStore, and changes
 * stay in memory until Q7SaveSettings runs. The question appears either as a native dialog or as a
 * skinned one, and both answers meet in Q7ApplyReviewAnswer. Apart from that, the code scales
 * points to a remembered size and runs a landing page that closes on a click.
 */
#include "KovaAppFramework/app/ReviewRequest.h"

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/GraphicsUtil.h"
#include "KovaAppFramework/graphics/fonts/SysFont.h"
#include "KovaAppFramework/platform/AppMessage.h"
#include "KovaAppFramework/platform/Platform.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "KovaAppFramework/widgets/dialogs/Dialog.h"
#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"
#include "KovaAppFramework/widgets/skin/DialogSkin.h"
#include "OruLib/FileUtil.h"

namespace Kova {

Q7Settings gQ7Settings;
std::string gQ7ReviewUrl;
int Q7LandingPageWidget::sClosedCount = 0;

namespace {
Q7ReviewDialogListener* gReviewListener = nullptr;
int gReferenceWidth = 0;
int gReferenceHeight = 0;
} // namespace

bool Q7AppSettingsStore::ReadBool(const std::string& name, bool& value)
{
    return mApp.ReadRegistryBool(name, value);
}

bool Q7AppSettingsStore::ReadInt(const std::string& name, int& value)
{
    return mApp.ReadRegistryInt(name, value);
}

void Q7AppSettingsStore::WriteBool(const std::string& name, bool value)
{
    mApp.WriteRegistryBool(name, value);
}

void Q7AppSettingsStore::WriteInt(const std::string& name, int value)
{
    mApp.WriteRegistryInt(name, value);
}

void Q7LoadSettings(Q7SettingsStore& store)
{
    // Starting from the current state lets a missing value keep what it had, which is why the read
    // results can be ignored.
    Q7Settings s = gQ7Settings;
    (void)store.ReadBool("Q7_AskForReview", s.mAskForReview);
    (void)store.ReadBool("Q7_Disabled", s.mDisabled);
    (void)store.ReadBool("Q7_IsFreemium", s.mIsFreemium);
    (void)store.ReadInt("Q7_LaunchCount", s.mLaunchCount);
    (void)store.ReadInt("Q7_ReviewDialogShowCount", s.mReviewDialogShowCount);
    (void)store.ReadInt("Q7_ReviewLevelsPlayed", s.mReviewLevelsPlayed);
    // The launch is counted after the read, so a stored 4 becomes 5 in memory.
    ++s.mLaunchCount;
    gQ7Settings = s;
}

void Q7SaveSettings(Q7SettingsStore& store)
{
    const Q7Settings& s = gQ7Settings;
    store.WriteBool("Q7_AskForReview", s.mAskForReview);
    store.WriteBool("Q7_Disabled", s.mDisabled);
    store.WriteBool("Q7_IsFreemium", s.mIsFreemium);
    store.WriteInt("Q7_LaunchCount", s.mLaunchCount);
    store.WriteInt("Q7_ReviewDialogShowCount", s.mReviewDialogShowCount);
    store.WriteInt("Q7_ReviewLevelsPlayed", s.mReviewLevelsPlayed);
}

bool Q7ShouldAskForReview()
{
    // With 7 requests shown and 10 levels played the answer is yes; after the eighth request it
    // stays no, whatever the levels.
    return gQ7Settings.mAskForReview && gQ7Settings.mReviewDialogShowCount < kQ7MaxReviewRequests &&
           gQ7Settings.mReviewLevelsPlayed >= kQ7LevelsBeforeRequest;
}

void Q7MaybeAskForReview(KovaAppBase* app, const Q7StringLookup& strings, int firstString)
{
    if (Q7ShouldAskForReview())
        Q7ShowReviewDialog(app, strings, firstString);
}

void Q7ShowReviewDialog(KovaAppBase* app, const Q7StringLookup& strings, int firstString)
{
    // The request is counted before it appears, so one closed without an answer still uses up one
    // of the allowed showings.
    ++gQ7Settings.mReviewDialogShowCount;
    const DualString title = strings(firstString);
    const DualString text = strings(firstString + 1);
    // No system dialog on this platform: the skinned one below always serves.
    if (app->mPlatform && app->mPlatform->ShowNativeDialog() != 0)
        return;
    // The dialog is made with standard buttons, then relabeled: the text at firstString + 3 goes
    // on yes and the one at firstString + 2 on no.
    Dialog* dialog = app->DoDialog(kQ7ReviewDialogId, true, title, text, DualString(), OkCancelButtons);
    if (dialog->mYesButton)
        dialog->mYesButton->mLabel = strings(firstString + 3);
    if (dialog->mNoButton)
        dialog->mNoButton->mLabel = strings(firstString + 2);
    dialog->mDialogListener = Q7GetReviewListener(app);
    if (auto* skinned = dynamic_cast<SimpleDialog*>(dialog); skinned && gDialogSkin)
        gDialogSkin->FitDialog(skinned);
    // Measuring comes after the labels and the skin's fitting, since both can change the size
    // needed. A dialog of 300 by 200 in an 800 by 600 application lands at 250, 200.
    const int height = dialog->MeasureHeight(dialog->mWidth);
    dialog->Resize((app->mWidth - dialog->mWidth) / 2, (app->mHeight - height) / 2, dialog->mWidth, height);
}

void Q7ApplyReviewAnswer(int buttonId)
{
    if (buttonId == DialogButtonNo) {
        // Setting the count to 0 makes the player earn the full number of levels again before the
        // next request. Any button other than these two changes nothing.
        gQ7Settings.mReviewLevelsPlayed = 0;
    } else if (buttonId == DialogButtonYes) {
        gQ7Settings.mAskForReview = false;
        (void)LaunchBrowser(gQ7ReviewUrl); // inert here, and never through a shell
    }
}

void Q7OnNativeDialogResult(int eventType, const AppEvent* data)
{
    // Other events, other dialogs and a null data pointer are ignored.
    if (eventType == kQ7NativeDialogEvent && data && data->mType == kQ7ReviewDialogId)
        Q7ApplyReviewAnswer(data->mParam);
}

void Q7ReviewDialogListener::DialogButtonActivated(int dialogId, int buttonId)
{
    // The dialog is taken down before the answer is applied. Without an application the answer
    // still counts.
    if (mApp)
        mApp->KillDialog(dialogId);
    Q7ApplyReviewAnswer(buttonId);
}

Q7ReviewDialogListener* Q7GetReviewListener(KovaAppBase* app)
{
    if (!gReviewListener)
        gReviewListener = new Q7ReviewDialogListener(app);
    // The one listener is pointed at the latest application on each call, which also affects a
    // dialog that is already open.
    gReviewListener->mApp = app;
    return gReviewListener;
}

void Q7ReleaseReviewListener()
{
    // An open review dialog still points to this listener, so release it only after that dialog is
    // gone. The next Q7GetReviewListener call makes a new one.
    delete gReviewListener;
    gReviewListener = nullptr;
}

void Q7CaptureReferenceSize(KovaAppBase* app)
{
    // This must run before Q7ScalePoint: while the reference size is 0, each point scales to 0.
    gReferenceWidth = app->mWidth;
    gReferenceHeight = app->mHeight;
}

void Q7ScalePoint(KovaAppBase* app, int& x, int& y)
{
    // With a reference width of 800 and a current width of 1600, x 400 becomes 200. The 64-bit
    // product avoids overflow, and a width of 0 leaves x alone rather than dividing by it.
    if (app->mWidth > 0)
        x = static_cast<int>(static_cast<int64_t>(x) * gReferenceWidth / app->mWidth);
    if (app->mHeight > 0)
        y = static_cast<int>(static_cast<int64_t>(y) * gReferenceHeight / app->mHeight);
}

Q7LandingPageWidget::Q7LandingPageWidget(KovaAppBase* app, int first, int second)
    : mApp(app), mFirst(first), mSecond(second)
{
    Resize(0, 0, app->mWidth, app->mHeight);
}

void Q7LandingPageWidget::Draw(Graphics* g)
{
    g->SetColor(Color(0, 0, 0, 255));
    g->FillRect(0, 0, mWidth, mHeight);
    // After the click the page stays plain black until Update removes it.
    if (mState != kStateShowing)
        return;
    g->SetColor(Color(255, 255, 255, 255));
    g->SetFont(GetDefaultSysFont());
    // Everything below is drawn four times larger, so the rectangle is given in quarter units. On
    // a page 800 wide it spans 10 to 190, which is 40 to 760 on screen.
    g->PushScaleAbout(4.0f, 4.0f, 0.0f, 0.0f);
    g->DrawStringWrapped(Rect(10, 50, mWidth / 4 - 20, mHeight / 4 - 50),
                         "This is the landing Page.\nClick to continue.");
    g->PopTransform();
}

void Q7LandingPageWidget::MouseDown(int /*x*/, int /*y*/, int /*clickCount*/)
{
    // The click only changes the state. Update does the removal, so the widget is not taken out
    // while its own mouse event is being handled.
    mState = 0;
}

void Q7LandingPageWidget::Update()
{
    Widget::Update();
    if (mState == kStateShowing) {
        mShown = true;
    } else if (mState == 0 && mShown) {
        // The pointer is copied first so that nothing after SafeDeleteWidget needs a member of
        // this widget; the early return skips MarkDirty for the same reason.
        KovaAppBase* app = mApp;
        if (mManager)
            mManager->RemoveChild(this);
        app->SafeDeleteWidget(this);
        // The counter is raised after its value is used, so the first page closed sends 0.
        AppEvent event(sClosedCount++, 0);
        app->HandleAppEvent(kQ7LandingClosedEvent, &event);
        return;
    }
    MarkDirty();
}

} // namespace Kova
