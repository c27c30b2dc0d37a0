// waitall COMMAND [ARGUMENTS]: runs the command line and waits until that program and every
// program it started (and they started) have ended, then exits with the first one's status.
// An uninstaller that hands its work to a copy of itself and returns at once is waited for
// this way: all of them run in one job, whose count of running processes reaching zero the
// system reports on a completion port.
#include <windows.h>

#include <cstdio>

int main() {
  // The command line after this program's own name, as it was given.
  wchar_t* line = GetCommandLineW();
  bool quoted = false;
  for (; *line != L'\0' && (quoted || (*line != L' ' && *line != L'\t')); ++line) {
    if (*line == L'"') quoted = !quoted;
  }
  while (*line == L' ' || *line == L'\t') ++line;
  if (*line == L'\0') {
    std::fputs("usage: waitall COMMAND [ARGUMENTS]\n", stderr);
    return 2;
  }

  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  HANDLE port = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1);
  JOBOBJECT_ASSOCIATE_COMPLETION_PORT link{};
  link.CompletionKey = job;
  link.CompletionPort = port;
  if (job == nullptr || port == nullptr ||
      !SetInformationJobObject(job, JobObjectAssociateCompletionPortInformation, &link,
                               sizeof link)) {
    std::fprintf(stderr, "waitall: no job to run in (error %lu)\n", GetLastError());
    return 2;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line, nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr,
                      &startup, &process)) {
    std::fprintf(stderr, "waitall: cannot start %ls (error %lu)\n", line, GetLastError());
    return 2;
  }
  // In the job before it runs, so that nothing it starts escapes the count.
  if (!AssignProcessToJobObject(job, process.hProcess)) {
    std::fprintf(stderr, "waitall: cannot put %ls in the job (error %lu)\n", line,
                 GetLastError());
    TerminateProcess(process.hProcess, 2);
    return 2;
  }
  ResumeThread(process.hThread);

  DWORD message = 0;
  ULONG_PTR key = 0;
  LPOVERLAPPED detail = nullptr;
  while (GetQueuedCompletionStatus(port, &message, &key, &detail, INFINITE)) {
    if (key == reinterpret_cast<ULONG_PTR>(job) && message == JOB_OBJECT_MSG_ACTIVE_PROCESS_ZERO) {
      break;
    }
  }
  DWORD status = 2;
  GetExitCodeProcess(process.hProcess, &status);
  return static_cast<int>(status);
}
