rizazive_fuzz_target(state SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_state.cpp
                     DEPENDS rizazive_engine SEEDS state SECONDS 15)
