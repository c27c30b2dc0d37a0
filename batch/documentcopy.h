// One document's copy from the shell: the document opened, its copy placed, the copy made
// through the program's rule exactly as the interactive run makes it (the document and the
// copy as the two record files, both of 255-byte records), and the copy put in place.
//
// What leaves make: nothing but std::bad_alloc outside the copy through the rule; a
// failure inside it (base/failures.h) is the outcome failed, with its cause.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "batch/batch.h"
#include "batch/causes.h"
#include "copy/scanstate.h"
#include "records/copystream.h"
#include "records/recordfiles.h"

class documentcopy {
public:
    documentcopy(const description& p, const batchcall& c, copyhost& h) : info(p), call(c), host(h) {}

    // How one document ended: its copy written (the report line's figures), skipped, or
    // not made (the error line's cause).
    struct outcome {
        enum kind { copied, skipped, failed } what;
        std::string words;
    };
    // Copies the document at index of the call to copy (empty: it has no name for one).
    // Every file of the host is closed again when it returns.
    outcome make(std::size_t index, const std::string& copy);

private:
    bool scan(copyhost::document& in, copyhost::copy& out, copyresult& r);
    std::uint64_t textend(copyhost::document& in);

    const description& info;
    const batchcall& call;
    copyhost& host;
    // Kept from one document to the next with the buffers they have grown; on the drives
    // the host hands each copy.
    std::optional<recordfiles> files;
    std::optional<copystream> shellcopy;
    scanstate state;
};
