/*
 * Checks which static host calls the InterfaceJNI requests turn into. Each test hands a recording
 * host to the stage, makes the requests and compares the record with a list in call order. One
 * host keeps class, method and signature; the desktop host is also checked for its log line and
 * for ending the loop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "proj.linux/DesktopHost.h"
#include "engine/Stage.h"
#include "frame/control/InterfaceJNI.h"

namespace {

// Keeps the whole of every call.
class FullRecordingHost : public eng::HostBridge {
public:
    void callStatic(const std::string& cls, const std::string& method, const std::string& sig) override {
        calls.push_back(cls + " " + method + " " + sig);
    }
    std::vector<std::string> calls;
};

class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Stage::get().reset(); }
    void TearDown() override { eng::Stage::get().shutdown(); }
};

TEST_F(HostBridgeTest, EachRequestIsOneStaticCallOnTheHostClassInCallOrder) {
    auto host = std::make_unique<FullRecordingHost>();
    // The stage takes over the host, so a plain pointer is taken before the move; it is read while
    // the stage still holds the host.
    FullRecordingHost* seen = host.get();
    eng::Stage::get().setHost(std::move(host));
    InterfaceJNI::showInterstitialAd();
    InterfaceJNI::addAds();
    InterfaceJNI::addInterstitialAd();
    InterfaceJNI::removeAds();
    InterfaceJNI::postRate();
    InterfaceJNI::exitGame();
    const std::string cls = "com.quorrin.morvane.morvane ";
    // The host method name is not always the request's name: postRate calls postRa and exitGame
    // calls addExit. The signature ()V means no arguments and no result.
    const std::vector<std::string> expected = {cls + "showInterstitialAd ()V", cls + "addAds ()V",
                                               cls + "addInterstitialAd ()V",  cls + "removeAds ()V",
                                               cls + "postRa ()V",             cls + "addExit ()V"};
    EXPECT_EQ(seen->calls, expected);
}

TEST_F(HostBridgeTest, TheDesktopRecordsEveryCallAndOnlyLeavingEndsTheLoop) {
    auto host = std::make_unique<DesktopHost>();
    DesktopHost* desktop = host.get();
    eng::Stage::get().setHost(std::move(host));
    InterfaceJNI::addAds();
    InterfaceJNI::showInterstitialAd();
    InterfaceJNI::removeAds();
    InterfaceJNI::postRate();
    InterfaceJNI::addInterstitialAd();
    // Checked after the other five requests and before exitGame, so a quit request can come only
    // from the last call.
    EXPECT_FALSE(eng::Stage::get().quitRequested());
    InterfaceJNI::exitGame();
    EXPECT_TRUE(eng::Stage::get().quitRequested());
    // The desktop host keeps the bare method name; class and signature appear in its log line.
    const std::vector<std::string> expected = {"addAds", "showInterstitialAd", "removeAds", "postRa",
                                               "addInterstitialAd", "addExit"};
    EXPECT_EQ(desktop->calls(), expected);
    EXPECT_TRUE(eng::Stage::get().log().contains("host: com.quorrin.morvane.morvane.addExit()V"));
}

}  // namespace
