#include "convert/quoteconv.h"

// A blank after at most 4 characters stays in the field, so that 45 1/4 is one field.
int main(int argc, char* argv[]) {
    return zem::RunQuoteconv(argc, argv, zem::BlankRule::KeepShortBlank);
}
