# Install rules shared by the folders. Each folder that builds programs calls
# terravex_install_programs() at the end of its CMakeLists.txt, so every executable it defines
# (now or later) is installed under bin.
include(GNUInstallDirs)

function(terravex_install_programs)
  get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(kind ${target} TYPE)
    if(kind STREQUAL "EXECUTABLE")
      install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
  endforeach()
endfunction()
