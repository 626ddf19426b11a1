#include <cstdio>

#include "shell/shell.h"

int main(int argc, char** argv) {
  // Line by line even into a file or a pipe, so each line is there when it happens.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  glimmerkin_main(argc, argv);
}
