# Installs the build into a temporary folder and runs orlind from there, away from the sources:
#   cmake -DBUILD=<build folder> -DBINDIR=bin -DDATADIR=share -P InstallAndRun.cmake
execute_process(COMMAND mktemp -d /tmp/orlind-install-XXXXXX OUTPUT_VARIABLE prefix OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "cannot create a temporary folder")
endif()
set(failures "")

# Runs the installed orlind in the temporary folder; `expected` must appear in its output.
function(run name status expected)
  execute_process(COMMAND ${prefix}/${BINDIR}/orlind ${ARGN} WORKING_DIRECTORY ${prefix} RESULT_VARIABLE result
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${out}${err}" "${expected}" found)
  if(NOT result EQUAL status OR found EQUAL -1)
    set(failures "${failures}\n${name}: status ${result} (expected ${status}), output without '${expected}':\n${out}${err}"
        PARENT_SCOPE)
  endif()
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix} RESULT_VARIABLE installed
                OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  file(REMOVE_RECURSE ${prefix})
  message(FATAL_ERROR "cmake --install failed")
endif()

set(data ${prefix}/${DATADIR}/orlind)
unset(ENV{ORLIND_DATA_DIR})
run(help 0 "${data}" --help)
run(run 0 "Cloud back end: ${data}/samples/cloud" --frames 10 --app-data ${prefix}/app-data)
run(preload 0 "Loaded scene \"Preload\"" --frames 10 --app-data ${prefix}/app-data)
run(catalogue 0 "Catalogue: 5 titles" --dt 0.02 --frames 100 --app-data ${prefix}/app-data)
# The interface starts with the intro screen, its own scene among the installed ones; offline it goes on to
# the offline library after its five seconds.
run(interface 0 "*** IntroScreen ENABLED ***" --dt 0.02 --frames 60 --app-data ${prefix}/app-data)
run(offline_interface 0 "CollectionScreenOffline 'OpenScreen' finished" --offline --dt 0.1 --frames 80
    --app-data ${prefix}/app-data)
run(play 0 "" play ${data}/samples/titles/lantern-walk --frames 5)
# The app's faces are among its packaged fonts.
foreach(face DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSans-Oblique.ttf)
  if(NOT EXISTS ${data}/fonts/${face})
    set(failures "${failures}\nfonts: ${data}/fonts/${face} is not installed")
  endif()
endforeach()

# Pointed elsewhere by the environment, it uses that folder, or refuses one without scenes.
file(COPY ${data}/ DESTINATION ${prefix}/elsewhere)
set(ENV{ORLIND_DATA_DIR} ${prefix}/elsewhere)
run(elsewhere 0 "Cloud back end: ${prefix}/elsewhere/samples/cloud" --frames 5 --app-data ${prefix}/app-data)
set(ENV{ORLIND_DATA_DIR} ${prefix}/app-data)
run(no_scenes 1 "ORLIND_DATA_DIR is '${prefix}/app-data', which holds no scenes folder" --frames 5)
unset(ENV{ORLIND_DATA_DIR})

file(REMOVE_RECURSE ${prefix})
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
