#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "frame/control/ActionDelegate.h"
#include "frame/control/GameLayer.h"

class RuneClass;

// The loading screen (model 0), the first screen of every launch. It runs the
// start-up work in twelve chained steps, each started when the progress bar
// has finished moving after the previous one: sprite sheets, sounds and
// music, the opponent names, the armatures of the whole game, the settings,
// texts and save slots; then it opens the title menu. On the first run it
// first waits for the language chooser.
class loading : public GameLayer, public ActionDelegate {
public:
    static constexpr int kContentTag = 0;
    static constexpr int kContentZ = 100;
    static constexpr int kBarZ = 1500;
    static constexpr int kLastStep = 11;
    static constexpr float kBarSeconds = 0.3f;
    static constexpr float kFadeSeconds = 0.5f;
    // Share of the bar per finished step, as a single-precision constant.
    static constexpr float kStepShare = 1.0f / 11.0f;

    static eng::Ptr<loading> create();
    bool init() override;
    ~loading() override;

    void setPlayer(PlayerClass* p) override;

    // ---- ActionDelegate ----------------------------------------------------
    // Only the chooser's answer (code 99) is handled.
    void actionDelegate(int code, int value) override;
    std::string getText(int id) override;

    // Performs the step named by `loadStep`; the node is not used.
    void stepLoading(eng::Node* node);
    // Registers the armatures of group 1..6; another number registers nothing.
    void iniAni(int group);
    // Appends the lines of "component/data.txt" to the opponent names.
    void loadPlayerName();
    // Sound setting, text table when still empty, save slots, advertisement flag.
    void iniPlayer();
    // The end of loading: music, the interstitial, then the title menu.
    void updatefinish(eng::Node* node);

    // The names of a name-list text: one per line, a trailing carriage
    // return cut, the last line left out.
    static std::vector<std::string> parseNames(std::string_view text);
    // A stored language: 1 English, 2 Vietnamese; anything else is not chosen (0).
    static int storedLanguage(int value);

    int step() const { return loadStep; }
    RuneClass* bar() const { return progressBar; }

    std::string className() const override { return "loading"; }

private:
    void addLogo();
    void beginCache();

    eng::Node* contentNode = nullptr;
    int loadStep = 0;
    RuneClass* progressBar = nullptr;
};
