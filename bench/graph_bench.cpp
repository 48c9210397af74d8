// graph_bench: the six layout styles against Graphviz's dot laying out the same nodes and edges,
// on graphs of real terms and on a hub of 99 leaves; and Graphviz's SVG writing as the floor of
// ours.
#include <benchmark/benchmark.h>
#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "BenchScratch.h"
#include "SharedData.h"
#include "analysis/Explosion.h"
#include "graphics/ExplosionGraph.h"
#include "graphics/GraphLayout.h"
#include "graphics/GraphView.h"
#include "graphics/LayoutQuantities.h"
#include "output/ConversionReport.h"
#include "output/DelimitedConversion.h"
#include "platform/Clock.h"
#include "platform/RecordingPrompter.h"
#include "platform/Utf8.h"
#include "thesaurus/Thesaurus.h"

namespace ravo::bench {
namespace {

namespace fs = std::filesystem;

constexpr double kLayoutTarget = 0.1;  // each layout style over dot's layout
constexpr double kSvgTarget = 0.5;     // our SVG over Graphviz's
constexpr std::size_t kRealTerms = 200;

const TBenchScratch& Scratch() {
  static const TBenchScratch scratch("graph_bench");
  return scratch;
}

// A prompter that answers nothing and keeps nothing, for runs repeated many thousand times.
class TQuietPrompter : public TPrompter {
 public:
  TMsgAnswer Message(TMsgKind, const std::string&, const std::string&, TMsgButtons) override {
    return TMsgAnswer::OK;
  }
  bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
  void ShowProgress(int) override {}
  void SetProgress(int) override {}
  void HideProgress() override {}
  void BeginBusy() override {}
  void EndBusy() override {}
  void Beep() override {}
};

// A set of graphs, measured together; its size is the number of nodes of all of them.
struct TGraphSet {
  std::string Name;
  std::vector<TGraph> Graphs;
  std::size_t Nodes() const {
    std::size_t nodes = 0;
    for (const TGraph& graph : Graphs) nodes += graph.NodeCount;
    return nodes;
  }
  std::string Suffix() const { return "/" + Name + "/" + std::to_string(Nodes()); }
};

// The UNESCO thesaurus converted into a thesaurus file, as opening its delimited text does, with
// weights that spread an explosion and arrow styles that give parents.
std::unique_ptr<TThesaur> OpenUnesco(TPrompter& prompter, const TAncillaryLists& lists) {
  const fs::path text = Scratch().File("unesco-full.txt");
  fs::copy_file(SharedData() / "thesauri" / "unesco-full.txt", text,
                fs::copy_options::overwrite_existing);
  TSilentConversionReport report;
  const TConversionResult result =
      ConvertDelimitedFile(text.string(), '!', "", prompter, report, lists);
  if (!result.Made) return nullptr;
  auto thesaurus =
      std::make_unique<TThesaur>(Scratch().File("unesco-full").string(), prompter, lists);
  struct TStyle {
    const char* Mnemonic;
    int16_t Weight;
    int16_t Arrow;
  };
  for (const TStyle& style : {TStyle{"BT", 50, 4}, TStyle{"NT", 50, 5}, TStyle{"RT", 50, 6},
                              TStyle{"USE", 100, 3}, TStyle{"UF", 100, 2}}) {
    const int16_t linktype = thesaurus->LinktypeOfMnemonic(style.Mnemonic);
    if (linktype == 0) continue;
    thesaurus->SetWeight(linktype, style.Weight);
    thesaurus->SetArrowStyle(linktype, style.Arrow);
  }
  return thesaurus;
}

// The graphs of 200 headings spread evenly over the thesaurus, as Graphics > Term builds them
// with the extent Full.
TGraphSet UnescoGraphs() {
  TGraphSet set{"unesco", {}};
  if (SharedData().empty()) return set;
  TQuietPrompter prompter;
  const TAncillaryLists lists;
  const std::unique_ptr<TThesaur> thesaurus = OpenUnesco(prompter, lists);
  if (!thesaurus) return set;
  std::vector<std::string> headings;
  thesaurus->FindKey(" ");
  for (std::string key = thesaurus->GetKey(); !key.empty(); key = thesaurus->GetKey()) {
    if (!thesaurus->NoData()) headings.push_back(key);
    if (!thesaurus->NextKey()) break;
  }
  TGraphOptions options;
  options.Extent = TGraphExtent::Full;
  TExplosion explosion(prompter, SystemClock());
  const std::size_t stride = std::max<std::size_t>(1, headings.size() / kRealTerms);
  for (std::size_t i = 0; i < headings.size() && set.Graphs.size() < kRealTerms; i += stride) {
    if (!explosion.ExplodeHeadingForGraphic(*thesaurus, headings[i], options.SelectiveNodes()))
      continue;
    TGraph graph;
    if (FillExplosionGraph(graph, explosion, *thesaurus, options)) set.Graphs.push_back(graph);
  }
  return set;
}

TGraphSet HubGraphs() {
  TGraph hub;
  for (int i = 1; i <= 100; ++i) hub.AddNode(i, i == 1 ? "HUB" : "LEAF " + std::to_string(i));
  for (int i = 2; i <= 100; ++i) hub.AddEdge(1, i, 5);
  return {"hub", {hub}};
}

const std::vector<TGraphSet>& GraphSets() {
  static const std::vector<TGraphSet> sets = [] {
    std::vector<TGraphSet> all;
    if (TGraphSet unesco = UnescoGraphs(); !unesco.Graphs.empty()) all.push_back(unesco);
    all.push_back(HubGraphs());
    return all;
  }();
  return sets;
}

struct TStyleName {
  TGraphStyle Style;
  const char* Name;
};
constexpr TStyleName kStyles[] = {
    {TGraphStyle::Spreading, "spreading"},       {TGraphStyle::Ring, "ring"},
    {TGraphStyle::Hierarchical, "hierarchical"}, {TGraphStyle::Untangled, "untangled"},
    {TGraphStyle::Watanabe, "watanabe"},         {TGraphStyle::Unchecked, "unchecked"}};

// LayOutAndShow on every graph of the set, showing nothing.
void MeasureLayout(benchmark::State& state, const TGraphSet& set, TGraphStyle style) {
  TGraphOptions options;
  options.GraphStyle = style;
  TQuietPrompter prompter;
  for (auto _ : state) {
    for (const TGraph& graph : set.Graphs) {
      TGraph laidOut = graph;
      LayOutAndShow(laidOut, options, SystemClock(), prompter, [](TGraph&) {});
      benchmark::DoNotOptimize(laidOut.Node(1).X);
    }
  }
}

// ---- Graphviz: the same nodes, boxes of the same size, and edges, laid out by dot.

char* Text(const std::string& text) {
  return const_cast<char*>(text.c_str());
}

GVC_t* Graphviz() {
  static GVC_t* gvc = [] {
    agseterr(AGERR);  // warnings about the graphs are no concern here
    return gvContext();
  }();
  return gvc;
}

struct TAgraphDeleter {
  void operator()(Agraph_t* graph) const {
    gvFreeLayout(Graphviz(), graph);
    agclose(graph);
  }
};
using TAgraph = std::unique_ptr<Agraph_t, TAgraphDeleter>;

TAgraph ToGraphviz(const TGraph& graph) {
  const TLayoutQuantities q = LayoutQuantities(graph, TGraphOptions{});
  TAgraph g(agopen(Text("graph"), Agdirected, nullptr));
  agattr(g.get(), AGNODE, Text("shape"), Text("box"));
  agattr(g.get(), AGNODE, Text("fixedsize"), Text("true"));
  agattr(g.get(), AGNODE, Text("width"), Text(std::to_string(q.BoxWidth / 72.0)));
  agattr(g.get(), AGNODE, Text("height"), Text(std::to_string(q.BoxHeight / 72.0)));
  agattr(g.get(), AGNODE, Text("label"), Text(""));
  std::vector<Agnode_t*> nodes(graph.NodeCount + 1);
  for (int i = 1; i <= graph.NodeCount; ++i) {
    nodes[i] = agnode(g.get(), Text(std::to_string(i)), 1);
    agset(nodes[i], Text("label"), Text(Cp1252ToUtf8(graph.Node(i).text)));
  }
  for (int k = 1; k <= graph.EdgeCount; ++k) {
    agedge(g.get(), nodes[graph.Edge(k).from], nodes[graph.Edge(k).to], nullptr, 1);
  }
  return g;
}

void MeasureDot(benchmark::State& state, const TGraphSet& set) {
  for (auto _ : state) {
    for (const TGraph& graph : set.Graphs) {
      TAgraph g = ToGraphviz(graph);
      if (gvLayout(Graphviz(), g.get(), "dot") != 0) state.SkipWithError("dot failed");
    }
  }
}

// Graphviz writing the SVG of graphs that dot laid out beforehand, into memory. Our SVG canvas
// registers "svg" + the set's suffix beside it, and the target compares the two.
void MeasureGraphvizSvg(benchmark::State& state, const TGraphSet& set) {
  std::vector<TAgraph> laidOut;
  for (const TGraph& graph : set.Graphs) {
    laidOut.push_back(ToGraphviz(graph));
    gvLayout(Graphviz(), laidOut.back().get(), "dot");
  }
  for (auto _ : state) {
    for (const TAgraph& g : laidOut) {
      char* data = nullptr;
      unsigned int length = 0;
      if (gvRenderData(Graphviz(), g.get(), "svg", &data, &length) != 0) {
        state.SkipWithError("the SVG renderer failed");
      }
      benchmark::DoNotOptimize(length);
      gvFreeRenderData(data);
    }
  }
}

// Our SVG of the same graphs laid out beforehand in the default style, as `ravo graph --svg`
// draws them.
void MeasureSvg(benchmark::State& state, const TGraphSet& set) {
  TQuietPrompter prompter;
  std::vector<TGraph> laidOut = set.Graphs;
  for (TGraph& graph : laidOut)
    LayOutAndShow(graph, TGraphOptions{}, SystemClock(), prompter, [](TGraph&) {});
  const uint8_t compaction = 0;
  for (auto _ : state) {
    for (TGraph& graph : laidOut) {
      TGraphView view(graph, compaction);
      view.ResetView();
      view.SelectNode(1);
      benchmark::DoNotOptimize(SvgPicture(view).size());
    }
  }
}

void RegisterSvgWriters(const TGraphSet& set) {
  benchmark::RegisterBenchmark(("svg" + set.Suffix()).c_str(),
                               [&set](benchmark::State& s) { MeasureSvg(s, set); })
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(3);
  benchmark::RegisterBenchmark(("graphviz-svg" + set.Suffix()).c_str(),
                               [&set](benchmark::State& s) { MeasureGraphvizSvg(s, set); })
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(3);
}

// Every name ends in the nodes of one iteration, so that the reporter's per-node times compare.
// The machine is shared: each runs several times and the best run counts.
void RegisterAll() {
  if (SharedData().empty()) {
    std::printf("graph_bench: ../shared/data is absent; only the hub is measured\n");
  }
  for (const TGraphSet& set : GraphSets()) {
    for (const TStyleName& style : kStyles) {
      benchmark::RegisterBenchmark(
          (std::string(style.Name) + set.Suffix()).c_str(),
          [&set, style](benchmark::State& s) { MeasureLayout(s, set, style.Style); })
          ->UseRealTime()
          ->Unit(benchmark::kMillisecond)
          ->Repetitions(3);
    }
    benchmark::RegisterBenchmark(("dot" + set.Suffix()).c_str(),
                                 [&set](benchmark::State& s) { MeasureDot(s, set); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(3);
    RegisterSvgWriters(set);
  }
}

bool PrintTargets(const TBestRunReporter& reporter) {
  bool held = true;
  for (const TGraphSet& set : GraphSets()) {
    for (const TStyleName& style : kStyles) {
      std::printf("%s / dot (%s):\n", style.Name, set.Name.c_str());
      held &=
          Verdict(reporter.Ratio(style.Name + set.Suffix(), "dot" + set.Suffix()), kLayoutTarget);
    }
    std::printf("svg / Graphviz svg (%s):\n", set.Name.c_str());
    held &=
        Verdict(reporter.Ratio("svg" + set.Suffix(), "graphviz-svg" + set.Suffix()), kSvgTarget);
  }
  return held;
}

}  // namespace
}  // namespace ravo::bench

int main(int argc, char** argv) {
  return ravo::bench::RunBenchmarks(argc, argv, ravo::bench::RegisterAll,
                                    ravo::bench::PrintTargets);
}
