// The graph command: the graphic of a term or of an explosion, laid out, worked on by the display
// window's commands, printed and drawn as SVG.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ThesaurusCli.h"
#include "analysis/AnalysisText.h"
#include "analysis/Explosion.h"
#include "analysis/ThresholdPrompts.h"
#include "graphics/ExplosionGraph.h"
#include "graphics/GraphLayout.h"
#include "graphics/GraphOptions.h"
#include "graphics/GraphView.h"
#include "graphics/SvgCanvas.h"
#include "output/FileReplace.h"
#include "platform/Clock.h"
#include "storage/StorageErrors.h"

namespace ravo::cli {
namespace {

// Turns one command line into a laid-out graph and replays window operations on it without a
// window. Everything typed is parsed before the thesaurus is opened: options go into
// TGraphOptions, and each --do operation becomes a function kept for later. With the file open,
// the explosion is computed, FillExplosionGraph turns it into nodes and edges, and LayOutAndShow
// lays them out and calls back. That callback resets the view, runs the stored operations in
// order, writes the SVG if asked and prints the result. The graph and its view are shared by all
// these steps.
constexpr const char* kGraphUsage =
    "FILE TERM... [--explosion] [--style spreading|ring|hierarchical|untangled|watanabe|"
    "unchecked] [--extent full|selective] [--nodes N] [--omit] [--initials] [--speedwriting] "
    "[--direction S:DX,DY]... [--box-width N] [--box-height N] [--threshold N] "
    "[--char-size W,H] [--svg OUT] [--do OP,...] [--stoplist PATH] [--suffixes PATH]";

// A command of the display window, run on the view with a canvas that measures text.
using TViewCommand = std::function<void(TGraphView&, TCanvas&)>;

// The largest character size taken: boxes of 255 such characters still leave every layout far
// inside 32-bit coordinates.
constexpr long kMaxCharSize = 1000;

// Keeps empty parts, so that a stray separator is noticed by the callers. An empty text gives no
// parts at all, which makes an empty --do a list of no operations.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  std::string part;
  while (std::getline(stream, part, separator)) parts.push_back(part);
  // getline yields nothing after a final separator, so that last empty part is added by hand:
  // "next," becomes "next" and "", and the empty operation is then refused.
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

// Two numbers "A<separator>B", each in [low, high].
std::optional<std::pair<int, int>> ParsePair(const std::string& text, char separator, long low,
                                             long high) {
  const std::vector<std::string> parts = Split(text, separator);
  // "7,13," splits into three parts, the last one empty, and is refused just like "7".
  if (parts.size() != 2) return std::nullopt;
  const std::optional<long> a = ParseNumber(parts[0], low, high);
  const std::optional<long> b = ParseNumber(parts[1], low, high);
  if (!a || !b) return std::nullopt;
  // The narrowing relies on callers passing bounds that fit an int.
  return std::pair<int, int>(static_cast<int>(*a), static_cast<int>(*b));
}

// One --do operation, or nothing when it is none.
std::optional<TViewCommand> ParseViewCommand(const std::string& op) {
  using V = TGraphView;
  // Each name maps to a view method and its horizontal and vertical factors: "local-vshrink" calls
  // ScaleLocal(1, 0.5), which leaves the width alone and halves the height.
  static const std::map<std::string,
                        std::pair<void (V::*)(double, double), std::pair<double, double>>>
      kScalings{
          {"global-hshrink", {&V::ScaleGlobal, {0.5, 1}}},
          {"global-hstretch", {&V::ScaleGlobal, {2, 1}}},
          {"global-vshrink", {&V::ScaleGlobal, {1, 0.5}}},
          {"global-vstretch", {&V::ScaleGlobal, {1, 2}}},
          {"local-hshrink", {&V::ScaleLocal, {0.5, 1}}},
          {"local-hstretch", {&V::ScaleLocal, {2, 1}}},
          {"local-vshrink", {&V::ScaleLocal, {1, 0.5}}},
          {"local-vstretch", {&V::ScaleLocal, {1, 2}}},
      };
  // Operations without coordinates are matched whole, before a colon is looked for.
  if (op == "next") return [](V& view, TCanvas&) { view.NextNode(); };
  if (op == "full-texts") return [](V& view, TCanvas& measure) { view.ShowFullTexts(measure); };
  if (const auto scaling = kScalings.find(op); scaling != kScalings.end()) {
    // The method pointer and the factors are copied into the function, which runs only after the
    // layout.
    const auto scale = scaling->second.first;
    const auto factors = scaling->second.second;
    return [scale, factors](V& view, TCanvas&) { (view.*scale)(factors.first, factors.second); };
  }
  // "click:10:20" splits at its first colon into the verb "click" and "10:20", giving x 10 and y
  // 20. The numbers are parted by a colon because a comma already separates the operations of
  // --do.
  const size_t colon = op.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const std::string verb = op.substr(0, colon);
  const auto point = ParsePair(op.substr(colon + 1), ':', -TGraphView::kMaxGraphCoordinate,
                               TGraphView::kMaxGraphCoordinate);
  if (!point) return std::nullopt;
  const int x = point->first;
  const int y = point->second;
  if (verb == "click") return [x, y](V& view, TCanvas&) { view.FormMouseDown(x, y); };
  if (verb == "move")
    return [x, y](V& view, TCanvas&) {
      // Press, move and release are replayed as one complete drag, so that no drag is left open
      // for the next operation. Marker2 serves moving; the other marker, below, serves resizing.
      view.Marker2MouseDown();
      view.Marker2MouseMove(x, y);
      view.Marker2MouseUp();
    };
  if (verb == "resize")
    return [x, y](V& view, TCanvas&) {
      view.MarkerMouseDown();
      view.MarkerMouseMove(x, y);
      view.MarkerMouseUp();
    };
  // An unknown verb ends here even when its coordinates are good.
  return std::nullopt;
}

// The graphic options the line gives; 0, or the status of the usage error printed.
int ParseOptions(const TArgs& args, TGraphOptions& options) {
  static const std::map<std::string, TGraphStyle> kStyles{
      {"spreading", TGraphStyle::Spreading},       {"ring", TGraphStyle::Ring},
      {"hierarchical", TGraphStyle::Hierarchical}, {"untangled", TGraphStyle::Untangled},
      {"watanabe", TGraphStyle::Watanabe},         {"unchecked", TGraphStyle::Unchecked},
  };
  // An option that is not given leaves its field alone, so the defaults of TGraphOptions stand.
  // The same holds for the extent and the numbers below.
  if (args.Has("style")) {
    const auto style = kStyles.find(args.Value("style"));
    if (style == kStyles.end())
      return UsageError(
          "--style is spreading, ring, hierarchical, untangled, watanabe or unchecked");
    options.GraphStyle = style->second;
  }
  if (args.Has("extent")) {
    const std::string extent = args.Value("extent");
    if (extent != "full" && extent != "selective")
      return UsageError("--extent is full or selective");
    options.Extent = extent == "full" ? TGraphExtent::Full : TGraphExtent::Selective;
  }
  // Returns false only when the option is given and its value is refused; an absent option counts
  // as fine. The field changes only on a successful parse.
  const auto number = [&](const char* name, long high, int& value) {
    if (!args.Has(name)) return true;
    const std::optional<long> parsed = ParseNumber(args.Value(name), 1, high);
    if (parsed) value = static_cast<int>(*parsed);
    return parsed.has_value();
  };
  // The message spells the limit out, so a change to kMaxGraphNodes has to be made there too.
  if (!number("nodes", kMaxGraphNodes, options.NodeCount))
    return UsageError("--nodes takes a node count from 1 to 100");
  if (!number("box-width", 255, options.BoxWidth))
    return UsageError("--box-width takes a width from 1 to 255 characters");
  if (!number("box-height", 255, options.BoxHeight))
    return UsageError("--box-height takes a height from 1 to 255 lines");
  // The three compactions are separate bits and can be combined.
  if (args.Has("omit")) options.CompactionFlags |= kCompactOmit;
  if (args.Has("initials")) options.CompactionFlags |= kCompactInitials;
  if (args.Has("speedwriting")) options.CompactionFlags |= kCompactSpeedwriting;
  // Each preference is given as the click on its cell that sets it, so that the reverse arrow's
  // cell takes the opposite direction as it does in the dialog.
  for (const std::string& direction : args.Values("direction")) {
    const size_t colon = direction.find(':');
    // Without a colon there is no style, and without a style no offset is parsed, so the single
    // check on the offset covers every malformed form.
    const std::optional<long> style =
        colon == std::string::npos
            ? std::nullopt
            : ParseNumber(direction.substr(0, colon), 0, kArrowStyleCount - 1);
    const auto offset = style ? ParsePair(direction.substr(colon + 1), ',', -16, 15) : std::nullopt;
    if (!offset)
      return UsageError("--direction takes S:DX,DY, a style from 0 to 7 and DX, DY from -16 to 15");
    // Styles are numbered down the columns: with R rows, style R is the top cell of the second
    // column.
    const int col = static_cast<int>(*style) / kDirectionGridRows;
    const int row = static_cast<int>(*style) % kDirectionGridRows;
    // The click starts from the middle of the style's cell and moves two units for each unit of DX
    // or DY. DX 3 lands 6 to the right of the middle, and DX -16 lands 32 to the left. Clicks are
    // replayed in the order given, so a later one acts on what the earlier ones set.
    options.DirectionGridClick(
        col * kDirectionCellSize + kDirectionCellSize / 2 + 2 * offset->first,
        row * kDirectionCellSize + kDirectionCellSize / 2 + 2 * offset->second);
  }
  return 0;
}

// Prints the graph as the window holds it after the commands.
void PrintGraph(const TGraphView& view) {
  const TGraph& graph = view.Graph();
  // Nodes and edges are both numbered from 1, and the edge lines refer to nodes by these same
  // numbers.
  for (int i = 1; i <= graph.NodeCount; ++i) {
    const GraphNode& node = graph.Node(i);
    // The term is the node's own text, while the last column is the label the view gives it, so
    // the two can differ.
    PrintLine({"node", std::to_string(i), node.text, std::to_string(node.X), std::to_string(node.Y),
               std::to_string(node.W), std::to_string(node.H), std::to_string(node.level),
               view.Label(i)});
  }
  for (int k = 1; k <= graph.EdgeCount; ++k) {
    const GraphEdge& edge = graph.Edge(k);
    PrintLine(
        {"edge", std::to_string(edge.from), std::to_string(edge.to), std::to_string(edge.style)});
  }
  PrintLine({"current", std::to_string(graph.CurrentNode)});
  PrintLine({"status", graph.StatusText});
}

// Checks run from the cheapest to the dearest: words, options, operations, threshold, then the
// file. Bad input therefore ends the command before the thesaurus is read.
int Graph(const std::vector<std::string>& words, TConsolePrompter& prompter) {
  const TArgs args(words,
                   WithWordListOptions({"style", "extent", "nodes", "direction", "box-width",
                                        "box-height", "threshold", "char-size", "svg", "do"}),
                   {"explosion", "omit", "initials", "speedwriting"});
  // The upper bound is left open because the number of TERMs allowed depends on --explosion, which
  // is checked next.
  if (const int status = LineStatus(args, 2, SIZE_MAX, "graph", kGraphUsage)) return status;
  const bool ofExplosion = args.Has("explosion");
  if (!ofExplosion && args.Positional().size() > 2)
    return UsageError("the graph of a term takes one TERM; several go with --explosion");
  TGraphOptions options;
  if (const int status = ParseOptions(args, options)) return status;
  // Width and height of a character. The pair goes to both the graph and the measuring canvas, so
  // that boxes and texts are sized by the same character.
  std::pair<int, int> charSize{7, 13};
  if (args.Has("char-size")) {
    const auto size = ParsePair(args.Value("char-size"), ',', 1, kMaxCharSize);
    if (!size) return UsageError("--char-size takes W,H, each from 1 to 1000 pixels");
    charSize = *size;
  }
  // The operations are only collected here. One unknown name refuses the whole list, so no part of
  // it is run.
  std::vector<TViewCommand> commands;
  if (args.Has("do")) {
    for (const std::string& op : Split(args.Value("do"), ',')) {
      std::optional<TViewCommand> command = ParseViewCommand(op);
      if (!command) return UsageError("--do: no window command \"" + op + "\"");
      commands.push_back(std::move(*command));
    }
  }
  // Created outside the lambda so that a bad threshold is refused before the file is opened.
  TExplosion explosion(prompter, SystemClock());
  if (args.Has("threshold")) {
    const std::string text = args.Value("threshold");
    // No result means the text is not an integer; the current threshold is passed in beside it.
    const std::optional<int> threshold = ApplyThresholdText(text, explosion.ExplosionThreshold);
    if (!threshold) return Refuse(NotAnIntegerMessage(text));
    explosion.ExplosionThreshold = *threshold;
  }
  const std::vector<std::string> terms(args.Positional().begin() + 1, args.Positional().end());

  return WithThesaurus(args.Positional()[0], args, prompter, TFileUse::Read, [&](TThesaur& th) {
    if (ofExplosion) {
      std::vector<std::string> items;
      for (const std::string& term : terms) items.push_back(FromConsole(term));
      explosion.ExplodeClipboard(th, items);
    } else if (!explosion.ExplodeHeadingForGraphic(th, TypedTerm(terms[0]),
                                                   options.SelectiveNodes())) {
      // Without an exploded heading there is nothing to lay out, so the command stops before a
      // graph is made.
      return 1;
    }
    TGraph graph;
    graph.CharWidth = charSize.first;
    graph.LineHeight = charSize.second;
    // The view is made while the graph is still empty, so it must be reset in the callback, once
    // the nodes have their places.
    TGraphView view(graph, options.CompactionFlags);
    // An empty ranked list leaves the graph empty, which the layout refuses with its warning.
    FillExplosionGraph(graph, explosion, th, options);
    // The callback returns nothing, so it reports a failed picture through this variable.
    int status = 0;
    const bool shown = LayOutAndShow(graph, options, SystemClock(), prompter, [&](TGraph&) {
      // Puts the view in a known starting state with node 1 selected. The operations depend on
      // this: a leading "next" moves on from node 1.
      view.ResetView();
      view.SelectNode(1);
      view.FormActivate();
      // This canvas has no area and is never written out; it only supplies text sizes to the
      // operations. The picture itself is drawn separately by SvgPicture.
      TSvgCanvas measure(0, 0, charSize.first, charSize.second);
      // Each operation works on what the ones before it left, so order matters: in
      // "global-hshrink,click:50:20" the click falls on the graph already narrowed.
      for (const TViewCommand& command : commands) command(view, measure);
      // The picture first, so that a failure to write it prints nothing.
      if (args.Has("svg")) {
        // Only a file error becomes a refusal here; any other exception passes on to the caller.
        try {
          ReplaceFile(args.Value("svg"), SvgPicture(view));
        } catch (const EInOutError& error) {
          status = Refuse(error.what());
          return;
        }
      }
      PrintGraph(view);
    });
    // A graph that was not shown gives 1. Otherwise the status is 0, or that of the refused
    // picture.
    return shown ? status : 1;
  });
}

// The help names the --do operations by hand, so a new one in ParseViewCommand has to be added
// here as well. The printed columns are listed in the order PrintGraph writes them.
const TCommandGroup kGraphCommand(
    65, {{"graph", kGraphUsage,
          "lays out the graphic of TERM (or, with --explosion, of the TERMs exploded as the term "
          "clipboard's items) in the graphic options' style, runs the display window's commands "
          "of --do (next, global- or local- with hshrink, hstretch, vshrink or vstretch, "
          "full-texts, click:X:Y, move:DX:DY, resize:DX:DY) and prints each node (index, term, X, "
          "Y, W, H, level, label), each edge (from, to, style), the current node and the status "
          "text; --svg draws the graph as the window shows it",
          Graph}});

}  // namespace
}  // namespace ravo::cli
