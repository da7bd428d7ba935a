# A layer is a folder of src/; its library takes every source in it, so adding a file needs no
# change here. Header-only folders (signals) become interface libraries.
function(smudge_layer name)
    cmake_parse_arguments(L "" "" "LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp)
    if(sources)
        add_library(smudge_${name} STATIC ${sources})
        target_include_directories(smudge_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
        target_link_libraries(smudge_${name} PUBLIC ${L_LIBS})
        target_compile_definitions(smudge_${name} PUBLIC SMUDGE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    else()
        add_library(smudge_${name} INTERFACE)
        target_include_directories(smudge_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
        target_link_libraries(smudge_${name} INTERFACE ${L_LIBS})
    endif()
endfunction()

# One test program per layer, made of every *.cpp below tests/<layer>/. Each test case is an entry
# of its own, so ctest runs them side by side; the cases named by SLOW (GoogleTest filters) are
# labelled slow and started first.
include(GoogleTest)
function(smudge_layer_tests name)
    cmake_parse_arguments(L "" "" "LIBS;SLOW" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(test_${name} ${sources} ${CMAKE_SOURCE_DIR}/tests/TestMain.cpp)
    target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(test_${name} PRIVATE ${L_LIBS} Qt6::Gui GTest::gtest GTest::gmock)
    target_compile_definitions(test_${name} PRIVATE SMUDGE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    set(filter "*")
    if(L_SLOW)
        list(JOIN L_SLOW ":" slow)
        set(filter "-${slow}")
        gtest_discover_tests(test_${name} TEST_PREFIX "${name}." TEST_FILTER "${slow}"
                             DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                             PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 900
                                        LABELS slow COST 1000)
    endif()
    gtest_discover_tests(test_${name} TEST_PREFIX "${name}." TEST_FILTER "${filter}"
                         DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 900)
endfunction()
