target_sources(talvo_devices PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/U_RotinaBalanca.cpp
  ${CMAKE_CURRENT_LIST_DIR}/U_RotinaBalanca.h
  ${CMAKE_CURRENT_LIST_DIR}/LeitoresBalanca.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LeitoresBalanca.h)
