// Kept apart from the boards' operations so the loop calls them virtually.
#include "lifebench/benchmark/life.h"
#include "reference_boards.h"

void ReferenceNextGeneration(PlainBoard& source, PlainBoard& dest) {
  life::NextGenerationOf(source, dest);
}

void ReferenceNextGeneration(LayoutBoard& source, LayoutBoard& dest) {
  life::NextGenerationOf(source, dest);
}
