// Writes the picture digests of the sweep (tests/support/picture_digest.h)
// to standard output: `make_picture_digests > tests/data/picture_digests.txt`.
// Run once on the drawing the sweep in test_redraw compares with; built
// with the tests so that it keeps compiling.
#include <cstdio>
#include <string>

#include "tests/support/picture_digest.h"

int main() {
  using namespace foko::testing;
  for (const SweepLine& line : SweepLines()) {
    std::string out = line.Key() + " ";
    for (int distance = 0; distance <= foko::kDistanceMax; ++distance)
      out += Hex(SceneDigest(line, distance));
    std::printf("%s\n", out.c_str());
  }
  return 0;
}
