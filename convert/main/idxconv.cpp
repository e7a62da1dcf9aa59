/*
 * Runs idxconv with the process's command-line arguments and returns its status.
 */
#include "convert/idxconv.h"

int main(int argc, char* argv[]) { return zem::RunIdxconv(argc, argv); }
