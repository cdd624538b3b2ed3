#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Armature.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "frame/FrameFixture.h"
#include "frame/PersistFixture.h"
#include "frame/startup/loading.h"


// A full screen on a started game (slot 1, the shipped catalogues, the
// generated ranking), reached through the controller, with every sheet and
// armature the screens show and numbered texts ("text 27"). The models in
// `probes()` (the city, by default) are probe screens.
class ScreenTest : public PersistTest {
protected:
    void SetUp() override {
        PersistTest::SetUp();
        for (const char* sheet : {"component/main.plist", "component/component.plist", "component/form.plist",
                                  "player/typeass.plist", "player/vipass.plist", "player/heroass.plist",
                                  "player/itemass.plist", "player/rankass.plist", "player/barass.plist",
                                  "map/mapattack.plist"})
            ASSERT_TRUE(eng::frames().addSheet(sheet)) << sheet;
        eng::Ptr<loading> loader = loading::create();
        for (int group = 1; group <= 6; ++group) loader->iniAni(group);
        ASSERT_EQ(startSlot(1), GameStart::Result::Started);
        player().soundOn = true;
        player().texts.clear();
        for (int i = 0; i < 200; ++i) player().texts.push_back("text " + std::to_string(i));
        for (int model : probes()) ModelTable::setTestRow(model, screenRowWith<ProbeScreen, &ProbeScreen::setArgument>);
        saves.clear();
        saveSets.clear();
        control->setSaveFiles(std::make_unique<RecordingSaves>(&saves, &saveSets));
    }
    void TearDown() override {
        ModelTable::clearTestRows();
        PersistTest::TearDown();
    }
    virtual std::vector<int> probes() const { return {models::kCity}; }
    ProbeScreen* probe(int model) const { return dynamic_cast<ProbeScreen*>(control->childByTag(model)); }

    template <class T>
    T* open(int model, int argument = 0) {
        clicks0 = clicks();
        control->addModel(model, argument);
        return dynamic_cast<T*>(control->childByTag(model));
    }
    static std::vector<std::string> effects() {
        return static_cast<eng::RecordingAudio&>(eng::audio()).effectsPlayed();
    }
    static int clicks() {
        int n = 0;
        for (const std::string& f : effects()) n += f == "sound/click.ogg";
        return n;
    }
    static void wait(double s) { eng::Stage::get().advanceTime(s); }

    // Every text the message box shows; empty while none stands.
    std::vector<std::string> dialogTexts() const {
        std::vector<std::string> out;
        std::function<void(const eng::Node*)> walk = [&](const eng::Node* n) {
            if (auto* l = dynamic_cast<const eng::Label*>(n); l && !l->text().empty()) out.push_back(l->text());
            for (const auto& c : n->children()) walk(c.get());
        };
        if (const eng::Node* box = control->childByTag(100)) walk(box);
        return out;
    }
    bool dialogShows(const std::string& text) const {
        for (const std::string& t : dialogTexts())
            if (t == text) return true;
        return false;
    }

    int clicks0 = 0;
    std::vector<std::string> saves;  // what the screens saved, in order
    RecordingSaves::Sets saveSets;   // the same, one entry per save point
};
