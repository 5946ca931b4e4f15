#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "esocial/esocial_component.h"
#include "esocial/model/value_tree.h"

namespace screens {

// A file the S-2240 import cannot take, and why, with the line where that was found.
class S2240FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The content below evtExpRisco of every S-2240 event of a file written elsewhere: one event
// document or a batch (envioLoteEventos) of them, with whatever namespace prefixes the writer
// chose. The file is decoded by the encoding it declares and parsed without a DTD, external
// entities or the network; each event is read by the layout of the version its namespace names
// (the configured version when it names none), from the schema folders of the component. Throws
// S2240FileError, naming the line, for a file that is not well formed, that holds another event
// or a 2.x layout, or an element its layout lacks; a file that cannot be opened or decoded
// throws as the document layer does.
std::vector<esocial::ValueGroup> readS2240Events(esocial::TeSocialComponent& component,
                                                 const std::string& path);

}  // namespace screens
