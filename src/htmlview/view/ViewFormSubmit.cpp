// Form submissions reach OnFormSubmit through the view's message queue, so
// the handler runs once the form's own click or key handling has returned.
// Each submission waits in its own entry with its own list: a second one
// made before the first is delivered neither replaces nor loses it.
#include <utility>

#include "htmlview/view/HtmlView.h"
#include "htmlview/view/ViewMessages.h"
#include "platform/ui/Application.h"

namespace hv {

void THtmlView::QueueFormSubmit(plat::TObject*, const std::string& Action, const std::string& Target,
                                const std::string& EncType, const std::string& Method,
                                std::unique_ptr<plat::TStringList> Results) {
  if (!onFormSubmit_) return;
  queuedSubmissions_.push_back(TQueuedSubmission{Action, Target, EncType, Method, std::move(Results)});
  plat::PostMessage(Handle(), WM_DELIVER_SUBMISSION, 0, 0);
}

void THtmlView::DeliverFormSubmit() {
  if (queuedSubmissions_.empty()) return;
  TQueuedSubmission next = std::move(queuedSubmissions_.front());
  queuedSubmissions_.pop_front();
  // A copy of the handler: it may assign another one, or none.
  const TFormSubmitEvent handler = onFormSubmit_;
  if (handler) handler(this, next.Action, next.Target, next.EncType, next.Method, std::move(next.Results));
}

}  // namespace hv
