# The app's main job through orlind run, three runs on one app data folder: a fresh start downloads and
# opens the sample title, a second run resumes it from the bundle cache without a request, and an offline
# run opens the favourite from the cache alone; a portrait title then opens offline in portrait.
#   cmake -DORLIND=<orlind executable> -DSOURCE=<source tree> -P MainJob.cmake
execute_process(COMMAND mktemp -d /tmp/orlind-main-job-XXXXXX OUTPUT_VARIABLE work OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "cannot create a temporary folder")
endif()
set(failures "")

# Runs orlind with the script text; each of the expected texts must appear in its output, and none of the
# forbidden ones (FORBID).
function(run name status script)
  file(WRITE ${work}/${name}.txt "${script}")
  execute_process(COMMAND ${ORLIND} --dt 0.05 --script ${work}/${name}.txt ${RUN_ARGS} RESULT_VARIABLE result
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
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

# The title is opened through its details screen: its cover, screenshots and flag, then its bundle. The
# device is held upright; the title turns the screen for its reading and back for its details. A fresh start
# downloads the intro title's and the sample title's bundles; the covers, flags, screenshots and the top banner
# download beside the script, so that how many of them a run reaches before its end depends on the machine:
# the bundle requests are checked by name, not by the loopback server's count.
set(RUN_ARGS --app-data ${work}/app-data --orientation portrait)
set(EXPECT "Catalogue: 5 titles" "content-app-introduction-bundle-android resolving asset bundle from URI: http://127.0.0.1"
    "lantern-walk-bundle-android resolving asset bundle from URI: http://127.0.0.1"
    "Entered page: Welcome" "Title closed: OverlayBackClicked"
    "Entered page: Cover" "Opened title: lantern-walk, shown in LandscapeLeft" "Entered page: Meadow"
    "Title closed: OverlayBackClicked" "Favourite titles: lantern-walk.")
run(fresh 0 [[
wait 6
expect title "content-app-introduction"
exit back
wait 1
expect screen "CollectionScreen"
open "lantern-walk"
expect event "DownloadStartedEvent"
expect screen "BookLoaderDummyScreen"
expect page "Cover"
# The start screen takes no touch for its first four seconds.
wait 4
swipe left
wait 1
expect page "Meadow"
expect event "TitleStartedEvent"
exit back
expect event "TitleExitedEvent"
wait 1
expect screen "DetailsScreen"
expect text "Lantern"
expect text "#night"
tap "Canvas/DetailsScreen/SafeArea/PhonePortraitLayout/InfoFrame/InfoColumn/Hashtags/Hashtag night"
wait 1
expect text "Stories for the evening"
tap 40 40
wait 1
expect screen "DetailsScreen"
tap "Canvas/DetailsScreen/SafeArea/BackButton"
wait 1
expect screen "CollectionScreen"
favourite "lantern-walk"
]])
# From a cover on the library: its details, the main button downloads the title and, pressed again, plays it;
# back from the title on its details, which now offer to continue, and back to the library.
set(RUN_ARGS --app-data ${work}/cover --orientation portrait)
set(EXPECT "Entered page: Cover" "Entered page: Meadow" "Title closed: OverlayBackClicked")
run(cover 0 [[
wait 5
expect title "content-app-introduction"
exit back
wait 2
expect screen "CollectionScreen"
drag 540 400 540 900 0.5
wait 1
tap "Canvas/CollectionScreen/SafeArea/Page/Content/BookGridPhone/new/Strip/Covers/lantern-walk/Overlay"
wait 1
expect screen "DetailsScreen"
expect text "Lantern"
expect text "#night"
expect text "Download"
tap "Canvas/DetailsScreen/SafeArea/PhonePortraitLayout/InfoFrame/InfoColumn/DownloadOrPlay/MainButton"
wait 2
expect text "Read"
tap "Canvas/DetailsScreen/SafeArea/PhonePortraitLayout/InfoFrame/InfoColumn/DownloadOrPlay/MainButton"
wait 2
expect page "Cover"
expect event "DownloadStartedEvent"
expect event "DownloadFinishedEvent"
wait 4
swipe left
wait 1
expect page "Meadow"
exit back
wait 1
expect screen "DetailsScreen"
expect text "Continue"
tap "Canvas/DetailsScreen/SafeArea/BackButton"
wait 1
expect screen "CollectionScreen"
]])
set(RUN_ARGS --app-data ${work}/app-data)
file(READ ${work}/app-data/analytics.jsonl analytics)
foreach(event TitleStartedEvent TitleExitedEvent)
  string(FIND "${analytics}" "\"${event}\"" at)
  if(at EQUAL -1)
    set(failures "${failures}\nanalytics: no ${event} in the back end's file:\n${analytics}")
  endif()
endforeach()

# The second run resumes the title from the bundle cache without asking for a bundle, and plays no intro title.
set(EXPECT "Entered page: Meadow" "Opened title: lantern-walk, resumed" "Title closed: Restarting"
    "Entered page: Cover" "Opened title: lantern-walk, shown" "Title closed: OverlayCollectionClicked")
set(FORBID "lantern-walk-bundle-android resolving asset bundle from URI: http"
    "Opened title: content-app-introduction")
run(resumed 0 [[
open "lantern-walk"
expect page "Meadow"
exit restart
expect page "Cover"
goto "Owl Tree"
wait 3f
expect page "Owl Tree"
exit library
]])

set(FORBID "")
set(RUN_ARGS --app-data ${work}/app-data --offline)
set(EXPECT "no network." "Catalogue: 1 titles" "Opened title: lantern-walk, resumed" "Entered page: Owl Tree"
    "Title closed: OverlayBackClicked" "Cloud storage requests over loopback: 0.")
run(offline 0 [[
open "lantern-walk"
expect page "Owl Tree"
exit back
]])
# Refused: an unknown title, a title that is open already, and exit with no title open.
set(EXPECT "line 1: the catalogue has no title \"no-such-title\".")
run(unknown 1 "open \"no-such-title\"\n")
set(EXPECT "line 2: a title is open already (lantern-walk).")
run(twice 1 "open \"lantern-walk\"\nopen \"lantern-walk\"\n")
set(EXPECT "line 1: exit needs an open title")
run(closed 1 "exit back\n")

# An older title, turned by taps on the right and left of the screen; a tap on its interface button or on its
# artwork turns no page, and there is no page past the last.
set(RUN_ARGS --app-data ${work}/lighthouse)
set(EXPECT "Opened title: the-little-lighthouse" "Entered page: Harbour" "Entered page: Lighthouse"
    "Entered page: Night Sea" "Title closed: OverlayBackClicked")
run(legacy_title 0 [[
wait 5
expect title "content-app-introduction"
exit back
wait 1
expect screen "CollectionScreen"
open "the-little-lighthouse"
expect page "Harbour"
expect log "The gulls wake the harbour."
wait 4
tap 1800 540
wait 2f
expect page "Lighthouse"
expect log "The lighthouse stands tall on the rocks."
tap "Lighthouse/Root/Page Interface/Lamp Switch"
wait 2f
expect page "Lighthouse"
tap 1500 799
wait 2f
expect log "The lamp glows bright and warm."
expect page "Lighthouse"
tap 100 540
wait 2f
expect page "Harbour"
expect log "The gulls wake the harbour."
tap 1800 540
wait 2f
expect log "The keeper climbs the winding stairs."
tap 1800 540
wait 2f
expect page "Night Sea"
expect log "The beam sweeps across the night sea."
tap 1800 540
wait 2f
expect page "Night Sea"
exit back
wait 1
expect screen "DetailsScreen"
]])

# A portrait title, read once online and marked as a favourite, opens offline in portrait.
file(COPY ${SOURCE}/samples/cloud/ DESTINATION ${work}/cloud)
set(doc ${work}/cloud/documents/environments/prod/titles/moon-garden.json)
file(READ ${doc} text)
string(REPLACE "\"orientation\": \"AutoRotation\"" "\"orientation\": \"Portrait\"" text "${text}")
file(WRITE ${doc} "${text}")
set(RUN_ARGS --app-data ${work}/portrait --cloud ${work}/cloud)
set(EXPECT "Opened title: moon-garden, shown in Portrait" "Favourite titles: moon-garden.")
run(portrait_online 0 "wait 5\nexpect title \"content-app-introduction\"\nexit back\nopen \"moon-garden\"\nexit back\nfavourite \"moon-garden\"\n")
# A title for a newer engine is refused; a title whose bundle cannot be downloaded fails to open and says why.
set(doc ${work}/cloud/documents/environments/prod/titles/red-boots-in-the-rain.json)
file(READ ${doc} text)
string(REGEX REPLACE "\"engineVersion\": \"[^\"]*\"" "\"engineVersion\": \"99.0\"" text "${text}")
file(WRITE ${doc} "${text}")
set(EXPECT "line 1: the title \"red-boots-in-the-rain\" cannot be played on this device.")
run(newer_engine 1 "open \"red-boots-in-the-rain\"\n")
file(REMOVE ${work}/cloud/storage/orlind-samples/titles/the-little-lighthouse/assets/android/2)
set(EXPECT "line 1: the title the-little-lighthouse could not be opened: The asset bundle of the-little-lighthouse could not be loaded.")
run(no_bundle 1 "open \"the-little-lighthouse\"\n")

set(RUN_ARGS --app-data ${work}/portrait --cloud ${work}/cloud --offline)
set(EXPECT "Catalogue: 1 titles" "Opened title: moon-garden, resumed, shown in Portrait" "Cloud storage requests over loopback: 0.")
run(portrait_offline 0 "open \"moon-garden\"\nexit back\n")

file(REMOVE_RECURSE ${work})
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
