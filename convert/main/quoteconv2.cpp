#include "convert/quoteconv.h"

// Every blank ends a field, for files whose fields are separated by single blanks.
int main(int argc, char* argv[]) {
    return zem::RunQuoteconv(argc, argv, zem::BlankRule::EndAtEveryBlank);
}
