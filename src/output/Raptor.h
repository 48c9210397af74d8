// TRaptorWorld: the Raptor RDF library's world for one export or import, with its first error.
#pragma once

#include <raptor2.h>

#include <string>

namespace ravo {

// Opens a Raptor world and collects its messages: the first error (with line and column when
// Raptor knows them) is kept, warnings are passed over. Freed with the object.
class TRaptorWorld {
 public:
  TRaptorWorld();
  ~TRaptorWorld();
  TRaptorWorld(const TRaptorWorld&) = delete;
  TRaptorWorld& operator=(const TRaptorWorld&) = delete;

  raptor_world* World() const { return world_; }
  // The first error reported, e.g. "line 3, column 7: syntax error"; empty when none.
  const std::string& Error() const { return error_; }

  // Terms for statements (a statement takes ownership of its terms).
  raptor_term* Iri(const std::string& iri) const;
  raptor_term* Literal(const std::string& utf8, const std::string& language) const;

 private:
  static void Log(void* self, raptor_log_message* message);

  raptor_world* world_;
  std::string error_;
};

}  // namespace ravo
