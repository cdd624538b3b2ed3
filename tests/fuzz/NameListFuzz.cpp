// The opponent name list replaced by the input, read by the loading screen:
// its lines become the names the ranking draws from when a first start
// generates the opponents.
#include "frame/startup/loading.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Sandbox& box = fuzz::Sandbox::get();
    box.reset();
    box.writeShipped("component/data.txt", std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::Launch game(fuzz::kNow);
    auto* screen = dynamic_cast<loading*>(game.control().childByTag(models::kLoading));
    if (!screen) fuzz::fail("no loading screen");
    game.player().opponentNames.clear();
    screen->loadPlayerName();
    for (const std::string& name : game.player().opponentNames)
        if (name.find('\n') != std::string::npos) fuzz::fail("a name holds a line break");
    if (game.start(1)) game.saveAll();
    return 0;
}
