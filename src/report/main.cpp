#include "report/program.h"

int main() {
  return report::RunProgram();
}
