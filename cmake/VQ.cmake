# Helpers shared by every module's CMakeLists.txt.

# Wine's report of a program that crashed. Under Wine's crash debugger such a program ends with
# exit code 0, so every test, vq_add_test's and those added by hand, fails when its output holds
# the report: set_tests_properties(<test> PROPERTIES FAIL_REGULAR_EXPRESSION "${VQ_CRASH_REPORT}").
set(VQ_CRASH_REPORT "wine: Unhandled|Unhandled exception:")

# vq_add_dll(<name> SOURCES ... [DEF file.def] [LIBS ...])
# A DLL named <name>.dll in bin/, with plain export names from its .def file.
function(vq_add_dll name)
  cmake_parse_arguments(A "" "DEF" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES} ${A_DEF})
  set_target_properties(${name} PROPERTIES PREFIX "" IMPORT_PREFIX "" OUTPUT_NAME ${name})
  if(A_LIBS)
    target_link_libraries(${name} PRIVATE ${A_LIBS})
  endif()
endfunction()

# vq_add_test(<name> SOURCES ... [LIBS ...] [GUI] [SERIAL] [TIMEOUT s] [DEPENDS targets...]
#             [LOCKS names...])
# A GoogleTest program in tests/, run through Wine by CTest. GUI tests need the Xvfb display
# that scripts/test.sh starts and run one at a time. SERIAL tests do not run beside other
# SERIAL tests. LOCKS names further things that no two tests holding the name use at once.
function(vq_add_test name)
  cmake_parse_arguments(T "GUI;SERIAL" "TIMEOUT" "SOURCES;LIBS;DEPENDS;LOCKS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE GTest::gmock GTest::gtest_main ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VQ_TEST_DIR})
  target_compile_definitions(${name} PRIVATE VQ_BIN_DIR="${VQ_BIN_DIR}" VQ_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_dependencies(${name} vq_data ${T_DEPENDS})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 180)
  endif()
  set(props TIMEOUT ${T_TIMEOUT} LABELS "${name}" FAIL_REGULAR_EXPRESSION "${VQ_CRASH_REPORT}")
  # Window tests share one display (focus, mouse, foreground window): one at a time.
  set(locks)
  if(T_GUI)
    list(APPEND locks vq_display)
  endif()
  if(T_SERIAL)
    list(APPEND locks vq_serial)
  endif()
  list(APPEND locks ${T_LOCKS})
  if(locks)
    list(APPEND props RESOURCE_LOCK "${locks}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${VQ_TEST_DIR}
    PROPERTIES ${props})
endfunction()
