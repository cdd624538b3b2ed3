#include <benchmark/benchmark.h>

#include "engine/Stage.h"
#include "engine/TextBox.h"

using namespace eng;

// One frame of a busy screen: 2,000 nodes, 500 of them running actions.
static void BM_StageAdvance(benchmark::State& state) {
    Stage::get().reset();
    auto scene = Scene::create();
    Stage::get().run(scene);
    std::vector<Node*> nodes;
    for (int i = 0; i < 40; ++i) {
        auto group = Node::create();
        scene->addChild(group, i % 7);
        for (int j = 0; j < 49; ++j) {
            auto n = Node::create();
            n->setContentSize({20, 20});
            n->setPosition(static_cast<float>(j * 10), static_cast<float>(i * 10));
            group->addChild(n, j % 5);
            nodes.push_back(n.get());
        }
        nodes.push_back(group.get());
    }
    for (int i = 0; i < 500; ++i) {
        Node* n = nodes[static_cast<size_t>(i) * 4];
        n->runAction(act::repeatForever(act::sequence({act::moveBy(0.5f, {10, 0}), act::moveBy(0.5f, {-10, 0}),
                                                       act::fadeTo(0.2f, 100), act::fadeTo(0.2f, 255)})));
    }
    for (auto _ : state) {
        Stage::get().advance(1.0 / 60.0);
    }
    state.counters["nodes"] = static_cast<double>(nodes.size());
    Stage::get().shutdown();
}
BENCHMARK(BM_StageAdvance)->Unit(benchmark::kMicrosecond);

// A paste into a text box without a length limit: the box lays out only the
// end it shows, in one pass over the text (state.range(0) characters).
static void BM_TextBoxPaste(benchmark::State& state) {
    Stage::get().reset();
    auto scene = Scene::create();
    Stage::get().run(scene);
    auto box = TextBox::create({273, 43}, "");
    scene->addChild(box);
    box->focus();
    const std::string paste(static_cast<size_t>(state.range(0)), 'x');
    for (auto _ : state) {
        box->setText("");
        box->insert(paste);
        benchmark::DoNotOptimize(box->shownText().size());
    }
    Stage::get().shutdown();
}
BENCHMARK(BM_TextBoxPaste)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
