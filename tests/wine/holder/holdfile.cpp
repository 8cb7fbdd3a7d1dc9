// A Windows program that holds a file open as an editor or a backup program does, reading it and
// letting others read it but not delete or replace it: `holdfile NAME [MS]` opens NAME, says
// "held" on standard output and keeps it MS milliseconds (or until its input ends), then closes.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    HANDLE h = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 1;
    std::printf("held\n");
    std::fflush(stdout);
    if (argc > 2) {
        Sleep(static_cast<DWORD>(std::atoi(argv[2])));
    } else {
        char buf[16];
        DWORD n;
        while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buf, sizeof buf, &n, nullptr) && n > 0) {
        }
    }
    CloseHandle(h);
    std::printf("let go\n");
    return 0;
}
