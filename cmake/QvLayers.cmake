# Layers the build enforces. Each folder is a target whose consumers see only the
# folder's public headers (everything but detail/) through an include root of its
# own under the build folder, plus those of the layers it links. Nothing has the
# source root as an include path, so an include that runs up the layers, or into
# another layer's detail/, fails with "No such file or directory".

set(QV_INCLUDE_ROOTS "${PROJECT_BINARY_DIR}/include_roots")
set(QV_LAYER_LIST "${PROJECT_BINARY_DIR}/layers.txt")
file(WRITE "${QV_LAYER_LIST}" "")

# Makes DIR/<name> a link to the source folder <name>, replacing what was there.
function(qv_link_folder name dir)
  file(MAKE_DIRECTORY "${dir}")
  file(REMOVE "${dir}/${name}")
  file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${name}" "${dir}/${name}" SYMBOLIC)
endfunction()

# The root a folder's own sources (and its tests) use: the whole folder, detail/ included.
function(qv_private_root name out)
  set(root "${QV_INCLUDE_ROOTS}/private/${name}")
  qv_link_folder(${name} "${root}")
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

# The root a folder's consumers use: one link per entry of the folder except detail/.
function(qv_public_root name out)
  set(root "${QV_INCLUDE_ROOTS}/public/${name}")
  set(folder "${root}/${name}")
  file(MAKE_DIRECTORY "${folder}")
  file(GLOB stale LIST_DIRECTORIES true "${folder}/*")
  foreach(link IN LISTS stale)
    file(REMOVE "${link}")
  endforeach()
  # CONFIGURE_DEPENDS: a new header or subfolder re-runs this at the next build.
  file(GLOB entries LIST_DIRECTORIES true RELATIVE "${PROJECT_SOURCE_DIR}/${name}" CONFIGURE_DEPENDS
       "${PROJECT_SOURCE_DIR}/${name}/*")
  foreach(entry IN LISTS entries)
    if(NOT entry STREQUAL "detail")
      file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${name}/${entry}" "${folder}/${entry}" SYMBOLIC)
    endif()
  endforeach()
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

# One translation unit per header of a folder, each including only that header:
# a header that does not compile on its own fails the build.
function(qv_check_headers name private_root)
  if(NOT QV_HEADER_CHECK)
    return()
  endif()
  file(GLOB_RECURSE headers RELATIVE "${PROJECT_SOURCE_DIR}/${name}" CONFIGURE_DEPENDS
       "${PROJECT_SOURCE_DIR}/${name}/*.h")
  if(NOT headers)
    return()
  endif()
  set(units)
  foreach(header IN LISTS headers)
    set(unit "${PROJECT_BINARY_DIR}/header_check/${name}/${header}.cpp")
    set(text "#include \"${name}/${header}\"\n")
    if(EXISTS "${unit}")
      file(READ "${unit}" old)
    else()
      set(old "")
    endif()
    if(NOT old STREQUAL text)
      file(WRITE "${unit}" "${text}")
    endif()
    list(APPEND units "${unit}")
  endforeach()
  add_library(${name}_headers OBJECT ${units})
  target_include_directories(${name}_headers BEFORE PRIVATE "${private_root}")
  target_link_libraries(${name}_headers PRIVATE ${ARGN})
endfunction()

# qv_layer(NAME [DEPENDS layer...] [LINK library...])
# Declares folder NAME as a layer that may include the layers in DEPENDS (and,
# through them, what they depend on). A folder with no sources and no headers has
# no target; layers that have none are left out of DEPENDS.
function(qv_layer name)
  cmake_parse_arguments(LAYER "" "" "DEPENDS;LINK" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${name}/*.cpp")
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${name}/*.h")
  if(NOT sources AND NOT headers)
    return()
  endif()
  set(deps)
  foreach(dep IN LISTS LAYER_DEPENDS)
    if(TARGET ${dep})
      list(APPEND deps ${dep})
    endif()
  endforeach()
  qv_public_root(${name} public_root)
  qv_private_root(${name} private_root)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PRIVATE "${private_root}" INTERFACE "${public_root}")
    target_link_libraries(${name} PUBLIC ${deps} ${LAYER_LINK})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${public_root}")
    target_link_libraries(${name} INTERFACE ${deps} ${LAYER_LINK})
  endif()
  qv_check_headers(${name} "${private_root}" ${name})
  list(JOIN deps " " dep_text)
  file(APPEND "${QV_LAYER_LIST}" "${name}: ${dep_text}\n")
endfunction()
