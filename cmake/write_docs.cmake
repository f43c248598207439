# cmake -DDOXYGEN=... -DDOXYFILE=... -DSOURCE_DIR=... -DOUTPUT_DIR=... -P write_docs.cmake
#
# Writes the reference: doxygen, then the examples beside the HTML, so the
# main page's links to their sources (../examples/...) resolve from
# OUTPUT_DIR/html as they do from docs/ in the source tree.
# Doxygen leaves the pages of classes that are gone; start from nothing.
file(REMOVE_RECURSE ${OUTPUT_DIR}/html)
execute_process(COMMAND ${DOXYGEN} ${DOXYFILE} WORKING_DIRECTORY ${SOURCE_DIR}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "doxygen failed (${status})")
endif()
file(REMOVE_RECURSE ${OUTPUT_DIR}/examples)
file(COPY ${SOURCE_DIR}/examples DESTINATION ${OUTPUT_DIR} FILES_MATCHING PATTERN "*.cpp"
     PATTERN "*.h" PATTERN "CMakeLists.txt")
