# The intro's gates through orlind run, each on a fresh app data folder and a copy of the sample cloud whose
# remote configuration switches one on: a pop-up holds the start until its button is tapped, then the start
# goes on to the intro title; a forced update opens the app's store page and the start stops on the intro.
#   cmake -DORLIND=<orlind executable> -DSOURCE=<source tree> -P IntroGates.cmake
execute_process(COMMAND mktemp -d /tmp/orlind-intro-gates-XXXXXX OUTPUT_VARIABLE work
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "cannot create a temporary folder")
endif()
set(failures "")

# A copy of the sample cloud named `name` whose configuration has `replacement` for "ForceUpdate": false.
function(cloud name replacement)
  file(COPY ${SOURCE}/samples/cloud/ DESTINATION ${work}/${name}/cloud)
  set(config ${work}/${name}/cloud/remoteconfig.json)
  file(READ ${config} text)
  string(REPLACE "\"ForceUpdate\": false," "${replacement}" changed "${text}")
  if(changed STREQUAL text)
    message(FATAL_ERROR "the sample configuration has no \"ForceUpdate\": false")
  endif()
  file(WRITE ${config} "${changed}")
endfunction()

# Runs orlind on the named cloud with the script; the status, each expected text and no forbidden one.
function(run name status script)
  file(WRITE ${work}/${name}.txt "${script}")
  execute_process(COMMAND ${ORLIND} --dt 0.05 --cloud ${work}/${name}/cloud --app-data ${work}/${name}/app-data
                          --script ${work}/${name}.txt RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(text "${out}${err}")
  if(NOT result EQUAL status)
    set(failures "${failures}\n${name}: status ${result} (expected ${status}):\n${text}" PARENT_SCOPE)
    return()
  endif()
  foreach(expected IN LISTS EXPECT)
    string(FIND "${text}" "${expected}" at)
    if(at EQUAL -1)
      set(failures "${failures}\n${name}: no '${expected}' in:\n${text}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  foreach(forbidden IN LISTS FORBID)
    string(FIND "${text}" "${forbidden}" at)
    if(NOT at EQUAL -1)
      set(failures "${failures}\n${name}: '${forbidden}' in:\n${text}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

cloud(popup [["ForceUpdate": false,
    "IntroScreenPopup": {"Enabled": true, "HeaderLocKey": "app/intro-popup-heading",
                         "BodyLocKey": "app/intro-popup-text", "OkButtonLocKey": "app/intro-popup-ok"},]])
set(EXPECT "*** IntroScreen ENABLED ***" "Opened title: content-app-introduction" "Title closed: OverlayBackClicked")
set(FORBID "[error]" "[exception]")
run(popup 0 [[
wait 5.5
expect text "Canvas/PopupInfoOverlay/Panel/Title" "New stories are here"
expect text "Canvas/PopupInfoOverlay/Panel/Content" "Three new picture books wait for you in\nthe library."
expect text "Canvas/PopupInfoOverlay/Panel/Buttons/ButtonOne/Label" "Let's look"
# The start waits for the reader.
wait 5
expect screen "IntroScreen"
expect text "Canvas/PopupInfoOverlay/Panel/Title" "New stories are here"
tap "Canvas/PopupInfoOverlay/Panel/Buttons/ButtonOne"
expect title "content-app-introduction"
exit back
wait 1
expect screen "CollectionScreen"
]])

cloud(force [["ForceUpdate": true,]])
set(EXPECT "An update is required: opening the app's store page." "Opened address: ")
set(FORBID "Opened title:" "[error]" "[exception]")
run(force 0 [[
wait 10
expect screen "IntroScreen"
]])

file(REMOVE_RECURSE ${work})
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
