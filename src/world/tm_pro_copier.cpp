/*
 * Overwrites the styled label's text every frame, so anything written to it directly is lost; does
 * nothing while either label is missing.
 */
#include "world/tm_pro_copier.h"

#include "platform/scene/reflection.h"
#include "platform/ui/text.h"

namespace roam {

using namespace roam::platform;

void TmProCopier::OnFrame() {
  if (TheText && DefaultText) TheText->text = DefaultText->text;
}

void TmProCopier::Reflect(Reflector& r) {
  r.Field("TheText", TheText);
  r.Field("DefaultText", DefaultText);
}

}  // namespace roam
