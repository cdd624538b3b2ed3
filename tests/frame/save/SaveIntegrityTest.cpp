#include <climits>
#include <functional>
#include <map>

#include "frame/PersistFixture.h"
#include "frame/save/SaveDocument.h"
#include "ranking/RankClass.h"

// One save file of a played game damaged in each way a bad disk, a crash or
// a hand edit leaves it, then the game played on: the other slot's files never
// change, a file that cannot be read is never written over, and a start that
// is refused writes nothing at all.
namespace {

using Files = std::map<std::string, std::string>;
using Damage = std::function<std::string(const std::string&)>;

std::string serialise(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

// Applies `edit` to every row of the parsed file.
std::string editRows(const std::string& bytes, const std::function<void(pugi::xml_node)>& edit) {
    pugi::xml_document doc;
    doc.load_buffer(bytes.data(), bytes.size());
    for (pugi::xml_node root : doc.children())
        for (pugi::xml_node row : root.children("a")) edit(row);
    return serialise(doc);
}

bool numeric(const char* v) {
    if (*v == '-') ++v;
    if (!*v) return false;
    for (; *v; ++v)
        if (*v < '0' || *v > '9') return false;
    return true;
}

struct Kind {
    const char* how;
    bool unreadable;  // what the damage makes of the file
    Damage damage;
};
const Kind kDamages[] = {
    {"truncated", true, [](const std::string& b) { return b.substr(0, b.size() / 2); }},
    {"emptied", true, [](const std::string&) { return std::string(); }},
    {"garbage", true, [](const std::string&) { return std::string("\x00\xff\x13<<at \x7f", 9); }},
    {"wrong root", false,
     [](const std::string& b) {
         pugi::xml_document doc;
         doc.load_buffer(b.data(), b.size());
         doc.document_element().set_name("other");
         return serialise(doc);
     }},
    {"huge numbers", false,
     [](const std::string& b) {
         const char* const extremes[] = {"99999999999", "-2147483648", "2147483647", "-99999999999"};
         size_t k = 0;
         return editRows(b, [&](pugi::xml_node row) {
             for (pugi::xml_attribute a : row.attributes())
                 if (numeric(a.value())) a.set_value(extremes[k++ % std::size(extremes)]);
         });
     }},
    {"missing attributes", false,
     [](const std::string& b) {
         return editRows(b, [](pugi::xml_node row) {
             while (pugi::xml_attribute a = row.last_attribute()) {
                 if (a == row.first_attribute()) break;  // the id stays
                 row.remove_attribute(a);
             }
         });
     }},
};

class SaveIntegrityTest : public PersistTest {
protected:
    Files snapshot() const {
        Files files;
        for (const std::string& name : savedFiles()) files[name] = readSave(name);
        return files;
    }
    void lay(const Files& files) {
        for (const std::string& name : savedFiles()) std::filesystem::remove(path(name));
        for (const auto& [name, bytes] : files) writeSave(name, bytes);
    }
    void saveAll() {
        PlayerClass& p = player();
        control->saveData(p.characters);
        control->saveHero(p.ownedHeroes);
        control->saveItem(p.ownedItems);
        control->saveLevel(p.levels);
        control->saveQuest(p.quests);
        control->saveWorld(p.worlds);
    }
    bool unreadable(const std::string& name) const {
        SaveDocument probe;
        return probe.loadWritable(name) == SaveDocument::State::Unreadable;
    }
    // The row of slot `id` in the save-slot file, or "" without one.
    std::string slotRow(int id) const {
        pugi::xml_document doc;
        const std::string bytes = readSave(SaveFiles::kSlotFile);
        if (!doc.load_buffer(bytes.data(), bytes.size())) return {};
        for (pugi::xml_node row : doc.child(SaveFiles::kRoot).children(SaveFiles::kRow))
            if (row.attribute("id").as_int() == id) {
                std::ostringstream out;
                row.print(out);
                return out.str();
            }
        return {};
    }
};

TEST_F(SaveIntegrityTest, ADamagedFileNeverSpreadsToOtherFilesOrSlots) {
    // A played game: slots 1 and 2 started once each, an hour apart.
    ASSERT_EQ(startSlot(1), GameStart::Result::Started);
    saveAll();
    clock->advance(3600);
    boot();
    ASSERT_EQ(startSlot(2), GameStart::Result::Started);
    saveAll();
    player().gameLoaded = false;
    boot();
    const Files played = snapshot();
    const std::string otherSlot[] = {SaveFiles::heroFile(2), SaveFiles::itemFile(2), SaveFiles::levelFile(2),
                                     SaveFiles::questFile(2), SaveFiles::worldFile(2)};
    for (const std::string& f : otherSlot) ASSERT_TRUE(played.count(f)) << f;
    const std::string slot2Row = slotRow(2);
    ASSERT_FALSE(slot2Row.empty());

    const std::string targets[] = {SaveFiles::kSlotFile,    SaveFiles::heroFile(1),  SaveFiles::itemFile(1),
                                   SaveFiles::levelFile(1), SaveFiles::questFile(1), SaveFiles::worldFile(1),
                                   RankClass::kRankFile};
    for (const std::string& target : targets) {
        // A broken file of the slot refuses its start (a broken slot file
        // leaves no slot to start; a broken ranking is only left out).
        const bool needed = target != SaveFiles::kSlotFile && target != RankClass::kRankFile;
        for (const Kind& kind : kDamages) {
            SCOPED_TRACE(target + " " + kind.how);
            const std::string damaged = kind.damage(played.at(target));
            lay(played);
            writeSave(target, damaged);
            const bool broken = unreadable(target);
            EXPECT_EQ(broken, kind.unreadable);
            const auto checkOthers = [&] {
                for (const std::string& f : otherSlot) EXPECT_EQ(readSave(f), played.at(f)) << f;
                if (target != SaveFiles::kSlotFile) {
                    EXPECT_EQ(slotRow(2), slot2Row);
                }
                if (broken) {
                    EXPECT_EQ(readSave(target), damaged);
                }
            };

            // Damaged while the game runs: the saves go on around it.
            lay(played);
            boot();
            ASSERT_EQ(startSlot(1), GameStart::Result::Started);
            writeSave(target, damaged);
            saveAll();
            checkOthers();

            // Then two launches on the damaged file, a day apart.
            for (int launch = 0; launch < 2; ++launch) {
                player().gameLoaded = false;
                clock->advance(86400);
                const Files before = snapshot();
                boot();
                const GameStart::Result started = startSlot(1);
                if (broken && needed) {
                    EXPECT_EQ(started, GameStart::Result::UnreadableSave);
                }
                if (started == GameStart::Result::Started) {
                    saveAll();
                } else {
                    EXPECT_EQ(snapshot(), before) << "a refused start wrote";
                }
                checkOthers();
            }
            player().gameLoaded = false;
        }
    }
}

}  // namespace
