#include "program/commandline.h"

#include <getopt.h>

#include <cstdint>
#include <cstring>

#include "base/copyname.h"

#ifndef PARNO_VERSION
#define PARNO_VERSION "unknown"
#endif

namespace {

enum longonly { helpoption = 256, versionoption, driveoption };

// The options of both programs in one table; the start is parno's alone.
const option numberingoptions[] = {
    {"start", required_argument, nullptr, 's'},
    {"extension", required_argument, nullptr, 'e'},
    {"output", required_argument, nullptr, 'o'},
    {"no-clobber", no_argument, nullptr, 'n'},
    {"quiet", no_argument, nullptr, 'q'},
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

// A value as a usage line may show it: quoted when it is plain printable ASCII, else not
// at all, so that no byte of it reaches a terminal raw.
std::string shown(const char* what, const char* value) {
    for (const char* p = value; *p != 0; ++p)
        if (*p < 32 || *p > 126) return what;
    return std::string(what) + " '" + value + "'";
}

// The starting number: decimal digits only, 1 to 32767. The starting number question's
// rules (signs, fractions, exponents, hex, a number below 1 taken as 1) are for a person at
// the question; a command line says exactly what it means or is refused.
bool readstart(const char* value, int16& start, std::string& error) {
    long n = 0;
    bool digits = *value != 0;
    for (const char* p = value; *p != 0 && digits; ++p) {
        if (*p < '0' || *p > '9') digits = false;
        else if (n <= 32767) n = n * 10 + (*p - '0');
    }
    if (!digits || n < 1 || n > 32767) {
        error = shown("starting number", value) + " is not a whole number from 1 to 32767";
        return false;
    }
    start = static_cast<int16>(n);
    return true;
}

// The length in characters of a UTF-8 text, or -1 when it holds a byte that is no part of
// a character, or a control character (C0, DEL or C1).
int utf8characters(const std::string& t) {
    int count = 0;
    for (std::size_t i = 0; i < t.size(); ++count) {
        auto b = static_cast<unsigned char>(t[i]);
        std::size_t more = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2
                         : (b & 0xF8) == 0xF0 ? 3 : 4;
        if (more == 4 || more >= t.size() - i) return -1;  // no lead byte, or cut short
        std::uint32_t c = more == 0 ? b : b & (0x3F >> more);
        for (std::size_t k = 1; k <= more; ++k) {
            auto f = static_cast<unsigned char>(t[i + k]);
            if ((f & 0xC0) != 0x80) return -1;
            c = c << 6 | (f & 0x3F);
        }
        // Overlong forms, surrogates and what lies beyond U+10FFFF are no characters.
        static const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (c < least[more] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return -1;
        if (c < 32 || (c >= 0x7F && c <= 0x9F)) return -1;
        i += more + 1;
    }
    return count;
}

// The extension: 1 to 3 characters (the host's names are UTF-8), none of them a period, a
// slash, a backslash or a control character; in upper case as the copy's whole name is.
bool readextension(const char* value, std::string& extension, std::string& error) {
    std::string e = value;
    for (char bad : {'.', '/', '\\'}) {
        if (e.find(bad) != std::string::npos) {
            error = shown("extension", value) + " holds a '" + std::string(1, bad) + "'";
            return false;
        }
    }
    int n = utf8characters(e);
    if (n < 0) {
        error = shown("extension", value) + " holds a control character or bytes that are "
                "no UTF-8 character";
        return false;
    }
    if (n < 1 || n > 3) {
        error = shown("extension", value) + " is not 1 to 3 characters long";
        return false;
    }
    extension = upcase(e);
    return true;
}

// An option as the usage line shows it: in single quotes, with what is not printable ASCII
// in octal as a shell reads it back, so that no byte of it reaches a terminal raw.
std::string quotedoption(const std::string& given, printablecharacter printable) {
    bool plain = true;
    for (char ch : given) plain = plain && ch >= 32 && ch <= 126 && ch != '\'';
    if (plain) return "'" + given + "'";
    return shownname(given, printable);
}

// The option as written: "--output" for a long one, "-o" for a short one.
// "L=FOLDER" with a letter in either case and a folder that is not empty.
bool readdrive(const std::string& value, drivefolder& d) {
    if (value.size() < 3 || value[1] != '=') return false;
    char l = value[0];
    l = upcase(l);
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

commandline parsecommandline(const description& info, int argc, char** argv,
                             printablecharacter printable) {
    commandline c;
    if (argc <= 1) return c;
    const option* options = info.numbering ? numberingoptions : unnumberingoptions;
    const char* shortoptions = info.numbering ? ":s:e:o:nq" : ":e:o:nq";
    bool output = false;
    bool startgiven = false;
    bool extensiongiven = false;
    bool copyoption = false;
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
        case 'n':
            c.noclobber = true;
            copyoption = true;
            break;
        case 'q':
            c.quiet = true;
            copyoption = true;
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
            // A long option that takes no value given one: optopt is its own code.
            for (const option* l = options; l->name != nullptr; ++l)
                if (optopt != 0 && l->val == optopt && l->has_arg == no_argument)
                    return usage(std::string("option '--") + l->name + "' doesn't allow an argument");
            if (optopt != 0) return usage("invalid option -- " + quotedoption(std::string(1, static_cast<char>(optopt)), printable));
            return usage("unrecognized option " + quotedoption(optionname(argc, argv, '?'), printable));
        }
    }
    if (optind < argc) c.documents = {argv + optind, static_cast<std::size_t>(argc - optind)};
    if (!c.drives.empty()) {
        if (c.documents.empty() && !startgiven && !extensiongiven && !output && !copyoption) return c;
        return usage("--drive is for the interactive run, without DOCUMENT arguments or the "
                     "options of a copy from the shell");
    }
    if (c.documents.empty()) return usage("no DOCUMENT given");
    if (output && c.output.empty()) return usage("the --output name is empty");
    if (output && c.documents.size() > 1)
        return usage("--output names the copy of one DOCUMENT, not of " +
                     std::to_string(c.documents.size()));
    int fromstdin = 0;
    for (const char* d : c.documents) fromstdin += std::strcmp(d, "-") == 0 ? 1 : 0;
    if (fromstdin > 1) return usage("standard input ('-') can be read only once");
    c.what = commandline::action::batch;
    return c;
}

std::string helptext(const description& info) {
    std::string n = info.name;
    bool numbering = info.numbering;
    std::string t;
    t += "Usage: " + n + (numbering ? " [--start N]" : "") +
         " [--extension EXT] [--output FILE] [-nq] DOCUMENT...\n";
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
        t += "  -s, --start=N        number the first paragraph N, 1 to 32767 (default 1)\n";
    t += "  -e, --extension=EXT  name each copy with the extension EXT, 1 to 3\n"
         "                       characters without a period (default " +
         std::string(copyextension) + ")\n"
         "  -o, --output=FILE    write the copy of the one DOCUMENT to FILE\n"
         "  -n, --no-clobber     keep a copy that is there already, and skip its\n"
         "                       document\n"
         "  -q, --quiet          write no report lines (failures are still told)\n"
         "      --drive=L=FOLDER\n"
         "                       in the interactive run, let drive letter L stand for\n"
         "                       FOLDER (drives A to D are the working folder)\n"
         "      --help           display this help and exit\n"
         "      --version        output version information and exit\n\n";
    t += std::string("Each copy is named from its document: the part of the name before its first\n"
                     "period, then .") + copyextension +
         ", in upper case, beside the document. A DOCUMENT or FILE of -\n"
         "is standard input or standard output. Each document copied gives one line on\n"
         "standard output (standard error when the copy goes there), its fields parted\n"
         "by tabs: the document, the copy, the paragraphs " +
         std::string(numbering ? "numbered" : "unnumbered") +
         " and the possible six-\n"
         "space paragraphs (numbers parted by commas, or -); a document skipped by\n"
         "--no-clobber gives \"skipped\" and - as the last two. A document that fails\n"
         "is named on standard error with the cause, and leaves no copy.\n\n";
    t += "Example:\n  " + n + (numbering ? " --start 10" : "") + " chapter1.doc chapter2.doc\n\n";
    t += "Exit status: 0 when every copy was written or skipped, 1 when any failed, 2\n"
         "for a usage error.\n";
    return t;
}

std::string versiontext(const description& info) {
    return std::string(info.name) + " " PARNO_VERSION "\n"
           "Copyright (C) 2026 the parno authors.\n"
           "License MIT: <https://opensource.org/licenses/MIT>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

batchcall batchcallof(const commandline& c) {
    return {c.documents, c.output, c.extension, c.start, c.noclobber, c.quiet};
}
