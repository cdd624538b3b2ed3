#include "frame/SaveFiles.h"

// The file formats arrive with the persistence work; until then nothing is written.
void SaveFiles::saveData(PlayerClass&, const eng::RefList<DataObject>&) {}
void SaveFiles::saveHero(PlayerClass&, const eng::RefList<HeroObject>&) {}
void SaveFiles::saveItem(PlayerClass&, const eng::RefList<ItemObject>&) {}
void SaveFiles::saveLevel(PlayerClass&, const eng::RefList<LevelObject>&) {}
void SaveFiles::saveQuest(PlayerClass&, const eng::RefList<QuestObject>&) {}
void SaveFiles::saveWorld(PlayerClass&, const eng::RefList<WorldObject>&) {}
