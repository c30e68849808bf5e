# SPDX-License-Identifier: MIT
# The calls the game uses where the system has them, each with a POSIX
# fallback (docs/development.md): open file description locks, ppoll, pipe2,
# copy_file_range, fdatasync, fallocate's room kept past a file's end and
# /proc/self/exe. ZORPS_PORTABLE takes the
# fallback of every one, so that the fallbacks are built and tested on Linux.
include(CheckCXXSymbolExists)
set(zorps_features
  ZORPS_HAVE_OFD_LOCKS F_OFD_SETLK fcntl.h
  ZORPS_HAVE_PPOLL ppoll poll.h
  ZORPS_HAVE_PIPE2 pipe2 unistd.h
  ZORPS_HAVE_COPY_FILE_RANGE copy_file_range unistd.h
  ZORPS_HAVE_FDATASYNC fdatasync unistd.h
  ZORPS_HAVE_FALLOCATE_KEEP_SIZE FALLOC_FL_KEEP_SIZE fcntl.h)
while(zorps_features)
  list(POP_FRONT zorps_features have symbol headers)
  if(ZORPS_PORTABLE)
    set(${have} OFF)
  else()
    check_cxx_symbol_exists(${symbol} ${headers} ${have})
  endif()
  target_compile_definitions(zorps_core PUBLIC ${have}=$<BOOL:${${have}}>)
endwhile()
# The program's own path from /proc, where the kernel is Linux's; elsewhere
# (and when /proc is not mounted) from the program's argv[0].
if(CMAKE_SYSTEM_NAME MATCHES "^(Linux|Android)$" AND NOT ZORPS_PORTABLE)
  target_compile_definitions(zorps_core PUBLIC ZORPS_HAVE_PROC_SELF_EXE=1)
else()
  target_compile_definitions(zorps_core PUBLIC ZORPS_HAVE_PROC_SELF_EXE=0)
endif()
