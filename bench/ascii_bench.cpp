// ascii_bench: the ASCII import and export against SQLite on the same lines.
#include "AsciiExchangeBench.h"

int main(int argc, char** argv) {
  using namespace ravo::bench;
  return RunBenchmarks(argc, argv, RegisterAsciiBenchmarks, PrintAsciiTargets);
}
