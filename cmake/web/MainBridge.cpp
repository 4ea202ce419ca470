// Clang 16 names a `main(int, char**)` "__main_argc_argv" on WebAssembly, and expects the C
// library to define main as a call to it; emscripten 3.1.6's library, made for clang 14, does
// not. This is that call, for the game and the tests alike.
extern "C" int __main_argc_argv(int argc, char** argv);
extern "C" int OrchardMainBridge(int argc, char** argv) __asm__("main");
extern "C" int OrchardMainBridge(int argc, char** argv) { return __main_argc_argv(argc, argv); }
