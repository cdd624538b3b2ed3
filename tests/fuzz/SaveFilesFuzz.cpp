// A played game with one of its save files replaced by the input, launched
// twice: the slots are read, slot 1 is started, everything is saved, and the
// exit saves again. A file that could not be read must come out of both
// launches as it went in.
#include <iterator>

#include "frame/save/SaveDocument.h"
#include "frame/save/SaveFiles.h"
#include "fuzz/FuzzSupport.h"
#include "ranking/RankClass.h"

namespace {

const std::string kFiles[] = {
    SaveFiles::kSlotFile,       SaveFiles::heroFile(1),  SaveFiles::itemFile(1), SaveFiles::levelFile(1),
    SaveFiles::questFile(1),    SaveFiles::worldFile(1), RankClass::kRankFile,
};

bool unreadable(const std::string& name) {
    fuzz::bootStage(fuzz::kNow);
    SaveDocument probe;
    return probe.loadWritable(name) == SaveDocument::State::Unreadable;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input in(data, size);
    const std::string& name = kFiles[in.selector % std::size(kFiles)];
    fuzz::Sandbox& box = fuzz::Sandbox::get();
    const auto& played = fuzz::playedGame();
    box.reset(played);
    box.writeWritable(name, in.bytes);
    const bool keep = unreadable(name);

    for (uint32_t later : {3600u, 86400u * 40}) {
        fuzz::Launch game(fuzz::kNow + later);
        if (game.start(1)) game.saveAll();
    }
    if (keep && box.readWritable(name) != in.bytes) fuzz::fail("an unreadable save file was written over");
    // Slot 2 was never loaded: its own files stay as they were.
    for (const std::string& other : {SaveFiles::heroFile(2), SaveFiles::itemFile(2), SaveFiles::levelFile(2),
                                     SaveFiles::questFile(2), SaveFiles::worldFile(2)})
        if (box.readWritable(other) != played.at(other)) fuzz::fail("a file of another slot changed");
    return 0;
}
