# The app's main job through the installed orlind. The README's main job (samples/scripts/main-job.txt, then
# main-job-again.txt) runs unchanged on a fresh folder, again on it (resuming), offline on that folder, on a
# tablet and in German; each run fails on an error in its log. Then, by scripts of their own, three runs on one
# app data folder: a fresh start downloads and opens the sample title, a second run resumes it from the bundle
# cache without a request, and an offline run opens the favourite from the cache alone; a portrait title then
# opens offline in portrait.
#   cmake -DBUILD=<build folder> -DBINDIR=bin -DDATADIR=share -DSOURCE=<source tree> -P MainJob.cmake
execute_process(COMMAND mktemp -d /tmp/orlind-main-job-XXXXXX OUTPUT_VARIABLE work OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "cannot create a temporary folder")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${work}/installed RESULT_VARIABLE installed
                OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  file(REMOVE_RECURSE ${work})
  message(FATAL_ERROR "cmake --install failed")
endif()
set(ORLIND ${work}/installed/${BINDIR}/orlind)
set(samples ${work}/installed/${DATADIR}/orlind/samples)
unset(ENV{ORLIND_DATA_DIR})
set(failures "")

# Runs orlind with the script text (or, with SCRIPT_FILE set, that file); each of the expected texts must
# appear in its output, each regular expression of MATCH match it, and none of the forbidden texts (FORBID)
# appear; with FIRST_PAGE set, the first page entered is that one.
function(run name status script)
  set(file ${SCRIPT_FILE})
  if(NOT file)
    set(file ${work}/${name}.txt)
    file(WRITE ${file} "${script}")
  endif()
  execute_process(COMMAND ${ORLIND} --dt ${DT} --script ${file} ${RUN_ARGS} RESULT_VARIABLE result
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
  foreach(expression IN LISTS MATCH)
    string(REGEX MATCH "${expression}" found "${text}")
    if(found STREQUAL "")
      set(failures "${failures}\n${name}: nothing matches '${expression}' in:\n${text}" PARENT_SCOPE)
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
  if(FIRST_PAGE)
    string(REGEX MATCH "Entered page: [^\n]*" first "${text}")
    if(NOT first STREQUAL "Entered page: ${FIRST_PAGE}")
      set(failures "${failures}\n${name}: the first page entered is not ${FIRST_PAGE} ('${first}'):\n${text}"
          PARENT_SCOPE)
    endif()
  endif()
endfunction()

# The README's main job, as a reader meets it: the same two scripts on every device, network and language.
set(DT 0.02)
set(FORBID "[error]" "[exception]")
set(SCRIPT_FILE ${samples}/scripts/main-job.txt)
set(RUN_ARGS --app-data ${work}/reader)
set(EXPECT "Catalogue: 5 titles" "Entered page: Welcome" "New this week" "Entered page: Cover" "Entered page: Meadow"
    "audio/narration/en/meadow.ogg" "Entered page: Book End Page" "screen DetailsScreen" "Stories we found")
# The details (which keep a title's words on one line) and the settings' list of stored stories show the title
# in the reader's language.
set(title_shown "InfoColumn/Title\" [0-9. ]+ \"")
set(stored "BookEntrySettings/Title\" [0-9. ]+ \"")
set(MATCH "${title_shown}Lantern[^\"]+Walk\"" "${stored}Lantern Walk\"")
run(sample_fresh 0 "")
set(MATCH "")
set(SCRIPT_FILE ${samples}/scripts/main-job-again.txt)
set(EXPECT "Catalogue: 5 titles" "Opened title: lantern-walk" "Entered page: Owl Tree"
    "Cloud storage requests over loopback: 0.")
set(FIRST_PAGE "Book End Page")
run(sample_again 0 "")
# Offline, the offline library shows the favourite, and the walk opens from the cache where the second run left it.
set(RUN_ARGS --app-data ${work}/reader --offline)
set(EXPECT "Catalogue: 1 titles" "offline." "Opened title: lantern-walk" "Cloud storage requests over loopback: 0.")
set(FIRST_PAGE "Owl Tree")
run(sample_offline 0 "")
set(FIRST_PAGE "")
set(SCRIPT_FILE ${samples}/scripts/main-job.txt)
set(RUN_ARGS --app-data ${work}/tablet --device tablet)
set(EXPECT "of 1536x2048" "BookGridTablet/new/Strip/Covers/lantern-walk" "DetailsScreen/SafeArea/TabletPortraitLayout"
    "Entered page: Meadow" "Entered page: Book End Page" "screen SettingsScreen")
run(sample_tablet 0 "")
set(RUN_ARGS --app-data ${work}/german --language de)
set(EXPECT "Device language: german (de)" "Neu diese Woche" "BookGridPhone/new/Strip/Covers/lantern-walk"
    "audio/narration/de/meadow.ogg" "Entered page: Book End Page" "Gefundene Geschichten")
set(MATCH "${title_shown}Die[^\"]+Laternenwanderung\"" "${stored}Die Laternenwanderung\"")
run(sample_german 0 "")
set(MATCH "")
set(SCRIPT_FILE "")
set(FORBID "")
set(DT 0.05)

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
