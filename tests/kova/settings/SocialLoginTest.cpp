// Social-login state: outcomes as application events, settings without the token.

#include <gtest/gtest.h>

#include "KovaAppFramework/app/SocialLogin.h"
#include "KovaAppFramework/platform/Registry.h"
#include "tests/kova/settings/SettingsTestApp.h"

namespace {

using namespace Kova;

/// Records the social events the application receives.
class SocialApp : public KovaTest::SettingsApp {
public:
    void HandleAppEvent(int code, AppEvent* event) override
    {
        // Relies on the social codes lying in one unbroken range. Codes are logged in the order
        // they arrive, each followed by a space, and every event still goes on to the base class.
        if (code >= SocialEvent_LoginSucceeded && code <= SocialEvent_LoggedOut)
            mEvents += std::to_string(code) + " ";
        KovaTest::SettingsApp::HandleAppEvent(code, event);
    }
    std::string mEvents;
};

// The login state lives in globals that outlast a test, so SetUp puts the app id, session, count
// and busy flag back by hand. Otherwise one test's login would show up in the next.
class SocialLoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KovaTest::FreshDataFolder();
        mApp = std::make_unique<SocialApp>();
        gSocialAppId.Clear();
        SocialClearSession();
        gSocialLoginCount = 0;
        gSocialBusy = false;
    }
    // mApp is destroyed after this, so the application shuts down without an app id and the next
    // test starts without one.
    void TearDown() override { gSocialAppId.Clear(); }

    std::unique_ptr<SocialApp> mApp;
};

TEST_F(SocialLoginTest, CallsEndAtOnceWithTheirFailureEvents)
{
    // An app id makes no difference: the login ends with event 8 and the post with 10. Both are in
    // the log without a turn of the main loop, so they are sent before the calls return.
    for (const char* appId : {"", "1234"}) {
        mApp->mEvents.clear();
        gSocialAppId = appId;
        SocialBeginLogin();
        SocialPostRequest(SocialPost());
        EXPECT_EQ(mApp->mEvents, "8 10 ") << "app id '" << appId << "'";
        EXPECT_FALSE(gSocialBusy);
        EXPECT_FALSE(SocialIsLoggedIn());
    }
}

TEST_F(SocialLoginTest, LogoutClearsTheSessionFirst)
{
    gSocialAppId = "1234";
    // The 99 is the expiry. Logging out must set it back to 0 along with the token, and the log
    // shows the login as 7 and the logout as 11.
    SocialOnLoginSucceeded(DualString("token"), 99);
    EXPECT_TRUE(SocialIsLoggedIn());
    EXPECT_EQ(gSocialLoginCount, 1);
    SocialBeginLogout();
    EXPECT_FALSE(SocialIsLoggedIn());
    EXPECT_EQ(gSocialTokenExpiry, 0);
    EXPECT_EQ(mApp->mEvents, "7 11 ");
}

TEST_F(SocialLoginTest, WithoutAnAppIdNoSettingIsTouched)
{
    // SetUp left the app id empty. Saving must therefore not create the value, and loading must
    // not replace the 3 with the planted 8.
    gSocialLoginCount = 3;
    SocialSaveState();
    int value = 0;
    EXPECT_FALSE(mApp->ReadRegistryInt("fb_logincount", value));
    ASSERT_TRUE(mApp->WriteRegistryInt("fb_logincount", 8));
    SocialLoadState();
    EXPECT_EQ(gSocialLoginCount, 3);
}

TEST_F(SocialLoginTest, TheTokenIsNeverStored)
{
    gSocialAppId = "1234";
    // Planted so that saving has something to remove: it is not enough for SocialSaveState to skip
    // the token.
    ASSERT_TRUE(mApp->WriteRegistryText("fb_authtoken", DualString("old secret")));
    SocialOnLoginSucceeded(DualString("secret"), 42);
    // The last character does not fit in a byte, so the name has to be stored as wide text to come
    // back whole.
    gSocialFirstName = DualString(U"Zo\u00eb \u263A");
    SocialSaveState();
    DualString text;
    EXPECT_FALSE(mApp->ReadRegistryText("fb_authtoken", text)) << "a token left by an older build is removed";
    int value = 0;
    ASSERT_TRUE(mApp->ReadRegistryInt("fb_authexp", value));
    EXPECT_EQ(value, 42);

    // Wipes what the login left in memory, so that the expiry, name and count checked below can
    // only come from the registry.
    SocialClearSession();
    gSocialLoginCount = 0;
    // Even a token present in the registry must not log anyone in when the state is loaded.
    ASSERT_TRUE(mApp->WriteRegistryText("fb_authtoken", DualString("planted")));
    SocialLoadState();
    EXPECT_FALSE(SocialIsLoggedIn());
    EXPECT_EQ(gSocialTokenExpiry, 42);
    EXPECT_EQ(gSocialFirstName, DualString(U"Zo\u00eb \u263A"));
    EXPECT_EQ(gSocialLoginCount, 1);
}

} // namespace
