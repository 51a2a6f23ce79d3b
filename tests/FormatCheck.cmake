# The format check fails on a misformatted file, naming it, and passes on a formatted one.
# cmake -DSOURCE=<source dir> -DWORK=<scratch folder> -P FormatCheck.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SOURCE}/.clang-format DESTINATION ${WORK})
file(WRITE ${WORK}/Bad.cpp "int  main( ){return 0;}\n")
file(WRITE ${WORK}/Good.cpp "int main() {\n    return 0;\n}\n")

execute_process(COMMAND bash ${SOURCE}/scripts/format-check.sh ${WORK}/Bad.cpp
                RESULT_VARIABLE bad_status ERROR_VARIABLE bad_err OUTPUT_QUIET)
if(bad_status EQUAL 0 OR NOT bad_err MATCHES "Bad.cpp")
  message(FATAL_ERROR "a misformatted file passed the check (${bad_status}): ${bad_err}")
endif()
execute_process(COMMAND bash ${SOURCE}/scripts/format-check.sh ${WORK}/Good.cpp
                RESULT_VARIABLE good_status ERROR_VARIABLE good_err OUTPUT_QUIET)
if(NOT good_status EQUAL 0)
  message(FATAL_ERROR "a formatted file failed the check (${good_status}): ${good_err}")
endif()
file(REMOVE_RECURSE ${WORK})
