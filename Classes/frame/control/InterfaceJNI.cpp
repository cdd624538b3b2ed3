/*
 * Forwards game requests to the host by method name: call logs, makes the static call and logs
 * again. Only canRate asks something and returns the host's answer, without going through call.
 */
#include "frame/control/InterfaceJNI.h"

#include "engine/Stage.h"

void InterfaceJNI::call(const char* method) {
    eng::logf("host call %s", method);
    eng::host().callStatic(kHostClass, method, kSignature);
    eng::logf("Finish");
}

void InterfaceJNI::addInterstitialAd() { call("addInterstitialAd"); }
void InterfaceJNI::showInterstitialAd() { call("showInterstitialAd"); }
void InterfaceJNI::addAds() { call("addAds"); }
void InterfaceJNI::removeAds() { call("removeAds"); }
void InterfaceJNI::postRate() { call("postRa"); }
bool InterfaceJNI::canRate() { return eng::host().hasRatingPage(); }
void InterfaceJNI::exitGame() { call("addExit"); }
