// The main of both programs on Windows, which the Windows build links in place of the
// terminal's: the command line read in the system's UTF-16, then the program run in the
// console with the system's drive letters and the folders --drive gives, or the documents
// of the command line (their wildcards expanded) copied from the shell.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/windows/drives.h"
#include "platform/windows/machine.h"
#include "platform/windows/shownname.h"
#include "platform/windows/widetext.h"
#include "platform/windows/wildcards.h"
#include "platform/windows/windowshost.h"
#include "program/commandline.h"
#include "program/sequence.h"
#include "program/terminalmain.h"

namespace {

// Text for the user on standard error or output: UTF-16 to a console, UTF-8 to a file or
// a pipe. False when it could not be written.
bool writetext(DWORD which, const std::string& t) {
    HANDLE h = GetStdHandle(which);
    DWORD mode = 0;
    DWORD n = 0;
    if (GetConsoleMode(h, &mode)) {
        std::wstring w = widen(t);
        return WriteConsoleW(h, w.data(), static_cast<DWORD>(w.size()), &n, nullptr) != 0;
    }
    std::FILE* f = which == STD_OUTPUT_HANDLE ? stdout : stderr;
    return std::fwrite(t.data(), 1, t.size(), f) == t.size() && std::fflush(f) == 0;
}

void complain(const description& info, const std::string& line) {
    writetext(STD_ERROR_HANDLE, std::string(info.name) + ": " + line + "\n");
}

// Gives each drive of the command line its folder; the one line that says why one cannot
// be used, or an empty text.
std::string givefolders(const commandline& c, windowsdrives& disks) {
    for (const drivefolder& d : c.drives) {
        std::string option = std::string("--drive ") + d.letter + "=" + d.folder + ": ";
        DWORD a = GetFileAttributesW(widen(d.folder).c_str());
        if (a == INVALID_FILE_ATTRIBUTES) return option + "no such folder";
        if ((a & FILE_ATTRIBUTE_DIRECTORY) == 0) return option + "not a folder";
        if (disks.givefolder(d.letter, d.folder) != 0)
            return option + "the folder cannot be opened";
    }
    return {};
}

// The tones go silent when PARNO_MUTE is set to anything but 0: a console has no setting
// of its own for the speaker.
bool muted() {
    const char* m = std::getenv("PARNO_MUTE");
    return m != nullptr && *m != 0 && std::string(m) != "0";
}

int runinteractive(const description& info, windowsdrives& disks) {
    return runinconsole(info.name, muted(), [&info, &disks](windowsmachine& m) {
        session s(info, {m.screen, m.keys, m.clock, m.sound, disks});
        int status = runprogram(s);
        m.keeppicture = s.endedbybreak;
        // Ended by closing the console: a plain failure.
        if (status == exitstatus::stopped) status = exitstatus::failed;
        return status;
    });
}

}  // namespace

int programmain(const description& info, int, char**) {
    // The arguments as the system holds them, in UTF-8.
    int argc = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (wide == nullptr) {
        complain(info, "cannot read the command line");
        return 2;
    }
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.push_back(narrow(wide[i]));
    LocalFree(wide);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    commandline c = parsecommandline(info, argc, argv.data(), windowsprintable);
    switch (c.what) {
    case commandline::action::usageerror:
        complain(info, c.error + "\nTry '" + info.name + " --help' for more information.");
        return 2;
    case commandline::action::help:
        return writetext(STD_OUTPUT_HANDLE, helptext(info)) ? 0 : 1;
    case commandline::action::version:
        return writetext(STD_OUTPUT_HANDLE, versiontext(info)) ? 0 : 1;
    case commandline::action::batch: {
        // The shell leaves wildcards to the program, as Windows programs expand them.
        std::vector<std::string> documents = expandwildcards(c.documents);
        std::vector<char*> named;
        for (std::string& d : documents) named.push_back(d.data());
        c.documents = named;
        windowshost host;
        return runbatch(info, batchcallof(c), host);
    }
    case commandline::action::interactive:
        break;
    }
    windowsdrives disks;
    if (std::string why = givefolders(c, disks); !why.empty()) {
        complain(info, why);
        return 2;
    }
    return runinteractive(info, disks);
}
