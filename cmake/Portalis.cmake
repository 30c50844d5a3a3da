# portalis_library(<name> [FOLDERS <sub> ...] [LIBS ...])
# One static library, portalis_<name>, built from every .cpp/.h of the listed
# sub-folders of the current folder (the folder itself when none is listed).
# New files are picked up without editing CMake.
function(portalis_library name)
    cmake_parse_arguments(ARG "" "" "FOLDERS;LIBS" ${ARGN})
    if(NOT ARG_FOLDERS)
        set(ARG_FOLDERS .)
    endif()
    set(files)
    foreach(folder ${ARG_FOLDERS})
        file(GLOB found CONFIGURE_DEPENDS
            ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
        list(APPEND files ${found})
    endforeach()
    set(sources ${files})
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(NOT sources)
        # A layer that has no code yet.
        add_library(portalis_${name} INTERFACE)
        target_include_directories(portalis_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(portalis_${name} INTERFACE ${ARG_LIBS})
        return()
    endif()
    add_library(portalis_${name} STATIC ${files})
    target_include_directories(portalis_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(portalis_${name} PUBLIC ${ARG_LIBS})
endfunction()

# portalis_test(<folder> [UI] [EXCLUDE <sub> ...] [LIBS ...])
# One GoogleTest executable per folder under tests/, test_<folder>, from every
# .cpp in that folder and its sub-folders (which mirror the rooms of src/),
# discovered by CTest when the tests run (not at build time, when there is no
# display). Headers at the top of the folder are shared by its sub-folders.
# EXCLUDE names sub-folders that hold programs of their own (helpers, probes).
# UI: the tests drive forms, and the ui layer's windows are installed behind
# the lower layers' hooks before they run, as in the program.
function(portalis_test name)
    cmake_parse_arguments(ARG "UI" "" "EXCLUDE;LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(sub ${ARG_EXCLUDE})
        list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
    endforeach()
    if(NOT sources)
        return()
    endif()
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_executable(test_${name} ${sources} ${headers})
    target_include_directories(test_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    if(ARG_UI)
        set(main portalis_testmain_ui)
    else()
        set(main portalis_testmain)
    endif()
    target_link_libraries(test_${name} PRIVATE ${main} portalis_testsupport ${ARG_LIBS} GTest::gtest GTest::gmock)
    target_compile_definitions(test_${name} PRIVATE
        PORTALIS_SOURCE_DIR="${PROJECT_SOURCE_DIR}" PORTALIS_BINARY_DIR="${PROJECT_BINARY_DIR}")
    gtest_discover_tests(test_${name}
        DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()

# portalis_check_no_widgets(<target> ...)
# The core links no Qt Widgets: walks what each target links, and what that
# links in turn (aliases resolved, $<LINK_ONLY:...> opened), and stops the
# configure naming the chain when it reaches Qt6::Widgets. That catches the
# ui libraries, the form libraries and Qt modules that bring Widgets with
# them (PrintSupport, PdfWidgets) as well as a direct link.
function(portalis_check_no_widgets)
    set(forbidden Qt6::Widgets)
    foreach(target ${ARGN})
        if(NOT TARGET ${target})
            message(FATAL_ERROR "portalis_check_no_widgets: no target ${target}")
        endif()
        set(queue "${target}")
        set(chains "${target}")
        set(seen "${target}")
        while(queue)
            list(POP_FRONT queue current)
            list(POP_FRONT chains chain)
            get_target_property(aliased ${current} ALIASED_TARGET)
            if(aliased)
                set(current ${aliased})
            endif()
            set(links)
            foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
                get_target_property(found ${current} ${property})
                if(found)
                    list(APPEND links ${found})
                endif()
            endforeach()
            foreach(link ${links})
                # $<LINK_ONLY:x> is x; other generator expressions name no
                # library of ours or of Qt's.
                string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
                if(link MATCHES "^\\$<" OR NOT TARGET ${link})
                    continue()
                endif()
                get_target_property(linkAliased ${link} ALIASED_TARGET)
                if(linkAliased)
                    set(link ${linkAliased})
                endif()
                set(linkChain "${chain} -> ${link}")
                if(link IN_LIST forbidden)
                    message(FATAL_ERROR "The core library ${target} links Qt Widgets: ${linkChain}")
                endif()
                if(NOT link IN_LIST seen)
                    list(APPEND seen ${link})
                    list(APPEND queue ${link})
                    list(APPEND chains "${linkChain}")
                endif()
            endforeach()
        endwhile()
    endforeach()
endfunction()
