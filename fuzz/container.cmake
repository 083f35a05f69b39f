# The decompressors and the resource container read files from disk: fuzz all three.
rizazive_fuzz_target(lzrw1kh_stream SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_lzrw1kh_stream.cpp
                     DEPENDS rizazive_container SEEDS container/seeds_lzrw1kh SECONDS 15)
rizazive_fuzz_target(lzhuf_stream SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_lzhuf_stream.cpp
                     DEPENDS rizazive_container SEEDS container/seeds_lzhuf SECONDS 15)
rizazive_fuzz_target(resource_container SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_resource_container.cpp
                     DEPENDS rizazive_container SEEDS container/seeds_container SECONDS 15)
