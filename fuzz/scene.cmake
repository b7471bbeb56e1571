lumivor_add_fuzzer(fuzz_scene LIBS lumivor_scene SOURCES SceneFuzzer.cpp)
