# Writes the commit being built (or "unknown" outside a git checkout) to OUT, touching it only on a change.
#   cmake -DSOURCE=<source tree> -DOUT=<file> -P CommitInfo.cmake
execute_process(COMMAND git -C ${SOURCE} rev-parse --short HEAD OUTPUT_VARIABLE commit
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
if(failed OR commit STREQUAL "")
  set(commit "unknown")
endif()
file(CONFIGURE OUTPUT ${OUT} CONTENT "${commit}\n" @ONLY)
