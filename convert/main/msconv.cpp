/*
 * Runs msconv with the process's command-line arguments and returns its status.
 */
#include "convert/msconv.h"

int main(int argc, char* argv[]) { return zem::RunMsconv(argc, argv); }
