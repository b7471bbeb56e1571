lumivor_add_fuzzer(fuzz_project LIBS lumivor_base SOURCES ProjectFuzzer.cpp)
