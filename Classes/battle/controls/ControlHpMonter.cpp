/*
 * Shows the health bar, portrait and level of one unit at a time. openMonter creates the widgets
 * hidden, setMonter fills them for a unit, and updateHp and removeMonter act only when given that
 * same unit. `current` is the link between them.
 */
#include "battle/controls/ControlHpMonter.h"

#include "engine/Label.h"
#include "frame/control/ActionDelegate.h"
#include "frame/records/MonterObject.h"
#include "frame/widgets/RuneClass.h"

void ControlHpMonter::openMonter(eng::Node* screen) {
    if (!screen) return;
    eng::Ptr<RuneClass> bar = RuneClass::create();
    bar->setPro(1, "mvexpct.png", "mvexp.png", "mvexpmask.png", 150, 13, 400, 415, 1);
    screen->addChild(bar, kZ);
    bar->setMax(100);
    bar->setValue(100);
    bar->setVisible(false);
    // The screen owns the widgets; these are plain pointers. setMonter also reads a null hpBar as
    // "not opened yet".
    hpBar = bar.get();

    eng::Ptr<eng::Sprite> portrait = eng::Sprite::fromFrame("heroicon1.png");
    portrait->setPosition(295, 400);
    portrait->setScale(0.8f);
    portrait->setVisible(false);
    screen->addChild(portrait, kZ);
    icon = portrait.get();

    eng::Ptr<eng::Label> level = eng::Label::create("");
    level->setScale(0.8f);
    level->setPosition(400, 395);
    level->setColor({255, 255, 255});  // white: it stands on the battle ground
    screen->addChild(level, kLabelZ);
    label = level.get();
}

void ControlHpMonter::setMonter(MonterObject* unit, bool offsetIcon) {
    if (!unit || !hpBar) return;
    current = unit;
    hpBar->setVisible(true);
    hpBar->setMax(unit->upc3);
    hpBar->setValue(unit->hp);

    const int portrait = unit->typeId + (offsetIcon ? iconOffset : 0);
    icon->setFrame("heroicon" + std::to_string(portrait) + ".png");
    icon->setVisible(true);

    buffer = (delegate ? delegate->getText(kLevelTextId) : std::string()) + ": " + std::to_string(unit->lv);
    label->setText(buffer);
    // Recomputed for each text, so the left edge stays at kLabelLeft when the level gains a digit.
    label->setPosition(kLabelLeft + label->contentSize().w / 2, label->position().y);
    label->setVisible(true);
}

void ControlHpMonter::updateHp(MonterObject* unit) {
    // Compared by address, so damage to a unit that is not on display leaves the bar alone.
    if (!unit || unit != current) return;
    hpBar->setValue(unit->hp);
}

void ControlHpMonter::removeMonter(MonterObject* unit) {
    if (!unit || unit != current) return;
    hpBar->setVisible(false);
    icon->setVisible(false);
    label->setVisible(false);
    // Drops the pointer, so later updates for the removed unit are ignored.
    current = nullptr;
}
