/*
 * Plays whole top-ups on the screen with a scripted gateway and checks the money, the gift, the
 * lock after refusals, the saves and the records of cards without an answer. A test opens the
 * screen, types a card, sends it, queues a reply and advances a frame, then reads the state in
 * memory, the sets of files saved together and, where the disk matters, the files themselves. The
 * failure counter lives with the screen, while countnapvl and isgiftnap live with the character
 * and survive closing it, which is why several tests close and reopen the screen.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <memory>
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "Constants/Digest.h"
#include "economy/topup/TopUpFixture.h"
#include "engine/Sprite.h"
#include "frame/save/SaveTransaction.h"

namespace {

constexpr eng::Rgb kRed{255, 160, 150}, kAmber{255, 186, 0}, kGreen{0, 255, 0};
// A success reply: 00 in the first field and the face value in the eleventh, here 50000, which
// earns 3000 xu.
const std::string kCharged50k = "00|1|2|3|4|5|6|7|8|9|50000";

std::string frameOf(eng::MenuItem* item) {
    // A null item or an image that is not a sprite gives a placeholder name, so a comparison fails
    // with a readable text instead of a crash.
    auto* s = item ? dynamic_cast<eng::Sprite*>(item->shownImage()) : nullptr;
    return s ? s->frameName() : "<none>";
}

TEST_F(TopUpTest, OpensWithTheFirstCardTypeChosenAndTheGiftStripWhileNoTopUpCounted) {
    opennapthe* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->cardType(), 1);
    EXPECT_EQ(frameOf(s->typeItem(1)), "ntviettel.png");
    EXPECT_FALSE(s->typeItem(1)->enabled());
    for (int t = 2; t <= 6; ++t) EXPECT_TRUE(s->typeItem(t)->enabled()) << t;
    EXPECT_EQ(statusText(), "(!)t129 Viettel");
    EXPECT_EQ(s->status()->color(), kAmber);
    // Opening alone plays one click, so later tests compare with a count taken beforehand.
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(s->pinBox()->masked());
    EXPECT_FALSE(s->serialBox()->masked());
    EXPECT_NE(s->childByTag(opennapthe::kGiftHeadingTag), nullptr);
    for (int i = 0; i < opennapthe::kGiftCells; ++i) EXPECT_NE(s->childByTag(opennapthe::kGiftArmatureTag + i), nullptr);
    EXPECT_TRUE(eng::logger().contains("-----opennapthe 1-----"));

    control->removeModel(models::kTopUp);
    character().countnapvl = 1;
    s = open();
    EXPECT_EQ(s->childByTag(opennapthe::kGiftHeadingTag), nullptr) << "no strip after a counted top-up";
    EXPECT_EQ(s->childByTag(opennapthe::kGiftCellTag), nullptr);
}

// The card values and their panel lie on the 800 x 480 screen, right of the card types.
TEST_F(TopUpTest, TheCardValuesPanelIsOnScreen) {
    opennapthe* s = open();
    ASSERT_NE(s, nullptr);
    auto inside = [](const eng::Rect& r) { return r.x >= 0 && r.y >= 0 && r.x + r.w <= 800 && r.y + r.h <= 480; };
    eng::Node* panel = s->childByTag(opennapthe::kPanelTag);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(inside(panel->worldBoundingBox()));
    int values = 0;
    // The visitor returns false for each node, so the search never stops early and works as a walk
    // over the whole tree. Labels containing "K=" are the card values, one for each of the six
    // expected.
    s->find([&](eng::Node* n) {
        if (auto* l = dynamic_cast<eng::Label*>(n); l && !l->text().empty()) {
            EXPECT_TRUE(inside(l->worldBoundingBox())) << l->text();
            values += l->text().find("K=") != std::string::npos;
        }
        return false;
    });
    EXPECT_EQ(values, 6);
    for (int t = 1; t <= 6; ++t) {
        const eng::Rect item = s->typeItem(t)->worldBoundingBox();
        EXPECT_LE(item.x + item.w, panel->worldBoundingBox().x) << t;
    }
}

TEST_F(TopUpTest, TappingACardTypeSwitchesTheChoiceAndTheChosenOneIsInert) {
    opennapthe* s = open();
    eng::Stage::get().tapNode(s->typeItem(4));
    EXPECT_EQ(s->cardType(), 4);
    EXPECT_EQ(statusText(), "(!)t129 Vietnam Mobile");
    EXPECT_FALSE(s->typeItem(4)->enabled());
    EXPECT_TRUE(s->typeItem(1)->enabled());
    // Taken after the first tap, so that only a click from the second tap could change it.
    const int before = clicks();
    eng::Stage::get().tapNode(s->typeItem(4));
    EXPECT_EQ(clicks(), before) << "the chosen type's item is disabled";
}

TEST_F(TopUpTest, ASendIsRefusedForBadLengthsWithoutConfigurationAndAfterSixFailures) {
    FakeGateway& gateway = fakeGateway();
    opennapthe* s = open();
    // Each row fails one check and is otherwise acceptable. Accepted lengths run from 5 to 80
    // bytes: 4 and 81 are refused here, 5 and 80 pass in later sends. No configuration exists yet
    // during the loop, so t134 and t135 also show that the card is checked before the settings.
    // The refused text is cleared for retyping and the other box kept.
    struct Case {
        const char* name;
        std::string pin, serial;
        std::string status;
        bool pinKept, serialKept;
    } cases[] = {
        {"PIN of 4 bytes", "1234", "123456", "t134", false, true},
        {"PIN of 81 bytes", std::string(81, '1'), "123456", "t134", false, true},
        {"serial of 81 bytes", "12345", std::string(81, '2'), "t135", true, false},
        {"serial of 4 bytes", "12345", "abcd", "t135", true, false},
        // What an XML file cannot hold is refused as a name is.
        {"PIN with U+FFFE", "12345\xef\xbf\xbe", "123456", "t134", false, true},
        {"serial with U+FFFF", "12345", "SER12\xef\xbf\xbf", "t135", true, false},
        // Lengths count bytes: two letters of three bytes each pass.
        {"no configuration", "12345", "ạạ", "(!)Chưa thiết lập nạp thẻ", true, true},
    };
    for (auto& c : cases) {
        enter(c.pin, c.serial);
        send();
        EXPECT_EQ(statusText(), c.status) << c.name;
        EXPECT_EQ(s->status()->color(), kRed) << c.name;
        EXPECT_EQ(s->pinBox()->text().empty(), !c.pinKept) << c.name;
        EXPECT_EQ(s->serialBox()->text().empty(), !c.serialKept) << c.name;
        EXPECT_TRUE(s->enabled) << c.name;
    }
    EXPECT_TRUE(gateway.requests.empty());

    configure();
    // Sets the counter directly instead of playing six refusals. The card typed next is valid and
    // the settings now exist, so the lock is the only reason left to refuse.
    s->setFailures(6);
    enter("12345", "12345");
    send();
    EXPECT_EQ(statusText(), "t133") << "the lock comes before everything else";
    EXPECT_TRUE(gateway.requests.empty());

    control->removeModel(models::kTopUp);
    s = open();
    enter(std::string(80, '1'), std::string(80, '2'));
    send();
    EXPECT_EQ(gateway.requests.size(), 1u) << "a reopened screen starts unlocked; 80 bytes each are accepted";
}

TEST_F(TopUpTest, TheReturnKeyOfTheBoxesDoesNotSend) {
    FakeGateway& gateway = fakeGateway();
    configure();
    open();
    enter("12345", "12345");
    // The serial box still has the focus from enter(), so the key goes there.
    EXPECT_TRUE(eng::TextBox::returnInFocused());
    EXPECT_TRUE(gateway.requests.empty());
}

TEST_F(TopUpTest, WhileARequestRunsTheScreenWaitsAndNothingSecretIsLogged) {
    FakeGateway& gateway = fakeGateway();
    configure();
    opennapthe* s = open();
    eng::Stage::get().tapNode(s->typeItem(2));
    enter("98&7=6 5", "SER1AL&x");
    send();
    ASSERT_EQ(gateway.requests.size(), 1u);
    const eng::HttpRequest& r = gateway.requests[0].second;
    EXPECT_EQ(r.url, "https://gateway.example.invalid/mobile_card.api.post.v2.php");
    EXPECT_NE(r.body.find("&pin_card=98%267%3D6+5&card_serial=SER1AL%26x&type_card=VMS&ref_code=9001&"),
              std::string::npos) << r.body;
    EXPECT_TRUE(s->sending());
    EXPECT_FALSE(s->enabled);
    EXPECT_FALSE(s->menu()->enabled());
    EXPECT_NE(s->childByTag(opennapthe::kSpinnerTag), nullptr);
    EXPECT_EQ(statusText(), "t136 9001");  // the reference, for the player to quote
    EXPECT_EQ(s->status()->color(), kAmber);

    // Key 6 is Back. Leaving and sending again are both tried, and three frames give either one
    // time to show an effect.
    eng::Stage::get().keyReleased(6);
    eng::Stage::get().tapNode(s->sendItem());
    eng::Stage::get().advanceFrames(3);
    EXPECT_EQ(screen(), s) << "the screen cannot be left while it waits";
    EXPECT_EQ(gateway.requests.size(), 1u);
    EXPECT_TRUE(eng::logger().contains("URL=https://gateway.example.invalid/mobile_card.api.post.v2.php"));
    // Short pieces are used so that a partly logged PIN would be caught too, both as typed and
    // form-encoded.
    expectLogWithout({"98&7", "98%26", "SER1AL", kPassword, md5(std::string("12345|") + kPassword), "pin_card"});
}

TEST_F(TopUpTest, AChargedCardCreditsOnceGrantsTheGiftAndSaves) {
    FakeGateway& gateway = fakeGateway();
    configure();
    // Item 43 is one of the four gift items, so the gift adds one to this stack (2 + 1 = 3) and
    // makes new items for 4, 19 and 72 only.
    eng::Ptr<ItemObject> stack = ItemObject::create();
    stack->id = 43;
    stack->itid = 500;
    stack->count = 2;
    stack->indexbag = 0;
    player().ownedItems.push(stack.get());
    opennapthe* s = open();
    // A nonzero start shows that a successful charge resets the counter.
    s->setFailures(3);
    enter("12345", "67890");
    send();
    // Read while the request is running; the late reply below needs the id of this finished
    // attempt.
    const uint64_t attempt = s->pendingAttempt();
    gateway.answer(kCharged50k + "\r\n");
    gateway.answer(kCharged50k);  // the gateway's answer delivered twice
    eng::Stage::get().advanceFrames(2);
    eng::HttpResponse late;  // and once more, late, straight to the screen
    late.result = eng::HttpResponse::Result::Answered;
    late.status = 200;
    late.body = kCharged50k;
    // Skips the HTTP layer, so the screen itself has to recognise that this attempt is over and
    // credit nothing.
    s->onHttpRequestCompleted(attempt, late);

    EXPECT_EQ(character().money, 3100);
    EXPECT_EQ(character().countnapvl, 3000);
    EXPECT_FALSE(player().adsOn);
    EXPECT_EQ(statusText(), "Nạp thẻ 50000VND thành công. Bạn nhận được 3000 xu");
    EXPECT_EQ(s->status()->color(), kGreen);
    EXPECT_EQ(s->failures(), 0);
    EXPECT_TRUE(s->pinBox()->text().empty());
    EXPECT_TRUE(s->serialBox()->text().empty());
    EXPECT_TRUE(s->enabled);
    EXPECT_EQ(s->childByTag(opennapthe::kSpinnerTag), nullptr);
    EXPECT_EQ(s->childByTag(opennapthe::kGiftHeadingTag), nullptr);
    EXPECT_EQ(s->childByTag(opennapthe::kGiftIconTag + 4), nullptr);

    std::vector<int> ids;
    for (ItemObject* item : player().ownedItems) ids.push_back(item->id);
    EXPECT_EQ(ids, (std::vector<int>{43, 4, 19, 72}));
    EXPECT_EQ(stack->count, 3);
    ASSERT_EQ(player().ownedHeroes.count(), 1);
    EXPECT_EQ(player().ownedHeroes.at(0)->id, 5);
    // The card's record before the send; then its clearing, the gift and the
    // credit, all in one save.
    EXPECT_EQ(saveSets, (RecordingSaves::Sets{{"topup"}, {"topup", "item", "hero", "data"}}));

    // A second card: credited, counted, but the gift is not given again.
    enter("12345", "67890");
    send();
    gateway.answer("00|1|2|3|4|5|6|7|8|9|100000");
    eng::Stage::get().advanceFrames(1);
    // 100000 earns 6200 xu: 3100 + 6200 = 9300 in money and 3000 + 6200 = 9200 in the count.
    EXPECT_EQ(character().money, 9300);
    EXPECT_EQ(character().countnapvl, 9200);
    EXPECT_EQ(player().ownedHeroes.count(), 1);
    EXPECT_EQ(saves.back(), "data");
}

// The first gift adds one to a stack the player already holds; a stack at the
// top of the int range stays there.
TEST_F(TopUpTest, TheFirstGiftOnAStackAtTheTopOfTheRangeKeepsItThere) {
    FakeGateway& gateway = fakeGateway();
    configure();
    eng::Ptr<ItemObject> stack = ItemObject::create();
    stack->id = 43;
    stack->itid = 500;
    // One more would overflow a signed int, which is undefined behaviour, so the addition has to
    // be bounded.
    stack->count = INT_MAX;
    stack->indexbag = 0;
    player().ownedItems.push(stack.get());
    open();
    enter("12345", "67890");
    send();
    gateway.answer(kCharged50k);
    eng::Stage::get().advanceFrames(1);
    EXPECT_EQ(character().countnapvl, 3000);  // the gift was given
    EXPECT_EQ(stack->count, INT_MAX);
}

TEST_F(TopUpTest, SmallAndUnknownCardsAreNotCountedAndEarnNoGift) {
    FakeGateway& gateway = fakeGateway();
    configure();
    opennapthe* s = open();
    enter("12345", "67890");
    send();
    // A 10000 card earns 500 xu, 100 + 500 = 600, but leaves the count at 0; the gift hangs on the
    // count, so the strip remains and the save set has neither item nor hero.
    gateway.answer("00|1|2|3|4|5|6|7|8|9|10000");
    eng::Stage::get().advanceFrames(1);
    EXPECT_EQ(character().money, 600);
    EXPECT_EQ(character().countnapvl, 0);
    EXPECT_NE(s->childByTag(opennapthe::kGiftHeadingTag), nullptr) << "the strip stays";
    EXPECT_EQ(saveSets.back(), (std::vector<std::string>{"topup", "data"}));

    enter("12345", "67890");
    send();
    // The gateway reports success, yet 30000 is no face value the screen knows. The money stays
    // put, the status gives the reference, and the reply is not counted as a refusal.
    gateway.answer("00|1|2|3|4|5|6|7|8|9|30000");
    eng::Stage::get().advanceFrames(1);
    EXPECT_EQ(character().money, 600) << "an unknown face value credits nothing";
    EXPECT_EQ(statusText(), "(!)Không rõ mệnh giá thẻ, chưa cộng xu. Mã giao dịch: 9002");
    EXPECT_EQ(s->status()->color(), kRed);
    EXPECT_TRUE(eng::logger().contains("top-up ref 9002: charged with an unknown card value '30000'"));
    EXPECT_EQ(s->failures(), 0);
}

TEST_F(TopUpTest, RefusalsCountTowardTheLockAndNoReplyKeepsTheTypedTexts) {
    FakeGateway& gateway = fakeGateway();
    configure();
    opennapthe* s = open();
    // The sixth refusal is still sent and answered normally; only the seventh attempt meets the
    // lock.
    for (int i = 1; i <= 6; ++i) {
        enter("12345", "67890");
        send();
        gateway.answer("07|card used");
        eng::Stage::get().advanceFrames(1);
        EXPECT_EQ(s->failures(), i);
    }
    EXPECT_EQ(statusText(), "(07)(!)Mã thẻ cào không hợp lệ. Hoặc đã qua sử dụng");
    EXPECT_TRUE(s->pinBox()->text().empty());
    enter("12345", "67890");
    send();
    EXPECT_EQ(statusText(), "t133");
    EXPECT_EQ(gateway.requests.size(), 6u);

    s->setFailures(0);
    for (auto result : {eng::HttpResponse::Result::TimedOut, eng::HttpResponse::Result::ConnectionFailed}) {
        enter("12345", "67890");
        send();
        // Read before the failure arrives and used for the expected text, so the test need not
        // know how many references were drawn earlier.
        const std::string ref = s->pendingRef();
        gateway.fail(result);
        eng::Stage::get().advanceFrames(1);
        EXPECT_EQ(statusText(), "(!)Kiểm tra lại kết nối internet của bạn Mã giao dịch: " + ref);
        EXPECT_EQ(s->pinBox()->text(), "12345") << "the typed texts stay for another try";
        EXPECT_EQ(s->serialBox()->text(), "67890");
        EXPECT_EQ(s->failures(), 0);
        EXPECT_TRUE(s->enabled);
        EXPECT_TRUE(s->menu()->enabled());
    }
    EXPECT_EQ(gateway.requests.size(), 8u) << "nothing is retried";
}

// With three free cells the gift (four new items and a hero) does not fit:
// cards are still sent, a 10K card as ever earns no gift, and the first card
// that earns it is credited while the gift waits with the character until the
// screen opens with room.
TEST_F(TopUpTest, TheGiftWaitsForRoomInTheBagWithoutBlockingAnyCard) {
    FakeGateway& gateway = fakeGateway();
    configure();
    // The 27 items fill cells 0 to 26 of 30. Their id 1 is not a gift item, so nothing can be
    // stacked and the gift needs four cells while three are free.
    for (int cell = 0; cell < 27; ++cell) {
        eng::Ptr<ItemObject> item = ItemObject::create();
        item->id = 1;
        item->itid = 100 + cell;
        item->indexbag = cell;
        player().ownedItems.push(item.get());
    }
    opennapthe* s = open();
    EXPECT_EQ(s->giftCellsNeeded(), 4);
    EXPECT_EQ(s->freeBagCells(), 3);
    // Drops what setup and opening saved, so the lists hold only what the cards cause.
    saves.clear();
    saveSets.clear();

    // The expected values run on from one card to the next: 100 + 500 = 600, + 3000 = 3600, + 1200
    // = 4800. The 1200 xu of the third card leave the count at 3000, and isgiftnap stays set from
    // the second card on.
    struct Step {
        const char* card;
        int money, count;
        bool waiting;
    } steps[] = {
        {"00|1|2|3|4|5|6|7|8|9|10000", 600, 0, false},   // 500 xu: not counted, no gift
        {"00|1|2|3|4|5|6|7|8|9|50000", 3600, 3000, true},  // counted; the gift waits
        {"00|1|2|3|4|5|6|7|8|9|20000", 4800, 3000, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.card);
        enter("12345", "67890");
        send();
        // The row's position plus one is the number of requests so far; a full bag must not stop a
        // card from leaving.
        ASSERT_EQ(gateway.requests.size(), static_cast<size_t>(&step - steps + 1)) << "the card was sent";
        gateway.answer(step.card);
        eng::Stage::get().advanceFrames(1);
        EXPECT_EQ(character().money, step.money);
        EXPECT_EQ(character().countnapvl, step.count);
        EXPECT_EQ(character().isgiftnap, step.waiting);
        EXPECT_EQ(player().ownedItems.count(), 27) << "no gift item made for a full bag";
        EXPECT_EQ(player().ownedHeroes.count(), 0);
        EXPECT_NE(s->childByTag(opennapthe::kGiftHeadingTag), nullptr) << "the strip stays";
    }
    EXPECT_NE(statusText().find("(!)Cần 4 ô trống trong túi đồ để nhận quà nạp lần đầu"), std::string::npos);
    // Each card: its record before the send, then its answer with the credit.
    const std::vector<std::string> sent = {"topup"}, answered = {"topup", "data"};
    EXPECT_EQ(saveSets, (RecordingSaves::Sets{sent, answered, sent, answered, sent, answered}));

    // Opened again without room: only the status says so.
    control->removeModel(models::kTopUp);
    eng::Stage::get().advanceFrames(1);
    saves.clear();
    s = open();
    EXPECT_EQ(statusText(), "(!)Cần 4 ô trống trong túi đồ để nhận quà nạp lần đầu");
    EXPECT_TRUE(saves.empty());
    EXPECT_TRUE(character().isgiftnap);

    // With a fourth cell free the waiting gift comes as the screen opens.
    control->removeModel(models::kTopUp);
    eng::Stage::get().advanceFrames(1);
    // One item out leaves 26 in the bag, so the four gift items fill it to 30.
    player().ownedItems.remove(player().ownedItems.at(0));
    s = open();
    EXPECT_EQ(player().ownedItems.count(), 30) << "every gift item found a cell";
    ASSERT_EQ(player().ownedHeroes.count(), 1);
    EXPECT_EQ(player().ownedHeroes.front()->id, 5);
    EXPECT_FALSE(character().isgiftnap);
    EXPECT_EQ(s->childByTag(opennapthe::kGiftHeadingTag), nullptr);
    // The gift and the end of its wait in one set: a kill never grants it twice.
    EXPECT_EQ(saves, (std::vector<std::string>{"item", "hero", "data"}));
    EXPECT_EQ(saveSets.back(), (std::vector<std::string>{"item", "hero", "data"}));

    control->removeModel(models::kTopUp);
    eng::Stage::get().advanceFrames(1);
    saves.clear();
    open();
    EXPECT_EQ(player().ownedHeroes.count(), 1) << "given once";
    EXPECT_TRUE(saves.empty());
}

TEST_F(TopUpTest, TheCountStopsAtItsCap) {
    opennapthe* s = open();
    // 9998000 + 3000 would be 10001000, so the count is held at 9999999; the second call starts
    // from the cap and must not move it.
    character().countnapvl = 9998000;
    s->addCountNapVL(3000);
    EXPECT_EQ(character().countnapvl, 9999999);
    s->addCountNapVL(2999);
    EXPECT_EQ(character().countnapvl, 9999999);
}

TEST_F(TopUpTest, AScreenThatGoesAwayNeverHearsOfItsRequest) {
    FakeGateway& gateway = fakeGateway();
    configure();
    open();
    enter("12345", "67890");
    send();
    const uint64_t id = gateway.requests[0].first;
    control->removeModel(models::kTopUp);
    eng::Stage::get().advanceFrames(1);
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(gateway.cancelled, std::vector<uint64_t>{id});
    // The fake still delivers after a cancel, so dropping the reply is up to the code under test.
    gateway.answer(kCharged50k);
    eng::Stage::get().advanceFrames(2);
    EXPECT_EQ(character().money, 100);
    EXPECT_TRUE(eng::logger().contains("remove opennapthe game"));
}

TEST_F(TopUpTest, CloseAndBackLeaveForTheCity) {
    probeAt(models::kCity);
    opennapthe* s = open();
    const int before = clicks();
    eng::Stage::get().tapNode(s->closeItem());
    eng::Stage::get().advanceFrames(1);
    EXPECT_EQ(screen(), nullptr);
    EXPECT_NE(probe(models::kCity), nullptr);
    EXPECT_EQ(clicks(), before + 1);

    control->removeModel(models::kCity);
    open();
    const int again = clicks();
    eng::Stage::get().keyReleased(6);
    eng::Stage::get().advanceFrames(1);
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(clicks(), again + 2) << "the Back key clicks, then the close does";
}

// A card is recorded before it leaves (never its PIN or whole serial), stays
// recorded while no answer came, is shown at the next open, and an answer
// clears exactly its own record in the save of what it credits.
TEST_F(TopUpTest, ACardIsRecordedUntilTheGatewayAnswersIt) {
    FakeGateway& gateway = fakeGateway();
    configure();
    // The file number follows the character's id: 0 here, 1 in the test below that sets the id to
    // 1.
    const std::string file = dir + "/" + SaveFiles::topUpFile(0);
    // Reads the file afresh on each call; a missing file gives an empty text.
    const auto recorded = [&] {
        std::ifstream in(file);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    };
    opennapthe* s = open();
    eng::Stage::get().tapNode(s->typeItem(2));
    enter("98&7=6 5", "SER1AL&x");
    send();
    ASSERT_EQ(gateway.requests.size(), 1u);
    ASSERT_EQ(s->unanswered().size(), 1u);
    EXPECT_EQ(s->unanswered()[0].ref, "9001");
    EXPECT_EQ(s->unanswered()[0].cardType, 2);
    EXPECT_EQ(s->unanswered()[0].sentAt, eng::clock().unixSeconds());
    EXPECT_EQ(s->unanswered()[0].serialTail, "AL&x");
    const std::string first = recorded();
    EXPECT_NE(first.find("ref=\"9001\""), std::string::npos) << first;
    // The PIN is looked for both as typed and with & escaped as it would be in XML. SER1AL must be
    // absent although the tail AL&x is stored, because the tail starts in the middle of it.
    for (const char* secret : {"98&amp;7=6 5", "98&7=6 5", "SER1AL"}) EXPECT_EQ(first.find(secret), std::string::npos) << first;

    // No answer: the gateway may still have charged it.
    gateway.fail(eng::HttpResponse::Result::TimedOut);
    eng::Stage::get().advanceFrames(1);
    EXPECT_FALSE(s->sending());
    // The whole file is compared, so a changed field would show as well as a lost record.
    EXPECT_EQ(recorded(), first);

    // The next open shows it; a second card, refused, clears only its own.
    control->removeModel(models::kTopUp);
    eng::Stage::get().advanceFrames(1);
    s = open();
    EXPECT_EQ(statusText(), "(!)Thẻ mã 9001 gửi lúc 2023-11-14 22:13 UTC chưa có kết quả: hãy liên hệ nhà cung cấp");
    EXPECT_EQ(s->status()->color(), kRed);
    enter("11112222", "33334444");
    send();
    ASSERT_EQ(s->unanswered().size(), 2u);
    // A refusal is also an answer, so the second card's record goes, while 9001 stays both in
    // memory and on disk.
    gateway.answer("-10|refused");
    eng::Stage::get().advanceFrames(1);
    ASSERT_EQ(s->unanswered().size(), 1u);
    EXPECT_EQ(s->unanswered()[0].ref, "9001");
    EXPECT_EQ(SaveFiles::readTopUps(0).size(), 1u);

    // A card that cannot be recorded is not sent.
    savesFail = true;
    control->closeDialog();
    enter("55556666", "77778888");
    send();
    EXPECT_EQ(gateway.requests.size(), 2u);
    EXPECT_FALSE(s->sending());
    EXPECT_TRUE(s->enabled);
    EXPECT_EQ(s->unanswered().size(), 1u);
    EXPECT_EQ(statusText(), "(!)Chưa gửi: không lưu được thông tin thẻ");
}

// The real file system whose writes fail, as on a full disk, while `failing` holds.
class FullDisk : public SaveIo {
public:
    bool failing = false;
    bool write(const std::string& path, const std::string& bytes) override {
        if (!failing) return SaveIo::write(path, bytes);
        errno = ENOSPC;
        return false;
    }
};

// The record keeps the serial's last four characters whole; the file it is
// written to is always well-formed XML and reads back the same tail.
TEST_F(TopUpTest, TheRecordedSerialTailKeepsWholeCharacters) {
    FakeGateway& gateway = fakeGateway();
    configure();
    opennapthe* s = open();
    // In SERIALộ12 the letter ộ takes three bytes, so the last four bytes would begin inside it;
    // counting characters gives Lộ12, six bytes long.
    struct Case { const char* what; std::string serial, tail; } cases[] = {
        {"ASCII", "SERIAL99887766", "7766"},
        {"a three-byte letter in the last four bytes", "SERIALộ12", "Lộ12"},
        {"letters only", "ĐăĐăĐộ", "ĐăĐộ"},
    };
    // Each timed-out card stays recorded, so the list grows and the newest entry is the last.
    for (const Case& c : cases) {
        enter("12345", c.serial);
        send();
        ASSERT_FALSE(s->unanswered().empty()) << c.what;
        gateway.fail(eng::HttpResponse::Result::TimedOut);
        eng::Stage::get().advanceFrames(1);
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_file((dir + "/" + SaveFiles::topUpFile(0)).c_str())) << c.what;
        const std::vector<PendingTopUp> read = SaveFiles::readTopUps(0);
        ASSERT_FALSE(read.empty()) << c.what;
        EXPECT_EQ(read.back().serialTail, c.tail) << c.what;
    }
}

// The answer's set fails: a kill then finds the card still recorded and no
// credit; the next set that reaches the disk, whatever it saves, holds the
// credit and the card's clearing together.
TEST_F(TopUpTest, ACreditAndItsCardsClearingReachTheDiskTogether) {
    FullDisk disk;
    auto files = std::make_unique<SaveFiles>();
    files->setIo(disk);
    control->setSaveFiles(std::move(files));
    character().id = 1;
    // Puts the character with id 1 and its 100 into the slot file, the starting point for the disk
    // checks.
    control->saveAll();
    // Reads the money from the slot file, not from memory. pugixml gives 0 for a missing element
    // or attribute, so a lost row shows as a wrong amount.
    const auto money = [&] {
        pugi::xml_document slots;
        EXPECT_TRUE(slots.load_file((dir + "/" + SaveFiles::kSlotFile).c_str()));
        return slots.child("at").find_child_by_attribute("a", "id", "1").attribute("money").as_int();
    };
    const auto cards = [] { return SaveFiles::readTopUps(1).size(); };
    ASSERT_EQ(money(), 100);

    FakeGateway& gateway = fakeGateway();
    configure();
    opennapthe* s = open();
    enter("12345", "67890");
    send();
    ASSERT_EQ(cards(), 1u);
    // Set only after the card's record was written, so the failure hits the save of the answer and
    // not that of the send.
    disk.failing = true;
    gateway.answer(kCharged50k);
    eng::Stage::get().advanceFrames(1);
    // Memory moves on although the save failed: the credit is there and the card is off the list,
    // while the disk keeps the old state of both.
    EXPECT_EQ(character().money, 3100);
    EXPECT_TRUE(s->unanswered().empty());
    EXPECT_EQ(money(), 100) << "killed now, the card is recorded and nothing credited";
    EXPECT_EQ(cards(), 1u);

    disk.failing = false;
    control->closeDialog();
    control->saveHero(player().ownedHeroes);  // a save that has nothing to do with the card
    // The set that failed earlier is carried by this save, so the credit and the cleared record
    // arrive together; either one alone would lose the credit or leave a settled card listed.
    EXPECT_EQ(money(), 3100);
    EXPECT_EQ(cards(), 0u);

    // The screen opened again shows no card waiting.
    control->removeModel(models::kTopUp);
    eng::Stage::get().advanceFrames(1);
    s = open();
    EXPECT_TRUE(s->unanswered().empty());
    EXPECT_EQ(statusText().find("Thẻ mã"), std::string::npos) << statusText();
}

}  // namespace
