# Layers: a library sees only its own folders and the folders of the libraries it links.
#   vorn_kit        kit/Localization, System, Utilities, Cloud     (no GTK)
#   vorn_kit_ui     kit/Design, kit/UI                              may include vorn_kit
#   vorn_vision     kit/Vision                                      may include vorn_kit (no GTK)
#   vorn_core       core/                                           may include vorn_kit
#   app_interfaces  app/Interfaces                                  may include vorn_core
#   app_core        app/ViewModels, ViewState, Layout, Agent,       may include app_interfaces (never GTK/WebKit)
#                   AgentBrowser, ControlAPI, Assistant
#   vorn_platform   platform/                                       may include app_interfaces
#   app_gtk         app/App, Views, Web                             may include app_core, vorn_kit_ui, vorn_platform
#   vorn_cli        cli/                                            may include vorn_core
# Includes are written from the source root ("core/Models/X.hpp"). Each library gets an include root of its own
# in the build tree that links to just its folders, exported to the libraries that link it, so an include of a
# folder the library does not link fails to compile. scripts/lint/layer-check.py keeps the same rules.

# Fills build/include/<name>/ with links to the library's folders, relative to BASE (the folder includes are
# written from), and drops links to folders the library no longer holds.
function(vorn_include_root name base root_var)
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  set(wanted)
  foreach(dir IN LISTS ARGN)
    file(RELATIVE_PATH relative ${base} ${CMAKE_SOURCE_DIR}/${dir})
    get_filename_component(parent ${root}/${relative} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${root}/${relative} SYMBOLIC)
    list(APPEND wanted ${root}/${relative})
  endforeach()
  file(GLOB_RECURSE present LIST_DIRECTORIES true ${root}/*)
  foreach(entry IN LISTS present)
    if(IS_SYMLINK ${entry} AND NOT entry IN_LIST wanted)
      file(REMOVE ${entry})
    endif()
  endforeach()
  set(${root_var} ${root} PARENT_SCOPE)
endfunction()

# Every library collects the sources of its folders, so a new file needs no edit here. BASE names the folder
# its includes are written from (default: the source root).
function(vorn_library name)
  cmake_parse_arguments(ARG "" "BASE" "DIRS;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT ARG_BASE)
    set(ARG_BASE ${CMAKE_SOURCE_DIR})
  endif()
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.hpp)
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX ".*/main\\.cpp$")
  vorn_include_root(${name} ${ARG_BASE} include_root ${ARG_DIRS})
  set(cpp_sources ${sources})
  list(FILTER cpp_sources INCLUDE REGEX ".*\\.cpp$")
  if(NOT cpp_sources)
    # Nothing to compile yet: an interface target keeps the dependency graph in place.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${include_root})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${include_root})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# The tests a positive gtest filter names (patterns joined by ':', '*' any run of characters, '?' any one) as an
# anchored regular expression.
function(vorn_gtest_filter_regex filter regex_var)
  string(REPLACE "." "\\." regex "${filter}")
  string(REPLACE "*" ".*" regex "${regex}")
  string(REPLACE "?" "." regex "${regex}")
  string(REPLACE ":" "|" regex "${regex}")
  set(${regex_var} "^(${regex})$" PARENT_SCOPE)
endfunction()

# Hands each test of the suite NAME the resource locks whose filters name it: the arguments after NAME are pairs of a
# lock and a gtest filter, and a test may hold several. Which tests a suite has is known only once ctest lists them, so a script that
# ctest runs after the listing hands the locks out.
function(vorn_test_locks name)
  set(script "foreach(test IN LISTS ${name}_TESTS)\n  set(locks)\n")
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs lock filter)
    vorn_gtest_filter_regex("${filter}" regex)
    string(APPEND script "  if(test MATCHES [[${regex}]])\n    list(APPEND locks ${lock})\n  endif()\n")
  endwhile()
  string(APPEND script "  if(locks)\n    set_tests_properties(\"\${test}\" PROPERTIES RESOURCE_LOCK \"\${locks}\")\n"
                       "  endif()\nendforeach()\n")
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${name}_locks.cmake)
  file(WRITE ${file} "${script}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# One GoogleTest executable per test folder; every test case becomes a CTest test with the label. A suite sees
# what the libraries it links see, plus the tests/ folder for the shared test helpers.
function(vorn_test_suite name)
  # KEYBOARD_TESTS: a gtest filter of the tests that grab keys on the display. PAM_TESTS: one of the tests that start
  # programs under pam_wrapper. OWN_DISPLAY: each test (and the listing) runs on a virtual X server of its own.
  # EXCLUDE_DIRS: folders inside DIRS that a suite of their own builds.
  cmake_parse_arguments(ARG "OWN_MAIN;OWN_DISPLAY" "LABEL;TIMEOUT;KEYBOARD_TESTS;PAM_TESTS" "DIRS;EXCLUDE_DIRS;LIBS"
    ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.hpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(dir IN LISTS ARG_EXCLUDE_DIRS)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock)
  add_dependencies(${name} vorn_network_guard)
  if(NOT ARG_OWN_MAIN)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/unit/main.cpp)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  if(ARG_OWN_DISPLAY)
    set_target_properties(${name} PROPERTIES
      CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tests/support/display/own-display)
  endif()
  # Listing the tests starts GTK in some suites: on a busy machine that takes longer than the default 5 s.
  set(discovery DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)
  set(properties LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT} ${VORN_NETWORK_GUARD_PROPERTIES})
  gtest_discover_tests(${name} ${discovery} TEST_LIST ${name}_TESTS PROPERTIES ${properties})
  # Global key grabs belong to the whole display. pam_wrapper keeps each program's stacks in one of the fixed folders
  # /tmp/pam.?, and two programs starting at once may take the same one, one then checking against the other's
  # stacks. The tests of each kind run one at a time.
  set(locks)
  if(ARG_KEYBOARD_TESTS)
    list(APPEND locks display-keyboard ${ARG_KEYBOARD_TESTS})
  endif()
  if(ARG_PAM_TESTS)
    list(APPEND locks pam-wrapper ${ARG_PAM_TESTS})
  endif()
  if(locks)
    vorn_test_locks(${name} ${locks})
  endif()
endfunction()
