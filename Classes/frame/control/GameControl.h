#pragma once
#include <memory>
#include <string>

#include "frame/control/GameLayer.h"
#include "frame/control/GameplayDelegate.h"
#include "frame/control/Models.h"
#include "frame/save/SaveFiles.h"

class PlayerClass;
class door;

// The one controller layer: owns the player state, creates, switches and
// removes the screens by model number and serves them.
class GameControl : public GameLayer, public GameplayDelegate {
public:
    static eng::Ptr<GameControl> create();
    bool init() override;
    ~GameControl() override;

    // ---- GameplayDelegate ----------------------------------------------------
    int getExp(int level) override;
    std::string getText(int id) override;
    eng::Vec2 getPointScale(eng::Vec2 windowPoint) override;
    void openSound(const std::string& file) override;
    eng::Ptr<HeroObject> getHero(const HeroObjectOpen* entry) override;
    eng::Ptr<ItemObject> getItem(const ItemObjectOpen* entry) override;
    int getItIndexBag() override;
    int getCountHero() override;
    bool openQuest(int index) override;
    void saveData(const eng::RefList<DataObject>& characters) override;
    void saveHero(const eng::RefList<HeroObject>& heroes) override;
    void saveItem(const eng::RefList<ItemObject>& items) override;
    void saveLevel(const eng::RefList<LevelObject>& levels) override;
    void saveQuest(const eng::RefList<QuestObject>& quests) override;
    void saveWorld(const eng::RefList<WorldObject>& worlds) override;
    void beginSave() override;
    void endSave() override;
    void saveAll() override;
    void saveTopUps(const std::vector<PendingTopUp>& cards) override;
    void saveDocument(const std::string& name, const SaveDocument& file) override;
    std::string unfinishedSaveOf(int characterId) const override;
    bool saveFailed() const override { return saveFailed_; }
    void addModel(int model, int argument = 0) override;
    void removeModel(int model, bool ignoredA = false, bool ignoredB = false) override;
    void sendModel(int ignored) override;
    void sendEnable(bool on) override;
    void openDialog(int kind, const std::string& line1, const std::string& line2) override;
    void closeDialog() override;
    void openSuccess(int code, const std::string& line1, const std::string& line2) override;
    void openDoor() override;
    void okDoor() override;
    void loadDoor(int step, int total) override;
    void loadOkDoor(int step) override;
    void closeDoor() override;

    // True when no owned hero (item) has that instance id.
    bool checkHoId(int hoid) const;
    bool checkItId(int itid) const;

    // Replaces the writer of the save files.
    void setSaveFiles(std::unique_ptr<SaveFiles> saves);

    std::string className() const override { return "GameControl"; }

    int currentModel = models::kLoading;
    float designScaleX = 1;
    float designScaleY = 1;

    // Overlays: the message dialog, the loading curtain and the success notice.
    static constexpr int kDialogTag = 100;
    static constexpr int kDialogZ = 100;
    static constexpr int kCurtainTag = 200;
    static constexpr int kCurtainZ = 101;
    static constexpr int kNoticeTag = 300;
    static constexpr int kNoticeZ = 500;
    // Cells of the bag (an item's indexbag 0..kBagCells - 1).
    static constexpr int kBagCells = 30;

private:
    GameLayer* screenOf(int model) const;
    void place(eng::Node* node) const;
    door* curtain() const;
    void tellSaveFailed();

    // The screen under the message dialog and whether closing gives it back
    // its enabled state.
    int dialogModel_ = -1;
    bool dialogRestores_ = true;

    // Depth of the open save points; a failed set is told once the outermost ends.
    int saveDepth_ = 0;
    bool saveFailed_ = false;
    bool topUpsInSet_ = false;    // the open set holds the top-up record
    bool topUpsUnsaved_ = false;  // the last set with the record failed: it is newer in memory than on disk
    bool closing_ = false;            // the final saves: no dialog any more
    bool saveFailureShown_ = false;   // the dialog up is the failed save's: no other replaces it

    SaveTransaction::Recovery recovery_;  // what the start found of the last save

    std::unique_ptr<PlayerClass> ownedPlayer_;
    std::unique_ptr<SaveFiles> saves_ = std::make_unique<SaveFiles>();
};
