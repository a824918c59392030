# The browser build's two programs: `quorvane` is the headless game for node (the same command
# line, files through node's own file system), and `quorvane_web` is the page's game, with the
# window front end on a WebGL 2 canvas, its content and fonts packed beside it.
target_link_options(quorvane PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0
                    -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
                    "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/node-environment.js")
set_target_properties(quorvane PROPERTIES SUFFIX ".js")
# An edit of the pre-js links the program again.
set_property(TARGET quorvane APPEND PROPERTY LINK_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/web/node-environment.js")

if(QV_WINDOW)
  list(REMOVE_ITEM APP_SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/app/main.cpp")
  add_executable(quorvane_web ${APP_SOURCES} ${WEB_APP_SOURCES})
  target_include_directories(quorvane_web PRIVATE "${APP_ROOT}")
  target_link_libraries(quorvane_web PRIVATE daily autopilot frontend)
  # What the page reads at start: the content's data files and the Latin fonts, at the paths the
  # native build reads them from. The CJK font is fetched by the page when such text is first
  # drawn (scripts/web-cjk-font.py cuts it to the game's letters).
  set(QV_WEB_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  # SHELL: keeps each option with its value (CMake would merge the repeated --preload-file).
  set(preload "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/content/data@${CMAKE_CURRENT_SOURCE_DIR}/content/data")
  foreach(font ${QV_WEB_FONTS})
    list(APPEND preload "SHELL:--preload-file ${font}@${font}")
  endforeach()
  target_link_options(quorvane_web PRIVATE -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
                      -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1
                      -lidbfs.js -sEXIT_RUNTIME=0
                      # SDL's audio calls these from its JavaScript; nothing of ours names them. Read
                      # from a file: the build tools would double the '$' their names begin with.
                      "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web/sdl-library-functions.json"
                      "-sEXPORTED_FUNCTIONS=_main,_qv_start,_qv_report_json,_qv_page_hidden,_qv_focus_lost,_qv_press_escape,_qv_object_shown,_qv_object_rect,_qv_check_replay,_qv_kept_replays,_malloc,_free"
                      "-sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8,FS"
                      ${preload})
  set_target_properties(quorvane_web PROPERTIES SUFFIX ".js")
endif()
