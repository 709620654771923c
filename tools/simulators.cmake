# Scale and barcode-reader simulators, and the frame builders their tests share.
add_library(talvo_simulators STATIC
  simulators/FramesBalanca.cpp
  simulators/PseudoTerminal.cpp
  simulators/Simulador.cpp)
target_include_directories(talvo_simulators PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/simulators)
target_link_libraries(talvo_simulators PUBLIC Qt6::Core)

add_executable(talvo_scale_sim scale_sim/main.cpp)
target_link_libraries(talvo_scale_sim PRIVATE talvo_simulators Qt6::Network)

add_executable(talvo_reader_sim reader_sim/main.cpp)
target_link_libraries(talvo_reader_sim PRIVATE talvo_simulators)
