// transform --export in a build without Qt: the text is written; pictures and LaTeX, which are
// measured in the window's font, are refused.
#include "cli/TransformExport.h"

#include <stdexcept>

void WriteDerivationPicture(const TPictureExport&) {
  throw std::runtime_error("Dieses kreuzform-cli ist ohne Qt gebaut und kann nur Text (.txt) "
                           "exportieren, keine Bilder (.svg, .pdf, .png) und kein LaTeX (.tex)");
}
