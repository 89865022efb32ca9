// quelbrix-tool: checks, exports, imports and lists the register of Quelbrix.

#include <cstdio>
#include <exception>

#include "tool/run_tool.h"

int main(int argc, char** argv) {
  try {
    return qb::RunTool(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quelbrix-tool: unexpected error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "quelbrix-tool: unexpected error\n");
  }
  return 3;
}
