rizazive_fuzz_target(ini SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_ini.cpp
                     DEPENDS rizazive_lang SEEDS ini SECONDS 15)
