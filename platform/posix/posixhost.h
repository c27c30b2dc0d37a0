// The host's side of the copies from the shell on a POSIX system: the documents and copies
// of platform/posix/hostcopy, the call's names of namedfiles, the drives of hostfiles, the
// standard streams through stdio.
#pragma once

#include <memory>

#include "platform/copyhost.h"
#include "platform/posix/hostfiles.h"
#include "platform/posix/lettinggo.h"
#include "platform/posix/namedfiles.h"
#include "platform/posix/samefile.h"
#include "platform/posix/temporarycopy.h"

class posixhost final : public copyhost {
public:
    void begin(std::span<char* const> documents, const std::string& output,
               std::function<std::string(std::size_t)> copyof) override;
    std::string shown(const std::string& name) override;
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
    // Whose file each of count streams is (as streamowner tells it), into found.
    void findowners(const int* streams, hostresult* found, std::size_t count);

    std::span<char* const> names;
    std::function<std::string(std::size_t)> copyname;
    caseanswers folding;  // of the folders asked whether they fold case
    std::unique_ptr<namedfiles> called;
    bool streamopen = true;  // the stream given as the one output is open
    bool ownersknown = false;         // of standard output and standard error
    hostresult streamowners[2];
    hostfiles disks;
    temporarynames temporaries;  // of the copies made beside their places
    lettinggo closer;            // of the earlier copies replaced
};
