# The scale frame parser and the fixed-model readers: no database, no ports.
add_executable(test_rotina_balanca
  ${CMAKE_CURRENT_LIST_DIR}/test_rotina_balanca.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_leitores_balanca.cpp)
target_include_directories(test_rotina_balanca PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
target_link_libraries(test_rotina_balanca PRIVATE talvo_devices GTest::gtest GTest::gtest_main)
add_test(NAME test_rotina_balanca COMMAND test_rotina_balanca --gtest_color=no)
