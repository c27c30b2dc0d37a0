#include "program/commandline.h"

#include <getopt.h>

#include <cstring>

#include "console/answerparse.h"

#ifndef PARNO_VERSION
#define PARNO_VERSION "unknown"
#endif
#ifndef PARNO_HOMEPAGE
#define PARNO_HOMEPAGE "the project's home page"
#endif

namespace {

enum longonly { helpoption = 256, versionoption, driveoption };

// The options of both programs in one table; the start is parno's alone.
const option numberingoptions[] = {
    {"start", required_argument, nullptr, 's'},
    {"extension", required_argument, nullptr, 'e'},
    {"output", required_argument, nullptr, 'o'},
    {"help", no_argument, nullptr, helpoption},
    {"version", no_argument, nullptr, versionoption},
    // The drive options of the interactive run.
    {"drive", required_argument, nullptr, driveoption},
    {nullptr, 0, nullptr, 0},
};
const option *const unnumberingoptions = numberingoptions + 1;

commandline usage(std::string error) {
    commandline c;
    c.what = commandline::action::usageerror;
    c.error = std::move(error);
    return c;
}

// The starting number, read by the rules of the starting number question: a number below 1
// starts at 1, one outside -32768..32767 is refused.
bool readstart(const char* value, int16& start, std::string& error) {
    numberanswer a = parsenumberanswer(text(value));
    if (a.result == answerresult::overflow) {
        error = std::string("starting number '") + value +
                "' is too large (Overflow): it must lie below 32768";
        return false;
    }
    if (a.result != answerresult::value) {
        error = std::string("starting number '") + value + "' is not a number";
        return false;
    }
    start = a.value < 1 ? int16{1} : a.value;
    return true;
}

// The extension by the rules of the output defaults dialog (what follows a period, at most
// three characters, none given: PNX), in upper case as the copy's whole name is.
bool readextension(const char* value, std::string& extension, std::string& error) {
    std::string e = value;
    if (e.empty()) e = "PNX";
    if (std::size_t dot = e.find('.'); dot != std::string::npos) e = e.substr(dot + 1);
    if (e.size() > 3) e.resize(3);
    if (e.find('/') != std::string::npos) {
        error = std::string("extension '") + value + "' holds a '/'";
        return false;
    }
    extension = upcase(e);
    return true;
}

// The option as written: "--output" for a long one, "-o" for a short one.
// "L=FOLDER" with a letter in either case and a folder that is not empty.
bool readdrive(const std::string& value, drivefolder& d) {
    if (value.size() < 3 || value[1] != '=') return false;
    char l = value[0];
    if (l >= 'a' && l <= 'z') l = static_cast<char>(l - 32);
    if (l < 'A' || l > 'Z') return false;
    d = {l, value.substr(2)};
    return true;
}

std::string optionname(int argc, char** argv, int shortname) {
    std::string given = optind > 0 && optind <= argc ? argv[optind - 1] : "";
    if (given.rfind("--", 0) == 0) return given.substr(0, given.find('='));
    return std::string("-") + static_cast<char>(shortname);
}

}  // namespace

commandline parsecommandline(const programinfo& info, int argc, char** argv) {
    commandline c;
    if (argc <= 1) return c;
    const option* options = info.numbering ? numberingoptions : unnumberingoptions;
    const char* shortoptions = info.numbering ? ":s:e:o:" : ":e:o:";
    bool output = false;
    bool startgiven = false;
    bool extensiongiven = false;
    optind = 0;  // from the start, whoever read a command line before
    opterr = 0;
    for (;;) {
        int longindex = -1;
        int o = getopt_long(argc, argv, shortoptions, options, &longindex);
        if (o == -1) break;
        std::string error;
        switch (o) {
        case 's':
            if (!readstart(optarg, c.start, error)) return usage(error);
            startgiven = true;
            break;
        case 'e':
            if (!readextension(optarg, c.extension, error)) return usage(error);
            extensiongiven = true;
            break;
        case 'o':
            c.output = optarg;
            output = true;
            break;
        case driveoption: {
            drivefolder d;
            if (!readdrive(optarg, d))
                return usage(std::string("--drive ") + optarg + ": give a drive letter A to Z, "
                             "\"=\" and a folder");
            c.drives.push_back(d);
            break;
        }
        case helpoption:
            c.what = commandline::action::help;
            return c;
        case versionoption:
            c.what = commandline::action::version;
            return c;
        case ':':
            return usage("option '" + optionname(argc, argv, optopt) + "' requires an argument");
        default:
            if (optopt != 0) return usage("invalid option -- '" + std::string(1, static_cast<char>(optopt)) + "'");
            return usage("unrecognized option '" + optionname(argc, argv, '?') + "'");
        }
    }
    for (int i = optind; i < argc; ++i) c.documents.emplace_back(argv[i]);
    if (!c.drives.empty()) {
        if (c.documents.empty() && !startgiven && !extensiongiven && !output) return c;
        return usage("--drive is for the interactive run, without DOCUMENT arguments or the "
                     "options of a copy from the shell");
    }
    if (c.documents.empty()) return usage("no DOCUMENT given");
    if (output && c.output.empty()) return usage("the --output name is empty");
    if (output && c.documents.size() > 1)
        return usage("--output names the copy of one DOCUMENT, not of " +
                     std::to_string(c.documents.size()));
    int fromstdin = 0;
    for (const auto& d : c.documents) fromstdin += d == "-" ? 1 : 0;
    if (fromstdin > 1) return usage("standard input ('-') can be read only once");
    c.what = commandline::action::batch;
    return c;
}

std::string helptext(const programinfo& info) {
    std::string n = info.name;
    bool numbering = info.numbering;
    std::string t;
    t += "Usage: " + n + (numbering ? " [--start N]" : "") +
         " [--extension EXT] [--output FILE] DOCUMENT...\n";
    t += "  or:  " + n + " [--drive L=FOLDER]...\n";
    if (numbering) {
        t += "Make a copy of each WORDSTAR DOCUMENT in which every paragraph starts with a\n"
             "sequential number, a period and two blanks (old numbers are replaced).\n";
    } else {
        t += "Make a copy of each WORDSTAR DOCUMENT with the paragraph numbers that parno\n"
             "writes removed.\n";
    }
    t += "Without DOCUMENT arguments, " + n + " asks for one document on the terminal.\n\n";
    if (numbering)
        t += "  -s, --start=N        number the first paragraph N (default 1; below 1 is 1)\n";
    t += "  -e, --extension=EXT  name each copy with the extension EXT (default PNX)\n"
         "  -o, --output=FILE    write the copy of the one DOCUMENT to FILE\n"
         "      --drive=L=FOLDER\n"
         "                       in the interactive run, let drive letter L stand for\n"
         "                       FOLDER (drives A to D are the working folder)\n"
         "      --help           display this help and exit\n"
         "      --version        output version information and exit\n\n";
    t += "Each copy is named from its document: the part of the name before its first\n"
         "period, then .PNX, in upper case, beside the document. A DOCUMENT or FILE of -\n"
         "is standard input or standard output. Each document copied gives one line on\n"
         "standard output (standard error when the copy goes there), its fields parted\n"
         "by tabs: the document, the copy, the paragraphs " +
         std::string(numbering ? "numbered" : "unnumbered") +
         " and the possible six-\n"
         "space paragraphs (numbers parted by commas, or -). A document that fails is\n"
         "named on standard error with the cause, and leaves no copy.\n\n";
    t += "Example:\n  " + n + (numbering ? " --start 10" : "") + " chapter1.doc chapter2.doc\n\n";
    t += "Exit status: 0 when every copy was written, 1 when any failed, 2 for a usage\n"
         "error.\n\n";
    t += "Report faults at <" PARNO_HOMEPAGE ">.\n";
    return t;
}

std::string versiontext(const programinfo& info) {
    return std::string(info.name) + " " PARNO_VERSION "\n"
           "Copyright (C) 2026 the parno authors.\n"
           "License MIT: <https://opensource.org/licenses/MIT>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}
