// Runs a program and writes its exit code, as Windows keeps it for the program's callers, to a
// file: "quorvane_exit_code REPORT PROGRAM [ARGUMENT...]". It then exits with that code too.
//
// Under Wine a program's exit has two halves: its Windows side ends and Wine's server records the
// exit code, and then its Unix process runs the graphics driver's and the libraries' own
// teardown. The server waits about a second for that Unix process and then ends it with SIGKILL,
// which on a machine whose cores are all taken can come before the teardown is done. The Unix
// status is then -9 although the program ended as it should, so the tests judge the code that
// a Windows caller sees, which this reports.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {
// One argument quoted so that the C runtime's parser gives it back unchanged: backslashes are
// literal except before a quote, where each one is doubled.
std::wstring quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring result = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t character : argument) {
        if (character == L'\\') {
            ++backslashes;
            continue;
        }
        const std::size_t doubled = character == L'"' ? backslashes * 2 + 1 : backslashes;
        result.append(doubled, L'\\');
        result += character;
        backslashes = 0;
    }
    result.append(backslashes * 2, L'\\');
    result += L'"';
    return result;
}

// The standard handles, made inheritable so that the program writes where this one does.
void inheritStandardHandles(STARTUPINFOW& startup) {
    startup.dwFlags |= STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    for (const HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
            SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
        }
    }
}

// A job that ends the program when this one ends, however it ends: a test that stops this
// process stops the game with it.
HANDLE jobEndingWithThisProcess() {
    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job != nullptr &&
        !SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        CloseHandle(job);
        return nullptr;
    }
    return job;
}
} // namespace

int main() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count < 3) {
        std::fprintf(stderr, "usage: quorvane_exit_code REPORT PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    std::wstring commandLine;
    for (int index = 2; index < count; ++index) {
        commandLine += (index > 2 ? L" " : L"") + quoted(arguments[index]);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    inheritStandardHandles(startup);
    const HANDLE job = jobEndingWithThisProcess();
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(arguments[2], commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                        nullptr, nullptr, &startup, &started)) {
        std::fprintf(stderr, "cannot start the program: error %lu\n", GetLastError());
        return 2;
    }
    if (job != nullptr) {
        AssignProcessToJobObject(job, started.hProcess);
    }
    ResumeThread(started.hThread);
    CloseHandle(started.hThread);
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(started.hProcess, &code);
    FILE* report = _wfopen(arguments[1], L"w");
    if (report == nullptr) {
        std::fprintf(stderr, "cannot write the exit code\n");
        return 2;
    }
    std::fprintf(report, "%lu\n", code);
    std::fclose(report);
    return static_cast<int>(code);
}
