# The hardening Debian gives its own packages (dpkg-buildflags with hardening=+all): a stack
# protector, stack clash protection, control flow protection (x86) or branch protection
# (AArch64) where the target has it, fortified library calls, a position-independent executable
# and relocations made read-only before the program starts (full RELRO, immediate binding).
# None of it touches the arithmetic.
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
if(MINGW)
  # MinGW keeps the stack protector's guard and its failure routine in libssp, which only the
  # flag on the link brings in.
  add_link_options(-fstack-protector-strong)
endif()
include(CheckCXXCompilerFlag)
# Clang takes the other target's protection flag with no more than a warning: each is asked for
# on its own target only. Windows probes every large stack frame itself (and MinGW's GCC 12 fails
# with an internal compiler error on stack clash protection), so it is left out there.
set(numenhold_hardening_flags)
if(NOT WIN32)
  list(APPEND numenhold_hardening_flags -fstack-clash-protection)
endif()
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86|x86)$")
  list(APPEND numenhold_hardening_flags -fcf-protection)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
  list(APPEND numenhold_hardening_flags -mbranch-protection=standard)
endif()
foreach(flag IN LISTS numenhold_hardening_flags)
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
