# portalis_library(<folder> [LIBS ...])
# One static library per folder under src/, named portalis_<folder>, built from
# every .cpp/.h in that folder. New files are picked up without editing CMake.
function(portalis_library name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(NOT sources)
        # A layer that has no code yet.
        add_library(portalis_${name} INTERFACE)
        target_include_directories(portalis_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(portalis_${name} INTERFACE ${ARG_LIBS})
        return()
    endif()
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(portalis_${name} STATIC ${sources} ${headers})
    target_include_directories(portalis_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(portalis_${name} PUBLIC ${ARG_LIBS})
endfunction()

# portalis_test(<folder> [LIBS ...])
# One GoogleTest executable per folder under tests/, test_<folder>, from every
# .cpp in that folder, discovered by CTest when the tests run (not at build
# time, when there is no display).
function(portalis_test name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_executable(test_${name} ${sources} ${headers})
    target_link_libraries(test_${name} PRIVATE portalis_testsupport ${ARG_LIBS} GTest::gtest GTest::gmock)
    target_compile_definitions(test_${name} PRIVATE
        PORTALIS_SOURCE_DIR="${PROJECT_SOURCE_DIR}" PORTALIS_BINARY_DIR="${PROJECT_BINARY_DIR}"
        PORTALIS_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
    gtest_discover_tests(test_${name}
        DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()
