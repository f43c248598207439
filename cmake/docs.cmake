# `cmake --build --preset release --target docs`: an HTML reference of the
# installed headers, with docs/library.md as its first page, written to
# <build>/docs/html when doxygen is installed, the examples' sources beside
# it in <build>/docs/examples. Under LIFEBENCH_WERROR (the
# debug preset, CI) any doxygen warning, an undocumented declaration
# included, fails the target.
find_package(Doxygen QUIET)
if(NOT DOXYGEN_FOUND)
  message(STATUS "Reference: doxygen not found, no docs target")
  return()
endif()

get_property(layers GLOBAL PROPERTY LIFEBENCH_LAYERS)
set(headers "")
foreach(layer IN LISTS layers)
  get_target_property(layer_headers ${layer} LIFEBENCH_HEADERS)
  list(APPEND headers ${layer_headers})
endforeach()
list(JOIN headers "\" \"" LIFEBENCH_DOCS_INPUT)
set(LIFEBENCH_DOCS_INPUT "\"${PROJECT_SOURCE_DIR}/docs/library.md\" \"${LIFEBENCH_DOCS_INPUT}\"")
if(LIFEBENCH_WERROR)
  set(LIFEBENCH_DOCS_WARN_AS_ERROR FAIL_ON_WARNINGS)
else()
  set(LIFEBENCH_DOCS_WARN_AS_ERROR NO)
endif()

configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${CMAKE_BINARY_DIR}/Doxyfile @ONLY)
set(LIFEBENCH_WRITE_DOCS ${CMAKE_COMMAND} -DDOXYGEN=${DOXYGEN_EXECUTABLE} -DDOXYFILE=${CMAKE_BINARY_DIR}/Doxyfile
    -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUTPUT_DIR=${CMAKE_BINARY_DIR}/docs
    -P ${CMAKE_CURRENT_LIST_DIR}/write_docs.cmake)
add_custom_target(docs
                  COMMAND ${LIFEBENCH_WRITE_DOCS}
                  COMMENT "Writing the reference to ${CMAKE_BINARY_DIR}/docs/html"
                  VERBATIM)
