# One library target per room; its sources are the .cpp files at the room's top,
# its tests the .cpp files in <room>/tests/ (one GoogleTest executable per room).

set(VOLTARI_WARNINGS -Wall -Wextra -Werror)

function(voltari_room target)
  cmake_parse_arguments(ROOM "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    # A room whose first sources have not landed yet: headers only.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${ROOM_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_compile_options(${target} PRIVATE ${VOLTARI_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ROOM_DEPS})
endfunction()

# One GoogleTest program per room, run with every per-user folder in a scratch folder of its own.
function(voltari_room_tests room_target)
  cmake_parse_arguments(ROOMTEST "" "" "DEPS;PROPERTIES" ${ARGN})
  if(NOT VOLTARI_TESTS)
    return()
  endif()
  file(GLOB test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
  if(NOT test_sources)
    return()
  endif()
  set(exe ${room_target}_tests)
  add_executable(${exe} ${test_sources})
  target_compile_options(${exe} PRIVATE ${VOLTARI_WARNINGS})
  target_compile_definitions(${exe} PRIVATE
    VOLTARI_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VOLTARI_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  target_link_libraries(${exe} PRIVATE ${room_target} ${ROOMTEST_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Each test program makes its scratch folder itself: a test property cannot carry a list of
  # variables through the test discovery, and each run needs a fresh private folder.
  target_sources(${exe} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/TestScratchEnvironment.cpp")
  if(ROOMTEST_PROPERTIES)
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST PROPERTIES ${ROOMTEST_PROPERTIES})
  else()
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()

# A shared library or loadable module with a C interface: hidden visibility, so that only what the
# sources mark for export (or the version script lists) leaves it, and bound to its own symbols
# first, so that it never calls into a same-named symbol of whoever loaded it.
function(voltari_c_library target kind)
  cmake_parse_arguments(CLIB "" "VERSION_SCRIPT" "SOURCES;DEPS" ${ARGN})
  add_library(${target} ${kind} ${CLIB_SOURCES})
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_compile_options(${target} PRIVATE ${VOLTARI_WARNINGS})
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic -Wl,--no-undefined)
  if(CLIB_VERSION_SCRIPT)
    target_link_options(${target} PRIVATE "-Wl,--version-script=${CLIB_VERSION_SCRIPT}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CLIB_VERSION_SCRIPT}")
  endif()
  target_link_libraries(${target} PRIVATE ${CLIB_DEPS})
endfunction()

# A shared library that programs link (lib<target>.so in the program folder).
function(voltari_shared_library target)
  voltari_c_library(${target} SHARED ${ARGN})
endfunction()

# A plug-in found and loaded by its file name (<target>.so in the program folder, no "lib").
function(voltari_module target)
  voltari_c_library(${target} MODULE ${ARGN})
  set_target_properties(${target} PROPERTIES PREFIX "")
endfunction()
