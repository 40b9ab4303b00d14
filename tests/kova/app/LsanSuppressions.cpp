// The system D-Bus library that SDL's video start-up loads keeps one buffer
// for the life of the process; it is not ours to free.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}
