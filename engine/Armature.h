#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "engine/Stage.h"

namespace eng {

enum class MovementEvent : int { Start = 0, Complete = 1, LoopComplete = 2 };

struct ArmatureData {
    struct Movement {
        std::string name;
        double duration = 1;
        bool loop = true;
        std::vector<std::string> frames;
    };
    std::string name;
    Size box;
    Vec2 origin;
    std::vector<Movement> movements;  // document order = index
    int indexOf(const std::string& movement) const;
};

// Every armature registered for the run, by name. A registration names the
// (image, sheet, configuration) triple; the sheet's frames go to the frame
// atlas and the configuration (our own XML, whatever its extension) is read:
//   <armature name width height originX originY>
//     <movement name duration loop> <frame name/>... </movement>...
//   </armature>
class ArmatureLibrary : public Stage::Module {
public:
    bool addFiles(const std::string& image, const std::string& sheet, const std::string& config);
    bool addFromMemory(const std::string& configPath, const std::string& xml);
    void remove(const std::string& name);
    bool has(const std::string& name) const { return data_.count(name) > 0; }
    std::shared_ptr<const ArmatureData> find(const std::string& name) const;
    size_t size() const { return data_.size(); }
    // Registered triples in order: (image, sheet, configuration).
    const std::vector<std::vector<std::string>>& registrations() const { return registrations_; }

private:
    std::map<std::string, std::shared_ptr<const ArmatureData>> data_;
    std::vector<std::vector<std::string>> registrations_;
};

inline ArmatureLibrary& armatures() { return Stage::get().module<ArmatureLibrary>(); }

// A skeletal animation as the game uses it: a box with movements played by
// name or index, each with its own duration and loop setting. A non-looping
// movement fires Complete once after its last frame; a looping one fires
// LoopComplete after each cycle. An unknown armature gives an empty one (one
// log line); an unknown movement does nothing (one log line).
class Armature : public Node {
public:
    using Handler = std::function<void(Armature*, MovementEvent, const std::string&)>;
    static Ptr<Armature> create(const std::string& name);
    bool init() override;

    const std::string& name() const { return name_; }
    bool valid() const { return data_ != nullptr; }
    void play(const std::string& movement);
    void playIndex(int index);
    void stop();
    bool playing() const { return playing_; }
    const std::string& movementName() const { return movement_; }
    int movementIndex() const { return index_; }
    std::vector<std::string> movements() const;
    double movementTime() const { return time_; }
    std::string currentFrame() const;  // frame shown now; "" when the movement has none
    void setMovementHandler(Handler h) { handler_ = std::move(h); }

    void update(float dt) override;
    std::string className() const override { return "Armature"; }
    std::string detail() const override;

protected:
    void onCleanup() override { playing_ = false; }

private:
    std::string name_;
    std::shared_ptr<const ArmatureData> data_;
    std::string movement_;
    int index_ = -1;
    double time_ = 0;
    bool playing_ = false;
    Handler handler_;
};

}  // namespace eng
