# A front end (terminal/, desktop/) draws the toolkit and nothing else: the application
# reaches it at run time through the launcher. quorvex_front_end_links_only_toolkit(target)
# makes the configure fail when the target links a target of this project other than the
# toolkit's, or takes sources or include folders from outside its own folder. It is checked
# once every folder is read, so a link added later from elsewhere (the launcher's list, say)
# is caught too.
include_guard(GLOBAL)

function(quorvex_check_front_end target folder)
    set(toolkit quorvex_platform quorvex_warnings)
    set(problems "")
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(interfaceLinks ${target} INTERFACE_LINK_LIBRARIES)
    foreach(item IN LISTS links interfaceLinks)
        # Every name in the item counts, also one wrapped in a generator expression.
        string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)*" names "${item}")
        foreach(name IN LISTS names)
            if(name IN_LIST toolkit OR NOT TARGET ${name})
                continue()
            endif()
            get_target_property(imported ${name} IMPORTED)
            if(NOT imported)
                list(APPEND problems "links ${name}")
            endif()
        endforeach()
    endforeach()
    get_target_property(sources ${target} SOURCES)
    get_target_property(includes ${target} INCLUDE_DIRECTORIES)
    foreach(path IN LISTS sources includes)
        if(path MATCHES "^\\$<")
            continue()
        endif()
        cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY ${folder} NORMALIZE)
        cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${path} NORMALIZE inProject)
        cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${path} NORMALIZE generated)
        cmake_path(IS_PREFIX folder ${path} NORMALIZE inFolder)
        if(inProject AND NOT generated AND NOT inFolder)
            list(APPEND problems "takes ${path}")
        endif()
    endforeach()
    if(problems)
        list(REMOVE_DUPLICATES problems)
        list(JOIN problems ", " problems)
        message(FATAL_ERROR "The front end ${target} may use only the toolkit "
                            "(quorvex_platform), but it ${problems}")
    endif()
endfunction()

function(quorvex_front_end_links_only_toolkit target)
    cmake_language(EVAL CODE "
        cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]]
                       CALL quorvex_check_front_end [[${target}]] [[${CMAKE_CURRENT_SOURCE_DIR}]])")
endfunction()
