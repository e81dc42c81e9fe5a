/*
 * The default Assign throws a runtime_error naming both dynamic types, with "nil" for a null
 * Source.
 */
#include "platform/gfx/Object.h"

#include <typeinfo>

namespace plat {

void TPersistent::Assign(const TPersistent* Source) {
  std::string from = Source ? typeid(*Source).name() : "nil";
  throw std::runtime_error("Cannot assign a " + from + " to a " + typeid(*this).name());
}

}  // namespace plat
