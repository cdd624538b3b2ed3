/*
 * Armature descriptions are parsed from XML into ArmatureData, stored by name, and played back by
 * Armature nodes. A node looks its data up once, in create(), so the configuration must be
 * registered before that. Playback is a clock: playIndex() resets it, update() advances it and
 * reports finished cycles to the handler, and currentFrame() derives the frame name from it.
 */
#include "engine/Armature.h"

#include <cmath>
#include <pugixml.hpp>

namespace eng {

// With duplicate names the first movement wins; the later one can be reached by index only.
int ArmatureData::indexOf(const std::string& m) const {
    for (size_t i = 0; i < movements.size(); ++i)
        if (movements[i].name == m) return static_cast<int>(i);
    return -1;
}

bool ArmatureLibrary::addFiles(const std::string& image, const std::string& sheet, const std::string& config) {
    // Recorded before anything is loaded, so a triple stays listed even when its configuration
    // fails.
    registrations_.push_back({image, sheet, config});
    if (!sheet.empty()) Stage::get().frames().addSheet(sheet);
    Files& f = Stage::get().files();
    std::string full = f.fullPath(config);
    auto text = full.empty() ? std::nullopt : f.readText(full);
    if (!text) {
        logf("armature: configuration %s not found", config.c_str());
        return false;
    }
    return addFromMemory(config, *text);
}

bool ArmatureLibrary::addFromMemory(const std::string& configPath, const std::string& xml) {
    pugi::xml_document doc;
    pugi::xml_node a;
    // On a parse error the node stays null, so the one test below covers both bad XML and a wrong
    // root element.
    if (doc.load_buffer(xml.data(), xml.size())) a = doc.child("armature");
    if (!a) {
        logf("armature: configuration %s is not readable", configPath.c_str());
        return false;
    }
    auto d = std::make_shared<ArmatureData>();
    d->name = a.attribute("name").as_string();
    if (d->name.empty()) {
        logf("armature: configuration %s has no name", configPath.c_str());
        return false;
    }
    // Sizes that are not numbers ("nan", "inf") count as absent.
    auto finite = [](float v, float absent) { return std::isfinite(v) ? v : absent; };
    d->box = {finite(a.attribute("width").as_float(), 0), finite(a.attribute("height").as_float(), 0)};
    // The origin defaults to half the width and 0: a box 80 wide gets (40, 0).
    d->origin = {finite(a.attribute("originX").as_float(d->box.w / 2), d->box.w / 2),
                 finite(a.attribute("originY").as_float(0), 0)};
    for (pugi::xml_node m : a.children("movement")) {
        ArmatureData::Movement mv;
        mv.name = m.attribute("name").as_string();
        mv.duration = m.attribute("duration").as_double(1.0);
        // Keeps the duration above zero, because currentFrame() divides by it.
        if (!(mv.duration > 0)) mv.duration = 1.0 / 60.0;  // also "nan"
        mv.loop = m.attribute("loop").as_bool(true);
        for (pugi::xml_node fr : m.children("frame")) mv.frames.emplace_back(fr.attribute("name").as_string());
        d->movements.push_back(std::move(mv));
    }
    // A repeated name replaces the entry, while armatures already created keep the old data
    // through their shared pointer.
    data_[d->name] = std::move(d);
    return true;
}

void ArmatureLibrary::remove(const std::string& name) { data_.erase(name); }

std::shared_ptr<const ArmatureData> ArmatureLibrary::find(const std::string& name) const {
    auto it = data_.find(name);
    return it == data_.end() ? nullptr : it->second;
}

// ---- armature ------------------------------------------------------------------
Ptr<Armature> Armature::create(const std::string& name) {
    Ptr<Armature> a = createNode<Armature>();
    a->name_ = name;
    a->data_ = armatures().find(name);
    if (!a->data_) {
        logf("armature: no armature %s", name.c_str());
        return a;
    }
    a->setContentSize(a->data_->box);
    // Turns the origin into a fraction of the box, (40, 0) in 80 x 100 giving (0.5, 0); an empty
    // side would divide by zero.
    if (a->data_->box.w > 0 && a->data_->box.h > 0)
        a->setAnchor({a->data_->origin.x / a->data_->box.w, a->data_->origin.y / a->data_->box.h});
    return a;
}

bool Armature::init() {
    setAnchor({0.5f, 0.5f});
    return true;
}

void Armature::play(const std::string& movement) {
    if (!data_) return;
    int i = data_->indexOf(movement);
    if (i < 0) {
        logf("armature: %s has no movement %s", name_.c_str(), movement.c_str());
        return;
    }
    playIndex(i);
}

void Armature::playIndex(int index) {
    if (!data_) return;
    if (index < 0 || index >= static_cast<int>(data_->movements.size())) {
        logf("armature: %s has no movement %d", name_.c_str(), index);
        return;
    }
    index_ = index;
    movement_ = data_->movements[static_cast<size_t>(index)].name;
    // Playing the current movement again restarts it from its first frame.
    time_ = 0;
    playing_ = true;
    scheduleUpdate();
}

// Leaves the index and time alone, so currentFrame() still names the frame reached; no event is
// fired.
void Armature::stop() { playing_ = false; }

std::vector<std::string> Armature::movements() const {
    std::vector<std::string> out;
    if (data_)
        for (auto& m : data_->movements) out.push_back(m.name);
    return out;
}

std::string Armature::currentFrame() const {
    if (!data_ || index_ < 0) return {};
    const auto& m = data_->movements[static_cast<size_t>(index_)];
    if (m.frames.empty()) return {};
    double t = std::min(time_ / m.duration, 1.0);
    size_t n = m.frames.size();
    // Frames share the duration equally: 0.6 s into a 1 s movement of four gives 2.4, so index 2.
    // The cap holds the last frame once the time reaches the end.
    size_t i = std::min(n - 1, static_cast<size_t>(t * static_cast<double>(n)));
    return m.frames[i];
}

std::string Armature::detail() const { return movement_.empty() ? name_ : name_ + ":" + movement_; }

void Armature::update(float dt) {
    if (!playing_ || !data_ || index_ < 0) return;
    // The handler may release the last other reference to this node.
    Ptr<Armature> keep(this);
    const auto& m = data_->movements[static_cast<size_t>(index_)];
    time_ += dt;
    if (time_ < m.duration - 1e-6) return;
    const std::string name = m.name;
    if (m.loop) {
        // The surplus carries over, 1.02 s of a 1 s loop leaving 0.02. Each call takes off one
        // cycle and fires one event, however long dt was.
        time_ = std::max(0.0, time_ - m.duration);
        if (handler_) {
            // Called through a copy, since the handler may replace handler_ while it runs.
            Handler h = handler_;
            h(this, MovementEvent::LoopComplete, name);
        }
        return;
    }
    // State is settled before the handler runs, so a movement it starts is not overwritten here.
    time_ = m.duration;
    playing_ = false;
    if (handler_) {
        Handler h = handler_;
        h(this, MovementEvent::Complete, name);
    }
}

}  // namespace eng
