// Kept apart from the boards' operations so the loop calls them virtually.
#include "lifebench/benchmark/life.h"
#include "reference_boards.h"
#include "surface_copy_board.h"

void ReferenceNextGeneration(PlainBoard& source, PlainBoard& dest) {
  lifebench::life::NextGenerationOf(source, dest);
}

void ReferenceNextGeneration(LayoutBoard& source, LayoutBoard& dest) {
  lifebench::life::NextGenerationOf(source, dest);
}

void CopyBoardNextGeneration(SurfaceCopyBoard& source, SurfaceCopyBoard& dest) {
  lifebench::life::NextGenerationOf(source, dest);
}
