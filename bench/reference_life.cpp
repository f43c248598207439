// Kept apart from the board's operations so the loop calls them virtually.
#include "lifebench/benchmark/life.h"
#include "reference_board.h"

void ReferenceNextGeneration(ReferenceBoard& source, ReferenceBoard& dest) {
  life::NextGenerationOf(source, dest);
}
