// The opening show: the spread of the fresh pack and the notice, at start-up.
#pragma once

namespace shell {

void OpeningShow();

}  // namespace shell
