// yoz: the Linux program's entry point.
#include "platform/front_end.h"

int main(int argc, char** argv) { return RunEditor(argc, argv); }
