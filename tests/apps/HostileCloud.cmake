# orlind run on a cloud folder with hostile content: pictures that are no PNG or JPEG as a favourite's
# cover and screenshot, and a bundle document that points at a local file outside the cloud's storage.
# Each is refused with its reason while the app runs on; nothing of them stays in the caches, and the next
# start on the same app data folder is clean.
#   cmake -DORLIND=<orlind executable> -DSOURCE=<source tree> -P HostileCloud.cmake
execute_process(COMMAND mktemp -d /tmp/orlind-hostile-cloud-XXXXXX OUTPUT_VARIABLE work
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "cannot create a temporary folder")
endif()
file(COPY ${SOURCE}/samples/cloud DESTINATION ${work})
set(images ${work}/cloud/storage/orlind-samples/titles/red-boots-in-the-rain/images)
file(WRITE ${images}/cover-en.png "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 8 +X 8\n~~~~~~~~~~~~~~~~")
file(WRITE ${images}/screenshot-1.png "P5\n8000 8000\n65535\n~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~")
set(document ${work}/cloud/documents/environments/prod/assetbundles/lantern-walk.json)
file(READ ${document} text)
string(REPLACE "gs://orlind-samples/titles/lantern-walk/assets/android/1" "file:///etc/hostname" text "${text}")
file(WRITE ${document} "${text}")
set(failures "")

# Runs orlind with the script; the status and each expected text must match.
function(run name status script)
  file(WRITE ${work}/${name}.txt "${script}")
  execute_process(COMMAND ${ORLIND} --dt 0.1 --cloud ${work}/cloud --app-data ${work}/app-data --script
                          ${work}/${name}.txt RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(text "${out}${err}")
  if(NO_ERRORS AND text MATCHES "\\[(error|exception)\\]")
    set(failures "${failures}\n${name}: an error was logged:\n${text}" PARENT_SCOPE)
    return()
  endif()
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
endfunction()

set(EXPECT
    "red-boots-in-the-rain-cover-en is no usable picture (Not a picture: only PNG and JPEG pictures are read.)"
    "red-boots-in-the-rain-screenshot-1 is no usable picture (Not a picture: only PNG and JPEG pictures are read.)"
    "Favourite titles: red-boots-in-the-rain."
    "lantern-walk-bundle-android refused the bundle address file:///etc/hostname: a file address outside the cloud's storage"
    "line 8: the title lantern-walk could not be opened")
# The library's cover views and the start-up read the covers beside the script: the wait after the intro
# title lets each read of the hostile cover end (with its refusal) before the failing open ends the run.
run(hostile 1 [[
wait 2
favourite "red-boots-in-the-rain"
wait 3
expect title "content-app-introduction"
exit back
wait 3
expect screen "CollectionScreen"
open "lantern-walk"
]])
file(GLOB_RECURSE cached RELATIVE ${work}/app-data ${work}/app-data/content-cache/*)
foreach(entry IN LISTS cached)
  if(entry MATCHES "red-boots-in-the-rain-(cover-en|screenshot-1)/")
    set(failures "${failures}\na refused picture stayed in the content cache: ${entry}")
  endif()
endforeach()
# The next start, once the cloud serves good pictures again (the collection shows that cover): the catalogue
# loads and, after the intro, a good title opens, with no error.
file(COPY ${SOURCE}/samples/cloud/storage/orlind-samples/titles/red-boots-in-the-rain/images/cover-en.png
          ${SOURCE}/samples/cloud/storage/orlind-samples/titles/red-boots-in-the-rain/images/screenshot-1.png
     DESTINATION ${images})
set(EXPECT "Catalogue: 5 titles" "Opened title: moon-garden")
set(NO_ERRORS TRUE)
run(next 0 [[
wait 6
expect screen "CollectionScreen"
open "moon-garden"
exit back
]])
set(favourites "")
if(EXISTS ${work}/app-data/Favorites.json)
  file(READ ${work}/app-data/Favorites.json favourites)
endif()
if(NOT favourites MATCHES "red-boots-in-the-rain")
  set(failures "${failures}\nthe favourite was lost: ${favourites}")
endif()
file(GLOB_RECURSE bundles RELATIVE ${work}/app-data ${work}/app-data/bundle-cache/*)
foreach(entry IN LISTS bundles)
  if(entry MATCHES "lantern-walk")
    set(failures "${failures}\nthe refused bundle is in the bundle cache: ${entry}")
  endif()
endforeach()

file(REMOVE_RECURSE ${work})
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
