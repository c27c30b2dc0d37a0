// The host's side of the copies from the shell on Windows, through the wide-character API:
// the documents opened for reading (standard input kept in a file of its own when it cannot
// be read at positions), each copy written under a temporary name beside its place and
// given its name with the system's rename (replacing the earlier copy, which is held
// meanwhile as the interactive run holds its copy); Ctrl-C, Ctrl-Break and closing the
// console remove the temporary in hand first. A copy's name is never written through a
// link or a junction. The report and error lines are UTF-8 in a file or a pipe, with the
// system's line ends, and the console's own characters in the console.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/copyhost.h"
#include "platform/windows/shellfiles.h"

class windowshost final : public copyhost {
public:
    ~windowshost() override;
    void begin(std::span<char* const> documents, const std::string& output,
               std::function<std::string(std::size_t)> copyof) override;
    std::string shown(const std::string& name) override;
    // After the last '\', '/' or the drive's colon.
    std::size_t ownnameat(const std::string& name) override;
    bool isstandardoutput(const std::string& name) override;
    hostresult streamowner(int stream) override;
    hostresult open(const std::string& name, std::uint64_t most,
                    std::unique_ptr<document>& opened) override;
    hostresult place(std::size_t index, const std::string& name, document& of, bool keepexisting,
                     std::unique_ptr<copy>& placed) override;
    openfiles files(document& of, copy& to) override;
    std::string lastcause() override;
    bool changed() override { return disks.changed(); }
    std::string nospace() override;
    hostresult close(copy& c) override;
    hostresult finish(copy& c, bool keepexisting) override;
    hostresult write(int stream, const std::string& line) override;
    hostresult end() override;

private:
    using identitykey = std::pair<std::uint64_t, std::uint64_t>;
    // Who owns the copy's place (its whole path folded to upper case), the copy of the
    // document at index, with there the file at that place (all zero when none): a document
    // of the call other than index (ofdocument), a copy claimed before (ofcopy), or none.
    hostresult owner(std::size_t index, const std::wstring& place, const fileidentity& there);
    void lookatdocuments();
    hostresult flushoutput();

    std::span<char* const> names;
    std::function<std::string(std::size_t)> copyname;
    // The documents by place, made at the first copy placed; by identity, at the first
    // copy whose name is found taken; the copies claimed, by place and by the file written.
    bool placesmade = false, identitiesmade = false;
    std::unordered_map<std::wstring, std::vector<std::size_t>> documentplaces;
    std::map<identitykey, std::size_t> documentidentities;
    std::unordered_map<std::wstring, std::size_t> copyplaces;
    std::map<identitykey, std::size_t> copyidentities;
    std::string pending;  // report lines for standard output not written yet
    std::string outputcause;  // why a write of standard output failed, empty when none has
    shellfiles disks;
    unsigned long serial = 0;  // the next number of a temporary's or a kept input's name
};
