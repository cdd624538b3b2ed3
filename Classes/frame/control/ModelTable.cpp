/*
 * Finds a screen's factory in two static tables, asking the test rows first, so a test can shadow
 * a game row without changing it.
 */
#include "frame/control/ModelTable.h"

#include <map>
#include <utility>

namespace {

// The game's own rows, from the program's assembly.
std::map<int, ScreenFactory>& rows() {
    static std::map<int, ScreenFactory> table;
    return table;
}

std::map<int, ScreenFactory>& testRows() {
    static std::map<int, ScreenFactory> table;
    return table;
}

}  // namespace

const ScreenFactory* ModelTable::find(int model) {
    // The result points into the table, so it must not be kept across setRows or clearTestRows.
    if (auto it = testRows().find(model); it != testRows().end()) return &it->second;
    if (auto it = rows().find(model); it != rows().end()) return &it->second;
    return nullptr;
}

void ModelTable::setRows(std::map<int, ScreenFactory> table) { rows() = std::move(table); }

void ModelTable::setTestRow(int model, ScreenFactory factory) { testRows()[model] = std::move(factory); }

void ModelTable::clearTestRows() { testRows().clear(); }
