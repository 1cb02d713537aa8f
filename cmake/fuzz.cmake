# The libFuzzer target of the core (clang only): the core built again with coverage
# instrumentation and AddressSanitizer/UndefinedBehaviorSanitizer, and the fuzz target.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "VELMORA_FUZZ needs clang: configure with CXX=clang++ (tools/fuzz.sh does)")
endif()

set(VELMORA_FUZZ_SANITIZERS address,undefined)
set(VELMORA_FUZZ_FLAGS -fno-sanitize-recover=all -fno-omit-frame-pointer -g)

# The sources of all the core's rooms, in one library.
set(velmora_core_sources)
foreach(room velmora_form velmora_tables velmora_disk velmora_core)
  get_target_property(room_sources ${room} SOURCES)
  list(APPEND velmora_core_sources ${room_sources})
endforeach()
add_library(velmora_core_fuzz STATIC ${velmora_core_sources})
target_include_directories(velmora_core_fuzz PUBLIC src)
target_compile_options(velmora_core_fuzz PRIVATE -fsanitize=fuzzer-no-link,${VELMORA_FUZZ_SANITIZERS}
                       ${VELMORA_FUZZ_FLAGS})

add_executable(fuzz_core tests/fuzz/fuzz_core.cpp tests/core/invariants.cpp)
target_include_directories(fuzz_core PRIVATE tests/core)
target_compile_options(fuzz_core PRIVATE -fsanitize=fuzzer,${VELMORA_FUZZ_SANITIZERS} ${VELMORA_FUZZ_FLAGS})
target_link_options(fuzz_core PRIVATE -fsanitize=fuzzer,${VELMORA_FUZZ_SANITIZERS})
target_link_libraries(fuzz_core PRIVATE velmora_core_fuzz velmora_test_support)
