# The hardening a Debian package is built with, for the optimised builds (the package's is
# Release): fortified C library calls (they need optimisation), a stack protector, stack clash
# protection, control-flow protection where the processor has it, position-independent
# executables and a read-only relocation table bound at start. The sanitizer and fuzz builds
# keep their own instrumentation and are left as they are.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

if(NOT TERRAVEX_SANITIZE AND NOT TERRAVEX_FUZZ)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  check_pie_supported()
  set(hardened_configs Release,RelWithDebInfo,MinSizeRel)
  set(hardening_flags -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fstack-protector-strong)
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "HAVE${flag}" have_flag)
    check_cxx_compiler_flag(${flag} ${have_flag})
    if(${have_flag})
      list(APPEND hardening_flags ${flag})
    endif()
  endforeach()
  add_compile_options("$<$<CONFIG:${hardened_configs}>:${hardening_flags}>")
  add_link_options("$<$<CONFIG:${hardened_configs}>:LINKER:-z,relro;LINKER:-z,now>")
endif()
