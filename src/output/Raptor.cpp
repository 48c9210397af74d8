// TRaptorWorld: opening Raptor and keeping its first error.
#include "output/Raptor.h"

#include <stdexcept>

namespace ravo {
namespace {

// Owns a Raptor world, makes IRI and literal terms in it, and collects its log messages. The
// constructor registers the object itself as the handler's context, so an error met by a parser or
// serializer of this world reaches Log, which keeps the first one.
const unsigned char* Bytes(const std::string& text) {
  return reinterpret_cast<const unsigned char*>(text.c_str());
}

}  // namespace

TRaptorWorld::TRaptorWorld() : world_(raptor_new_world()) {
  if (world_ == nullptr || raptor_world_open(world_) != 0)
    throw std::runtime_error("The RDF library could not be started");
  raptor_world_set_log_handler(world_, this, &TRaptorWorld::Log);
}

TRaptorWorld::~TRaptorWorld() {
  raptor_free_world(world_);
}

void TRaptorWorld::Log(void* self, raptor_log_message* message) {
  auto* world = static_cast<TRaptorWorld*>(self);
  // Fatal messages pass too, their level being above error.
  if (message->level < RAPTOR_LOG_LEVEL_ERROR || !world->error_.empty()) return;
  std::string where;
  if (message->locator != nullptr && message->locator->line >= 0) {
    where = "line " + std::to_string(message->locator->line);
    if (message->locator->column >= 0)
      where += ", column " + std::to_string(message->locator->column);
    where += ": ";
  }
  // The stand-by text matters because callers take an empty error_ to mean that nothing failed.
  world->error_ = where + (message->text != nullptr ? message->text : "error");
}

raptor_term* TRaptorWorld::Iri(const std::string& iri) const {
  return raptor_new_term_from_uri_string(world_, Bytes(iri));
}

raptor_term* TRaptorWorld::Literal(const std::string& utf8, const std::string& language) const {
  return raptor_new_term_from_literal(world_, Bytes(utf8), nullptr,
                                      language.empty() ? nullptr : Bytes(language));
}

}  // namespace ravo
