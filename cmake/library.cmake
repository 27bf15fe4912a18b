# Numenhold as a library for other programs: the public interface in include/numenhold/, one
# static library with the whole core behind it, and a CMake package, so that a project finds it
# with find_package(numenhold) and links numenhold::numenhold.
#
# Installed only when asked for, apart from the game:
#   cmake --install build --component library --prefix PREFIX
# gives PREFIX/include/numenhold/, PREFIX/lib/libnumenhold.a with the core's layer libraries
# beside it, and PREFIX/lib/cmake/numenhold/.
include(CMakePackageConfigHelpers)

add_library(numenhold_library STATIC src/library/game.cpp)
# The questions by name, and (batch.cpp) many games stepped at once.
target_sources(numenhold_library PRIVATE src/library/questions.cpp src/library/batch.cpp)
find_package(Threads REQUIRED)
target_link_libraries(numenhold_library PUBLIC Threads::Threads)
target_include_directories(numenhold_library PUBLIC
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
  $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_link_libraries(numenhold_library PRIVATE numenhold_core)
target_compile_features(numenhold_library PUBLIC cxx_std_20)
set_target_properties(numenhold_library PROPERTIES OUTPUT_NAME numenhold EXPORT_NAME numenhold)
add_library(numenhold::numenhold ALIAS numenhold_library)

set(numenhold_core_layers numenhold_numerics numenhold_console numenhold_game numenhold_commands
  numenhold_play numenhold_core)
install(TARGETS numenhold_library ${numenhold_core_layers} EXPORT numenholdTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library EXCLUDE_FROM_ALL)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/numenhold
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT library EXCLUDE_FROM_ALL)
# The version header beside them, written from project() (CMakeLists.txt).
install(FILES ${PROJECT_BINARY_DIR}/include/numenhold/version.hpp
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/numenhold COMPONENT library EXCLUDE_FROM_ALL)

set(numenhold_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/numenhold)
install(EXPORT numenholdTargets NAMESPACE numenhold:: DESTINATION ${numenhold_package_dir}
  COMPONENT library EXCLUDE_FROM_ALL)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/numenholdConfig.cmake.in
  ${PROJECT_BINARY_DIR}/numenholdConfig.cmake INSTALL_DESTINATION ${numenhold_package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/numenholdConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/numenholdConfig.cmake
  ${PROJECT_BINARY_DIR}/numenholdConfigVersion.cmake
  DESTINATION ${numenhold_package_dir} COMPONENT library EXCLUDE_FROM_ALL)

# pkg-config: `pkg-config --cflags --libs numenhold` compiles and links a program in one line.
# Relocatable (${pcfiledir}), so that it holds for whatever prefix the install is given.
file(RELATIVE_PATH numenhold_pc_to_prefix /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(${PROJECT_SOURCE_DIR}/cmake/numenhold.pc.in ${PROJECT_BINARY_DIR}/numenhold.pc
  @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/numenhold.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT library EXCLUDE_FROM_ALL)
