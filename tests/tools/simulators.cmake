# The simulators as separate processes, and their frame builders.
add_executable(test_simulators test_simulators.cpp)
target_link_libraries(test_simulators PRIVATE talvo_simulators Qt6::Network GTest::gtest_main)
target_compile_definitions(test_simulators PRIVATE
  TALVO_SCALE_SIM="$<TARGET_FILE:talvo_scale_sim>"
  TALVO_READER_SIM="$<TARGET_FILE:talvo_reader_sim>")
add_dependencies(test_simulators talvo_scale_sim talvo_reader_sim)
add_test(NAME test_simulators COMMAND test_simulators --gtest_color=no)
set_tests_properties(test_simulators PROPERTIES TIMEOUT 120)
