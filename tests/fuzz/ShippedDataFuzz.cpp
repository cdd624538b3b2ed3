// A first run with one of the shipped data files (text table, catalogues,
// templates, ranking template) replaced by the input: the slots are made from
// the template, slot 1 is started as a new character, saved, and started
// again in a second launch.
#include <iterator>

#include "frame/save/SaveFiles.h"
#include "frame/startup/loading.h"
#include "fuzz/FuzzSupport.h"
#include "ranking/RankClass.h"

namespace {

const char* const kShipped[] = {
    SaveFiles::kTextTable,      SaveFiles::kSlotTemplate, "zendrahero.xml",
    "zendraitem.xml",           "zendraskill.xml",        SaveFiles::kLevelTemplate,
    SaveFiles::kQuestTemplate,  SaveFiles::kWorldTemplate, RankClass::kRankTemplate,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input in(data, size);
    fuzz::Sandbox& box = fuzz::Sandbox::get();
    box.reset();
    box.writeShipped(kShipped[in.selector % std::size(kShipped)], in.bytes);
    for (uint32_t later : {0u, 86400u}) {
        fuzz::Launch game(fuzz::kNow + later);
        for (size_t id = 0; id < 5; ++id) game.control().getText(static_cast<int>(id));
        if (game.start(1)) game.saveAll();
    }
    return 0;
}
