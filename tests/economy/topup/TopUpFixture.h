/*
 * Drives the card top-up screen without a network. FakeGateway records what the HTTP layer starts
 * or cancels and holds replies until the next poll, while TopUpTest fills the player, writes the
 * gateway's settings and wraps taps and typing. A test calls fakeGateway() and configure(), then
 * open(), enter() and send(), queues a reply with answer() or fail(), and advances a frame so that
 * the reply reaches the screen. The helpers that touch the screen need it open, since screen() is
 * null otherwise.
 */
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "economy/topup/CardCharge.h"
#include "economy/topup/opennapthe.h"
#include "engine/Armature.h"
#include "engine/Http.h"
#include "engine/TextBox.h"
#include "frame/FrameFixture.h"

// A gateway that answers only when the test says so.
class FakeGateway : public eng::HttpTransport {
public:
    void start(uint64_t id, const eng::HttpRequest& request) override { requests.emplace_back(id, request); }
    void cancel(uint64_t id) override { cancelled.push_back(id); }
    // Hands over what is queued and leaves the queue empty, so one queued report is delivered by
    // one poll only. Ids in cancelled are not filtered out, which lets a test answer a request
    // that was already cancelled.
    std::vector<std::pair<uint64_t, eng::HttpResponse>> poll() override { return std::exchange(reports, {}); }

    // Replies to the newest request, so at least one must have been started. Calling it twice
    // queues two reports with the same id.
    void answer(const std::string& body, int status = 200) {
        eng::HttpResponse r;
        r.result = eng::HttpResponse::Result::Answered;
        r.status = status;
        r.body = body;
        reports.emplace_back(requests.back().first, std::move(r));
    }
    void fail(eng::HttpResponse::Result result) {
        eng::HttpResponse r;
        r.result = result;
        reports.emplace_back(requests.back().first, std::move(r));
    }

    std::vector<std::pair<uint64_t, eng::HttpRequest>> requests;
    std::vector<uint64_t> cancelled;
    std::vector<std::pair<uint64_t, eng::HttpResponse>> reports;
};

// The top-up screen reached through the controller, with the shipped frames,
// one character, a small catalogue, texts "t<id>" and a gateway.xml in the
// data directory.
class TopUpTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        eng::Stage& stage = eng::Stage::get();
        stage.files().setAssetRoots({ZENDRA_ASSETS});
        for (const char* sheet : {"component/main.plist", "component/component.plist", "component/form.plist",
                                  "player/naptheass.plist", "player/itemass.plist", "player/heroass.plist"})
            ASSERT_TRUE(stage.frames().addSheet(sheet)) << sheet;
        eng::armatures().addFiles("spine/ui/ronglian1/ronglian10.png", "spine/ui/ronglian1/ronglian10.plist",
                                  "spine/ui/ronglian1/ronglian1.ExportJson");
        // The lambda counts up before returning, so the first card sent gets reference 9001. It
        // captures this, hence the reset in TearDown before the fixture is destroyed.
        CardCharge::setRefSource([this] { return ++refs; });
        fill();
    }
    void TearDown() override {
        CardCharge::setRefSource({});
        FrameTest::TearDown();
    }

    void fill() {
        PlayerClass& p = player();
        p.soundOn = true;
        p.adsOn = true;
        p.language = 2;
        // Each text sits at the index it names, so a status of "t134" shows that text 134 was
        // picked.
        for (int i = 0; i < 200; ++i) p.texts.push_back("t" + std::to_string(i));
        for (int id = 1; id <= 80; ++id) {
            eng::Ptr<ItemObjectOpen> e = ItemObjectOpen::create();
            e->id = id;
            e->type = 1;
            p.itemCatalogue.push(e.get());
        }
        for (int id = 1; id <= 6; ++id) {
            eng::Ptr<HeroObjectOpen> e = HeroObjectOpen::create();
            e->id = id;
            e->aname = "hero" + std::to_string(id);
            p.heroCatalogue.push(e.get());
        }
        eng::Ptr<DataObject> c = DataObject::create();
        c->money = 100;
        p.characters.push(c.get());
        p.currentData = c.get();
    }

    // The gateway's configuration in the data directory; `extra` adds attributes.
    void configure(const std::string& host = "gateway.example.invalid", const std::string& extra = "") {
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before the next call. The values go in unescaped: extra has to be well-formed
        // name="value" text.
        std::ofstream(dir + "/gateway.xml")
            << "<gateway gatewayHost=\"" << host
            << "\" merchantId=\"12345\" merchantAccount=\"shop@example.invalid\" merchantPassword=\"" << kPassword
            << "\" payerFullName=\"Payer Name\" payerEmail=\"payer@example.invalid\" payerMobile=\"0900000000\" "
            << extra << "/>";
    }

    FakeGateway& fakeGateway() {
        auto t = std::make_unique<FakeGateway>();
        FakeGateway* raw = t.get();
        // The HTTP layer owns the fake from here on; the returned reference is good only until
        // another transport is set.
        eng::http().setTransport(std::move(t));
        return *raw;
    }

    opennapthe* open() {
        control->addModel(models::kTopUp);
        control->currentModel = 14;
        eng::Stage::get().advanceFrames(1);
        return screen();
    }
    opennapthe* screen() const { return dynamic_cast<opennapthe*>(control->childByTag(models::kTopUp)); }

    static void typeInto(eng::TextBox* box, const std::string& text) {
        eng::Stage::get().tapNode(box);
        ASSERT_TRUE(box->focused());
        ASSERT_TRUE(eng::TextBox::typeIntoFocused(text));
    }
    void enter(const std::string& pin, const std::string& serial) {
        // A failed request leaves the typed texts in the boxes, so both are emptied first to make
        // them hold exactly the new card.
        screen()->pinBox()->setText("");
        screen()->serialBox()->setText("");
        typeInto(screen()->pinBox(), pin);
        typeInto(screen()->serialBox(), serial);
    }
    void send() { eng::Stage::get().tapNode(screen()->sendItem()); }

    int clicks() const {
        int n = 0;
        for (const std::string& f : recording().effectsPlayed()) n += f == "sound/click.ogg";
        return n;
    }
    static eng::RecordingAudio& recording() { return dynamic_cast<eng::RecordingAudio&>(eng::audio()); }
    DataObject& character() { return *player().currentData; }
    std::string statusText() const { return screen()->status()->text(); }

    // No line of the log holds any of these.
    void expectLogWithout(const std::vector<std::string>& secrets) const {
        for (const std::string& line : eng::logger().lines())
            for (const std::string& s : secrets) EXPECT_EQ(line.find(s), std::string::npos) << "'" << s << "' in: " << line;
    }

    static constexpr const char* kPassword = "localonly00";
    uint64_t refs = 9000;
};
