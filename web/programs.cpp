// Both programs in one script for the page, each called by its own name as argv[0] (the
// page's thisProgram): the code they share is then in the page once.
#include <cstring>

#include "parno/description.h"
#include "stripno/description.h"
#include "web/webmain.h"

int main(int argc, char** argv) {
    bool stripno = argc > 0 && std::strcmp(argv[0], "stripno") == 0;
    return runinpage(stripno ? stripnodescription : parnodescription, argc, argv);
}
