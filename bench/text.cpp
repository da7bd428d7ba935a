// What laying out a text costs when it fits its box and when it is drawn smaller to fit: a painter's
// story (a wrapped paragraph in its 440 x 530 box, 24 px) and a button's label (one line, 30 px), in
// Spanish, and a third longer as a longer language writes them.
#include "display/TextField.h"
#include "display/TextFieldLayout.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <memory>
#include <string>

namespace {

const std::string Story =
    "Hola, me llamo Tomás Tijeras y hago cuadros con recortes de papel. Lo que más me gusta es buscar "
    "ojos, narices y bocas en revistas viejas y juntarlos hasta inventar caras que nadie ha visto nunca. "
    "A veces pongo tres ojos en una cara o una boca encima de la nariz, y me río muchísimo.";
const std::string Label = "Imprimir o guardar";

// The text with every word a third longer: its vowels repeated, as a longer language reads.
std::string longer(const std::string& text) {
    std::string out;
    int letters = 0;
    for (char c : text) {
        out += c;
        if (std::string("aeiou").find(c) != std::string::npos && ++letters % 2 == 0) out += c;
    }
    return out;
}

void layOut(benchmark::State& state, const std::string& text, double width, double height, double size,
            bool wrap) {
    auto field = std::make_shared<display::TextField>();
    display::TextFormat format;
    format.size = size;
    field->setDefaultTextFormat(format);
    field->setWordWrap(wrap);
    field->setMultiline(wrap);
    field->setBox(width, height);
    bool toggle = false;
    for (auto _ : state) {
        // A new text each time: the field lays it out afresh.
        field->setText(toggle ? text : text + " ");
        toggle = !toggle;
        benchmark::DoNotOptimize(field->numLines());
    }
    state.counters["drawn_percent"] = field->layout().fontScale * 100;
}

void BM_StoryFits(benchmark::State& state) { layOut(state, Story, 440, 530, 24, true); }
void BM_StoryShrinks(benchmark::State& state) {
    layOut(state, longer(Story) + " " + Story, 440, 530, 24, true);
}
void BM_LabelFits(benchmark::State& state) { layOut(state, Label, 266, 42, 27, false); }
void BM_LabelShrinks(benchmark::State& state) { layOut(state, longer(Label) + " ya", 266, 42, 27, false); }

BENCHMARK(BM_StoryFits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoryShrinks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LabelFits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LabelShrinks)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
