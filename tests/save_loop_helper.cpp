// Saves two line lists to the path given, one after the other, until killed.
// Writes one byte to stdout once it is about to start. Exits with 1 when a
// save fails.
#include <unistd.h>

#include <cstdio>

#include "tests/support/save_loop_content.h"
#include "util/files.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const foko::LineList lists[2] = {foko::SaveLoopContent(0), foko::SaveLoopContent(1)};
  if (write(STDOUT_FILENO, "r", 1) != 1) return 3;
  for (unsigned i = 1;; ++i) {
    std::string error;
    if (!foko::SaveTextFile(lists[i % 2], argv[1], &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
}
