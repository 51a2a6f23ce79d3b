# A developer's session through orlind run, on a copy of the sample cloud with an account added by
# `orlind cloud add-user`: a title is downloaded once; the developer opens the secret menu (five taps across two
# screens), fails with a wrong password, signs in, switches developer mode on, sees the developer mark on the
# collection screen and clears the cache; the next start downloads the title again. The password only ever goes
# through standard input and the menu's masked field: it never shows in any output or stored file.
#   cmake -DORLIND=<orlind executable> -DSOURCE=<source tree> -P DeveloperMenu.cmake
execute_process(COMMAND mktemp -d /tmp/orlind-developer-menu-XXXXXX OUTPUT_VARIABLE work OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "cannot create a temporary folder")
endif()
set(failures "")
set(password "lantern-developer-7")
set(email "maker@example.org")
set(all_output "")

function(run name status script)
  file(WRITE ${work}/${name}.txt "${script}")
  execute_process(COMMAND ${ORLIND} --dt 0.05 --screen 1080x1920 --orientation portrait --cloud ${work}/cloud --app-data ${work}/app-data
                          --script ${work}/${name}.txt
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(text "${out}${err}")
  set(all_output "${all_output}${text}" PARENT_SCOPE)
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
  # The refused sign-in is logged with its exception; nothing else may fail.
  string(REPLACE "[exception] Developer sign-in: The e-mail address or the password is wrong." "" rest "${text}")
  if(rest MATCHES "\\[(error|exception)\\]")
    set(failures "${failures}\n${name}: an error was logged:\n${text}" PARENT_SCOPE)
  endif()
endfunction()

file(COPY ${SOURCE}/samples/cloud/ DESTINATION ${work}/cloud)
file(WRITE ${work}/password.txt "${password}\n")
execute_process(COMMAND ${ORLIND} cloud add-user --email ${email} --cloud ${work}/cloud INPUT_FILE ${work}/password.txt
                RESULT_VARIABLE added OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE ${work}/password.txt)
string(REGEX MATCH "with the id ([^ ]+)\\.\n" matched "${out}")
if(NOT added EQUAL 0 OR NOT matched)
  message(FATAL_ERROR "add-user failed (${added}):\n${out}${err}")
endif()
# The account's user document grants developer rights.
file(WRITE ${work}/cloud/documents/firebase-users/${CMAKE_MATCH_1}.json "{\"isDev\": true}\n")

set(activator "tap \"Canvas/CollectionScreen/SafeArea/Title/SecretMenuActivator\"\n")
set(menu "Canvas/SecretMenu/Panel")
set(EXPECT "Opened title: lantern-walk" "resolving asset bundle from URI: http://127.0.0.1")
run(first 0 "wait 5\nexpect title \"content-app-introduction\"\nexit back\nopen \"lantern-walk\"\nexit back\n")

set(EXPECT "e-mail address or the password is wrong" "Closing CollectionScreen and opening CollectionScreen"
    "Developer catalogue" "Cache clear succesful: True")
run(developer 0 "wait 8
${activator}${activator}${activator}${activator}tap \"Canvas/CollectionScreen/SafeArea/ToSettings\"
wait 0.6
tap \"Canvas/SettingsScreen/SafeArea/VersionLine\"
wait 2f
expect text \"${menu}/ExtraSettings/Header\" \"Hide Login Window\"
tap \"${menu}/ExtraSettings/Email\"
type \"${email}\"
tap \"${menu}/ExtraSettings/Password\"
type \"not-the-password\"
tap \"${menu}/ExtraSettings/SignIn\"
wait 1
expect text \"${menu}/ExtraSettings/Header\" \"Hide Login Window\"
tap \"${menu}/Close\"
wait 2f
tap \"Canvas/SettingsScreen/SafeArea/ToCollection\"
wait 0.6
expect screen \"CollectionScreen\"
wait 1
${activator}${activator}${activator}${activator}${activator}wait 2f
tap \"${menu}/ExtraSettings/Password\"
type \"${password}\"
tap \"${menu}/ExtraSettings/SignIn\"
wait 2
expect text \"${menu}/ExtraSettings/Header\" \"${email}\"
tap \"${menu}/DevMode\"
wait 2f
expect text \"${menu}/DevMode/On/Label\" \"Developer mode: on\"
tap \"${menu}/Close\"
wait 2f
tap \"Canvas/CollectionScreen/SafeArea/ToSettings\"
wait 0.6
tap \"Canvas/SettingsScreen/SafeArea/ToCollection\"
wait 0.6
expect screen \"CollectionScreen\"
wait 1
dump screen
${activator}${activator}${activator}${activator}${activator}wait 2f
tap \"${menu}/ClearCache\"
wait 2f
expect text \"${menu}/ClearCache/Label\" \"Cache Cleared\"
")

# The menu's opening and the developer's sign-in reach the analytics service.
file(READ ${work}/app-data/analytics.jsonl analytics)
foreach(event SecretMenuActivatedEvent DevSignInEvent)
  string(FIND "${analytics}" "\"${event}\"" at)
  if(at EQUAL -1)
    set(failures "${failures}\nanalytics: no ${event} in the back end's file:\n${analytics}")
  endif()
endforeach()

# The title is not in the cache any more: it is downloaded again (after the intro title, whose bundle went too).
set(EXPECT "Opened title: lantern-walk" "resolving asset bundle from URI: http://127.0.0.1")
run(after_clearing 0 "wait 5\nexpect title \"content-app-introduction\"\nexit back\nopen \"lantern-walk\"\nexit back\n")

file(GLOB_RECURSE stored LIST_DIRECTORIES false ${work}/app-data/*)
foreach(f IN LISTS stored ITEMS "")
  if(f)
    file(READ ${f} content)
    string(FIND "${content}" "${password}" at)
    if(NOT at EQUAL -1)
      set(failures "${failures}\nthe password is stored in ${f}")
    endif()
  endif()
endforeach()
string(FIND "${all_output}" "${password}" at)
if(NOT at EQUAL -1)
  set(failures "${failures}\nthe password shows in the output")
endif()
string(FIND "${all_output}" "not-the-password" at)
if(NOT at EQUAL -1)
  set(failures "${failures}\nthe wrong password shows in the output")
endif()

file(REMOVE_RECURSE ${work})
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
