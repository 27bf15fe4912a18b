# The hardening Debian gives its own packages (dpkg-buildflags with hardening=+all): a stack
# protector, stack clash protection, control flow protection where the target has it, fortified
# library calls, a position-independent executable and relocations made read-only before the
# program starts (full RELRO, immediate binding). None of it touches the arithmetic.
#
# Flags the builder already passes win: with Debian's own CXXFLAGS (which carry CPPFLAGS with
# -D_FORTIFY_SOURCE=2) nothing is defined twice.

if(NOT NUMENHOLD_HARDENING)
  return()
endif()

include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong)
include(CheckCXXCompilerFlag)
foreach(flag -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "NUMENHOLD_HAS${flag}" has_flag)
  check_cxx_compiler_flag(${flag} ${has_flag})
  if(${has_flag})
    add_compile_options(${flag})
  endif()
endforeach()

# Fortified calls need the optimiser, and the sanitizers put their own checks on the same calls.
string(TOUPPER "${CMAKE_BUILD_TYPE}" numenhold_build_type)
string(FIND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${numenhold_build_type}}" "_FORTIFY_SOURCE"
  numenhold_fortify_given)
if(numenhold_fortify_given EQUAL -1 AND NOT NUMENHOLD_SANITIZE AND NOT NUMENHOLD_FUZZ)
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
endif()

if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
