/*
 * Splits a document's name into views, trims the answered extension and joins them into the copy's
 * name; the document's name must outlive the views.
 */
#include "base/copyname.h"

text extensionof(const text& answer) {
    text ext = answer.empty() ? text(copyextension) : answer;
    // "A.B.C" leaves "B.C", and a lone period leaves an empty extension.
    if (std::size_t dot = ext.find('.'); dot != text::npos) ext.erase(0, dot + 1);
    if (ext.size() > 3) ext.resize(3);
    return ext;
}

nameparts namepartsof(std::string_view name, char separator) {
    std::size_t slash = name.rfind(separator);
    std::size_t own = slash == std::string_view::npos ? 0 : slash + 1;
    std::size_t dot = name.find('.', own);
    // Without a period, npos as the count takes the rest of the name.
    return {name.substr(0, own), name.substr(own, dot == std::string_view::npos ? dot : dot - own)};
}

text copyname(const nameparts& parts, std::string_view extension) {
    const std::size_t length = parts.folders.size() + parts.stem.size() + 1 + extension.size();
    // Exactly 32767 characters still pass.
    if (length > static_cast<std::size_t>(maxtextlength)) throw failure{err::illegalcall};
    text name;
    name.reserve(length);
    name.append(parts.folders).append(parts.stem).append(1, '.').append(extension);
    return name;
}
