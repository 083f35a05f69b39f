# The sample contact-import file goes to files/ in the staged program folder, where the
# properties dialog opens its import and definition choosers.
file(GLOB properties_sample_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/files/*)
set(properties_staged_files)
foreach(f IN LISTS properties_sample_files)
  get_filename_component(n ${f} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/files/${n}
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${CMAKE_BINARY_DIR}/files/${n}
                     DEPENDS ${f})
  list(APPEND properties_staged_files ${CMAKE_BINARY_DIR}/files/${n})
endforeach()
add_custom_target(stage_sample_files ALL DEPENDS ${properties_staged_files})

# The properties dialog's benchmark is one of the bench_frame* programs, which link the
# program's layers; it needs the dialogs as well. The bench folder is read after this one.
function(rizazive_link_properties_bench)
  if(TARGET bench_frame_properties AND TARGET rizazive_dialogs)
    target_link_libraries(bench_frame_properties PRIVATE rizazive_dialogs)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL rizazive_link_properties_bench)
