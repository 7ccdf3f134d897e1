// Costs of the graphics services on the 640x480 screen: a pip-sized flood
// fill in the full-screen viewport, a line of Triplex text, a thick circle and
// a card-sized image put back.
#include <benchmark/benchmark.h>

#include <vector>

#include "console/console.h"
#include "graphics/bgi.h"
#include "platform/headless.h"

using namespace graphics;

namespace {

struct Screen {
    platform::Headless h;
    Screen() {
        platform::setBackend(&h);
        console::resetConsole();
        RegisterBGIdriver(builtinEgaVgaDriver());
        RegisterBGIfont(builtinTriplexFont());
        int driver = VGA, mode = VGAHi;
        InitGraph(driver, mode, "");
    }
    ~Screen() {
        CloseGraph();
        platform::setBackend(nullptr);
    }
};

void BM_FloodFillPip(benchmark::State& state) {
    Screen s;
    SetColor(Red);
    Circle(100, 100, 10);
    for (auto _ : state) {
        SetFillStyle(SolidFill, state.iterations() % 2 ? Blue : Yellow);
        FloodFill(100, 100, Red);
    }
}
BENCHMARK(BM_FloodFillPip);

void BM_TriplexLine(benchmark::State& state) {
    Screen s;
    SetUserCharSize(85, 100, 85, 100);
    SetTextStyle(TriplexFont, HorizDir, UserCharSize);
    for (auto _ : state) OutTextXY(10, 300, "Stake 1234.50  Credit 5.00");
}
BENCHMARK(BM_TriplexLine);

void BM_ThickCircle(benchmark::State& state) {
    Screen s;
    SetLineStyle(SolidLn, 0, ThickWidth);
    for (auto _ : state) Circle(320, 240, 24);
}
BENCHMARK(BM_ThickCircle);

void BM_PutCardImage(benchmark::State& state) {
    Screen s;
    std::vector<uint8_t> card(ImageSize(0, 0, 79, 119));
    GetImage(0, 0, 79, 119, card.data());
    for (auto _ : state) PutImage(200, 200, card.data(), CopyPut);
}
BENCHMARK(BM_PutCardImage);

}  // namespace
