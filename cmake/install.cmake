# `cmake --install`: the layers' libraries and public headers, the lifebench
# executable, a CMake package (find_package(lifebench CONFIG) gives
# lifebench::machine, lifebench::graphics, ...) and lifebench.pc.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(LIFEBENCH_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/lifebench)
get_property(layers GLOBAL PROPERTY LIFEBENCH_LAYERS)
# What is installed, to build alone: every layer's library and the program.
add_custom_target(lifebench_installed)
add_dependencies(lifebench_installed ${layers} lifebench)

install(TARGETS ${layers} EXPORT lifebenchTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_COMPONENT Development)
# The public headers, as they lie under lifebench/.
foreach(layer IN LISTS layers)
  get_target_property(headers ${layer} LIFEBENCH_HEADERS)
  foreach(header IN LISTS headers)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${header})
    get_filename_component(folder ${relative} DIRECTORY)
    install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${folder})
  endforeach()
endforeach()
install(TARGETS lifebench RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A shared build's program finds its libraries from where it is installed.
set_target_properties(lifebench PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
install(EXPORT lifebenchTargets NAMESPACE lifebench:: DESTINATION ${LIFEBENCH_CMAKE_DIR})

# The package finds what the static libraries were linked with itself.
set(LIFEBENCH_WITH_SDL2 ${SDL2_FOUND})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/lifebenchConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/lifebenchConfig.cmake
                              INSTALL_DESTINATION ${LIFEBENCH_CMAKE_DIR})
# 0.x: a new minor version may change the interface.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/lifebenchConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/lifebenchConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/lifebenchConfigVersion.cmake
        DESTINATION ${LIFEBENCH_CMAKE_DIR})

# pkg-config: the libraries from the top layer down, as a static link needs
# them, then what they use. The paths are relative to the file, so an
# installed tree may be moved.
set(LIFEBENCH_PC_LIBS "")
foreach(layer files benchmark devices graphics pmode rtl host machine formats)
  string(APPEND LIFEBENCH_PC_LIBS " -llifebench_${layer}")
endforeach()
string(APPEND LIFEBENCH_PC_LIBS " -lgif")  # giflib has no pkg-config file
set(LIFEBENCH_PC_REQUIRES "libpng")
set(LIFEBENCH_PC_CFLAGS "")
if(SDL2_FOUND)
  string(APPEND LIFEBENCH_PC_REQUIRES " sdl2")
  set(LIFEBENCH_PC_CFLAGS " -DLIFEBENCH_HAVE_SDL2")
endif()
file(RELATIVE_PATH LIFEBENCH_PC_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" LIFEBENCH_PC_PREFIX ${LIFEBENCH_PC_PREFIX})
configure_file(${CMAKE_CURRENT_LIST_DIR}/lifebench.pc.in ${CMAKE_CURRENT_BINARY_DIR}/lifebench.pc
               @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/lifebench.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
