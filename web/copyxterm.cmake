# Copies xterm.js and its style sheet into the page, without the line that names the
# script's source map.
file(READ ${FROM}/lib/xterm.js script)
string(REGEX REPLACE "\n//# sourceMappingURL=[^\n]*" "" script "${script}")
file(WRITE ${TO}/xterm.js "${script}")
file(COPY ${FROM}/css/xterm.css DESTINATION ${TO})
