#pragma once

// Requests to the host application: advertisements, the rating page and
// leaving the game. Each is one static call without arguments on the host's
// activity class; nothing comes back.
class InterfaceJNI {
public:
    static constexpr const char* kHostClass = "com.quorrin.morvane.morvane";
    static constexpr const char* kSignature = "()V";

    static void addInterstitialAd();   // prepare an interstitial advertisement
    static void showInterstitialAd();  // show the prepared one
    static void addAds();              // show the banner
    static void removeAds();           // hide the banner
    static void postRate();            // open the rating page
    static bool canRate();             // the host has a rating page to open
    static void exitGame();            // leave the application

private:
    static void call(const char* method);
};
