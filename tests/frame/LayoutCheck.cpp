#include "frame/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/Armature.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/sdl/SdlRenderer.h"

namespace layout {
namespace {

constexpr float kWindowW = 800, kWindowH = 480;
constexpr int kInkStep = 40;           // a channel changed this much: the label drew there
constexpr float kCoveredShare = 0.25f;  // of the label's ink hidden by pictures above it
constexpr float kModalShare = 0.25f;    // of the window: a picture this big wholly over a label is a popup
constexpr float kOverlapSlack = 2;      // window pixels two label boxes may share at an edge
constexpr float kPlateSlack = 1;        // window pixels a line box may pass its plate's edge
constexpr float kOneLinePlate = 2;      // a plate at most this many lines high holds one line, centred
constexpr float kCentreSlack = 0.12f;   // of such a plate's height: how far off its middle a line may sit
constexpr float kBandShare = 0.8f;      // of a plate's height: a picture inside it this tall is part of it
constexpr float kCrossShare = 0.25f;    // of a line box: a picture on the plate this much under it is in its way

struct Shown {
    eng::Node* node = nullptr;
    eng::Rect box;  // window pixels, y up; cut to the clip rectangle
    bool clipped = false;
    int order = 0;
    const eng::Node* field = nullptr;  // the scrolling field (a node larger than the window) it is on
};

bool intersect(const eng::Rect& a, const eng::Rect& b, eng::Rect& out) {
    const float x0 = std::max(a.minX(), b.minX()), x1 = std::min(a.maxX(), b.maxX());
    const float y0 = std::max(a.minY(), b.minY()), y1 = std::min(a.maxY(), b.maxY());
    if (x1 <= x0 || y1 <= y0) return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

bool contains(const eng::Rect& outer, const eng::Rect& inner) {
    return inner.minX() >= outer.minX() - 0.5f && inner.maxX() <= outer.maxX() + 0.5f &&
           inner.minY() >= outer.minY() - 0.5f && inner.maxY() <= outer.maxY() + 0.5f;
}

// The scene in the renderer's order: children under z 0 first, then the node, then the rest.
void walk(eng::Node& n, const eng::Rect* clip, const eng::Node* field, std::vector<Shown>& labels,
          std::vector<Shown>& pictures, int& order) {
    if (!n.visible()) return;
    if (!field && n.parent()) {
        const eng::Rect box = n.worldBoundingBox();
        if (box.w > kWindowW + 1 || box.h > kWindowH + 1) field = &n;
    }
    eng::Rect narrowed;
    const eng::Rect* childClip = clip;
    bool childrenShown = true;
    if (eng::Rect own; n.clipRectWorld(own)) {
        if (clip) childrenShown = intersect(own, *clip, narrowed);
        else narrowed = own;
        childClip = &narrowed;
    }
    auto self = [&] {
        const bool label = dynamic_cast<eng::Label*>(&n) && !static_cast<eng::Label&>(n).text().empty();
        bool picture = false;
        if (auto* s = dynamic_cast<eng::Sprite*>(&n)) picture = s->hasFrame();
        if (auto* a = dynamic_cast<eng::Armature*>(&n)) picture = !a->currentFrame().empty();
        if ((!label && !picture) || n.opacity() < 16) return;
        if (label && n.opacity() < 250) return;  // fading in or out: judged once it stands
        Shown s{&n, n.worldBoundingBox(), false, order++, field};
        if (clip) {
            eng::Rect cut;
            if (!intersect(s.box, *clip, cut)) return;
            s.clipped = !contains(cut, s.box) || !contains(*clip, s.box);
            s.box = cut;
        }
        (label ? labels : pictures).push_back(s);
    };
    std::vector<eng::Node*> kids = n.sortedChildren();
    auto it = kids.begin();
    for (; it != kids.end() && (*it)->localZ() < 0; ++it)
        if (childrenShown) walk(**it, childClip, field, labels, pictures, order);
    self();
    if (!childrenShown) return;
    for (; it != kids.end(); ++it) walk(**it, childClip, field, labels, pictures, order);
}

double luminance(eng::Rgb c) {
    auto lin = [](uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double contrast(eng::Rgb a, eng::Rgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int step(eng::Rgb a, eng::Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Window pixels of a box (y up), clamped to the window: x0, y0 (from the top), x1, y1.
struct Pixels {
    int x0, y0, x1, y1;
};
Pixels pixelsOf(const eng::Rect& r) {
    return {std::max(0, static_cast<int>(std::floor(r.minX()))),
            std::max(0, static_cast<int>(std::floor(kWindowH - r.maxY()))),
            std::min(static_cast<int>(kWindowW), static_cast<int>(std::ceil(r.maxX()))),
            std::min(static_cast<int>(kWindowH), static_cast<int>(std::ceil(kWindowH - r.minY())))};
}

std::string quoted(const eng::Node& n) {  // a label's text, short
    std::string t = n.detail();
    for (char& c : t)
        if (c == '\n') c = ' ';
    if (t.size() > 40) t = t.substr(0, 37) + "...";
    return "\"" + t + "\"";
}

std::string where(const eng::Rect& r) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f %.0fx%.0f)", r.x, r.y, r.w, r.h);
    return buf;
}

float textHeight(const eng::Label& l) {
    const eng::Affine t = l.worldTransform();
    return static_cast<float>(l.font().pixelSize()) * std::sqrt(t.c * t.c + t.d * t.d);
}

bool walksOn(const eng::Node& label, const std::vector<const eng::Node*>& walking) {
    for (const eng::Node* n = label.parent(); n; n = n->parent())
        if (std::find(walking.begin(), walking.end(), n) != walking.end()) return true;
    return false;
}

}  // namespace

Report check(const std::string& screen, eng::Node& scene, eng::SdlRenderer& renderer, View view,
             const std::vector<const eng::Node*>& walking) {
    Report r;
    r.screen = screen;
    std::vector<Shown> labels, pictures;
    int order = 0;
    walk(scene, nullptr, nullptr, labels, pictures, order);
    const eng::Rect window{0, 0, kWindowW, kWindowH};

    // Labels behind a popup (its panel or its backdrop) are not on show.
    auto behindPopup = [&](const Shown& l) {
        for (const Shown& p : pictures)
            if (p.order > l.order && p.box.w * p.box.h >= kModalShare * kWindowW * kWindowH && contains(p.box, l.box))
                return true;
        return false;
    };
    labels.erase(std::remove_if(labels.begin(), labels.end(), behindPopup), labels.end());
    // A field scrolls under the window: what lies beyond the window is not on show.
    auto beyondView = [&](const Shown& l) {
        eng::Rect seen;
        return l.field && !intersect(l.box, window, seen);
    };
    labels.erase(std::remove_if(labels.begin(), labels.end(), beyondView), labels.end());
    r.labels = static_cast<int>(labels.size());
    r.pictures = static_cast<int>(pictures.size());
    {
        std::vector<const Shown*> all;
        for (const Shown& s : labels) all.push_back(&s);
        for (const Shown& s : pictures) all.push_back(&s);
        std::sort(all.begin(), all.end(), [](const Shown* a, const Shown* b) { return a->order < b->order; });
        for (const Shown* s : all) {
            const bool label = dynamic_cast<const eng::Label*>(s->node) != nullptr;
            std::string line = (label ? "label " + quoted(*s->node) : "picture " + s->node->detail()) + " " + where(s->box);
            if (label) {
                char buf[32];
                std::snprintf(buf, sizeof buf, " %.1f px", textHeight(static_cast<const eng::Label&>(*s->node)));
                line += buf;
            }
            r.shown.push_back(line + (s->clipped ? " clipped" : "") + (s->field ? " on the field" : ""));
        }
    }

    const long placeholders0 = renderer.placeholdersDrawn();
    const eng::Image shown = renderer.readPixels();
    if (long boxes = renderer.placeholdersDrawn() - placeholders0; boxes > 0)
        r.problems.push_back("placeholder: " + std::to_string(boxes) + " frame(s) drawn as boxes (see the log)");

    for (size_t i = 0; i < labels.size(); ++i) {
        const Shown& l = labels[i];
        auto& label = static_cast<eng::Label&>(*l.node);
        const std::string name = quoted(label);
        if (!l.clipped && !l.field && !contains(window, l.box)) r.problems.push_back("off screen: " + name + " at " + where(l.box));
        if (float h = textHeight(label); h < kMinTextHeight) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.1f", h);
            r.problems.push_back("too small: " + name + " is " + buf + " px high");
        }
        for (size_t j = i + 1; j < labels.size(); ++j) {
            eng::Rect both;
            if (walksOn(label, walking) || walksOn(*labels[j].node, walking)) continue;  // passes by
            if (intersect(l.box, labels[j].box, both) && both.w > kOverlapSlack && both.h > kOverlapSlack)
                r.problems.push_back("overlap: " + name + " and " + quoted(*labels[j].node) + " at " + where(both));
        }
        // The plate: the last picture drawn before the label under its centre
        // (on a field, one of the label's holder: the rest moves about).
        if (!l.clipped) {
            const eng::Vec2 centre{l.box.x + l.box.w / 2, l.box.y + l.box.h / 2};
            auto mine = [&](const Shown& p) {
                if (!l.field) return true;
                for (const eng::Node* n = p.node; n; n = n->parent())
                    if (n == label.parent()) return true;
                return false;
            };
            const Shown* plate = nullptr;
            for (const Shown& p : pictures)
                if (p.order < l.order && (!plate || p.order > plate->order) && p.box.contains(centre) && mine(p))
                    plate = &p;
            if (plate && !plate->clipped) {
                const eng::Rect& b = plate->box;
                if (l.field || b.w >= kWindowW) {  // a name over a moving holder, or a backdrop: only what lies on it
                } else if (l.box.minX() < b.minX() - kPlateSlack || l.box.maxX() > b.maxX() + kPlateSlack ||
                    l.box.minY() < b.minY() - kPlateSlack || l.box.maxY() > b.maxY() + kPlateSlack)
                    r.problems.push_back("off its plate: " + name + " at " + where(l.box) + " leaves " +
                                         plate->node->detail() + " at " + where(b));
                for (const Shown& p : pictures) {
                    eng::Rect both;
                    // Not a glow or a window-wide picture, not a band of the plate (a gauge's fill).
                    const bool effect = dynamic_cast<const eng::Armature*>(p.node) ||
                                        p.box.w * p.box.h >= kModalShare * kWindowW * kWindowH;
                    const bool band = contains(b, p.box) && p.box.h >= kBandShare * b.h;
                    if (!effect && !band && p.order > plate->order && p.order < l.order && mine(p) &&
                        intersect(p.box, l.box, both) &&
                        both.w * both.h > kCrossShare * l.box.w * l.box.h) {
                        r.problems.push_back("off its plate: " + name + " at " + where(l.box) + " lies on " +
                                             p.node->detail() + " at " + where(p.box));
                        break;
                    }
                }
                if (!l.field && b.h <= kOneLinePlate * l.box.h &&
                         std::abs(centre.y - (b.y + b.h / 2)) > std::max(kPlateSlack, kCentreSlack * b.h))
                    r.problems.push_back("off its plate: " + name + " at " + where(l.box) + " is off the middle of " +
                                         plate->node->detail() + " at " + where(b));
            }
        }

        // The label's ink with the pictures above it hidden, then what covers it and what is behind it.
        std::vector<const Shown*> above;
        for (const Shown& p : pictures) {
            eng::Rect both;
            if (p.order > l.order && intersect(p.box, l.box, both)) above.push_back(&p);
        }
        // A label on a field passes under the screen's own controls as the field
        // scrolls, and under the other things on the field as they move; only
        // the pictures of its own holder may not cover it.
        auto hud = [&](const Shown* p) {
            return p->field != l.field && p->box.w * p->box.h < kModalShare * kWindowW * kWindowH;
        };
        // In the opening view the field's own people stand clear of the
        // controls' boxes: a label touching one is under the HUD.
        if (l.field && view == View::Opening && !l.clipped && !walksOn(label, walking)) {
            std::string by;
            for (const Shown* p : above) {
                eng::Rect both;
                if (hud(p) && intersect(p->box, l.box, both) && both.w > kOverlapSlack && both.h > kOverlapSlack)
                    by += (by.empty() ? "" : ", ") + p->node->detail();
            }
            if (!by.empty()) {
                r.problems.push_back("under the HUD: " + name + " at " + where(l.box) + " under " + by);
                continue;
            }
        }
        if (l.field && std::any_of(above.begin(), above.end(), [&](const Shown* p) { return p->field != l.field; }))
            continue;
        if (l.field) {
            const eng::Node* holder = label.parent();
            auto other = [&](const Shown* p) {
                for (const eng::Node* n = p->node; n; n = n->parent())
                    if (n == holder) return false;
                return true;
            };
            above.erase(std::remove_if(above.begin(), above.end(), other), above.end());
        }
        std::vector<bool> wasVisible;
        for (const Shown* p : above) {
            wasVisible.push_back(p->node->visible());
            p->node->setVisible(false);
        }
        const eng::Image bare = above.empty() ? shown : renderer.readPixels();
        label.setVisible(false);
        const eng::Image behind = renderer.readPixels();
        label.setVisible(true);
        for (size_t k = 0; k < above.size(); ++k) above[k]->node->setVisible(wasVisible[k]);

        const Pixels px = pixelsOf(l.box);
        struct Ink {
            int strength;
            double ratio;
            bool covered;
            eng::Rgb text, back;
        };
        std::vector<Ink> ink;
        for (int y = px.y0; y < px.y1; ++y)
            for (int x = px.x0; x < px.x1; ++x) {
                const eng::Rgb text = bare.at(x, y), back = behind.at(x, y);
                const int s = step(text, back);
                if (s < kInkStep) continue;
                ink.push_back({s, contrast(text, back), step(shown.at(x, y), text) >= kInkStep, text, back});
            }
        if (ink.empty()) {
            r.problems.push_back("contrast: " + name + " draws nothing that stands out from behind it");
            continue;
        }
        const auto covered = std::count_if(ink.begin(), ink.end(), [](const Ink& k) { return k.covered; });
        if (static_cast<float>(covered) > kCoveredShare * static_cast<float>(ink.size())) {
            std::string by;
            for (const Shown* p : above) by += (by.empty() ? "" : ", ") + p->node->detail();
            r.problems.push_back("covered: " + name + " under " + by);
        }
        // The stronger half of the ink is the glyphs' full cover; its median ratio is the label's.
        std::sort(ink.begin(), ink.end(), [](const Ink& a, const Ink& b) { return a.strength > b.strength; });
        ink.resize(std::max<size_t>(1, ink.size() / 2));
        std::sort(ink.begin(), ink.end(), [](const Ink& a, const Ink& b) { return a.ratio < b.ratio; });
        const double least = textHeight(label) < kSmallText ? kMinSmallContrast : kMinContrast;
        if (const Ink& mid = ink[ink.size() / 2]; mid.ratio < least) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "%.1f:1 (#%02x%02x%02x on #%02x%02x%02x)", mid.ratio, mid.text.r, mid.text.g,
                          mid.text.b, mid.back.r, mid.back.g, mid.back.b);
            r.problems.push_back("contrast: " + name + " stands " + buf + " from what is behind it");
        }
    }
    renderer.redrawFrame(static_cast<eng::Scene&>(scene));
    return r;
}

std::string table(const std::vector<Report>& reports) {
    std::ostringstream out;
    char row[160];
    std::snprintf(row, sizeof row, "%-34s %7s %9s %9s\n", "screen", "labels", "pictures", "problems");
    out << row;
    for (const Report& r : reports) {
        std::snprintf(row, sizeof row, "%-34s %7d %9d %9zu\n", r.screen.c_str(), r.labels, r.pictures, r.problems.size());
        out << row;
    }
    for (const Report& r : reports)
        for (const std::string& p : r.problems) out << r.screen << ": " << p << "\n";
    for (const Report& r : reports) {
        if (r.problems.empty()) continue;
        out << "-- " << r.screen << ", what it shows:\n";
        for (const std::string& s : r.shown) out << "   " << s << "\n";
    }
    return out.str();
}

}  // namespace layout
