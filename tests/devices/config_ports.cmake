talvo_db_test(test_configuracao_portas ${CMAKE_CURRENT_LIST_DIR}/test_configuracao.cpp)
target_link_libraries(test_configuracao_portas PRIVATE talvo_devices)
target_include_directories(test_configuracao_portas PRIVATE ${PROJECT_SOURCE_DIR}/tests/db)

talvo_db_test(test_portas ${CMAKE_CURRENT_LIST_DIR}/test_portas.cpp)
target_link_libraries(test_portas PRIVATE talvo_devices Qt6::Test)
target_include_directories(test_portas PRIVATE ${PROJECT_SOURCE_DIR}/tests/db)
