/*
 * Splits a document's name into folders and stem and joins these with an extension; an overlong
 * join throws.
 */
#include "base/copyname.h"

text extensionof(const text& answer) {
    text ext = answer.empty() ? text(copyextension) : answer;
    if (std::size_t dot = ext.find('.'); dot != text::npos) ext.erase(0, dot + 1);
    if (ext.size() > 3) ext.resize(3);
    return ext;
}

nameparts namepartsof(const text& name, char separator) {
    std::size_t slash = name.rfind(separator);
    std::size_t own = slash == text::npos ? 0 : slash + 1;
    std::size_t dot = name.find('.', own);
    return {name.substr(0, own), name.substr(own, dot == text::npos ? text::npos : dot - own)};
}

text copyname(const nameparts& parts, std::string_view extension) {
    return join(join(parts.folders, parts.stem), join(".", text(extension)));
}
