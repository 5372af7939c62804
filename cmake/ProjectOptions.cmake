# Options every target of the project's own code gets; the library's headers come in as system
# headers (pkg-config's imported target), so they are not held to these warnings.
option(PARTSPRITE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# The fuzzing build (clang only): every target gets coverage instrumentation and the sanitizers;
# the fuzz targets add libFuzzer's own main.
option(PARTSPRITE_FUZZ "Build the libFuzzer targets, instrumenting all of the project's code" OFF)
# Off for a user's build, where a newer compiler's new warning must not stop it; the project's own
# scripts and CI turn it on, so no warning gets in.
option(PARTSPRITE_WARNINGS_AS_ERRORS "Treat compiler warnings in the project's code as errors" OFF)
# What keeps the code sound rather than what it is made of: on in a developer's build, off where
# another build of the same sources already compiles them (the package, the sanitized suite).
option(PARTSPRITE_BENCH "Build the benchmarks" ON)
option(PARTSPRITE_HEADERS_ALONE "Compile every header in a source of its own" ON)

function(partsprite_target_options target)
    target_compile_features(${target} PUBLIC cxx_std_20)
    set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion)
    if(PARTSPRITE_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
        # GCC 12 at -O2 and above reports -Wrestrict on a string literal added to a std::string,
        # a known false positive of that compiler; it stays a warning there, so that it is seen
        # but cannot stop a Release build.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
            target_compile_options(${target} PRIVATE -Wno-error=restrict)
        endif()
    endif()
    if(PARTSPRITE_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
    if(PARTSPRITE_FUZZ)
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
                                                 -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
        target_link_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
    endif()
endfunction()

# partsprite_headers_alone(<target> <folder> <prefix> <libraries>...): an object library of one
# generated source per header under <folder>, each including that header (as <prefix><path under
# folder>) and nothing else, so that a header that leans on what its includers happened to include
# before it stops the build. The libraries give the include paths the headers are written against.
function(partsprite_headers_alone target folder prefix)
    if(NOT PARTSPRITE_HEADERS_ALONE)
        return()
    endif()
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/*.h)
    set(sources)
    foreach(header ${headers})
        string(MAKE_C_IDENTIFIER ${header} name)
        set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}/${name}.cpp)
        file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${prefix}${header}\"\n")
        list(APPEND sources ${source})
    endforeach()
    add_library(${target} OBJECT ${sources})
    partsprite_target_options(${target})
    # Whether a header compiles alone does not depend on optimisation or debug information, and
    # without them the headers of the tests compile in two thirds of the time.
    target_compile_options(${target} PRIVATE -O0 -g0)
    target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()
