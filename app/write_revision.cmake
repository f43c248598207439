# Writes OUTPUT (revision.h) with the source tree's revision, as git describes
# it ("unknown" outside a git checkout). The file is touched only when the
# revision changed, so a build without new commits recompiles nothing.
execute_process(
  COMMAND git -C "${SOURCE_DIR}" describe --always --dirty --abbrev=12
  OUTPUT_VARIABLE revision
  OUTPUT_STRIP_TRAILING_WHITESPACE
  ERROR_QUIET
  RESULT_VARIABLE failed)
if(failed OR revision STREQUAL "")
  set(revision "unknown")
endif()
file(WRITE "${OUTPUT}.new"
     "// Written by write_revision.cmake on every build.\n#pragma once\n"
     "inline constexpr const char* kRevision = \"${revision}\";\n")
configure_file("${OUTPUT}.new" "${OUTPUT}" COPYONLY)
file(REMOVE "${OUTPUT}.new")
