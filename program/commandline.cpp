#include "program/commandline.h"

#include <getopt.h>

namespace {

// "L=FOLDER" with a letter in either case and a folder that is not empty.
bool readdrive(const std::string& value, drivefolder& d) {
    if (value.size() < 3 || value[1] != '=') return false;
    char l = value[0];
    if (l >= 'a' && l <= 'z') l = static_cast<char>(l - 32);
    if (l < 'A' || l > 'Z') return false;
    d = {l, value.substr(2)};
    return true;
}

}  // namespace

commandline parsecommandline(const programinfo& info, int argc, char** argv) {
    (void)info;
    commandline c;
    auto fail = [&c](std::string why) {
        c.what = commandline::action::usageerror;
        c.error = std::move(why);
        return c;
    };
    static const option options[] = {
        {"drive", required_argument, nullptr, 'd'},
        {nullptr, 0, nullptr, 0},
    };
    optind = 0;  // a fresh scan, also for a second command line in one process
    opterr = 0;
    for (;;) {
        int o = getopt_long(argc, argv, ":", options, nullptr);
        if (o == -1) break;
        switch (o) {
        case 'd': {
            drivefolder d;
            if (!readdrive(optarg, d))
                return fail(std::string("--drive ") + optarg + ": give a drive letter A to Z, "
                            "\"=\" and a folder");
            c.drives.push_back(d);
            break;
        }
        case ':':
            return fail(std::string(argv[optind - 1]) + " needs a value");
        default:
            return fail(std::string("unknown option ") + argv[optind - 1]);
        }
    }
    if (optind < argc) return fail("takes no arguments besides its options");
    return c;
}
