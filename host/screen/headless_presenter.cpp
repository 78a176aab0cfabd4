#include "host/screen/presenter.h"

namespace host {
namespace {

void PresentNothing(void* /*context*/, const Frame& /*frame*/) {}
void Nothing(void* /*context*/) {}

}  // namespace

Presenter OpenHeadlessPresenter() {
  return {nullptr, PresentNothing, Nothing, Nothing, Nothing};
}

}  // namespace host
