// A small Windows console program that the Wine harness's own tests drive: a menu whose mark
// the arrows move, the codes of the last key shown, Enter writing the chosen item to out.dat
// (Windows-1251, CRLF), Esc leaving, Ctrl+C dropping its temporary file. It stands in for
// shopprice.exe until that builds for Windows.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

HANDLE in, out;
DWORD inmode, outmode;
const wchar_t* const items[] = {L"Ввод данных", L"Анализ", L"Выход"};
constexpr int nitems = 3;
const wchar_t* const tmpname = L"keyprobe.tmp";

// The console as it was found, and no temporary file: the state of every way out.
void restore() {
    SetConsoleMode(in, inmode);
    SetConsoleMode(out, outmode);
    DeleteFileW(tmpname);
}

BOOL WINAPI onctrl(DWORD) {
    restore();
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

// `w` in code page `cp`; what it cannot hold becomes "?".
std::string narrow(const std::wstring& w, UINT cp) {
    if (w.empty())
        return {};
    int n = WideCharToMultiByte(cp, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr,
                                nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(cp, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

void draw(int mark, const std::string& last) {
    std::wstring w = L"\x1b[H\x1b[2JПробник клавиш\r\n";
    for (int i = 0; i < nitems; ++i) {
        w += i == mark ? L"> " : L"  ";
        w += items[i];
        w += L"\r\n";
    }
    std::string s = narrow(w, GetConsoleOutputCP());
    s += narrow(L"Клавиша: [", GetConsoleOutputCP()) + last + "]\r\n";
    DWORD n = 0;
    WriteFile(out, s.data(), static_cast<DWORD>(s.size()), &n, nullptr);
}

// The codes a key gives, as the program's key reader knows them ("224,80" for arrow down, the
// console code page's bytes for a character); "" for a key that gives none.
std::string codes(const KEY_EVENT_RECORD& k) {
    struct vk {
        WORD key;
        int first, second;
    };
    static const vk keys[] = {{VK_UP, 224, 72},     {VK_DOWN, 224, 80}, {VK_LEFT, 224, 75},
                              {VK_RIGHT, 224, 77},  {VK_HOME, 224, 71}, {VK_END, 224, 79},
                              {VK_PRIOR, 224, 73},  {VK_NEXT, 224, 81}, {VK_INSERT, 224, 82},
                              {VK_DELETE, 224, 83}, {VK_F1, 0, 59},     {VK_ESCAPE, 27, -1}};
    std::string r;
    auto put = [&r](int code) {
        r += r.empty() ? "" : ",";
        r += std::to_string(code);
    };
    for (const vk& e : keys)
        if (e.key == k.wVirtualKeyCode) {
            put(e.first);
            if (e.second >= 0)
                put(e.second);
            return r;
        }
    if (k.uChar.UnicodeChar != 0)
        for (char c : narrow(std::wstring(1, k.uChar.UnicodeChar), GetConsoleCP()))
            put(static_cast<unsigned char>(c));
    return r;
}

// Writes the chosen item to out.dat through the temporary file, as the program replaces its files.
bool save(int mark) {
    std::string s = narrow(items[mark], 1251) + "\r\n";
    HANDLE f = CreateFileW(tmpname, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    bool ok = f != INVALID_HANDLE_VALUE &&
              WriteFile(f, s.data(), static_cast<DWORD>(s.size()), &n, nullptr) &&
              FlushFileBuffers(f);
    if (f != INVALID_HANDLE_VALUE)
        CloseHandle(f);
    return ok &&
           MoveFileExW(tmpname, L"out.dat", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// One key press from the console; false at the end of input.
bool key(KEY_EVENT_RECORD& k) {
    INPUT_RECORD r;
    DWORD n = 0;
    while (ReadConsoleInputW(in, &r, 1, &n) && n == 1)
        if (r.EventType == KEY_EVENT && r.Event.KeyEvent.bKeyDown) {
            k = r.Event.KeyEvent;
            return true;
        }
    return false;
}

int run() {
    int mark = 0;
    std::string last;
    for (;;) {
        draw(mark, last);
        KEY_EVENT_RECORD k{};
        if (!key(k))
            return 1;
        last = codes(k);
        if (k.wVirtualKeyCode == VK_UP || k.wVirtualKeyCode == VK_DOWN)
            mark = (mark + (k.wVirtualKeyCode == VK_UP ? nitems - 1 : 1)) % nitems;
        else if (k.wVirtualKeyCode == VK_RETURN)
            return save(mark) ? 0 : 4;
        else if (k.wVirtualKeyCode == VK_ESCAPE)
            return 3;
    }
}

} // namespace

int main(int argc, char** argv) {
    in = GetStdHandle(STD_INPUT_HANDLE);
    out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (argc > 1 && std::string(argv[1]) == "--version") {
        DWORD n = 0;
        WriteFile(out, "keyprobe 1\r\n", 12, &n, nullptr);
        return 0;
    }
    if (!GetConsoleMode(in, &inmode) || !GetConsoleMode(out, &outmode)) {
        std::fputs("keyprobe: not a console\n", stderr);
        return 2;
    }
    SetConsoleMode(in, ENABLE_WINDOW_INPUT);
    SetConsoleMode(out, outmode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    SetConsoleCtrlHandler(onctrl, TRUE);
    HANDLE t = CreateFileW(tmpname, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(t);
    int status = run();
    restore();
    return status;
}
