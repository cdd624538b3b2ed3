/*
 * Writes the unanswered cards of a character to a file of its own and reads them back. Saving
 * rebuilds the whole document from the list it is given. Reading checks each row and drops those
 * that cannot be a card, so one bad row does not cost the others.
 */
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/Stage.h"
#include "frame/records/PlayerClass.h"
#include "frame/save/SaveFiles.h"

// The file of the cards sent without an answer: one row per card,
//   <at><a ref="…" type="2" time="1700000000" serial="1234"/></at>
// written through the save transaction like every other save.

namespace {

constexpr int kCardTypes = 6;

bool plausibleRef(const std::string& ref) {
    if (ref.empty() || ref.size() > PendingTopUp::kLongestRef) return false;
    // The parameter is an unsigned char because `isalnum` is undefined for negative values, which
    // a plain char may hold.
    return std::all_of(ref.begin(), ref.end(), [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

}  // namespace

std::string SaveFiles::topUpFile(int id) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "\\zendranapthe_%d.xml", id);
    return buf;
}

void SaveFiles::saveTopUps(PlayerClass& player, const std::vector<PendingTopUp>& cards) {
    if (!player.currentData) return;
    SaveDocument file;
    pugi::xml_node root = file.doc.append_child(kRoot);
    for (const PendingTopUp& card : cards) {
        pugi::xml_node row = root.append_child(kRow);
        row.append_attribute("ref").set_value(card.ref.c_str());
        row.append_attribute("type").set_value(card.cardType);
        row.append_attribute("time").set_value(static_cast<unsigned int>(card.sentAt));
        row.append_attribute("serial").set_value(PendingTopUp::tailOf(card.serialTail).c_str());
    }
    // An empty list still writes a file, with a root and no rows, so cards saved earlier do not
    // come back.
    write(topUpFile(player.currentData->id), file);
}

std::vector<PendingTopUp> SaveFiles::readTopUps(int characterId) {
    std::vector<PendingTopUp> cards;
    SaveDocument file;
    // A missing file and one that cannot be parsed both give an empty list.
    if (file.loadWritable(topUpFile(characterId)) != SaveDocument::State::Parsed) return cards;
    for (pugi::xml_node row : file.root(kRoot).children(kRow)) {
        PendingTopUp card;
        card.ref = row.attribute("ref").as_string();
        card.cardType = row.attribute("type").as_int();
        card.sentAt = row.attribute("time").as_uint();
        card.serialTail = PendingTopUp::tailOf(row.attribute("serial").as_string());
        // A missing type reads as 0 and fails here, as does 7.
        if (!plausibleRef(card.ref) || card.cardType < 1 || card.cardType > kCardTypes) {
            eng::logf("top-up record: a row of %s is not a card and is left out", topUpFile(characterId).c_str());
            continue;
        }
        cards.push_back(std::move(card));
    }
    return cards;
}
