# The layer check fails on an include that runs up a layer and on two folders that include each other,
# naming them, and passes on a tree whose includes run one way.
# cmake -DSOURCE=<source dir> -DWORK=<scratch folder> -P LayerCheck.cmake
function(plant tree)
  file(REMOVE_RECURSE ${WORK}/${tree})
  file(WRITE ${WORK}/${tree}/platform/math/Rect.hpp "#pragma once\n")
  file(WRITE ${WORK}/${tree}/platform/ui/Canvas.hpp "#pragma once\n#include \"math/Rect.hpp\"\n")
  file(WRITE ${WORK}/${tree}/engine/pages/Page.hpp "#pragma once\n#include \"ui/Canvas.hpp\"\n")
  file(WRITE ${WORK}/${tree}/engine/pages/Page.cpp "#include \"Page.hpp\"\n")
  file(WRITE ${WORK}/${tree}/app/ui/AppCamera.hpp "#pragma once\n#include \"engine/pages/Page.hpp\"\n")
endfunction()

function(expect_failure tree what)
  execute_process(COMMAND bash ${SOURCE}/scripts/layer-check.sh ${WORK}/${tree}
                  RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_QUIET)
  if(status EQUAL 0 OR NOT err MATCHES "${what}")
    message(FATAL_ERROR "${tree}: the check passed or did not name ${what} (${status}): ${err}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
plant(clean)
execute_process(COMMAND bash ${SOURCE}/scripts/layer-check.sh ${WORK}/clean
                RESULT_VARIABLE clean_status ERROR_VARIABLE clean_err OUTPUT_QUIET)
if(NOT clean_status EQUAL 0)
  message(FATAL_ERROR "a tree whose includes run one way failed the check (${clean_status}): ${clean_err}")
endif()

plant(upward)
file(APPEND ${WORK}/upward/platform/ui/Canvas.hpp "#include \"engine/pages/Page.hpp\"\n")
expect_failure(upward "platform/ui/Canvas.hpp includes engine/pages/Page.hpp")

plant(engine_to_app)
file(APPEND ${WORK}/engine_to_app/engine/pages/Page.cpp "#include \"app/ui/AppCamera.hpp\"\n")
expect_failure(engine_to_app "engine/pages/Page.cpp includes app/ui/AppCamera.hpp")

plant(loop)
file(WRITE ${WORK}/loop/platform/math/Rect.hpp "#pragma once\n#include \"ui/Canvas.hpp\"\n")
expect_failure(loop "platform/math")
file(REMOVE_RECURSE ${WORK})
