# Helpers that declare Merkwerk's libraries and tests.
#
# A module has a data library (records, files, rules: Qt6::Core only, so it
# builds and is tested without a window system) and a UI library (its windows
# and pages). merkwerk_check_data_libraries() fails the configure step when a
# data library links anything of the window system.

set_property(GLOBAL PROPERTY MERKWERK_DATA_LIBRARIES "")

# merkwerk_data_library(<name> SOURCES ... [DEPENDS ...])
function(merkwerk_data_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_DEPENDS})
  set_property(GLOBAL APPEND PROPERTY MERKWERK_DATA_LIBRARIES ${name})
endfunction()

# merkwerk_ui_library(<name> SOURCES ... [DEPENDS ...])
function(merkwerk_ui_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets ${ARG_DEPENDS})
endfunction()

# merkwerk_test(<tst_Name.cpp> [more sources...] [DEPENDS ...] [GUI])
# One rule names every test: the file is tst_<Subject>.cpp and the test and its
# target are called tst_<Subject>. A GUI test runs on the offscreen platform
# and gets the window-system test doubles; a data test has no window system.
function(merkwerk_test source)
  cmake_parse_arguments(ARG "GUI" "" "DEPENDS" ${ARGN})
  get_filename_component(name ${source} NAME_WE)
  if(NOT name MATCHES "^tst_[A-Z][A-Za-z0-9]*$")
    message(FATAL_ERROR "Test file ${source}: test files are named tst_<Subject>.cpp")
  endif()
  add_executable(${name} ${source} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE Qt6::Test mw_test_support ${ARG_DEPENDS})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE mw_test_support_ui)
  endif()
  target_compile_definitions(${name} PRIVATE MERKWERK_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  add_test(NAME ${name} COMMAND ${name})
  set(env "LANG=de_DE.UTF-8;LC_ALL=;TZ=Europe/Berlin;QT_QPA_PLATFORM=offscreen")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()

# Walks the link interface of every data library and fails when one of them
# reaches the window system.
function(_merkwerk_collect_links target out)
  set(seen ${${out}})
  get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  if(NOT links)
    return()
  endif()
  foreach(lib IN LISTS links)
    if(lib IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${lib})
    if(TARGET ${lib})
      get_target_property(type ${lib} TYPE)
      get_target_property(imported ${lib} IMPORTED)
      if(NOT imported)
        _merkwerk_collect_links(${lib} seen)
      endif()
    endif()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(merkwerk_check_data_libraries)
  get_property(libs GLOBAL PROPERTY MERKWERK_DATA_LIBRARIES)
  foreach(lib IN LISTS libs)
    set(all "")
    _merkwerk_collect_links(${lib} all)
    foreach(forbidden Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Multimedia)
      if(forbidden IN_LIST all)
        message(FATAL_ERROR "Data library ${lib} links ${forbidden}; data libraries may link Qt6::Core only")
      endif()
    endforeach()
  endforeach()
  list(LENGTH libs n)
  message(STATUS "Merkwerk: ${n} data libraries checked, none links the window system")
endfunction()
