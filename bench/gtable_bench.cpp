// Costs of the graphics table on the VGA: one dealt card face once the images
// are saved, and the first drawing of the table, priming the images included
// (its pauses cost no real time on the virtual clock).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "engine/cards.h"
#include "graphics/bgi.h"
#include "graphics/cards.h"
#include "graphics/play.h"
#include "graphics/table.h"
#include "platform/headless.h"
#include "rules/rules.h"

namespace {

struct Table {
    platform::Headless h;
    Table() {
        // The back end goes in first, so that the console and graphics set-up below runs on the
        // headless one.
        platform::setBackend(&h);
        console::resetConsole();
        console::adapterSetting.adapter = console::Adapter::VGA;
        rules::resetRules();
        rules::ApplyGenerous();
        rules::ApplyDefaults();
        // Set after the presets and defaults, so that neither can put another value back.
        rules::tableRules.soundEffects = 0;
        // Drops images kept from an earlier benchmark in the same process.
        graphics::resetCardImages();
        graphics::RegisterBGIdriver(graphics::builtinEgaVgaDriver());
        graphics::RegisterBGIfont(graphics::builtinTriplexFont());
        graphics::OpenGraphics();
    }
    ~Table() {
        // Graphics close while the back end is still installed. The member h is destroyed only
        // after this body, so the pointer to it is cleared in time.
        graphics::CloseGraph();
        platform::setBackend(nullptr);
    }
};

struct Face {
    std::string label;
    int suit;
};

// Gives 53 faces: thirteen ranks in each of suits 3 to 6, then the joker.
std::vector<Face> somePack() {
    std::vector<Face> faces;
    for (int suit = 3; suit <= 6; ++suit)
        for (int rank = 1; rank <= 13; ++rank) {
            std::string label, suitLabel;
            engine::labelsOf(engine::Card{static_cast<uint8_t>(rank), static_cast<uint8_t>(suit), 1}, label, suitLabel);
            faces.push_back({label, suit});
        }
    faces.push_back({"JK", engine::kJokerSuit});
    return faces;
}

void BM_DealtCardFace(benchmark::State& state) {
    Table t;
    graphics::DrawGraphicsTable();
    graphics::PrimeCardImages();
    const auto faces = somePack();
    // Without this pass the timed loop would also pay for the first drawing of faces not yet
    // saved.
    for (const auto& f : faces) graphics::DrawCardFace(1, f.label, f.suit);  // every index saved
    size_t n = 0;
    for (auto _ : state) {
        const Face& f = faces[n++ % faces.size()];
        // n has already moved on here, so face 0 goes with 2 and face 4 with 1. As 53 and 5 share
        // no factor, all 265 pairings come round.
        graphics::DrawCardFace(static_cast<int>(n % 5) + 1, f.label, f.suit);
    }
}
BENCHMARK(BM_DealtCardFace)->Unit(benchmark::kMicrosecond);

void BM_FirstTableWithPriming(benchmark::State& state) {
    Table t;
    for (auto _ : state) {
        // Forgetting the images in each iteration makes the priming below do its full work again;
        // otherwise only the first would measure it.
        graphics::resetCardImages();
        graphics::DrawGraphicsTable();
        graphics::PrimeCardImages();
        graphics::DrawTableFittings();
    }
}
BENCHMARK(BM_FirstTableWithPriming)->Unit(benchmark::kMillisecond);

}  // namespace
